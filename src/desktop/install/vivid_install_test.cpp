/*
 * Drives the colour install and revalidation through their job functions and directly, against a
 * temporary base folder that holds the synthetic cartridge as "source.vq", with a cache below the
 * same folder. record drains a job channel into progress texts and finished results, and
 * finished_text condenses them into the one text each test compares: "(success)", the error, or a
 * marker when the job did not end with exactly one finished message. The tests cover the image and
 * patch routes, size and extension rules, a missing or changed original, a cancel at each flag
 * read, a missing local folder, revalidation, and a job on a detached thread.
 */
#include "desktop/install/vivid_install.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/install/cache_dirs.hpp"
#include "desktop/install/vivid_jobs.hpp"
#include "desktop/jobs/detached_job.hpp"
#include "platform/file.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/ips_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/vivid_image.hpp"
#include "vivid/cache_entry.hpp"
#include "vivid/digest_text.hpp"
#include "vivid/fingerprint.hpp"

namespace orv2::desktop::install {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Shared by every test; its allow-list is the one the patch route identifies "source.vq" against.
const test::SyntheticCartridge& cartridge() {
  static const test::SyntheticCartridge built = test::CartridgeBuilder().build();
  return built;
}

const test::VividImage& colour_image() {
  return test::vivid_bundle().image;
}

// Applied to the synthetic cartridge, this patch yields the colour image, as the patch-route test
// shows by comparing keys and bundles.
const Bytes& colour_patch() {
  static const Bytes patch = test::vivid_image_patch();
  return patch;
}

// Accepts only the synthetic colour image's digest, and only the synthetic cartridge as the
// original.
VividSupport support() {
  return {colour_image().sha256, cartridge().allow_list};
}

// A small base asset folder with the synthetic cartridge as its original image, and a cache
// below the same temporary folder.
struct InstallSetup {
  test::TempDir dir;
  fs::path base = dir / "base";
  fs::path local = dir / "local";
  // The same path the jobs derive from `local`, which the missing-local-folder test checks through
  // vivid_cache_dir.
  fs::path cache_root = user_cache_dir(local) / "vivid";

  InstallSetup() {
    dir.write("base/hud.json", "{}\n");
    dir.write("base/levels/level01.manifest.json", "{\"level\":1}\n");
    dir.write("base/source.vq", cartridge().image);
  }

  // The key an install of the colour image should publish under, recomputed from the base folder
  // as it is now.
  vivid::CacheKey key() const {
    return vivid::CacheKey::make(vivid::fingerprint_base_assets(base).value(), colour_image().sha256);
  }
  fs::path entry() const { return cache_root / key().identity(); }
};

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  // A cache folder that was never made counts as empty, so tests can expect no names after
  // failures.
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What one job sent: its progress texts, and its finished messages' results.
struct JobRecord {
  std::vector<std::string> progress;
  std::vector<std::expected<jobs::LoadedVivid, std::string>> finished;
  bool finished_last = false;
};

JobRecord record(jobs::JobReceiver& receiver) {
  JobRecord out;
  for (auto& message : receiver.drain()) {
    // Any later message clears the flag again, so it ends true only when the last drained message
    // is a finished one.
    out.finished_last = false;
    if (auto* progress = std::get_if<jobs::JobMessage::Progress>(&message.value)) {
      out.progress.push_back(progress->text);
    } else if (auto* finished = std::get_if<jobs::JobMessage::VividFinished>(&message.value)) {
      out.finished.push_back(std::move(finished->result));
      out.finished_last = true;
    }
  }
  return out;
}

JobRecord run_install_job(const InstallSetup& setup, const fs::path& chosen, jobs::CancelFlag cancel = {}) {
  auto [sender, receiver] = jobs::make_job_channel();
  // The job runs on the calling thread, so all its messages are queued when it returns and one
  // drain sees them.
  vivid_install_job({setup.base, chosen, std::move(cancel), sender, setup.local, support()});
  return record(receiver);
}

JobRecord run_revalidate_job(const InstallSetup& setup, const vivid::CacheKey& saved,
                             jobs::CancelFlag cancel = {}) {
  auto [sender, receiver] = jobs::make_job_channel();
  vivid_revalidate_job({setup.base, saved, std::move(cancel), sender, setup.local, support()});
  return record(receiver);
}

std::string finished_text(const JobRecord& job) {
  // Any other outcome gives this text instead of a result, so a test's equality fails visibly.
  if (job.finished.size() != 1 || !job.finished_last) return "(not one finished message at the end)";
  return job.finished[0] ? std::string("(success)") : job.finished[0].error();
}

// Spelled out here so that a change to the header's texts or their order shows up in the tests.
const std::vector<std::string> kAllProgress = {
    "Checking base assets…", "Reading and verifying Vivid ROM or IPS patch…",
    "Extracting every level's Vivid graphics…", "Validating and installing Vivid graphics…"};

TEST(VividInstall, InstallsTheColourImageWithFourProgressTextsAndOneFinishedMessage) {
  InstallSetup setup;
  const auto chosen = setup.dir.write("picked/colour.bin", colour_image().bytes);
  const auto job = run_install_job(setup, chosen);
  EXPECT_EQ(job.progress, kAllProgress);
  ASSERT_EQ(finished_text(job), "(success)");
  const auto& loaded = *job.finished[0];
  EXPECT_EQ(loaded.key, setup.key());
  EXPECT_EQ(loaded.key.importer_version, 9u);
  EXPECT_EQ(loaded.key.schema_version, 10u);
  ASSERT_NE(loaded.presentation, nullptr);
  EXPECT_EQ(loaded.presentation->levels.size(), 32u);
  // Exactly one cache entry, named by the key's identity.
  EXPECT_EQ(names_in(setup.cache_root), std::vector<std::string>{setup.key().identity()});
  EXPECT_EQ(vivid::load_cache_entry(setup.cache_root, loaded.key, colour_image().sha256),
            test::vivid_bundle().bundle.to_json(colour_image().sha256));
}

TEST(VividInstall, ThePatchRouteGivesTheSameKeyAndReusesTheEntry) {
  InstallSetup setup;
  const auto image = install_vivid(
      setup.cache_root, setup.base, setup.dir.write("colour.bin", colour_image().bytes), {},
      [](std::string_view) {}, support());
  ASSERT_TRUE(image.has_value()) << image.error().message();
  // This time shows below whether the later installs rewrote the entry.
  const auto entry_time = fs::last_write_time(setup.entry() / "bundle.json");

  // Capital letters in the extension are a patch too.
  for (const char* name : {"colour.ips", "COLOUR.IPS"}) {
    const auto patched = install_vivid(
        setup.cache_root, setup.base, setup.dir.write(name, colour_patch()), {}, [](std::string_view) {},
        support());
    ASSERT_TRUE(patched.has_value()) << name << ": " << patched.error().message();
    EXPECT_EQ(patched->key, image->key) << name;
    EXPECT_EQ(patched->bundle, image->bundle) << name;
  }
  EXPECT_EQ(names_in(setup.cache_root), std::vector<std::string>{setup.key().identity()});
  // Unchanged: the patch installs found the entry under the same key and did not publish it again.
  EXPECT_EQ(fs::last_write_time(setup.entry() / "bundle.json"), entry_time);
}

// A patch of exactly the largest size: the synthetic image's own records, then records that
// write the image's first bytes again until the file is 0x800000 bytes long.
Bytes patch_of_size(std::size_t size) {
  Bytes patch = colour_patch();
  patch.erase(patch.end() - 3, patch.end());  // "EOF"
  const auto& image = colour_image().bytes;
  // Each record is a zero 3-byte offset, a 2-byte length and that many bytes from the start of the
  // image, filling the room left before the final "EOF".
  while (patch.size() + 3 < size) {
    const std::size_t room = size - 3 - patch.size();
    // For room = 0x10007 the first choice is 0xFFFF, leaving 3; taking 6 off gives 0xFFF9, leaving
    // 9, which the next pass fills with a 4-byte record and leaves 0.
    std::size_t data = std::min<std::size_t>(0xFFFF, room - 5);
    // Never leave less room than a record needs.
    if (const std::size_t left = room - 5 - data; left > 0 && left < 6) data -= 6;
    patch.insert(patch.end(),
                 {0, 0, 0, static_cast<std::uint8_t>(data >> 8), static_cast<std::uint8_t>(data)});
    patch.insert(patch.end(), image.begin(), image.begin() + static_cast<std::ptrdiff_t>(data));
  }
  patch.insert(patch.end(), {'E', 'O', 'F'});
  return patch;
}

TEST(VividInstall, ChosenFilesAreJudgedByTheirExtensionAndSize) {
  InstallSetup setup;
  const Bytes longest_patch = patch_of_size(kVividPatchLimit);
  // Exactly at the limit, to show that the limit itself is accepted.
  ASSERT_EQ(longest_patch.size(), kVividPatchLimit);
  Bytes long_image = colour_image().bytes;
  long_image.push_back(0);
  // Its content never matters: the length alone refuses it before the patch is parsed.
  const Bytes too_long_patch(kVividPatchLimit + 1, 'P');
  const std::string long_image_digest = vivid::sha256_hex(long_image);
  const std::string patch_digest = vivid::sha256_hex(colour_patch());

  struct Case {
    const char* name;
    const char* file;
    Bytes bytes;
    std::string expected;  // the finished text
  };
  // A file named just "ips" has no extension, and ".ipsx" is not ".ips", so their patch bytes are
  // judged as images and refused by size and digest.
  const Case cases[] = {
      {"largest patch", "big.ips", longest_patch, "(success)"},
      {"patch one byte too long", "huge.ips", too_long_patch,
       "Invalid Vivid IPS patch: the patch is too large"},
      {"image one byte too long", "long.bin", long_image,
       "Unsupported Vivid ROM (1048577 bytes, SHA-256 " + long_image_digest +
           "). Expected ORV2Vivid v1.8.1 (UE v1.0)."},
      {"four-letter extension is an image", "colour.ipsx", colour_patch(),
       "Unsupported Vivid ROM (" + std::to_string(colour_patch().size()) + " bytes, SHA-256 " + patch_digest +
           "). Expected ORV2Vivid v1.8.1 (UE v1.0)."},
      {"no extension is an image", "ips", colour_patch(),
       "Unsupported Vivid ROM (" + std::to_string(colour_patch().size()) + " bytes, SHA-256 " + patch_digest +
           "). Expected ORV2Vivid v1.8.1 (UE v1.0)."},
      {"not a patch", "junk.ips", Bytes{'J', 'U', 'N', 'K', '!', 'E', 'O', 'F'},
       "Invalid Vivid IPS patch: expected an IPS file starting with PATCH"},
  };
  // All cases share one setup; only the largest patch succeeds, and it publishes under the same
  // key the image would.
  for (const auto& c : cases) {
    const auto job = run_install_job(setup, setup.dir.write(std::string("picked/") + c.file, c.bytes));
    EXPECT_EQ(finished_text(job), c.expected) << c.name;
  }
  // Only the successful install wrote anything.
  EXPECT_EQ(names_in(setup.cache_root), std::vector<std::string>{setup.key().identity()});
}

TEST(VividInstall, APatchNeedsTheAcceptedOriginalImage) {
  InstallSetup setup;
  const auto patch = setup.dir.write("colour.ips", colour_patch());
  // The expected text is taken from the platform itself, since the system's wording differs
  // between platforms.
  const std::string missing_text = platform::read_file_start(setup.dir / "absent", 1).error().message();

  fs::remove(setup.base / "source.vq");
  EXPECT_EQ(finished_text(run_install_job(setup, patch)),
            "Invalid Vivid IPS patch: the original ROM is unavailable. Replace the original ROM in step 1, "
            "then add "
            "the IPS again. " +
                missing_text);
#ifndef _WIN32
  EXPECT_EQ(missing_text, "No such file or directory");
#endif

  Bytes changed = cartridge().image;
  // One flipped byte keeps the length but fails identification.
  changed[0x100] ^= 1;
  setup.dir.write("base/source.vq", changed);
  EXPECT_EQ(
      finished_text(run_install_job(setup, patch)),
      "Invalid Vivid IPS patch: the original ROM is invalid. Replace it in step 1, then add the IPS again.");

  // The same image with one byte more fails identification too.
  Bytes longer = cartridge().image;
  longer.push_back(0);
  setup.dir.write("base/source.vq", longer);
  EXPECT_EQ(
      finished_text(run_install_job(setup, patch)),
      "Invalid Vivid IPS patch: the original ROM is invalid. Replace it in step 1, then add the IPS again.");
  // None of the refused patches created even the cache folder.
  EXPECT_FALSE(fs::exists(setup.cache_root));

  // A failure on the image route: reading the chosen file itself.
  EXPECT_EQ(finished_text(run_install_job(setup, setup.dir / "absent.bin")), "Vivid import: " + missing_text);
  fs::create_directory(setup.dir / "folder.bin");
  EXPECT_EQ(finished_text(run_install_job(setup, setup.dir / "folder.bin")),
            "Vivid import: not a regular file");
}

// The install's cancel checks in turn: those before each step, publication's first (nothing
// written yet), one in the middle of writing the bundle, and the last one, after publication.
TEST(VividInstall, ACancelAtEachCheckEndsWithOneCancelledMessage) {
  // JSON chunks of 0x10000 bytes, rounded up: a JSON of 0x10001 bytes makes 2.
  const std::size_t bundle_chunks =
      (test::vivid_bundle().bundle.to_json(colour_image().sha256)->size() + 0xFFFF) / 0x10000;
  // Publication reads its flag twice before staging, once after, once per chunk and after each
  // file's flush, and once before the rename.
  const std::uint64_t publication_reads = 3 + bundle_chunks + 1 + 2 + 1;
  struct Case {
    std::uint64_t reads;   // reads of the flag before it is found set
    std::size_t progress;  // progress texts sent before
    bool entry_stays;
  };
  // Reads 0 to 3 are install_vivid's checks before each of the first three steps and before
  // serialising, so each sends as many texts as its read number; read 4 is the first inside
  // publication, 4 + 5 falls while the bundle is being written, and the last is the check after
  // publication, which keeps the entry.
  const Case cases[] = {
      {0, 0, false},
      {1, 1, false},
      {2, 2, false},
      {3, 3, false},
      {4, 4, false},
      {4 + 5, 4, false},
      {4 + publication_reads, 4, true},
  };
  for (const auto& c : cases) {
    InstallSetup setup;
    const auto chosen = setup.dir.write("colour.bin", colour_image().bytes);
    const auto job = run_install_job(setup, chosen, jobs::CancelFlag::set_on_read(c.reads));
    EXPECT_EQ(finished_text(job), "Vivid import cancelled") << "read " << c.reads;
    EXPECT_EQ(job.progress, std::vector(kAllProgress.begin(),
                                        kAllProgress.begin() + static_cast<std::ptrdiff_t>(c.progress)))
        << "read " << c.reads;
    const std::vector<std::string> entry_only = {setup.key().identity()};
    EXPECT_EQ(names_in(setup.cache_root), c.entry_stays ? entry_only : std::vector<std::string>{})
        << "read " << c.reads;
    if (c.entry_stays) {
      // The same input again finds the entry and reuses it.
      EXPECT_EQ(finished_text(run_install_job(setup, chosen)), "(success)");
      EXPECT_EQ(names_in(setup.cache_root), entry_only);
    }
  }
}

// With no local folder there is no cache path, so both jobs send just one finished message and no
// progress.
TEST(VividInstall, WithoutTheUsersLocalFolderTheJobOnlyReportsIt) {
  InstallSetup setup;
  for (bool install : {true, false}) {
    auto [sender, receiver] = jobs::make_job_channel();
    if (install) {
      vivid_install_job({setup.base,
                         setup.dir.write("colour.bin", colour_image().bytes),
                         {},
                         sender,
                         std::nullopt,
                         support()});
    } else {
      vivid_revalidate_job({setup.base, setup.key(), {}, sender, std::nullopt, support()});
    }
    const auto job = record(receiver);
    EXPECT_TRUE(job.progress.empty());
    EXPECT_EQ(finished_text(job), "Cannot find the Vivid cache directory");
  }
  // The jobs' cache path is user_cache_dir(local) / "vivid", the same as the setup's.
  EXPECT_EQ(vivid_cache_dir(setup.local), setup.cache_root);
}

TEST(VividRevalidation, ReloadsTheEntryOfTheSameBaseAssets) {
  InstallSetup setup;
  ASSERT_EQ(finished_text(run_install_job(setup, setup.dir.write("colour.bin", colour_image().bytes))),
            "(success)");
  const auto job = run_revalidate_job(setup, setup.key());
  // Revalidation sends no progress texts, only its finished message.
  EXPECT_TRUE(job.progress.empty());
  ASSERT_EQ(finished_text(job), "(success)");
  EXPECT_EQ(job.finished[0]->key, setup.key());
  EXPECT_NE(job.finished[0]->presentation, nullptr);
  // Re-importing the same image rewrites "source.vq" with the same bytes: the fingerprint leaves it out.
  setup.dir.write("base/source.vq", Bytes{1, 2, 3});
  EXPECT_EQ(finished_text(run_revalidate_job(setup, setup.key())), "(success)");
}

TEST(VividRevalidation, FailuresWriteNothingAndSayWhy) {
  InstallSetup setup;
  ASSERT_EQ(finished_text(run_install_job(setup, setup.dir.write("colour.bin", colour_image().bytes))),
            "(success)");
  const vivid::CacheKey saved = setup.key();
  const std::string other_assets =
      "Invalid Vivid presentation bundle: the installed Vivid graphics came from other base assets or an "
      "older "
      "importer; re-import the ROM";

  vivid::CacheKey older = saved;
  // Any differing field of the key counts as other assets; here it is the importer version.
  older.importer_version = 8;
  EXPECT_EQ(finished_text(run_revalidate_job(setup, older)), other_assets);
  // Read 0 is the first check, and read 1 the one after the entry is loaded.
  EXPECT_EQ(finished_text(run_revalidate_job(setup, saved, jobs::CancelFlag::set_on_read(0))),
            "Vivid import cancelled");
  EXPECT_EQ(finished_text(run_revalidate_job(setup, saved, jobs::CancelFlag::set_on_read(1))),
            "Vivid import cancelled");

  // Content that does not match the entry's recorded payload digest is refused when the entry is
  // loaded.
  test::write_bytes(setup.entry() / "bundle.json", Bytes{'{', '}'});
  EXPECT_EQ(finished_text(run_revalidate_job(setup, saved)),
            "Invalid Vivid presentation bundle: cache payload digest mismatch");
  fs::remove_all(setup.entry());
  const auto missing = run_revalidate_job(setup, saved);
  // The error ends with the system's text, so only the prefix is compared.
  EXPECT_TRUE(finished_text(missing).starts_with("Vivid import: ")) << finished_text(missing);

  // A changed asset file changes the fingerprint, so the saved key no longer matches.
  setup.dir.write("base/hud.json", "{ }\n");
  EXPECT_EQ(finished_text(run_revalidate_job(setup, saved)), other_assets);
  // Empty: the entry was removed above, and no revalidation wrote anything back.
  EXPECT_EQ(names_in(setup.cache_root), std::vector<std::string>{});
}

TEST(VividJobs, RunOnADetachedThreadAndEndWithTheirMessage) {
  InstallSetup setup;
  auto [sender, receiver] = jobs::make_job_channel();
  VividInstallJob job{
      setup.base, setup.dir.write("colour.bin", colour_image().bytes), {}, sender, setup.local, support()};
  ASSERT_TRUE(jobs::start_detached_job(
      "Vivid import", [job = std::move(job)]() mutable { vivid_install_job(std::move(job)); }));
  JobRecord all;
  // The job runs on its own thread, so the test keeps draining until the finished message arrives,
  // for at most two minutes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (all.finished.empty() && std::chrono::steady_clock::now() < deadline) {
    auto part = record(receiver);
    all.progress.insert(all.progress.end(), part.progress.begin(), part.progress.end());
    for (auto& f : part.finished) all.finished.push_back(std::move(f));
    // Stays true across later drains without progress texts, but not once a progress text arrives
    // after the finished message.
    all.finished_last = part.finished_last || (all.finished_last && part.progress.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(all.progress, kAllProgress);
  EXPECT_EQ(finished_text(all), "(success)");
}

}  // namespace
}  // namespace orv2::desktop::install

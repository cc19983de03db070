/*
 * Tests publishing and reading colour cache entries in temporary folders, all with the synthetic
 * image's digest as the supported one. The cases cover first publish and reuse, refusal of
 * different bytes under a published key, and the size limit and argument refusals, which touch
 * nothing on disk. They also cover each kind of damage to an entry, a link at the entry path,
 * missing entries, every cancel point and two racing publishers. Expected errors are compared as
 * full message texts through error_text.
 */
#include "vivid/cache_entry.hpp"

#include <algorithm>
#include <future>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"
#include "tests/support/vivid_image.hpp"
#include "vivid/cache_manifest.hpp"
#include "vivid/digest_text.hpp"

namespace orv2::vivid {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The synthetic image's digest, passed as the supported one on every call.
std::string_view supported() {
  return test::vivid_bundle().image.sha256;
}

// The synthetic image's bundle JSON, as an install publishes it.
const Bytes& bundle_json() {
  // Built once and kept; value() throws if the bundle fails its check, so a broken fixture stops
  // here.
  static const Bytes json = test::vivid_bundle().bundle.to_json(supported()).value();
  return json;
}

// The same bundle with blanks after it: other bytes that still read as the bundle.
Bytes padded_json(std::size_t size) {
  // Spaces after the JSON keep it readable as the same bundle but change its bytes and digest, for
  // sizes above the bundle's own length.
  Bytes json = bundle_json();
  json.resize(size, ' ');
  return json;
}

std::span<const std::uint8_t> bytes_of_text(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A well-formed key whose base digest is 64 '5' digits.
CacheKey key() {
  return CacheKey::make(std::string(64, '5'), supported());
}

// Sorted, so comparisons do not depend on the order the folder is listed in.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string error_text(const auto& result) {
  return result ? std::string("(success)") : result.error().message();
}

TEST(CacheEntry, PublishesOnceAndReusesTheSameBytes) {
  test::TempDir dir;
  const fs::path root = dir / "cache/vivid";  // made with its parents
  const auto first = publish_bundle(root, key(), bundle_json(), CancelFlag(), supported());
  ASSERT_TRUE(first.has_value()) << error_text(first);
  // The entry is named by the key's identity directly under the root and holds only the two files.
  EXPECT_EQ(*first, root / key().identity());
  EXPECT_EQ(names_in(root), std::vector<std::string>{key().identity()});
  EXPECT_EQ(names_in(*first), (std::vector<std::string>{"bundle.json", "manifest.json"}));
  EXPECT_EQ(test::read_bytes(*first / "bundle.json"), bundle_json());
  const CacheManifest manifest{key(), sha256_hex(bundle_json())};
  // The manifest on disk is byte for byte what the key and the bundle's digest produce.
  EXPECT_EQ(test::read_text(*first / "manifest.json"), manifest.to_json());

  // Publishing the same bytes again returns the same folder and adds nothing.
  const auto second = publish_bundle(root, key(), bundle_json(), CancelFlag(), supported());
  ASSERT_TRUE(second.has_value()) << error_text(second);
  EXPECT_EQ(*second, *first);
  EXPECT_EQ(names_in(root), std::vector<std::string>{key().identity()});
  EXPECT_EQ(load_cache_entry(root, key(), supported()), bundle_json());
}

TEST(CacheEntry, OtherBytesUnderThePublishedKeyAreRefusedAndTheEntryKept) {
  test::TempDir dir;
  ASSERT_TRUE(publish_bundle(dir.path(), key(), bundle_json(), CancelFlag(), supported()));
  // One trailing space is enough for the bytes to differ, so the second publish is refused and the
  // first entry stays loadable.
  const auto other =
      publish_bundle(dir.path(), key(), padded_json(bundle_json().size() + 1), CancelFlag(), supported());
  EXPECT_EQ(error_text(other),
            "Invalid Vivid presentation bundle: different bundle already exists for this cache identity");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{key().identity()});
  EXPECT_EQ(load_cache_entry(dir.path(), key(), supported()), bundle_json());
}

TEST(CacheEntry, SizeLimitAndRefusalsComeBeforeAnythingIsWritten) {
  test::TempDir dir;
  const auto at_limit =
      publish_bundle(dir / "a", key(), padded_json(kBundleJsonLimit), CancelFlag(), supported());
  ASSERT_TRUE(at_limit.has_value()) << error_text(at_limit);
  // The full padded bundle comes back, all kBundleJsonLimit bytes.
  EXPECT_EQ(load_cache_entry(dir / "a", key(), supported())->size(), kBundleJsonLimit);

  CacheKey upper = key();
  // One upper-case digit makes the key invalid.
  upper.base_sha256[0] = 'A';
  struct Case {
    const char* name;
    CacheKey key;
    Bytes json;
    CancelFlag cancel;
    std::string error;
  };
  CancelFlag cancelled;
  cancelled.cancel();
  Bytes truncated = bundle_json();
  truncated.pop_back();
  const Case cases[] = {
      {"one byte over", key(), padded_json(kBundleJsonLimit + 1), CancelFlag(),
       "Invalid Vivid presentation bundle: bundle exceeds cache size limit"},
      {"upper-case key digest", upper, bundle_json(), CancelFlag(),
       "Invalid Vivid presentation bundle: cache identity requires lowercase SHA-256 digests"},
      {"broken JSON", key(), truncated, CancelFlag(), error_text(check_bundle_json(truncated, supported()))},
      {"cancelled", key(), bundle_json(), cancelled, "Vivid import cancelled"},
  };
  for (const auto& c : cases) {
    // Each refusal must leave dir / "b" absent, so not even the cache root is created.
    const auto result = publish_bundle(dir / "b", c.key, c.json, c.cancel, supported());
    EXPECT_EQ(error_text(result), c.error) << c.name;
    EXPECT_FALSE(fs::exists(dir / "b")) << c.name;
  }
  // Keeps the broken-JSON case meaningful: the text it expects must be a real error, not the
  // success marker.
  EXPECT_NE(error_text(check_bundle_json(truncated, supported())), "(success)");
}

// One damage per case, each to a freshly published entry.
TEST(CacheEntry, ReadingRefusesDamagedEntriesWithTheirTexts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& entry)> damage;
    std::string error;  // after "Invalid Vivid presentation bundle: "
  };
  // Manifest text for a given payload digest and key, the test key by default.
  const auto manifest_with = [](std::string payload, CacheKey k = key()) {
    return CacheManifest{std::move(k), std::move(payload)}.to_json();
  };
  const auto digest = sha256_hex(bundle_json());
  std::string upper_digest = digest;
  std::transform(upper_digest.begin(), upper_digest.end(), upper_digest.begin(),
                 [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  CacheKey other_base = key();
  other_base.base_sha256 = std::string(64, '6');
  CacheKey older = key();
  older.importer_version = 8;
  CacheKey bad_source = key();
  bad_source.source_sha256 = "abc";

  const Case cases[] = {
      {"edited bundle",
       [](const fs::path& e) { test::write_bytes(e / "bundle.json", padded_json(bundle_json().size() + 1)); },
       "cache payload digest mismatch"},
      {"extra manifest member",
       [&](const fs::path& e) {
         auto text = manifest_with(digest);
         // A member inserted before the closing brace, which the manifest reader refuses as
         // malformed.
         text.insert(text.size() - 1, R"(,"note":"x")");
         test::write_bytes(e / "manifest.json", bytes_of_text(text));
       },
       "malformed cache manifest"},
      {"upper-case payload digest",
       [&](const fs::path& e) {
         test::write_bytes(e / "manifest.json", bytes_of_text(manifest_with(upper_digest)));
       },
       "cache manifest identity mismatch"},
      {"short payload digest",
       [&](const fs::path& e) {
         test::write_bytes(e / "manifest.json", bytes_of_text(manifest_with(digest.substr(1))));
       },
       "cache manifest identity mismatch"},
      {"other base assets",
       [&](const fs::path& e) {
         test::write_bytes(e / "manifest.json", bytes_of_text(manifest_with(digest, other_base)));
       },
       "cache manifest identity mismatch"},
      {"older importer",
       [&](const fs::path& e) {
         test::write_bytes(e / "manifest.json", bytes_of_text(manifest_with(digest, older)));
       },
       "cache manifest identity mismatch"},
      {"manifest key not a digest",
       [&](const fs::path& e) {
         test::write_bytes(e / "manifest.json", bytes_of_text(manifest_with(digest, bad_source)));
       },
       "cache identity requires lowercase SHA-256 digests"},
      {"manifest of 4097 bytes",
       [&](const fs::path& e) {
         auto text = manifest_with(digest);
         // Spaces inserted before the closing brace bring the text to 4097 bytes, one over the
         // 4096 limit.
         text.insert(text.size() - 1, std::string(4097 - text.size(), ' '));
         test::write_bytes(e / "manifest.json", bytes_of_text(text));
       },
       "cache file is not regular or exceeds size limit"},
      {"manifest a folder",
       [](const fs::path& e) {
         // A folder under the manifest's name is refused like an oversized file.
         fs::remove(e / "manifest.json");
         fs::create_directory(e / "manifest.json");
       },
       "cache file is not regular or exceeds size limit"},
      {"bundle that is no bundle",
       [&](const fs::path& e) {
         const Bytes junk = {'{', '}'};
         test::write_bytes(e / "bundle.json", junk);
         // The manifest is rewritten with the junk's digest, so the digest check passes and the
         // bundle parse is what fails.
         test::write_bytes(e / "manifest.json", bytes_of_text(manifest_with(sha256_hex(junk))));
       },
       "missing field `schema`"},
      {"entry is a file",
       [](const fs::path& e) {
         // The entry folder is replaced by a one-byte file of the same name.
         fs::remove_all(e);
         test::write_bytes(e, Bytes{1});
       },
       "cache entry is not a directory"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    // Each case gets its own temporary folder and a freshly published entry.
    const auto entry = publish_bundle(dir.path(), key(), bundle_json(), CancelFlag(), supported());
    ASSERT_TRUE(entry.has_value()) << c.name << ": " << error_text(entry);
    c.damage(*entry);
    EXPECT_EQ(error_text(load_cache_entry(dir.path(), key(), supported())),
              "Invalid Vivid presentation bundle: " + c.error)
        << c.name;
    // Publishing again meets the damaged entry, reports it and leaves it alone.
    const auto before = fs::is_directory(*entry) ? names_in(*entry) : std::vector<std::string>{};
    // The second publish meets the damaged entry through reuse_existing_entry, so it reports the
    // same text as the load.
    EXPECT_EQ(error_text(publish_bundle(dir.path(), key(), bundle_json(), CancelFlag(), supported())),
              "Invalid Vivid presentation bundle: " + c.error)
        << c.name;
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{key().identity()}) << c.name;
    // When the entry is still a folder its file names must be unchanged; for a file only the root
    // listing is checked.
    if (fs::is_directory(*entry)) {
      EXPECT_EQ(names_in(*entry), before) << c.name;
    }
  }
}

TEST(CacheEntry, ALinkAtTheEntryPathIsNoEntry) {
  test::TempDir dir;
  // A valid entry is published elsewhere and linked in under the entry's name.
  const auto real = publish_bundle(dir / "elsewhere", key(), bundle_json(), CancelFlag(), supported());
  ASSERT_TRUE(real.has_value()) << error_text(real);
  fs::create_directories(dir / "cache");
  std::error_code error;
  fs::create_directory_symlink(*real, dir / "cache" / key().identity(), error);
  // Skipped where links cannot be created, for example without the needed rights.
  if (error) GTEST_SKIP() << "links cannot be made here: " << error.message();
  EXPECT_EQ(error_text(load_cache_entry(dir / "cache", key(), supported())),
            "Invalid Vivid presentation bundle: cache entry is not a directory");
  EXPECT_EQ(error_text(publish_bundle(dir / "cache", key(), bundle_json(), CancelFlag(), supported())),
            "Invalid Vivid presentation bundle: cache entry is not a directory");
  // The link itself is left in place.
  EXPECT_TRUE(fs::is_symlink(dir / "cache" / key().identity()));
}

TEST(CacheEntry, LoadingChecksTheKeyAndFindsMissingEntries) {
  test::TempDir dir;
  CacheKey upper = key();
  // One upper-case digit in the source digest fails the key check before the disk is looked at.
  upper.source_sha256[3] = 'F';
  EXPECT_EQ(error_text(load_cache_entry(dir.path(), upper, supported())),
            "Invalid Vivid presentation bundle: cache identity requires lowercase SHA-256 digests");
  const auto missing = load_cache_entry(dir.path(), key(), supported());
  ASSERT_FALSE(missing.has_value());
  // A missing entry surfaces as an Io error from the status lookup.
  ASSERT_NE(missing.error().get_if<VividError::Io>(), nullptr) << missing.error().message();
}

// Every place where publication looks at its cancel flag, in turn: a cancel leaves no staging
// folder, and an entry only when the cancel came after nothing was left to do.
TEST(CacheEntry, ACancelAtAnyCheckLeavesNoStagingFolderAndNoEntry) {
  test::TempDir dir;
  // reads rises by one until publication succeeds; every count below that must report a cancel and
  // leave the folder empty.
  std::uint64_t reads = 0;
  for (;; ++reads) {
    ASSERT_LT(reads, 100u) << "publication never finished";
    const auto result =
        publish_bundle(dir.path(), key(), bundle_json(), CancelFlag::set_on_read(reads), supported());
    if (result) break;
    EXPECT_EQ(error_text(result), "Vivid import cancelled") << "read " << reads;
    EXPECT_TRUE(fs::is_empty(dir.path())) << "read " << reads;
  }
  // Two before the staging folder, one after it, one per 64 KiB chunk and one after each file's
  // flush, and one before the rename.
  EXPECT_EQ(reads, 2 + 1 + (bundle_json().size() + 0xFFFF) / 0x10000 + 1 + 1 + 1 + 1);
  // After the first count that lets publication finish, exactly one entry exists.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{key().identity()});
}

TEST(CacheEntry, TwoPublishersOfOneKeyBothSucceedWithOneEntry) {
  // Three rounds, each in a fresh folder, give the threads more chances to interleave differently.
  for (int round = 0; round < 3; ++round) {
    test::TempDir dir;
    // A shared start signal rather than std::barrier: the MinGW runtime's atomic waits behind
    // the barrier can miss a wake-up and hang.
    std::promise<void> go;
    const std::shared_future<void> start = go.get_future().share();
    // Both results start as failures, so a thread that never stored its result fails the test.
    VividResult<fs::path> results[2] = {std::unexpected(VividError::Cancelled{}),
                                        std::unexpected(VividError::Cancelled{})};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
      threads.emplace_back([&, t] {
        // Both threads wait for the one signal, so their publications overlap as far as scheduling
        // allows.
        start.wait();
        results[t] = publish_bundle(dir / "vivid", key(), bundle_json(), CancelFlag(), supported());
      });
    }
    go.set_value();
    for (auto& thread : threads) thread.join();
    // The later publisher either finds the entry already there or loses the rename, and reuses the
    // equal entry in both cases, so both succeed with the same path.
    for (const auto& result : results) {
      ASSERT_TRUE(result.has_value()) << error_text(result);
      EXPECT_EQ(*result, dir / "vivid" / key().identity());
    }
    EXPECT_EQ(names_in(dir / "vivid"), std::vector<std::string>{key().identity()});
    EXPECT_EQ(load_cache_entry(dir / "vivid", key(), supported()), bundle_json());
  }
}

}  // namespace
}  // namespace orv2::vivid

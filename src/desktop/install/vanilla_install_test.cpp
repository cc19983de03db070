/*
 * Exercises the vanilla install end to end in temporary folders with a synthetic cartridge: a
 * first and a second install, images refused before anything is touched, a file blocking the cache
 * folder, and each failing step of install_vanilla. The helpers list the cache folder's names and
 * mark with "*" any folder holding the "marker" file planted in the previous installation, so each
 * test can state exactly which folders an outcome leaves and where the previous installation ended
 * up. File-system failures come from a rename that refuses chosen source paths, or from line sinks
 * that alter the staging folder while the importer runs.
 */
#include "desktop/install/vanilla_install.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extract/output_files.hpp"
#include "platform/digest.hpp"
#include "platform/file.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::install {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;

// Built once and shared by every test here; its allow-list is what makes this image accepted.
const test::SyntheticCartridge& cartridge() {
  static const test::SyntheticCartridge built = test::CartridgeBuilder().build();
  return built;
}

// The synthetic image's own allow-list replaces the shipped one so that the builder's image is
// identified; every other option keeps its default.
InstallOptions options_for(const test::SyntheticCartridge& image) {
  InstallOptions options;
  options.allow_list = image.allow_list;
  return options;
}

// The install names its staging and backup folders with this process's id, so the tests rebuild
// those names from the same id.
std::string pid_suffix() { return std::to_string(platform::process_id()); }

// The names in a folder, sorted; "vanilla" entries marked "*" when they hold the marker file of
// the previous installation.
std::vector<std::string> entries_of(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().generic_string();
    // Only the previous installation holds "marker", which the tests plant, so a "*" shows whether
    // it stayed at "vanilla" or moved to the backup name.
    if (fs::exists(entry.path() / "marker")) name += "*";
    names.push_back(name);
  }
  std::ranges::sort(names);
  return names;
}

std::size_t file_count(const fs::path& folder) {
  // Counts regular files at any depth; folders themselves are not counted.
  return static_cast<std::size_t>(std::ranges::count_if(fs::recursive_directory_iterator(folder),
                                                        [](const auto& entry) { return entry.is_regular_file(); }));
}

TEST(VanillaInstall, FirstInstallHasNoBackupSecondKeepsTheFirst) {
  test::TempDir root;
  const fs::path cache = root / "local/orv2-port/cache";
  const fs::path dest = cache / "vanilla";
  const auto options = options_for(cartridge());

  const auto first = import_vanilla_rom(dest, cartridge().image, options);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(*first, std::nullopt);
  EXPECT_EQ(entries_of(cache), std::vector<std::string>{"vanilla"});
  // The two files added to 223 are "source.vq" and "manifest.json", both checked just below.
  EXPECT_EQ(file_count(dest), 223u + 2u);
  EXPECT_EQ(test::read_bytes(dest / "source.vq"), cartridge().image);
  EXPECT_EQ(test::read_text(dest / "manifest.json"), "{\n  \"revision\": \"ue-v1.0\",\n  \"sha256\": \"" +
                                                          platform::sha256_hex(cartridge().image) +
                                                          "\",\n  \"importer_version\": 1,\n  \"schema\": 1\n}");

  // Leftovers of an earlier attempt under this process's names are cleared, not reused.
  ASSERT_TRUE(test::write_bytes(dest / "marker", {}));
  // These junk files show whether the staging and backup folders were emptied before use; the
  // backup is later checked to hold no "junk".
  ASSERT_TRUE(test::write_bytes(cache / ("vanilla.stage." + pid_suffix()) / "junk", {}));
  ASSERT_TRUE(test::write_bytes(cache / ("vanilla.bak." + pid_suffix()) / "junk", {}));

  const auto second = import_vanilla_rom(dest, cartridge().image, options);
  ASSERT_TRUE(second) << second.error();
  // The previous installation's path is returned so the caller can remove or restore it after
  // recording the new identity.
  EXPECT_EQ(*second, cache / ("vanilla.bak." + pid_suffix()));
  EXPECT_EQ(entries_of(cache), (std::vector<std::string>{"vanilla", "vanilla.bak." + pid_suffix() + "*"}));
  EXPECT_FALSE(fs::exists(**second / "junk"));
  // One file more than dest: the "marker" planted in the first installation, which moved with it.
  EXPECT_EQ(file_count(**second), 223u + 3u);
  EXPECT_EQ(file_count(dest), 223u + 2u);
}

TEST(VanillaInstall, RefusedImagesAndMissingParentTouchNothing) {
  test::TempDir root;
  test::CartridgeBuilder other;
  // Changing one byte changes the digest while keeping the length, so the image is no longer on
  // the allow-list.
  other.patch(0x7FFF0, {0x42});
  const auto unknown = other.build();
  assets::Bytes too_long = cartridge().image;
  // One byte longer than the allow-list's images gives the length error instead of the digest one.
  too_long.push_back(0);

  const auto unsupported = import_vanilla_rom(root / "cache/vanilla", unknown.image, options_for(cartridge()));
  // The message carries the image's length, 524288 bytes here, and its digest.
  EXPECT_EQ(unsupported.error(), "Unsupported vanilla ROM (524288 bytes, SHA-256 " +
                                     platform::sha256_hex(unknown.image) + ")");
  EXPECT_EQ(import_vanilla_rom(root / "cache/vanilla", too_long, options_for(cartridge())).error(),
            "ROM is longer than the allow-list");
  // Both refusals happen before any folder is made, so the temporary root is still empty.
  EXPECT_TRUE(fs::is_empty(root.path()));

  // A bare relative "vanilla" has no parent folder that could hold the staging and backup folders.
  EXPECT_EQ(import_vanilla_rom("vanilla", cartridge().image, options_for(cartridge())).error(),
            "vanilla cache has no parent");
}

TEST(VanillaInstall, FileInPlaceOfTheCacheFolderIsTheSystemsError) {
  test::TempDir root;
  // A plain file named "cache" blocks making the cache folder; the error starts with that path and
  // the system's message follows.
  ASSERT_TRUE(test::write_bytes(root / "cache", {}));
  const auto result = import_vanilla_rom(root / "cache/vanilla", cartridge().image, options_for(cartridge()));
  ASSERT_FALSE(result);
  EXPECT_THAT(result.error(), StartsWith(extract::display_path(root / "cache") + ": "));
  // Nothing was created beside the blocking file.
  EXPECT_EQ(entries_of(root.path()), std::vector<std::string>{"cache"});
}

// Each failing step against a previous installation (a folder holding "marker"): the text, and
// the names left in the cache folder ("*": holds the previous installation).
TEST(VanillaInstall, EachFailingStepLeavesItsStatedFolders) {
  // The names this process's install uses; they appear in a case's "left" list where a failure
  // leaves them.
  const std::string stage = "vanilla.stage." + pid_suffix();
  const std::string backup = "vanilla.bak." + pid_suffix();
  const std::error_code refused = std::make_error_code(std::errc::permission_denied);

  struct Setup {
    fs::path cache;
    fs::path dest;
    InstallOptions options;
    extract::RomIdentity identity;
    std::span<const std::uint8_t> image;
  };
  struct Case {
    const char* name;
    std::function<void(Setup&)> change;
    std::function<std::string(const Setup&)> error;  // the expected text, or its start
    bool prefix_only;
    std::vector<std::string> left;
  };
  // Fails the renames away from the given names.
  const auto failing_renames = [refused](std::vector<fs::path> from_paths) {
    // Any other rename goes to the real one, so only the moves away from the listed paths fail.
    return [refused, from_paths](const fs::path& from, const fs::path& to) {
      if (std::ranges::find(from_paths, from) != from_paths.end()) return refused;
      return rename_folder(from, to);
    };
  };
  test::CartridgeBuilder bad_route;
  // A route patch pointer of $3E00 makes the importer itself fail, as the first case's expected
  // text shows.
  bad_route.pointer(extract::kRoutePatchPointers, 0, 0x3E00);
  // Static so that the capture-less case lambda below can use it.
  static const test::SyntheticCartridge bad_import = bad_route.build();

  const Case cases[] = {
      {"the importer fails",
       [](Setup& s) {
         s.options.allow_list = bad_import.allow_list;
         s.image = bad_import.image;
       },
       [](const Setup&) { return std::string("route patches: patch 0: pointer $3E00 outside bank window"); }, false,
       {"vanilla*"}},
      {"the extracted revision differs",
       [](Setup& s) { s.identity.key = "ue-v1.1"; },
       [](const Setup&) { return std::string("extract revision did not match the identified ROM"); }, false,
       {"vanilla*"}},
      {"a folder where source.vq goes",
       [](Setup& s) {
         // The importer reports each file it writes through this sink, so a folder already sits at
         // "source.vq" in the staging folder when the install writes the image there; the system's
         // text after the path varies, hence the prefix-only comparison.
         s.options.lines = [staging = staging_dir_for(s.dest)](std::string_view) {
           fs::create_directories(staging / "source.vq");
         };
       },
       [](const Setup& s) { return extract::display_path(staging_dir_for(s.dest) / "source.vq") + ": "; }, true,
       {"vanilla*"}},
      {"verification fails",
       [](Setup& s) {
         // The header is written first and read again only by the verifying load.
         s.options.lines = [staging = staging_dir_for(s.dest)](std::string_view) {
           // Each reported line overwrites the header with 3 bytes, so the importer's own header
           // is replaced before the verifying load reads it.
           test::write_bytes(staging / "cartridge_header.bin", std::vector<std::uint8_t>(3));
         };
       },
       [](const Setup&) { return std::string("cartridge_header.bin must contain 24 bytes ($0134..=$014B)"); }, false,
       {"vanilla*"}},
      {"moving the installation aside fails",
       [&](Setup& s) { s.options.rename = failing_renames({s.dest}); },
       [](const Setup& s) { return extract::display_path(s.dest) + ": Permission denied"; }, false,
       {"vanilla*", stage}},
      {"moving the new folder in fails",
       [&](Setup& s) { s.options.rename = failing_renames({staging_dir_for(s.dest)}); },
       [](const Setup& s) { return extract::display_path(staging_dir_for(s.dest)) + ": Permission denied"; }, false,
       {"vanilla*"}},
      {"moving in and moving back fail",
       [&](Setup& s) { s.options.rename = failing_renames({staging_dir_for(s.dest), backup_dir_for(s.dest)}); },
       [](const Setup& s) { return extract::display_path(staging_dir_for(s.dest)) + ": Permission denied"; }, false,
       {backup + "*"}},
  };

  for (const auto& c : cases) {
    test::TempDir root;
    // Each case starts from a fresh root whose "vanilla" holds only "marker", acting as the
    // previous installation.
    Setup setup{root / "cache", root / "cache/vanilla", options_for(cartridge()), cartridge().allow_list[0],
                cartridge().image};
    ASSERT_TRUE(test::write_bytes(setup.dest / "marker", {}));
    c.change(setup);
    // The manifest names revision "ue-v1.0"; against an identity key of "ue-v1.1" this is what the
    // revision check refuses.
    const auto result = install_vanilla(setup.dest, {"ue-v1.0", platform::sha256_hex(setup.image), 1, 1},
                                        setup.image, setup.identity, setup.options);
    ASSERT_FALSE(result) << c.name;
    // File-system texts end with the system's own message, so only the path part is compared.
    if (c.prefix_only) {
      EXPECT_THAT(result.error(), StartsWith(c.error(setup))) << c.name;
    } else {
      EXPECT_EQ(result.error(), c.error(setup)) << c.name;
    }
    EXPECT_EQ(entries_of(setup.cache), c.left) << c.name;
  }
}

}  // namespace
}  // namespace orv2::desktop::install

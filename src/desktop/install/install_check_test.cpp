/*
 * Tests check_vanilla_install on a real import of a synthetic cartridge. Each case copies the
 * installed folder, edits the copy, and expects either success or one exact message. A second test
 * runs the check on an empty folder to get the missing-manifest text.
 */
#include "desktop/install/install_check.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "desktop/install/vanilla_install.hpp"
#include "extract/output_files.hpp"
#include "platform/digest.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::install {
namespace {

namespace fs = std::filesystem;

// Asset-load notes are dropped; only the returned results are checked.
const asset_store::NoteSink kQuiet = [](std::string_view) {};

// Wraps member lines in braces to form the manifest's JSON text.
std::string manifest_text(std::string_view members) { return "{\n" + std::string(members) + "\n}"; }

TEST(CheckVanillaInstall, ManifestIdentityAndLevelsDecide) {
  const test::SyntheticCartridge cartridge = test::CartridgeBuilder().build();
  const std::string sha = platform::sha256_hex(cartridge.image);
  const settings::VanillaInstall saved{"ue-v1.0", sha};
  test::TempDir root;
  InstallOptions options;
  options.allow_list = cartridge.allow_list;
  // Every case copies from this one import, so the import must succeed first.
  const auto installed = import_vanilla_rom(root / "cache/vanilla", cartridge.image, options);
  ASSERT_TRUE(installed) << installed.error();

  std::string upper_sha = sha;
  // Upper-cases only the first hex letter, giving a digest that differs from the saved one in
  // letter case alone.
  for (char& c : upper_sha) {
    if (c >= 'a' && c <= 'f') {
      c = static_cast<char>(c - 'a' + 'A');
      break;
    }
  }
  const std::string sha_member = "  \"sha256\": \"" + sha + "\"";
  const std::string older = "This install was made by an older importer. Import the ROM again.";
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> change;
    std::string error;  // empty: passes
  };
  const auto manifest = [](std::string text) {
    return [text](const fs::path& folder) { ASSERT_TRUE(test::write_bytes(folder / "manifest.json", extract::text_bytes(text))); };
  };
  // The extra "note" member is accepted. Importer version 2 and schema 0 both get the
  // older-importer text, and a missing schema gives the JSON reader's message.
  const Case cases[] = {
      {"as installed", [](const fs::path&) {}, ""},
      {"an extra key", manifest(manifest_text("  \"revision\": \"ue-v1.0\",\n  \"note\": {},\n" + sha_member +
                                              ",\n  \"importer_version\": 1,\n  \"schema\": 1")),
       ""},
      {"importer version 2",
       manifest(manifest_text("  \"revision\": \"ue-v1.0\",\n" + sha_member + ",\n  \"importer_version\": 2,\n  \"schema\": 1")),
       older},
      {"schema 0",
       manifest(manifest_text("  \"revision\": \"ue-v1.0\",\n" + sha_member + ",\n  \"importer_version\": 1,\n  \"schema\": 0")),
       older},
      {"digest in another letter case",
       manifest(manifest_text("  \"revision\": \"ue-v1.0\",\n  \"sha256\": \"" + upper_sha +
                              "\",\n  \"importer_version\": 1,\n  \"schema\": 1")),
       "The vanilla install does not match the saved identity."},
      {"another revision",
       manifest(manifest_text("  \"revision\": \"ue-v1.1\",\n" + sha_member + ",\n  \"importer_version\": 1,\n  \"schema\": 1")),
       "The vanilla install does not match the saved identity."},
      {"no schema", manifest(manifest_text("  \"revision\": \"ue-v1.0\",\n" + sha_member + ",\n  \"importer_version\": 1")),
       "$: missing field \"schema\""},
      {"level 31 broken",
       [](const fs::path& folder) {
         // Shortening this level file to one byte below 12288 passes the manifest checks and fails
         // only in asset verification, with the layout size error.
         fs::resize_file(folder / "levels/level32.decompressed.bin", 12287);
       },
       "layout: expected 12288 bytes, got 12287"},
  };
  for (const auto& c : cases) {
    test::TempDir copy;
    const fs::path folder = copy / "vanilla";
    // Each case edits its own copy, so no edit reaches the next case.
    fs::copy(root / "cache/vanilla", folder, fs::copy_options::recursive);
    c.change(folder);
    const auto checked = check_vanilla_install(folder, saved, kQuiet);
    if (c.error.empty()) {
      EXPECT_TRUE(checked) << c.name << ": " << checked.error();
    } else {
      ASSERT_FALSE(checked) << c.name;
      EXPECT_EQ(checked.error(), c.error) << c.name;
    }
  }
}

TEST(CheckVanillaInstall, MissingManifestIsTheSystemsNotFoundText) {
  test::TempDir root;
  // The saved identity is never compared, because reading the manifest fails first.
  const auto checked = check_vanilla_install(root.path(), {"ue-v1.0", std::string(64, 'a')}, kQuiet);
  ASSERT_FALSE(checked);
  EXPECT_THAT(checked.error(), ::testing::StartsWith(extract::display_path(root / "manifest.json") + ": "));
#ifndef _WIN32
  // The full message is compared only where the system's not-found text is known; elsewhere only
  // the path prefix is checked.
  EXPECT_EQ(checked.error(), extract::display_path(root / "manifest.json") + ": No such file or directory");
#endif
}

}  // namespace
}  // namespace orv2::desktop::install

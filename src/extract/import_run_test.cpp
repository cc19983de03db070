/*
 * Tests run_import against a synthetic cartridge built once by the test support builder. Refused
 * images must leave no output folder and print no lines. An accepted image must return its
 * allow-list row, write bank 4 and prune pictures. A failing step must end the run with that
 * step's text. Each case gets its own temporary folder, so files never carry over between cases.
 */
#include "extract/import_run.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extract/output_files.hpp"
#include "platform/digest.hpp"
#include "platform/file.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::extract {
namespace {

namespace fs = std::filesystem;

// Collects the lines a run prints.
struct Lines {
  // Each line is copied, because the string_view a step passes need not outlive the call.
  std::vector<std::string> seen;
  // The returned sink captures this, so the Lines object must outlive every run that uses the
  // sink.
  LineSink sink() {
    return [this](std::string_view line) { seen.emplace_back(line); };
  }
};

const test::SyntheticCartridge& default_cartridge() {
  // Built once on first use and shared by all tests here; tests copy the image before changing it.
  static const test::SyntheticCartridge cartridge = test::CartridgeBuilder().build();
  return cartridge;
}

TEST(ImportRun, RefusedImagesWriteNothing) {
  const auto& cartridge = default_cartridge();
  std::vector<std::uint8_t> changed = cartridge.image;
  // Flipping one bit keeps the length at 524288, so the length check passes and only the hash
  // check refuses it.
  changed[0x1234] ^= 0x01;
  std::vector<std::uint8_t> longer = cartridge.image;
  // One extra byte trips the first check, before any hash is computed.
  longer.push_back(0);
  RomIdentity other_revision = cartridge.allow_list[0];
  other_revision.revision = "xx";

  struct Case {
    const char* name;
    std::vector<std::uint8_t> image;
    std::vector<RomIdentity> rows;
    std::string error;
  };
  const std::string changed_sha256 = platform::sha256_hex(changed);
  // One case per refusal check, in the order run_import makes them.
  const Case cases[] = {
      {"one byte long", longer, {cartridge.allow_list[0]}, "ROM is longer than the allow-list"},
      {"one byte changed",
       changed,
       {cartridge.allow_list[0]},
       "Unsupported vanilla ROM (524288 bytes, SHA-256 " + changed_sha256 + ")"},
      {"the shipped list",
       cartridge.image,
       {shipped_allow_list().begin(), shipped_allow_list().end()},
       "Unsupported vanilla ROM (524288 bytes, SHA-256 " + platform::sha256_hex(cartridge.image) + ")"},
      {"a row of another revision", cartridge.image, {other_revision}, "no offset table for xx"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    Lines lines;
    const auto result = run_import(c.image, dir / "out", lines.sink(), c.rows);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name;
    // The output folder is never created, which shows that refusal comes before the first step.
    EXPECT_FALSE(fs::exists(dir / "out")) << c.name;
    EXPECT_TRUE(lines.seen.empty()) << c.name;
  }
}

TEST(ImportRun, AcceptedImageGivesItsRowTheMusicBankAndNoPictures) {
  const auto& cartridge = default_cartridge();
  test::TempDir dir;
  // This picture was not written by the run, yet pruning still removes it; keep.bin shows that
  // other files are left alone.
  dir.write("out/map/old.png", "a picture left by a step");
  dir.write("out/map/keep.bin", "data");
  Lines lines;

  const auto result = run_import(cartridge.image, dir / "out", lines.sink(), cartridge.allow_list);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(*result, cartridge.allow_list[0]);

  const auto bank = platform::read_file(dir / "out/audio/music_bank04.bin", 16384);
  ASSERT_TRUE(bank);
  ASSERT_EQ(bank->size(), 16384u);
  // Bank 4 starts at 0x10000 (4 × 16384), so the file must equal those 16384 bytes of the image.
  EXPECT_TRUE(std::equal(bank->begin(), bank->end(), cartridge.image.begin() + 0x10000));
  EXPECT_FALSE(fs::exists(dir / "out/map/old.png"));
  EXPECT_TRUE(fs::exists(dir / "out/map/keep.bin"));
}

// A failing step ends the run with its own text; what came before stays.
TEST(ImportRun, StepFailuresEndTheRunWithTheirText) {
  const auto& cartridge = default_cartridge();
  test::TempDir dir;
  // A plain file where the audio folder belongs makes write_music_bank fail; it is the last step,
  // so every earlier step has already written.
  dir.write("out/audio", "a file where the folder should be");
  dir.write("out/old.png", "left alone when the run fails first");
  Lines lines;
  const auto result = run_import(cartridge.image, dir / "out", lines.sink(), cartridge.allow_list);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with(display_path(dir / "out" / "audio") + ": ")) << result.error();
  // The failure comes before pruning, so this picture survives.
  EXPECT_TRUE(fs::exists(dir / "out/old.png"));

  // An image shorter than the music bank.
  test::CartridgeBuilder builder;
  // 0x13FFF ends one byte short of bank 4's end at 0x14000, so the bank cannot be sliced whole.
  builder.length = 0x13FFF;
  const auto short_image = builder.build();
  const LineSink sink = lines.sink();
  // Called directly, so no other step touches this folder; the error names the bank's start, not
  // the missing byte.
  const auto cut = write_music_bank({short_image.image, dir / "short", sink});
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error(), "music bank truncated at ROM $10000");
}

}  // namespace
}  // namespace orv2::extract

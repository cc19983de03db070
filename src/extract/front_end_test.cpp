/*
 * Checks the front-end step's five files and how the file-select block is assembled, then the
 * header and ending steps' outputs, including their single success line and the missing-terminator
 * failure.
 */
#include "extract/front_end.hpp"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/ending/ending_assets.hpp"
#include "extract/header_and_ending.hpp"
#include "platform/file.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::extract {
namespace {

namespace fs = std::filesystem;

// A sink that drops every line, for steps whose output lines are not checked.
const LineSink kQuiet = [](std::string_view) {};

TEST(FrontEndStep, FileSelectTilesArePutTogetherFromFiveRanges) {
  const auto cartridge = test::CartridgeBuilder().build();
  test::TempDir dir;
  ASSERT_TRUE(extract_front_end({cartridge.image, dir / "out", kQuiet}));
  struct File {
    const char* name;
    std::size_t size;
  };
  for (const File& f :
       {File{"title_vram.bin", 6144}, File{"title_tilemap.bin", 1024}, File{"file_select_vram.bin", 6144},
        File{"file_select_tilemap.bin", 1024}, File{"demo_tapes.bin", 1024}}) {
    EXPECT_EQ(fs::file_size(dir / "out/frontend" / f.name), f.size) << f.name;
  }
  const auto vram = test::read_bytes(dir / "out/frontend/file_select_vram.bin");
  // The player's 0x800 bytes come from image offset 0x18000, where GFX_Vello lies.
  EXPECT_TRUE(std::equal(vram.begin(), vram.begin() + 0x800, cartridge.image.begin() + 0x18000));
  EXPECT_EQ(vram[0x800], cartridge.image[0x6F000]);
  EXPECT_EQ(vram[0xB00], cartridge.image[0x32ACA]);
  EXPECT_EQ(vram[0xE80], cartridge.image[0x1EA00]);
  // The last byte of the last piece: source 0x1DE00 + 0x5FF = 0x1E3FF lands at 0x1200 + 0x5FF =
  // 0x17FF.
  EXPECT_EQ(vram[0x17FF], cartridge.image[0x1E3FF]);
  const auto tapes = test::read_bytes(dir / "out/frontend/demo_tapes.bin");
  // 0x17C00 + 0x3FF = 0x17FFF, the last demo tape byte.
  EXPECT_EQ(tapes.back(), cartridge.image[0x17FFF]);

  // A 0x7FF-byte player block fails on its size alone, before any ROM range is read.
  EXPECT_EQ(
      build_front_end_assets(cartridge.image, std::span(cartridge.image).subspan(0x18000, 0x7FF)).error(),
      "gfx/vello.2bpp is 2047 bytes, expected 2048");
}

TEST(HeaderAndEnding, WriteTheHeaderCreditsAndScene) {
  test::CartridgeBuilder builder;
  builder.patch(kCreditsText, {0xFE});  // a credits text of its end byte alone
  const auto cartridge = builder.build();
  test::TempDir dir;
  std::vector<std::string> lines;
  const LineSink sink = [&](std::string_view line) { lines.emplace_back(line); };

  // 0x14C bytes is the shortest image the header step accepts, and 0x14C - 0x134 = 24 bytes get
  // written.
  ASSERT_TRUE(extract_cartridge_header({std::span(cartridge.image).first(0x14C), dir / "out", sink}));
  EXPECT_EQ(fs::file_size(dir / "out/cartridge_header.bin"), 24u);

  // The shortest image that holds the ending's graphics holds its transfer sources too.
  ASSERT_TRUE(extract_ending({std::span(cartridge.image).first(0x6988E), dir / "out", sink}));
  // Only the credits write prints a line; scene.json is written silently.
  EXPECT_EQ(lines, std::vector<std::string>{"wrote ending/credits.bin: 1 bytes"});
  EXPECT_EQ(fs::file_size(dir / "out/ending/credits.bin"), 1u);
  const auto scene = test::read_bytes(dir / "out/ending/scene.json");
  const auto file = ending::load_ending_assets(std::string(scene.begin(), scene.end()));
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(file->tilemap.front(), cartridge.image[0x6948E]);
  EXPECT_EQ(file->transfer_tiles.front(), cartridge.image[0x68656]);
  // The ending scene document ends in a line feed.
  EXPECT_EQ(scene.back(), '\n');

  test::CartridgeBuilder endless;
  // Every byte from the credits start up to offset 0x80000 becomes 0x01, so the search for 0xFE
  // runs to the image's end.
  endless.patch(kCreditsText, assets::Bytes(0x80000 - kCreditsText, 0x01));
  const auto no_end = endless.build();
  test::TempDir other;
  EXPECT_EQ(extract_ending({no_end.image, other / "out", kQuiet}).error(),
            "credits text has no $FE terminator");
}

}  // namespace
}  // namespace orv2::extract

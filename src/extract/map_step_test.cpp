/*
 * Checks the route-patch document built from a synthetic cartridge, then runs the whole map step
 * into a temporary folder. The first test compares exact dumped JSON, so it pins key order and
 * value types as well as values. It also drives the pose and patch readers directly on images cut
 * at chosen lengths. The second test reads the four written files back and samples bytes at layout
 * boundaries.
 */
#include "extract/map_step.hpp"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "extract/overworld_manifest.hpp"
#include "platform/file.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::extract {
namespace {

TEST(OverworldManifest, KeysAscendAndOnlyPatchesAndPosesComeFromTheImage) {
  test::CartridgeBuilder builder;
  // Writing the end byte at patch 2's stream start should leave that patch's tiles as an empty
  // array, which is checked below.
  builder.patch(0x63000 + 4 * 2, {0xFF});  // patch 2: the end byte first
  const auto cartridge = builder.build();
  const auto manifest = build_overworld_manifest(cartridge.image);
  ASSERT_TRUE(manifest) << manifest.error();
  const std::string text = manifest->dump();
  // The dump's first characters show cursor_poses as the first key and each pose's keys in
  // ascending order.
  EXPECT_TRUE(text.starts_with(
      R"({"cursor_poses":[{"direction":"Left","pose":0,"step":0,"tiles":[{"attr":0,"dx":0,)"))
      << text.substr(0, 120);
  EXPECT_EQ((*manifest)["screens"].size(), 15u);
  EXPECT_EQ((*manifest)["screens"][0].dump(),
            R"({"bg_palette":228,"gfx":"gfx/overworld/overworld.png","height":64,"id":0,"name":"hub",)"
            R"("tilemap_len":4096,"tilemap_offset":0,"width":64})");
  EXPECT_EQ((*manifest)["screens"][7]["bg_palette"], 225);
  EXPECT_EQ((*manifest)["screens"][14]["tilemap_offset"], 4096 + 1024 * 13);
  EXPECT_EQ((*manifest)["patches"].size(), 58u);
  EXPECT_EQ((*manifest)["patches"][2]["tiles"], json::Value::array());
  EXPECT_EQ((*manifest)["patches"][3].dump(),
            R"({"id":3,"ptr":"$700C","tiles":[{"dx":3,"dy":0,"tile":99}]})");
  EXPECT_EQ((*manifest)["cursor_poses"][13]["direction"], "Down");
  EXPECT_EQ((*manifest)["cursor_poses"][13]["step"], 1);
  EXPECT_EQ((*manifest)["cursor_poses"][13]["tiles"][3].dump(), R"({"attr":13,"dx":8,"dy":8,"tile":119})");
  EXPECT_EQ((*manifest)["dynamic_unlocks"][2].dump(),
            R"({"mask":0,"name":"vello_initial_paths","patches":[{"patch_ids":[0],"x":4,"y":7},)"
            R"({"patch_ids":[3],"x":14,"y":7},{"patch_ids":[6],"x":8,"y":9},{"patch_ids":[9],"x":8,"y":7}],)"
            R"("progress_offset":0,"screen_id":6})");

  // A cursor record ending exactly at the image's end is whole; a patch stream reaching it is not.
  test::CartridgeBuilder last;
  // Pointer 0x7FF8 maps to image offset 0x3FFF8, so the record ends exactly at 0x40000.
  last.pointer(kCursorPosePointers, 15, 0x7FF8);  // 0x3FFF8..0x40000
  const auto at_end = last.build();
  EXPECT_TRUE(build_cursor_poses(std::span(at_end.image).first(0x40000)));
  // Cutting one byte off the image makes the same record fail, and the error names its start.
  EXPECT_EQ(build_cursor_poses(std::span(at_end.image).first(0x3FFFF)).error(),
            "cursor pose 15: truncated at $3FFF8");
  test::CartridgeBuilder open;
  open.patch(0x63000 + 4 * 57 + 3, {0x00});  // patch 57 runs on to the image's end
  const auto open_image = open.build();
  EXPECT_EQ(build_route_patches(std::span(open_image.image).first(0x630EF)).error(),
            "patch 57: stream truncated before $FF at $630ED");
}

TEST(MapStep, WritesTheFourFilesWithTheirLayouts) {
  const auto cartridge = test::CartridgeBuilder().build();
  test::TempDir dir;
  std::vector<std::string> lines;
  const LineSink sink = [&](std::string_view line) { lines.emplace_back(line); };
  ASSERT_TRUE(extract_map({cartridge.image, dir / "out", sink}));
  // Three lines, because the zone animations are written without one.
  ASSERT_EQ(lines.size(), 3u);

  const auto tilemaps = test::read_bytes(dir / "out/map/tilemaps.bin");
  ASSERT_EQ(tilemaps.size(), 0x4800u);
  // Hub cell (row 40, column 33) lies in the bottom-right quarter at (8, 1).
  EXPECT_EQ(tilemaps[40 * 64 + 33], cartridge.image[0x37C00 + 8 * 32 + 1]);
  for (std::size_t screen = 1; screen <= 14; ++screen) {
    const auto block = std::span(tilemaps).subspan(4096 + 1024 * (screen - 1), 1024);
    const bool astrel = screen == 4;
    // Byte 0x2FF is zero in every block, screen 4's included, since the fill starts at 0x300.
    EXPECT_EQ(block[0x2FF], 0) << screen;
    EXPECT_EQ(block[0x300], astrel ? 0x7E : 0) << screen;
    EXPECT_EQ(block[0x3FE], astrel ? 0x7E : 0) << screen;
    EXPECT_EQ(block[0x3FF], 0) << screen;
  }
  // Block index 3 belongs to screen 4, whose source at 0x3B480 precedes screen 3's.
  EXPECT_EQ(tilemaps[4096 + 1024 * 3], cartridge.image[0x3B480]);  // astrel's map lies before grandel's

  const auto tiles = test::read_bytes(dir / "out/map/tiles.bin");
  ASSERT_EQ(tiles.size(), 79872u);
  EXPECT_EQ(tiles[0x1800 + 0x1FF], cartridge.image[0x341FF]);      // screen 1: the shared tiles
  EXPECT_EQ(tiles[0x1800 + 0x200], cartridge.image[0x38200]);      // then its own
  // Screen 9's set is 0x800 player bytes from 0x18000, then its own bytes from 0x64000.
  EXPECT_EQ(tiles[0x1800 * 9 + 0x7FF], cartridge.image[0x187FF]);  // a coin room: the player's tiles
  EXPECT_EQ(tiles[0x1800 * 9 + 0x800], cartridge.image[0x64000]);

  const auto animations = test::read_bytes(dir / "out/map/zone_animations.bin");
  ASSERT_EQ(animations.size(), 1152u);
  // Offset 768 is where the second range begins, after the first range's 0x300 bytes; 1151 is the
  // last byte of the third range.
  EXPECT_EQ(animations[768], cartridge.image[0x39800]);
  EXPECT_EQ(animations[1151], cartridge.image[0x39C7F]);

  const auto text = test::read_bytes(dir / "out/map/route_patches.json");
  EXPECT_EQ(std::string(text.end() - 2, text.end()), "}\n");
}

}  // namespace
}  // namespace orv2::extract

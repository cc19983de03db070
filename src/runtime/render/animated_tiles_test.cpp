#include "runtime/render/animated_tiles.hpp"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::render {
namespace {

// A tile set whose bytes are all different within each animated tile.
std::vector<std::uint8_t> patterned_tileset(std::size_t bytes) {
  std::vector<std::uint8_t> set(bytes);
  for (std::size_t i = 0; i < set.size(); ++i) set[i] = static_cast<std::uint8_t>(i * 29 + (i >> 4) * 7);
  return set;
}

TEST(AnimatedTiles, NeedsTheWholeLastSlot) {
  EXPECT_FALSE(AnimatedTiles::make(patterned_tileset(3583)).has_value());
  const auto animation = AnimatedTiles::make(patterned_tileset(3584));
  ASSERT_TRUE(animation.has_value());
  EXPECT_EQ(animation->tiles()[7][15], patterned_tileset(3584)[223 * 16 + 15]);
}

TEST(AnimatedTiles, StepRotatesOneRowOfEachLine) {
  std::vector<std::uint8_t> set(6144, 0);
  // Row 1 of the first line: left 0x81 / right 0x01 in the low plane, 0xFF high.
  set[142 * 16 + 2] = 0x81;
  set[142 * 16 + 3] = 0xF0;
  set[143 * 16 + 2] = 0x01;
  // Row 1 of the third line (slots 206/207): high planes rotate there too.
  set[206 * 16 + 3] = 0x01;
  set[207 * 16 + 3] = 0x80;
  AnimatedTiles animation = *AnimatedTiles::make(set);
  animation.step();  // phase 0 (even): row 1 moves right
  EXPECT_EQ(animation.phase(), 1);
  EXPECT_TRUE(animation.started());
  EXPECT_EQ(animation.tiles()[0][2], 0xC0);  // right's bit 0 enters left's bit 7
  EXPECT_EQ(animation.tiles()[1][2], 0x80);  // left's bit 0 enters right's bit 7
  EXPECT_EQ(animation.tiles()[0][3], 0xF0);  // high plane of the first line stays
  EXPECT_EQ(animation.tiles()[4][3], 0x00);
  EXPECT_EQ(animation.tiles()[5][3], 0xC0);

  animation.set_phase(8);  // even: row 1 again, to the right
  animation.step();
  EXPECT_EQ(animation.tiles()[0][2], 0x60);
  animation.set_phase(9);  // odd: row 2 moves left, row 1 untouched
  animation.step();
  EXPECT_EQ(animation.tiles()[0][2], 0x60);
  EXPECT_EQ(animation.steps(), 3u);
  EXPECT_EQ(animation.start_phase(), 0);
}

TEST(AnimatedTiles, LinesReturnAfter128StepsAndMakeLikeMatches) {
  const std::vector<std::uint8_t> set = patterned_tileset(6144);
  AnimatedTiles animation = *AnimatedTiles::make(set);
  animation.set_phase(5);
  for (int i = 0; i < 128; ++i) animation.step();
  EXPECT_EQ(animation.tiles(), AnimatedTiles::make(set)->tiles());
  for (int i = 0; i < 37; ++i) animation.step();
  const auto like = AnimatedTiles::make_like(set, animation);
  ASSERT_TRUE(like.has_value());
  EXPECT_EQ(like->tiles(), animation.tiles());
  EXPECT_EQ(like->steps(), 37u);  // the counter differs; the session keeps its own

  video::TileSet decoded(160);
  animation.apply_to(decoded);  // slots 206 and beyond lie outside: skipped
  EXPECT_EQ(decoded[142], video::decode_tile(animation.tiles()[0]));
  EXPECT_EQ(decoded[159], video::decode_tile(animation.tiles()[3]));
}

}  // namespace
}  // namespace orv2::render

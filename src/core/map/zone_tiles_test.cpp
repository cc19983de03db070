/*
 * Checks patch_map_state_tiles against a patterned table: each animated screen's frame record
 * lands in the expected slots and no other slot changes. Each call that is refused or has nothing
 * to do leaves a fresh tile set untouched. Expected offsets are worked out by hand as the table
 * start plus frame times record size.
 */
#include "core/map/zone_tiles.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/world_docs.hpp"

namespace orv2::map {
namespace {

// Every 16-byte tile of the table decodes to something different from a blank tile.
assets::Bytes zone_table() {
  return test::pattern_bytes(kZoneAnimationTableBytes, 1);
}

video::DecodedTile tile_at(const assets::Bytes& table, std::size_t offset) {
  // The reference decodes the 16 bytes at the offset on their own, apart from the code under test.
  return video::decode_tiles(std::span(table).subspan(offset, 16))[0];
}

ZoneAnimationState state_of(std::size_t pair, std::uint8_t frame) {
  ZoneAnimationState state;
  state.bytes[2 * pair] = 1;
  state.bytes[2 * pair + 1] = frame;
  return state;
}

TEST(ZoneTiles, WritesTheFramesTilesToTheirSlots) {
  const assets::Bytes table = zone_table();
  struct Case {
    std::uint8_t screen;
    std::size_t pair;
    std::uint8_t frame;
    std::size_t slot_a, offset_a, slot_b, offset_b;  // slot_b 0: one tile only
  };
  // Worked offsets: screen 1 frame 11 gives 64 × 11 = 704; screen 2 frame 3 gives 0x300 + 64 × 3;
  // screen 5 frame 3 gives 0x400 + 32 × 3. Slots 142/158, 130/146 and 256 are 0x8E/0x9E, 0x82/0x92
  // and 0x100.
  const Case cases[] = {
      {1, 0, 0, 142, 0x000, 158, 0x020},
      {1, 0, 11, 142, 64 * 11, 158, 64 * 11 + 0x20},
      {2, 1, 3, 130, 0x300 + 192, 146, 0x300 + 192 + 0x20},
      {5, 2, 3, 256, 0x400 + 96, 0, 0},
  };
  for (const auto& c : cases) {
    video::TileSet tiles(384);
    ASSERT_TRUE(patch_map_state_tiles(state_of(c.pair, c.frame), c.screen, tiles, table)) << int(c.screen);
    EXPECT_EQ(tiles[c.slot_a], tile_at(table, c.offset_a)) << int(c.screen) << " frame " << int(c.frame);
    std::size_t written = 1;
    if (c.slot_b != 0) {
      EXPECT_EQ(tiles[c.slot_b], tile_at(table, c.offset_b)) << int(c.screen);
      ++written;
    }
    // A fresh set is all blank, so the count of non-blank tiles equals the number of slots
    // written.
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                  tiles.begin(), tiles.end(), [](const auto& t) { return t != video::DecodedTile{}; })),
              written);
  }
}

TEST(ZoneTiles, RefusesWithoutWriting) {
  struct Case {
    const char* name;
    ZoneAnimationState state;
    std::uint8_t screen;
    std::size_t tiles;
    std::size_t table_bytes;
    bool result;
  };
  // Frame 12 and frame 4 are one past each screen's last frame. In the last case pair 1 is active,
  // but screen 1 reads pair 0, which is inactive, so the result is true with nothing written.
  const Case cases[] = {
      {"screen 1 frame 12", state_of(0, 12), 1, 384, 1152, false},
      {"screen 2 frame 4", state_of(1, 4), 2, 384, 1152, false},
      {"screen 5 frame 4", state_of(2, 4), 5, 384, 1152, false},
      {"257 tiles", state_of(0, 0), 1, 257, 1152, false},
      {"short table", state_of(0, 0), 1, 384, 1151, false},
      {"long table", state_of(0, 0), 1, 384, 1153, false},
      {"screen 3", state_of(0, 0), 3, 384, 1152, true},
      {"inactive pair", ZoneAnimationState{}, 1, 384, 1152, true},
      {"other screen's pair", state_of(1, 0), 1, 384, 1152, true},
  };
  for (const auto& c : cases) {
    video::TileSet tiles(c.tiles);
    const assets::Bytes sized = test::pattern_bytes(c.table_bytes, 1);
    EXPECT_EQ(patch_map_state_tiles(c.state, c.screen, tiles, sized), c.result) << c.name;
    // Comparison with a fresh set of the same size shows that false results also write nothing.
    EXPECT_EQ(tiles, video::TileSet(c.tiles)) << c.name;
  }
}

}  // namespace
}  // namespace orv2::map

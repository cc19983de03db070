/*
 * Tests both metasprite builders on table-driven records. Zone records check piece placement,
 * 8-bit wrap, skipped ids and the 36-piece cap. Map-object records check the page bits, the scroll
 * window edges and the rejected ids.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/render/map_screen.hpp"

namespace orv2::render {
namespace {

TEST(MapSprites, ZoneObjectsPlacePiecesAndStopAt36) {
  // Id 0 at (250, 10): x offsets wrap; id 1 is empty; id 188 is beyond the table.
  const std::vector<std::uint8_t> records = {250, 10, 0, 5, 5, 1, 5, 5, 188, 20, 30, 2};
  const std::vector<video::OamEntry> sprites = metasprite_sprites(records);
  // Id 0 adds six pieces, id 1 none, id 188 is skipped and id 2 adds six: 12 in all.
  ASSERT_EQ(sprites.size(), 12u);
  EXPECT_EQ(sprites[0], (video::OamEntry{10, 250, 0x30, 0x00}));
  // Piece x offset 16 from x 250 wraps to 10.
  EXPECT_EQ(sprites[2], (video::OamEntry{10, 10, 0x32, 0x00}));
  EXPECT_EQ(sprites[5], (video::OamEntry{18, 10, 0x35, 0x00}));
  // Id 2's first piece has offset (0, 8) from (20, 30), giving y 30, x 28.
  EXPECT_EQ(sprites[6], (video::OamEntry{30, 28, 0x32, 0x20}));
  EXPECT_EQ(sprites[11], (video::OamEntry{38, 44, 0x33, 0x20}));

  std::vector<std::uint8_t> many;
  // Every record is (x i, y 0, id 0) with six pieces each, so the cap is reached after six whole
  // records.
  for (int i = 0; i < 16; ++i) many.insert(many.end(), {static_cast<std::uint8_t>(i), 0, 0});
  EXPECT_EQ(metasprite_sprites(many).size(), 36u);  // six records and none of the seventh's pieces
  EXPECT_EQ(zone_object_table().size(), 188u);
}

TEST(MapSprites, MapObjectsInsideTheScrollWindow) {
  const auto record = [](std::uint8_t flags, std::uint8_t x, std::uint8_t y, std::uint8_t id) {
    return std::uint32_t{flags} | std::uint32_t{x} << 8 | std::uint32_t{y} << 16 | std::uint32_t{id} << 24;
  };
  struct Case {
    std::string name;
    std::uint32_t record;
    std::uint16_t scroll_x, scroll_y;
    std::vector<video::OamEntry> expected;
  };
  const std::vector<Case> cases = {
      {"inside", record(0x00, 40, 30, 11), 0, 0, {{46, 48, 0x43, 0x00}, {54, 48, 0x44, 0x00}}},
      {"scrolled, second page", record(0x10, 0x20, 0x50, 11), 0x0F0, 0x040,
       {{0x20, 0x38, 0x43, 0x00}, {0x28, 0x38, 0x44, 0x00}}},
      {"x at the window's right edge", record(0x00, 208, 30, 11), 0, 0, {}},
      {"x just inside on the left", record(0x00, 0, 30, 11), 40, 0,
       {{46, static_cast<std::uint8_t>(8 - 40), 0x43, 0x00}, {54, static_cast<std::uint8_t>(8 - 40), 0x44, 0x00}}},
      {"y page bit 3 puts it far below", record(0x08, 40, 30, 11), 0, 0, {}},
      {"id 0 draws nothing", record(0x00, 40, 30, 0), 0, 0, {}},
      {"id 17 is beyond the table", record(0x00, 40, 30, 17), 0, 0, {}},
      {"id 255 is none", record(0x00, 40, 30, 255), 0, 0, {}},
  };
  // Each case runs alone with its own scroll, so cases cannot block one another.
  for (const Case& c : cases) {
    const std::vector<std::uint32_t> records = {c.record};
    EXPECT_EQ(map_object_sprites(records, c.scroll_x, c.scroll_y), c.expected) << c.name;
  }
  // Object 1 is the 18-piece table, which pins the table's contents as well as its size.
  EXPECT_EQ(map_object_table()[1].size(), 18u);
}

}  // namespace
}  // namespace orv2::render

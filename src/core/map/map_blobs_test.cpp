/*
 * Tests the map blobs' size checks, the two-block castle reveal and tileset clamping. It also
 * covers tile-map patching into a copy, zone screen lookup and the bell room's slot placement.
 * pattern_bytes supplies blocks of the requested size.
 */
#include "core/map/map_blobs.hpp"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/world_docs.hpp"

namespace orv2::map {
namespace {

using test::pattern_bytes;

TEST(MapBlobs, AcceptOnlyTheirSizes) {
  struct Case {
    const char* name;
    bool (*accepts)(std::size_t size);
    std::size_t size;
    bool ok;
  };
  // Each lambda reports whether from_bytes gives a value for a block of n bytes. The cases probe
  // each type's size and its neighbours.
  const auto nodes = [](std::size_t n) { return MapNodes::from_bytes(pattern_bytes(n)).has_value(); };
  const auto records = [](std::size_t n) { return NodeRecords::from_bytes(pattern_bytes(n)).has_value(); };
  const auto walk = [](std::size_t n) { return WalkTable::from_bytes(pattern_bytes(n)).has_value(); };
  const auto tilemaps = [](std::size_t n) { return MapTilemaps::from_bytes(pattern_bytes(n)).has_value(); };
  const auto tiles = [](std::size_t n) { return MapTiles::from_bytes(pattern_bytes(n)).has_value(); };
  const auto common = [](std::size_t n) { return RoomCommonTiles::from_bytes(pattern_bytes(n)).has_value(); };
  const auto bell = [](std::size_t n) { return BellRoomTiles::from_bytes(pattern_bytes(n)).has_value(); };
  // Only WalkTable accepts sizes above its minimum, such as 5000. The exact-size types reject one
  // byte over or under, and an empty block is rejected as well.
  const Case cases[] = {
      {"nodes", nodes, 302, true},         {"nodes", nodes, 301, false},
      {"nodes", nodes, 303, false},        {"records", records, 1024, true},
      {"records", records, 1023, false},   {"walk", walk, 1023, false},
      {"walk", walk, 1024, true},          {"walk", walk, 5000, true},
      {"tilemaps", tilemaps, 18432, true}, {"tilemaps", tilemaps, 18431, false},
      {"tiles", tiles, 79872, true},       {"tiles", tiles, 79871, false},
      {"tiles", tiles, 79873, false},      {"common", common, 2048, true},
      {"common", common, 2047, false},     {"bell", bell, 4096, true},
      {"bell", bell, 4097, false},         {"bell", bell, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.accepts(c.size), c.ok) << c.name << " " << c.size;

  EXPECT_EQ(WalkTable::from_bytes(pattern_bytes(5000))->bytes().size(), 5000u) << "every byte is kept";
  EXPECT_TRUE(MapTiles{}.empty());
}

TEST(MapBlobs, CastleRevealNeedsBothBlocks) {
  EXPECT_TRUE(CastleRevealGraphics::from_bytes(pattern_bytes(6144), pattern_bytes(768)));
  // A missing or wrong-size tilemap rejects the pair even when the tiles block is correct.
  EXPECT_FALSE(CastleRevealGraphics::from_bytes(pattern_bytes(6144), {}));
  EXPECT_FALSE(CastleRevealGraphics::from_bytes(pattern_bytes(6144), pattern_bytes(769)));
  EXPECT_FALSE(CastleRevealGraphics::from_bytes(pattern_bytes(6143), pattern_bytes(768)));
  const auto reveal = CastleRevealGraphics::from_bytes(pattern_bytes(6144, 1), pattern_bytes(768, 2));
  const auto tiles = reveal->decode_tiles();
  ASSERT_EQ(tiles.size(), 384u);
  const assets::Bytes source = pattern_bytes(6144, 1);
  // Tile 383 decodes from the block's last 16 bytes at 383 × 16 = 6128, so decode_tiles covers the
  // whole 6144 bytes.
  EXPECT_EQ(tiles[383], video::decode_tiles(std::span(source).subspan(383 * 16))[0]);
  EXPECT_EQ(reveal->tilemap().size(), 768u);
}

TEST(MapTiles, TilesetsClampToTheLast) {
  assets::Bytes bytes(MapTiles::kBytes, 0);
  bytes[12 * 6144] = 0x80;     // tileset 12, tile 0, row 0: leftmost pixel colour 1
  bytes[5 * 6144 + 1] = 0x80;  // tileset 5: colour 2
  const auto tiles = MapTiles::from_bytes(bytes);
  ASSERT_TRUE(tiles);
  // Numbers past 12 clamp, so tileset 200 is the very same span as tileset 12, which is why the
  // data pointers are equal.
  EXPECT_EQ(tiles->tileset(200).data(), tiles->tileset(12).data());
  EXPECT_EQ(tiles->tileset(12).size(), 6144u);
  // 255 also clamps to 12, whose marked byte gives colour 1 at pixel 0 of tile 0.
  EXPECT_EQ(tiles->decode_tileset(255)[0][0], 1);
  EXPECT_EQ(tiles->decode_tileset(5)[0][0], 2);
  EXPECT_EQ(tiles->decode_tileset(5).size(), 384u);

  // The empty value yields no span but still decodes to 384 blank tiles.
  const MapTiles empty;
  EXPECT_TRUE(empty.tileset(0).empty());
  const auto blank = empty.decode_tileset(3);
  ASSERT_EQ(blank.size(), 384u);
  for (const auto& tile : blank) EXPECT_EQ(tile, video::DecodedTile{});
}

TEST(MapTilemaps, PatchesGoIntoTheScreensMapOfACopy) {
  const auto maps = MapTilemaps::from_bytes(assets::Bytes(MapTilemaps::kBytes, 0));
  ASSERT_TRUE(maps);
  // The patches hit the map's first and last byte and one offset just past the map, and they write
  // offset 5 twice.
  const std::vector<TilemapPatch> patches = {{0, 1}, {1023, 2}, {1024, 3}, {5, 4}, {5, 6}};
  struct Case {
    std::uint8_t screen;
    bool writes;
  };
  // Screens 0 and 15 lie outside 1..14 and give the unchanged copy; 1 and 14 are the first and
  // last zone screens.
  for (const auto c : {Case{0, false}, Case{15, false}, Case{1, true}, Case{14, true}}) {
    const assets::Bytes out = maps->with_patches(c.screen, patches);
    ASSERT_EQ(out.size(), MapTilemaps::kBytes);
    if (!c.writes) {
      EXPECT_EQ(out, assets::Bytes(MapTilemaps::kBytes, 0)) << int(c.screen);
      continue;
    }
    // Screen 1 starts at (1 + 3) × 1024 = 4096, and screen 14 starts at 17 × 1024 = 17408, in the
    // last map.
    const std::size_t base = (c.screen + 3u) * 1024;
    assets::Bytes expected(MapTilemaps::kBytes, 0);
    expected[base + 0] = 1;
    expected[base + 1023] = 2;  // offset 1024 is skipped, not written into the next map
    expected[base + 5] = 6;     // the later patch of an offset wins
    EXPECT_EQ(out, expected) << int(c.screen);
  }
  EXPECT_TRUE(std::ranges::all_of(maps->bytes(), [](std::uint8_t b) { return b == 0; }))
      << "the stored maps stay";
  // The empty value copies to an empty block, and its size check skips every patch.
  EXPECT_EQ(MapTilemaps{}.with_patches(3, patches), assets::Bytes{});
}

TEST(MapTilemaps, ScreenMapIsTheZoneScreensBlock) {
  const auto maps = MapTilemaps::from_bytes(pattern_bytes(MapTilemaps::kBytes));
  // screen_map gives a view into the stored block, so the test compares pointers instead of
  // contents.
  EXPECT_EQ(maps->screen_map(1).data(), maps->bytes().data() + 4096);
  EXPECT_EQ(maps->screen_map(14).data(), maps->bytes().data() + 17 * 1024);
  EXPECT_EQ(maps->screen_map(14).size(), 1024u);
  EXPECT_TRUE(maps->screen_map(0).empty());
  EXPECT_TRUE(maps->screen_map(15).empty());
  EXPECT_TRUE(MapTilemaps{}.screen_map(1).empty());
}

TEST(BellRoomTiles, FillSlots128To383) {
  assets::Bytes bytes(BellRoomTiles::kBytes, 0);
  bytes[0] = 0xFF;          // first blob tile: row 0 all colour 1
  // 4096 - 15 is byte 1 of the last blob tile, which starts at 4080.
  bytes[4096 - 15] = 0xFF;  // last blob tile: row 0 all colour 2
  const auto tiles = BellRoomTiles::from_bytes(bytes)->decode_tiles();
  ASSERT_EQ(tiles.size(), 384u);
  // Slot 127 comes before the blob and stays blank. Slot 128 is the blob's first tile, where 0xFF
  // fills row 0, so pixel 7 is colour 1.
  EXPECT_EQ(tiles[127], video::DecodedTile{});
  EXPECT_EQ(tiles[128][7], 1);
  EXPECT_EQ(tiles[383][0], 2);
  // An empty blob still pads to the full 384 slots.
  EXPECT_EQ(BellRoomTiles{}.decode_tiles().size(), 384u);
}

}  // namespace
}  // namespace orv2::map

/*
 * Tests the picture inputs against rooms built from empty castle scripts, with panel blobs filled
 * from a byte pattern so that each expected tile can be read back from the blob itself. The tests
 * cover where the panel window, counters and miss mark land, when the window is dropped, which
 * screens add panel cells, the order of overlay cells, the edges of the screen 7 bands, and when
 * the animated tile patch succeeds.
 */
#include "core/map_sim/picture_inputs.hpp"

#include <gtest/gtest.h>

#include "core/map/zone_tiles.hpp"
#include "tests/support/map_fixture.hpp"
#include "tests/support/world_docs.hpp"

namespace orv2::map_sim {
namespace {

using bonus_room::CastleRoom;
using bonus_room::RoomKind;

// Makes a coin room whose panel window starts at `row` and whose panel blob holds `panel_bytes`
// bytes. 936 = 4 * 234 is enough for all four rooms.
CastleRoom coin_room(std::uint8_t row, std::size_t panel_bytes, std::uint8_t marker = 0) {
  CastleRoom room = CastleRoom::from_scripts(castle::CastleScripts{});
  room.game.kind = static_cast<std::uint8_t>(RoomKind::Coin);
  room.panel_row = row;
  room.blobs.panels = test::pattern_bytes(panel_bytes, 3);
  room.game.miss_marker = marker;
  return room;
}

TEST(MapPanelCells, WindowCountersAndMissMark) {
  const CastleRoom room = coin_room(2, 936, 0x83);
  const auto cells = map_panel_cells(room, 111, 0x34, 0x12, 0x05);
  // The 54 window cells come first, then 5 counter cells, then 4 mark cells.
  ASSERT_EQ(cells.size(), 54u + 5 + 4);
  // Room 1's panels start at 234; row 2 at +12.
  const assets::Bytes& panels = room.blobs.panels;
  EXPECT_EQ(cells[0], (CellPatch{138, panels[246]}));
  EXPECT_EQ(cells[5], (CellPatch{143, panels[251]}));
  // Cell 6 starts the second window row: one overlay row down at 138 + 32, and six panel bytes on
  // at 252.
  EXPECT_EQ(cells[6], (CellPatch{170, panels[252]}));
  // The last window cell is at row 8, column 5, and takes panel byte 246 + 53.
  EXPECT_EQ(cells[53], (CellPatch{138 + 8 * 32 + 5, panels[246 + 53]}));
  // 1234 coins show 2, 3, 4; 5 lives show 0, 5.
  const std::vector<CellPatch> counters(cells.begin() + 54, cells.begin() + 59);
  // 0x12 and 0x34 give hundreds 2, tens 3 and ones 4. The 1 in the high nibble is not drawn. Lives
  // 0x05 give 0 and 5.
  EXPECT_EQ(counters, (std::vector<CellPatch>{{35, 0x82}, {36, 0x83}, {37, 0x84}, {99, 0x80}, {100, 0x85}}));
  // Marker row 3: the 2 x 2 mark at column 12, row 7.
  const std::vector<CellPatch> mark(cells.begin() + 59, cells.end());
  // Marker 0x83 has bit 7 set and a low nibble of 3, so the mark moves 3 * 32 cells down from 140
  // to 236.
  EXPECT_EQ(mark, (std::vector<CellPatch>{{236, 212}, {237, 213}, {268, 216}, {269, 217}}));
}

TEST(MapPanelCells, ShortPanelsAndOtherRooms) {
  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint8_t row;
    std::size_t panels;
    RoomKind kind;
    std::size_t cells;
  };
  // The last room at row 29 needs bytes up to 3 * 234 + 29 * 6 + 54 = 930, which 936 covers. One
  // byte fewer drops the window and leaves the 5 counters. Node 109 wraps past the blob. A bell
  // room gets no cells at all.
  const Case cases[] = {
      {"last room, last row fits", 113, 29, 936, RoomKind::Coin, 59},
      {"one byte short", 113, 29, 3 * 234 + 29 * 6 + 53, RoomKind::Coin, 5},
      {"no panels", 110, 0, 0, RoomKind::Coin, 5},
      {"node below the rooms", 109, 0, 936, RoomKind::Coin, 5},
      {"bell room", 110, 0, 936, RoomKind::BellA, 0},
  };
  for (const Case& c : cases) {
    CastleRoom room = coin_room(c.row, c.panels);
    room.game.kind = static_cast<std::uint8_t>(c.kind);
    EXPECT_EQ(map_panel_cells(room, c.node, 0, 0, 0).size(), c.cells) << c.name;
  }
}

TEST(TilePatches, OverlayThenTheCoinRoomsCells) {
  // Screens 9..12 add panel cells and 0, 13 and 14 do not. With an empty panel blob and marker 0,
  // only the 5 counters are added, for 7 cells in all.
  for (const std::uint8_t screen : {0, 9, 12, 13, 14}) {
    MapSim map = MapSim::make();
    map.screen = screen;
    map.node = 110;
    map.overlay[40] = OverlayCell{1, 0x11};
    map.overlay[7] = OverlayCell{1, 0x22};
    // Tag 2 is not tag 1, so this cell never appears.
    map.overlay[9] = OverlayCell{2, 0x33};
    map.room = coin_room(0, 0);
    const auto cells = map.tile_patches();
    const bool panel = screen >= 9 && screen <= 12;
    ASSERT_EQ(cells.size(), panel ? 7u : 2u) << int(screen);
    // Cell 7 was set after cell 40 but comes first, because the overlay is read in index order.
    EXPECT_EQ(cells[0], (CellPatch{7, 0x22}));
    EXPECT_EQ(cells[1], (CellPatch{40, 0x11}));
    if (panel) {
      EXPECT_EQ(cells[2].cell, 35) << int(screen);
    }
  }
}

TEST(CollectPresentEntries, KeepsTaggedPairsInOrder) {
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs{{1, 5}, {0, 6}, {2, 7}, {1, 8}};
  const auto present = collect_present_entries(pairs);
  EXPECT_EQ(present, (std::vector<std::pair<std::size_t, std::uint8_t>>{{0, 5}, {3, 8}}));
}

TEST(LineScroll, BandsOnScreen7AndOneScrollElsewhere) {
  MapSim map = MapSim::make();
  map.zone[zone_byte::kBandTop] = 1;
  map.zone[zone_byte::kBandMiddle] = 2;
  map.zone[zone_byte::kBandBottom] = 3;
  map.zone[zone_byte::kScrollX] = 4;
  map.zone[zone_byte::kScrollY] = 5;
  map.screen = 7;
  struct Case {
    std::uint8_t line;
    std::uint8_t x;
  };
  // Each pair pins a band edge: 14/15 and 22/23 switch bands, and 31 and beyond get 0.
  for (const Case c : {Case{0, 1}, {14, 1}, {15, 2}, {22, 2}, {23, 3}, {30, 3}, {31, 0}, {143, 0}}) {
    EXPECT_EQ(map.line_scroll(c.line), (std::pair<std::uint8_t, std::uint8_t>{c.x, 0})) << int(c.line);
  }
  map.screen = 4;
  EXPECT_EQ(map.line_scroll(0), (std::pair<std::uint8_t, std::uint8_t>{4, 5}));
  EXPECT_EQ(map.line_scroll(143), (std::pair<std::uint8_t, std::uint8_t>{4, 5}));
}

TEST(LoadZoneSpriteTiles, PatchesTheScreensAnimatedTiles) {
  const assets::Bytes table = test::pattern_bytes(map::kZoneAnimationTableBytes, 1);
  MapSim map = MapSim::make();
  map.screen = 1;
  map.tiles.a = TileState{1, 11};
  video::TileSet tiles(384);
  ASSERT_TRUE(map.load_zone_sprite_tiles(tiles, table));
  // Frame 11 of animation a puts the decoded 16 bytes at offset 64 * 11 of the table into tile
  // 142.
  EXPECT_EQ(tiles[142], video::decode_tiles(std::span(table).subspan(64 * 11, 16))[0]);
  EXPECT_NE(tiles[142], video::DecodedTile{});

  map.tiles.a = TileState{1, 12};
  // Frame 12 is past the table for this animation, so the patch fails.
  EXPECT_FALSE(map.load_zone_sprite_tiles(tiles, table)) << "frame out of range";
  map.tiles.a = TileState{0, 12};
  // With the flag cleared there is nothing to write, so even frame 12 succeeds.
  EXPECT_TRUE(map.load_zone_sprite_tiles(tiles, table)) << "nothing to write";
  video::TileSet few(257);
  // 257 tiles are too few to hold the patched tile.
  EXPECT_FALSE(map.load_zone_sprite_tiles(few, table));
}

}  // namespace
}  // namespace orv2::map_sim

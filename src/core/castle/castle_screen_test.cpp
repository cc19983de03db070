/*
 * Tests the castle screens in four groups. The door tests cover gate windows for each bar count,
 * the door's sprite list and the congratulations swap. The game-over tests check markers and sign
 * against hand-traced positions. The compositor tests use a tiny hand-built screen for draw order,
 * flips, clipping, token shades, missing cells and view placement, and whole pictures are compared
 * with stored goldens. Sprite requests are in sprite coordinates, so a request at (20, 30) lands
 * on screen pixel (12, 14). Frame bytes read 0xFF for shade 0, 0xAA for shade 1 and 0x00 for shade
 * 3.
 */
#include "core/castle/castle_screen.hpp"

#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/castle_fixture.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/world_docs.hpp"

namespace orv2::castle {
namespace {

using test::TestSprite;

// Sprite lists of the castle screens: the player, the flying shard, the six placed shards with
// different attributes, the rising markers and the sign.
assets::Bytes castle_sprite_table() {
  // List numbers match those the door and game-over code request: 187 is the two-tile player,
  // 222..225 are the rising marker frames, and 227/228 are the two-tile sign. Attribute 0x10
  // selects sprite palette 1.
  return test::bank_sprite_table({
      {187, {{0, 0, 0x10, 0}, {8, 0, 0x11, 0}}},
      {197, {{0, 0, 0x20, 0}}},
      {198, {{0, 0, 0x20, 0x20}}},
      {196, {{0, 0, 0x21, 0}}},
      {215, {{0, 0, 0x21, 0x30}}},
      {216, {{0, 0, 0x21, 0x40}}},
      {217, {{0, 0, 0x21, 0x60}}},
      {218, {{0, 0, 0x21, 0x10}}},
      {219, {{0, 0, 0x21, 0x20}}},
      {222, {{0, 0, 0x22, 0}}},
      {223, {{0, 0, 0x22, 0x10}}},
      {224, {{0, 0, 0x22, 0}}},
      {225, {{0, 0, 0x22, 0x10}}},
      {227, {{0, 0, 0x23, 0}, {0, 8, 0x24, 0}}},
      {228, {{0, 0, 0x23, 0x10}, {0, 8, 0x24, 0x10}}},
  });
}

// "castle_row_windows": rows 0..4 of the strip open (bytes 0..19), rows 5..9 shut.
assets::Bytes row_windows() {
  // With three bars open the window starts at strip byte 8. Map rows 14..12 then get the open
  // bytes 8..19 and rows 11..10 the shut bytes 20..27.
  assets::Bytes out(40, 0x03);
  std::fill(out.begin(), out.begin() + 20, 0x04);
  return out;
}

// The door mid-visit: three shards placed, the gate three bars open, a shard in flight.
CastleDoor busy_door() {
  // Three of the six shard bytes have bit 7 set, giving three placed-shard sprites after the
  // flying shard and the player.
  CastleDoor door = CastleDoor::make({0x80, 0x80, 0, 0x80, 0, 0});
  door.state = kDoorPlacement;
  door.gate_bars = 3;
  door.sprite_shown = 1;
  door.shard_x = 100;
  door.shard_y = 60;
  door.shard_sprite = 197;
  door.player_x = 88;
  door.player_y = 136;
  door.player_sprite = 187;
  return door;
}

TEST(CastleScreen, GateWindowsFollowTheBars) {
  assets::Bytes windows(40);
  // Strip bytes 100, 101, ... make each copied cell show which strip byte it came from.
  std::iota(windows.begin(), windows.end(), std::uint8_t{100});
  struct Case {
    const char* name;
    std::uint8_t bars;
    std::size_t blob_bytes;
    int first;  // first strip byte in row 14, or -1: the tile map stays
  };
  // One bar needs 36 strip bytes (16 + 20), so 35 leaves the map unchanged; three bars need
  // exactly 28 (8 + 20).
  const Case cases[] = {
      {"closed", 0, 40, -1},
      {"one bar", 1, 40, 16},
      {"three bars", 3, 40, 8},
      {"open", 5, 40, 0},
      {"beyond five", 6, 40, -1},
      {"blob too short for one bar", 1, 35, -1},
      {"short blob, three bars", 3, 28, 8},
  };
  const map::CastleRevealGraphics graphics = test::castle_graphics();
  for (const Case& c : cases) {
    const CastleScripts scripts = test::castle_scripts_of(
        {{"castle_row_windows", assets::Bytes(windows.begin(), windows.begin() + c.blob_bytes)}});
    CastleDoor door;
    door.gate_bars = c.bars;
    const CastleScreen screen = build_castle_screen(graphics, scripts, door);
    assets::Bytes expected(graphics.tilemap().begin(), graphics.tilemap().end());
    if (c.first >= 0) {
      for (std::size_t w = 0; w < 5; ++w) {
        for (std::size_t k = 0; k < 4; ++k) expected[(14 - w) * 32 + 8 + k] = windows[c.first + w * 4 + k];
      }
    }
    EXPECT_EQ(screen.tilemap, expected) << c.name;
  }
}

TEST(CastleScreen, SpritesListTheFlyingShardThePlayerAndThePlacedShards) {
  const map::CastleRevealGraphics graphics = test::castle_graphics();
  CastleDoor door = busy_door();
  door.menu = 0;
  // Menu 0 in the placement state keeps the player. The order is the flying shard, then the
  // player, then the placed shards.
  EXPECT_EQ(build_castle_screen(graphics, {}, door).sprites,
            (std::vector<SpriteRequest>{
                {100, 60, 197}, {88, 136, 187}, {59, 121, 196}, {105, 70, 218}, {59, 93, 215}}));

  struct Case {
    std::uint8_t state, menu;
    bool player;
  };
  // The player disappears only in the placement state with menu above 1; menu 3 in the menu state
  // still shows it.
  const Case cases[] = {{kDoorPlacement, 1, true},
                        {kDoorPlacement, 2, false},
                        {kDoorPlacement, 3, false},
                        {kDoorMenu, 3, true}};
  for (const Case& c : cases) {
    door.state = c.state;
    door.menu = c.menu;
    door.sprite_shown = 0;
    const auto sprites = build_castle_screen(graphics, {}, door).sprites;
    const bool has_player = std::ranges::find(sprites, SpriteRequest{88, 136, 187}) != sprites.end();
    EXPECT_EQ(has_player, c.player) << int{c.state} << "/" << int{c.menu};
  }
}

TEST(CastleScreen, CongratulationsReplaceTilesAndMap) {
  const map::CastleRevealGraphics graphics = test::castle_graphics();
  assets::Bytes tiles = test::solid_tile(1);
  const assets::Bytes second = test::solid_tile(2);
  tiles.insert(tiles.end(), second.begin(), second.end());
  tiles.push_back(0xFF);  // a partial tile is not decoded
  const assets::Bytes tilemap = test::pattern_bytes(768, 9);
  CastleDoor door = busy_door();
  for (const std::uint8_t state : {kDoorCongratsEntry, kDoorCongrats}) {
    door.state = state;
    const CastleScreen screen = build_castle_screen(
        graphics,
        test::castle_scripts_of({{"castle_congrats_tiles", tiles}, {"castle_congrats_tilemap", tilemap}}),
        door);
    EXPECT_EQ(screen.tilemap, tilemap);
    EXPECT_TRUE(screen.sprites.empty());
    const video::TileSet original = graphics.decode_tiles();
    // Two whole tiles land in slots 128 and 129 and the stray byte adds nothing. Slot 130
    // therefore keeps the castle tile, as does 127, which lies before the range.
    EXPECT_EQ(screen.tiles[128], video::decode_tiles(test::solid_tile(1))[0]);
    EXPECT_EQ(screen.tiles[129], video::decode_tiles(test::solid_tile(2))[0]);
    EXPECT_EQ(screen.tiles[130], original[130]);
    EXPECT_EQ(screen.tiles[127], original[127]);
  }
  const CastleScreen bare = build_castle_screen(graphics, {}, door);
  EXPECT_TRUE(bare.tilemap.empty()) << "no congratulations map: colour 0 everywhere";
  EXPECT_EQ(bare.tiles, graphics.decode_tiles());
}

TEST(CastleScreen, GameOverMarkersRiseAndTheSignComesDown) {
  struct Case {
    const char* name;
    std::uint16_t countdown;
    std::uint8_t frame;
    std::uint8_t shard_bits;
    std::vector<SpriteRequest> expected;
  };
  // At 300 no marker rises and no sign shows. At 200 the sign is at 32 - (8 >> 1) = 28, and at 255
  // at 32 - 31 = 1. Frame bit 4 turns list 227 into 228. At 100 the markers sit 28 lines above
  // their slots on list 224, and at 0 the slot at y 70 wraps to 198 on list 222.
  const Case cases[] = {
      {"at their slots", 300, 0, 0x21, {{59, 121, 196}, {71, 70, 217}}},
      {"sign arriving", 200, 0, 0x20, {{59, 121, 196}, {68, 28, 227}}},
      {"sign at the top of its way", 255, 0, 0, {{68, 1, 227}}},
      {"sign in place", 191, 0x10, 0, {{68, 32, 228}}},
      {"markers rising",
       100,
       0,
       0x3F,
       {{59, 93, 224},
        {105, 42, 224},
        {117, 65, 224},
        {117, 93, 224},
        {59, 65, 224},
        {71, 42, 224},
        {68, 32, 227}}},
      {"marker leaving the top", 0, 0, 0x10, {{105, 198, 222}, {68, 32, 227}}},
  };
  for (const Case& c : cases) {
    const GameOverWord word{c.countdown, 0, 0, c.frame, c.shard_bits};
    EXPECT_EQ(shard_marker_positions(word.pack()), c.expected) << c.name;
  }
  const GameOverWord word{0x1234, 0xD0, 0x39, 0x56, 0x3F};
  EXPECT_EQ(word.pack(), 0x3F5639D01234u);
  const GameOverWord back = GameOverWord::unpack(word.pack());
  EXPECT_EQ(back.countdown, 0x1234);
  EXPECT_EQ(back.sprite_palette_0, 0xD0);
  EXPECT_EQ(back.sprite_palette_1, 0x39);
  EXPECT_EQ(back.frame, 0x56);
  EXPECT_EQ(back.shard_bits, 0x3F);
}

// Background tile 0x80 a corner of colour 2 over colour 1, all over a 32 x 18 map; sprite tiles
// 0x10 a corner of colour 3 over colour 0, 0x11 solid colour 1, 0x12 solid colour 3.
struct TinyScreen {
  video::TileSet tiles;
  assets::Bytes tilemap;
};
TinyScreen tiny_screen() {
  TinyScreen s;
  // 0x81 slots so that 0x80 exists; map byte 0x80 is not below 128, so it addresses slot 0x80
  // directly.
  s.tiles = video::TileSet(0x81);
  s.tiles[0x80] = video::decode_tiles(test::corner_tile(2, 1))[0];
  s.tiles[0x10] = video::decode_tiles(test::corner_tile(3, 0))[0];
  s.tiles[0x11] = video::decode_tiles(test::solid_tile(1))[0];
  s.tiles[0x12] = video::decode_tiles(test::solid_tile(3))[0];
  s.tilemap.assign(32 * 18, 0x80);
  return s;
}

video::ShadeFrame compose(const TinyScreen& s, std::span<const SpriteRequest> sprites,
                          std::span<const std::uint8_t> table, int width = 160, int height = 144,
                          bool token = false) {
  // Background palette: colour c is shade c; sprite palette 0 shade 3 - c; sprite palette 1 shade c.
  return compose_castle_picture(s.tiles, s.tilemap, 0xE4, 0x1B, 0xE4, sprites, table, width, height, token);
}

std::uint8_t at(const video::ShadeFrame& f, int x, int y) {
  return f.pixels[static_cast<std::size_t>(y * f.width + x)];
}

TEST(CastlePicture, SpritesDrawSmallestXOnTopThenTheFirstListed) {
  const TinyScreen s = tiny_screen();
  const assets::Bytes table = test::bank_sprite_table({
      {1, {{0, 0, 0x10, 0}}},     // corner of colour 3, palette 0: shade 0 (white)
      {2, {{0, 0, 0x11, 0x10}}},  // solid colour 1, palette 1: shade 1
      {3, {{0, 0, 0x10, 0x60}}},  // the corner mirrored both ways
  });
  // Same x: the first listed is on top.
  {
    const std::vector<SpriteRequest> sprites{{20, 30, 1}, {20, 30, 2}};
    const auto f = compose(s, sprites, table);
    // Request (20, 30) covers screen pixels 12..19 across and 14..21 down.
    EXPECT_EQ(at(f, 12, 14), 0xFF) << "the corner of the first";
    EXPECT_EQ(at(f, 17, 19), 0xAA) << "the second shows where the first is clear";
  }
  // A smaller x wins over a sprite listed before it.
  {
    const std::vector<SpriteRequest> sprites{{21, 30, 2}, {20, 30, 1}};
    const auto f = compose(s, sprites, table);
    // Pixel (13, 14) is under both sprites. Sprite 2 starts at screen x 13 and would give 0xAA,
    // but sprite 1 has the smaller x and its corner wins.
    EXPECT_EQ(at(f, 13, 14), 0xFF);
  }
  // Mirrored both ways, and transparent colour 0 shows the background.
  {
    const std::vector<SpriteRequest> sprites{{20, 30, 3}};
    const auto f = compose(s, sprites, table);
    EXPECT_EQ(at(f, 19, 21), 0xFF) << "the corner moved to the lower right";
    EXPECT_EQ(at(f, 12, 14), 0xAA) << "background colour 1 through colour 0";
  }
  // Token mode: background tokens 0..3, sprite palette 0 from 4, palette 1 from 8.
  {
    const std::vector<SpriteRequest> sprites{{20, 30, 1}, {40, 30, 2}};
    const auto f = compose(s, sprites, table, 160, 144, true);
    // Tokens carry the shade, not the colour: colour 3 through palette 0x1B is shade 0, so the
    // token is 4 + 0.
    EXPECT_EQ(at(f, 12, 14), 4 + 0);
    EXPECT_EQ(at(f, 32, 14), 8 + 1);
    EXPECT_EQ(at(f, 0, 0), 2);
    EXPECT_EQ(at(f, 5, 5), 1);
  }
  // Sprites clip at every edge, and a tile beyond the decoded list draws nothing.
  {
    const assets::Bytes edge = test::bank_sprite_table({{1, {{0, 0, 0x12, 0x10}}}, {2, {{0, 0, 0xF0, 0}}}});
    // (4, 12) is screen (-4, -4), leaving only pixels 0..3 visible. (164, 156) is screen (156,
    // 140), clipped at (159, 143). Tile 0xF0 lies beyond the 0x81 slots.
    const std::vector<SpriteRequest> sprites{{4, 12, 1}, {164, 156, 1}, {60, 60, 2}};
    const auto f = compose(s, sprites, edge);
    EXPECT_EQ(at(f, 0, 0), 0x00);
    EXPECT_EQ(at(f, 3, 3), 0x00);
    EXPECT_EQ(at(f, 4, 4), 0xAA) << "background";
    EXPECT_EQ(at(f, 156, 140), 0x00);
    EXPECT_EQ(at(f, 159, 143), 0x00);
    EXPECT_EQ(at(f, 52, 44), 0xAA) << "background";
  }
}

TEST(CastlePicture, ViewSizesPlaceTheScreen) {
  const map::CastleRevealGraphics graphics = test::castle_graphics();
  const video::TileSet tiles = graphics.decode_tiles();
  const auto draw = [&](int w, int h) {
    return compose_castle_picture(tiles, graphics.tilemap(), 0xE4, 0xD0, 0x38, {}, {}, w, h, false);
  };
  const video::ShadeFrame exact = draw(160, 144);
  ASSERT_EQ(exact.pixels.size(), 160u * 144u);

  // A view smaller than 160 x 144 is the top-left part of the full picture.
  const video::ShadeFrame small = draw(100, 80);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 100; ++x) ASSERT_EQ(at(small, x, y), at(exact, x, y)) << x << "," << y;
  }

  // One extra column centres with offset (161 - 160) / 2 = 0, so the screen keeps its place and
  // only column 160 is margin.
  const video::ShadeFrame one_more = draw(161, 144);
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 160; ++x) ASSERT_EQ(at(one_more, x, y), at(exact, x, y));
  }
  // Column 160 is tile column 20: rows 0..13 repeat cells 0/1 of row 0 by parity, row 14
  // repeats cell 0 of row 14 (column 20 is even), rows 15 on cell 0 of row 15.
  const auto shades = video::shades_of_palette(0xE4);
  for (int y = 0; y < 144; ++y) {
    const int row = y >> 3;
    const int source_column = row <= 13 ? (20 + row) & 1 : 0;
    const int source_row = row <= 13 ? 0 : (row == 14 ? 14 : 15);
    const std::uint8_t byte = graphics.tilemap()[static_cast<std::size_t>(source_row * 32 + source_column)];
    // Column 160 is pixel 0 of tile column 20, so the expected shade is the first pixel of line y
    // & 7 of the source cell's tile.
    EXPECT_EQ(at(one_more, 160, y),
              shades[tiles[video::tile_map_slot(byte)][static_cast<std::size_t>((y & 7) * 8)]])
        << "line " << y;
  }

  // Centring offsets are (200 - 160) / 2 = 20 across and (160 - 144) / 2 = 8 down.
  const video::ShadeFrame wide = draw(200, 160);
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 160; ++x) ASSERT_EQ(at(wide, 20 + x, 8 + y), at(exact, x, y));
  }
}

TEST(CastlePicture, MissingCellsAndTilesDrawColourZero) {
  video::TileSet tiles(258);
  tiles[257] = video::decode_tiles(test::solid_tile(3))[0];
  const assets::Bytes tilemap{0x01, 0x02};  // cell 1 names tile 258, beyond the list; cell 2 on none
  const auto f = compose_castle_picture(tiles, tilemap, 0xE4, 0, 0, {}, {}, 160, 144, false);
  // Cell 0 holds 0x01, which is below 128, so it names slot 257, the solid colour 3 tile: shade 3,
  // read as 0x00.
  EXPECT_EQ(at(f, 0, 0), 0x00);
  EXPECT_EQ(at(f, 8, 0), 0xFF);
  // Cells past the map, both to the right and in the next row, draw colour 0 like the missing
  // tile.
  EXPECT_EQ(at(f, 16, 0), 0xFF);
  EXPECT_EQ(at(f, 0, 8), 0xFF);
}

// Golden pictures of the castle screens.

TEST(CastlePictureGolden, DoorSequence) {
  const map::CastleRevealGraphics graphics = test::castle_graphics();
  const CastleScripts scripts = test::castle_scripts_of({{"castle_row_windows", row_windows()}});
  const assets::Bytes table = castle_sprite_table();
  const CastleDoor door = busy_door();
  EXPECT_EQ(test::compare_golden(render_castle_screen(graphics, scripts, table, door, 160, 144, false),
                                 "castle_door_160x144"),
            "");
  // At 224 x 176 the screen sits at offset (32, 16), with margins on all four sides.
  EXPECT_EQ(test::compare_golden(render_castle_screen(graphics, scripts, table, door, 224, 176, false),
                                 "castle_door_224x176"),
            "");
}

TEST(CastlePictureGolden, GameOver) {
  const map::CastleRevealGraphics graphics = test::castle_graphics();
  const assets::Bytes table = castle_sprite_table();
  // Countdown 100 with all six bits set puts every marker 28 lines up on list 224. Frame 0x10
  // shows sign list 228 at y 32.
  const std::uint64_t rising = GameOverWord{100, 0xD0, 0x38, 0x10, 0x3F}.pack();
  EXPECT_EQ(
      test::compare_golden(render_game_over(graphics, table, rising, 160, 144, false), "game_over_160x144"),
      "");
  // Countdown 220 puts the sign at 32 - 14 = 18 with the markers still at their slots. 0x2D sets
  // bits 0, 2, 3 and 5, so four markers show.
  const std::uint64_t arriving = GameOverWord{220, 0xD0, 0x38, 0x00, 0x2D}.pack();
  EXPECT_EQ(
      test::compare_golden(render_game_over(graphics, table, arriving, 200, 160, false), "game_over_200x160"),
      "");
}

}  // namespace
}  // namespace orv2::castle

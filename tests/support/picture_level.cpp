/*
 * Builds the picture level's test data. Tile patterns go into a 4096-byte background block at
 * console tile addresses, each metatile names four tiles, and a 2 x 1-screen layout is painted
 * cell by cell. The status bar row comes from writing packed digits into the HUD strip.
 * PictureLevel::input hands out views into the record and picks its optional parts by the with_
 * flags. picture_draw_state fills a separate sprite tile block and the player and object
 * metasprite tables.
 */
#include "tests/support/picture_level.hpp"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/level_docs/level_layout.hpp"
#include "tests/support/tile_pattern.hpp"

namespace orv2::test {
namespace {

using Pattern = TilePattern;

// From 0x8800, tiles 0x80..0xFF come first and 0x00..0x7F follow. Tile 0x05 lands at 0x800 + 0x50
// = 0x850, tile 0x8A at 0xA0, and tile 0xFF at 0x7F0.
std::size_t offset_8800(std::uint8_t tile) {
  return tile < 0x80 ? 0x800u + 16u * tile : 16u * (tile - 0x80u);
}

// One string per pixel row, one digit 0..3 per pixel.
constexpr Pattern kGroundTile = {"33333333", "22222222", "22122212", "22222222",
                                 "21222122", "22222222", "22212221", "22222222"};
constexpr Pattern kBrickTile = {"11131111", "11131111", "11131111", "33333333",
                                "31111111", "31111111", "31111111", "33333333"};
constexpr Pattern kCloudTile = {"00000000", "00111100", "01111110", "11111111",
                                "11111111", "01111110", "00000000", "00000000"};
constexpr Pattern kHillTile = {"20002000", "02000200", "00200020", "00020002",
                               "20002000", "02000200", "00200020", "00020002"};
constexpr Pattern kBlockTile = {"33333333", "31111113", "31122113", "31112213",
                                "31121113", "31111113", "31121113", "33333333"};
constexpr Pattern kCrossTile = {"30000003", "03000030", "00300300", "00033000",
                                "00033000", "00300300", "03000030", "30000003"};
constexpr Pattern kHudFrameTile = {"00033000", "00322300", "03211230", "32111123",
                                   "32111123", "03211230", "00322300", "00033000"};

// Digits 0..9 as 3 x 5 glyphs, one string per glyph row.
constexpr std::array<std::array<std::string_view, 5>, 10> kDigitGlyphs = {{
    {"333", "303", "303", "303", "333"},
    {"030", "330", "030", "030", "333"},
    {"333", "003", "333", "300", "333"},
    {"333", "003", "333", "003", "333"},
    {"303", "303", "333", "003", "003"},
    {"333", "300", "333", "003", "333"},
    {"333", "300", "333", "303", "333"},
    {"333", "003", "030", "030", "030"},
    {"333", "303", "333", "303", "333"},
    {"333", "303", "333", "003", "333"},
}};

// The 3 x 5 glyph is centred in a blank 8 x 8 tile: rows 1..5, columns 2..4.
void put_digit(std::vector<std::uint8_t>& block, std::size_t offset, std::size_t d) {
  std::array<std::string, 8> rows;
  Pattern pattern{};
  for (std::size_t r = 0; r < 8; ++r) {
    rows[r] = "00000000";
    if (r >= 1 && r <= 5) {
      rows[r].replace(2, 3, kDigitGlyphs[d][r - 1]);
    }
    pattern[r] = rows[r];
  }
  put_tile(block, offset, pattern);
}

level_docs::Metatile meta(std::uint8_t tl, std::uint8_t tr, std::uint8_t bl, std::uint8_t br) {
  return level_docs::Metatile{{tl, tr, bl, br}};
}

}  // namespace

void PictureLevel::resize(std::uint16_t width, std::uint16_t height, std::uint8_t fill) {
  // This is the same geometry as the member's default, so resize also works on a record whose dims
  // were changed.
  dims = level_docs::LayoutGeometry{width, height, 0x0FFF, 1};
  cells.assign(std::size_t{width} * height * level_docs::kCellsPerScreen, fill);
  // Bounds are in pixels at 256 per screen, so a 2 x 1 layout spans 512 x 256.
  bounds.current = camera::ScreenRect{0, 0, width * 256, height * 256};
  bounds.level_width = width * 256;
  bounds.level_height = height * 256;
}

void PictureLevel::set_cell(std::size_t column, std::size_t row, std::uint8_t metatile) {
  // Uses the same indexing as the cells: row stride width * 16, so on this 2-screen level row 14
  // starts at cell 448.
  cells.at(row * std::size_t{dims.width} * 16 + column) = metatile;
}

// The status bar is set only with with_status_bar, and draw and scenery stay null unless their
// flags are set. motion always points at the record's offsets.
render::LevelPictureInput PictureLevel::input(render::ViewGeometry view) const {
  render::LevelPictureInput in;
  in.metatiles = metatiles;
  in.level_palette = level_palette;
  in.layout = level_docs::LayoutView{cells, dims};
  in.overrides = overrides;
  in.background_tiles = background_tiles;
  in.camera_x = camera_x;
  in.camera_y = camera_y;
  in.bounds = bounds;
  in.view = view;
  if (with_status_bar) {
    in.status_bar = render::StatusBarInput{hud_row, render::kLevelStatusLine};
  }
  in.hud_apart = hud_apart;
  in.draw = with_draw ? &draw : nullptr;
  in.palette_override = palette_override;
  in.token_mode = token_mode;
  in.motion = &motion;
  in.scenery = with_scenery ? &scenery : nullptr;
  return in;
}

PictureLevel picture_level() {
  namespace t = picture_tiles;
  namespace m = picture_metatiles;
  PictureLevel level;
  // 4096 bytes hold 256 tiles of 16 bytes each, so every tile number has room.
  level.background_tiles.assign(4096, 0);
  put_tile(level.background_tiles, offset_8800(t::kGround), kGroundTile);
  put_tile(level.background_tiles, offset_8800(t::kBrick), kBrickTile);
  put_tile(level.background_tiles, offset_8800(t::kCloud), kCloudTile);
  put_tile(level.background_tiles, offset_8800(t::kHill), kHillTile);
  put_tile(level.background_tiles, offset_8800(t::kBlock), kBlockTile);
  put_tile(level.background_tiles, offset_8800(t::kCross), kCrossTile);
  put_tile(level.background_tiles, offset_8800(t::kHudFrame), kHudFrameTile);
  // Digit d goes to tile 0x80 + d, so 0..9 fill 0x80..0x89.
  for (std::size_t d = 0; d < 10; ++d) {
    put_digit(level.background_tiles, offset_8800(static_cast<std::uint8_t>(t::kDigit0 + d)), d);
  }

  // Every metatile not set below shows four sky tiles.
  level.metatiles.assign(m::kTableSize, meta(t::kSky, t::kSky, t::kSky, t::kSky));
  level.metatiles[m::kGround] = meta(t::kGround, t::kGround, t::kGround, t::kGround);
  level.metatiles[m::kBrick] = meta(t::kBrick, t::kBrick, t::kBrick, t::kBrick);
  // Sky top-left and bottom-right with cloud in the other two corners.
  level.metatiles[m::kCloud] = meta(t::kSky, t::kCloud, t::kCloud, t::kSky);
  level.metatiles[m::kHill] = meta(t::kHill, t::kHill, t::kHill, t::kHill);
  level.metatiles[m::kBlock] = meta(t::kBlock, t::kBlock, t::kBlock, t::kBlock);
  level.metatiles[m::kTwentyFour] = meta(t::kBrick, t::kBlock, t::kBlock, t::kBrick);

  // Two screens across gives 32 columns; rows 14 and 15 become the ground.
  level.resize(2, 1, m::kSky);
  for (std::size_t column = 0; column < 32; ++column) {
    if (column == 20 || column == 21) {
      continue;  // a gap in the ground
    }
    level.set_cell(column, 14, m::kGround);
    level.set_cell(column, 15, m::kGround);
  }
  // Columns 5..9 of row 10 get bricks, and column 7 is then overwritten with a block.
  for (std::size_t column = 5; column <= 9; ++column) {
    level.set_cell(column, 10, m::kBrick);
  }
  level.set_cell(7, 10, m::kBlock);
  level.set_cell(3, 8, m::kCloud);
  level.set_cell(4, 8, m::kCloud);
  level.set_cell(18, 8, m::kCloud);
  level.set_cell(10, 12, m::kTwentyFour);
  // A three-cell brick column in rows 11..13, standing on the ground at row 14.
  for (std::size_t row = 11; row <= 13; ++row) {
    level.set_cell(25, row, m::kBrick);
  }

  // A 20-tile strip; digit_columns lists the ten positions among them that take digits.
  level.hud.template_tiles = {t::kHudFrame, t::kDigit0,   t::kDigit0, t::kHudSpace, t::kHudFrame,
                              t::kDigit0,   t::kDigit0,   t::kDigit0, t::kDigit0,   t::kDigit0,
                              t::kHudFrame, t::kHudFrame, t::kDigit0, t::kDigit0,   t::kHudSpace,
                              t::kHudFrame, t::kHudFrame, t::kDigit0, t::kDigit0,   t::kDigit0};
  level.hud.window_x = 7;
  level.hud.window_y = 136;
  level.hud.digit_columns = {1, 2, 5, 6, 7, 8, 9, 12, 13, 17};
  // Lives 12, coins 3 and 45, defeats 67, time 8 and 90: the digits 1..9 and 0 in order.
  level.hud_row = render::write_hud_digits(level.hud, 0x9008'6745'0312ULL);
  return level;
}

level::LevelDrawState picture_draw_state() {
  namespace s = picture_sprites;
  level::LevelDrawState draw;
  // Sprite tiles sit at 16 * tile from the block's start, with no 0x8800-style remapping.
  draw.object_tiles.assign(4096, 0);
  put_tile(draw.object_tiles, 16u * s::kArrow, kArrowTile);
  put_tile(draw.object_tiles, 16u * s::kSquare, kSquareTile);
  put_tile(draw.object_tiles, 16u * s::kRing, kRingTile);

  auto& player = draw.object_tables.player_mappings;
  // 191 entries, so index 190 below is valid.
  player.assign(191, {});
  player[s::kPlayerFrame] = {
      {0, 0, s::kArrow, 0}, {0, 8, s::kSquare, 0}, {8, 0, s::kSquare, 0}, {8, 8, s::kArrow, 0x60}};
  player[s::kShieldFrame] = {
      {-8, -8, s::kRing, 0}, {-8, 16, s::kRing, 0}, {16, -8, s::kRing, 0}, {16, 16, s::kRing, 0}};
  player[s::kShotFrame] = {{0, 0, s::kSquare, 0x10}};
  player[190] = {{0, 0, s::kRing, 0}, {0, 8, s::kRing, 0x10}};

  draw.object_tables.sprite_mappings_a = {{{0, 0, s::kArrow, 0}, {0, 8, s::kSquare, 0}},
                                          {{-8, 0, s::kRing, 0}}};
  draw.object_tables.sprite_mappings_b = {{{0, 0, s::kRing, 0}, {0, 8, s::kRing, 0}}};
  // 0xE4 maps colours 0..3 to shades 0..3 unchanged.
  draw.obp0 = 0xE4;
  draw.obp1 = 0x6C;  // colour 1 darkest, 3 light: unlike OBP0
  draw.sprite_level = 1;
  draw.split_mode = level::kSplitNone;
  return draw;
}

}  // namespace orv2::test

/*
 * Builds the hand-made map screen. Tile patterns are drawn from small colour functions into a
 * 6144-byte set of 2bpp tiles, which is decoded once they are all written. The tilemap block gets
 * a 64 x 64 overworld map and fourteen 32 x 32 zone screens. The manifest gets one cursor pose,
 * one patch and one unlock on screen 2, and progress byte 5 is set so that the unlock is open.
 * input() packs the tilemaps, manifest and progress into a MapFrameInput.
 */
#include "tests/support/map_screen_fixture.hpp"

#include <cstddef>

namespace orv2::test {
namespace {

// 2bpp rows of one tile from eight rows of colour indices, bit 7 leftmost.
void put_tile(std::vector<std::uint8_t>& set, std::size_t slot, const std::array<std::array<std::uint8_t, 8>, 8>& rows) {
  for (std::size_t r = 0; r < 8; ++r) {
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    for (std::size_t c = 0; c < 8; ++c) {
      // Bit 0 of each colour goes into the low plane and bit 1 into the high plane. Colour 3 at
      // column 0 sets bit 7 in both bytes; colour 2 sets it only in the high byte.
      low = static_cast<std::uint8_t>(low | ((rows[r][c] & 1) << (7 - c)));
      high = static_cast<std::uint8_t>(high | (((rows[r][c] >> 1) & 1) << (7 - c)));
    }
    // 16 bytes per tile: two bytes per row, low plane first.
    set[slot * 16 + 2 * r] = low;
    set[slot * 16 + 2 * r + 1] = high;
  }
}

template <class Pattern>
void put_pattern(std::vector<std::uint8_t>& set, std::size_t slot, Pattern colour_at) {
  std::array<std::array<std::uint8_t, 8>, 8> rows{};
  for (int r = 0; r < 8; ++r) {
    // Masked to 0..3 because a 2bpp pixel holds only four colours.
    for (int c = 0; c < 8; ++c) rows[r][c] = static_cast<std::uint8_t>(colour_at(c, r) & 3);
  }
  put_tile(set, slot, rows);
}

}  // namespace

MapScreenFixture map_screen_fixture() {
  namespace t = map_tiles;
  MapScreenFixture f;
  f.tileset.assign(6144, 0);
  // Map tile ids are placed at their video::tile_map_slot slot. The sprite tiles (marker, block,
  // cross) and the numbered slots below use the slot number directly.
  const auto bg = [](std::uint8_t id) { return video::tile_map_slot(id); };
  put_pattern(f.tileset, bg(t::kGrass), [](int c, int r) { return ((c + 2 * r) % 4 == 0) ? 1 : 0; });
  put_pattern(f.tileset, bg(t::kPath), [](int, int r) { return r % 2 == 0 ? 2 : 1; });
  put_pattern(f.tileset, bg(t::kWall), [](int, int) { return 3; });
  put_pattern(f.tileset, bg(t::kRoute), [](int c, int r) { return (c / 2 + r / 2) % 2 == 0 ? 3 : 1; });
  // The water slots and their right-hand partners: one wave per line, rows of both planes.
  for (std::size_t slot : {142u, 143u, 158u, 159u, 206u, 207u, 222u, 223u}) {
    put_pattern(f.tileset, slot, [slot](int c, int r) {
      const bool right = slot % 2 == 1;
      // The odd, right-hand slots shift the wave by 3 pixels against their left partners.
      return (c + r + (right ? 3 : 0)) % 8 < 2 ? 3 : ((c + r) % 8 == 4 ? 1 : 0);
    });
  }
  put_pattern(f.tileset, t::kMarker, [](int c, int r) {
    const int dx = 2 * c - 7;
    const int dy = 2 * r - 7;
    // dx and dy are doubled offsets from the tile centre, so they are odd numbers from -7 to 7.
    // Pixel (0, 0) gives d = 98, which is clear. Pixel (3, 3) gives d = 2, colour 2. A pixel with
    // 20 < d <= 44 forms the colour-3 ring.
    const int d = dx * dx + dy * dy;
    return d > 44 ? 0 : (d > 20 ? 3 : 2);
  });
  put_pattern(f.tileset, t::kBlock, [](int c, int r) { return (c == 0 || r == 0 || c == 7 || r == 7) ? 0 : 1; });
  put_pattern(f.tileset, t::kCross, [](int c, int r) { return (c == r || c == 7 - r) ? 3 : 0; });
  // Tiles 0x30..0x35 and 0x7C, 0x7D, 0x6F, 0x70..0x79 for the zone objects and the status line.
  for (std::size_t slot = 0x30; slot <= 0x35; ++slot) {
    put_pattern(f.tileset, slot, [slot](int c, int r) { return (c + r + static_cast<int>(slot)) % 3 == 0 ? 2 : 0; });
  }
  // Map objects 2 (tiles 0x60..0x63) and 13 (0x37, 0x38): a framed block and a half-filled one.
  for (std::size_t slot = 0x60; slot <= 0x63; ++slot) {
    put_pattern(f.tileset, slot, [](int c, int r) { return (c == 0 || r == 0) ? 3 : (c + r) % 2 + 1; });
  }
  put_pattern(f.tileset, 0x37, [](int c, int r) { return c < r ? 2 : 0; });
  put_pattern(f.tileset, 0x38, [](int c, int r) { return c >= r ? 3 : 1; });
  for (std::size_t slot : {0x6Fu, 0x7Cu, 0x7Du}) {
    put_pattern(f.tileset, slot, [slot](int c, int r) { return (c ^ r ^ static_cast<int>(slot)) & 1 ? 3 : 0; });
  }
  for (std::size_t digit = 0; digit < 10; ++digit) {
    // A column of `digit + 1` dots, enough to tell the digits apart.
    put_pattern(f.tileset, 0x70 + digit,
                [digit](int c, int r) { return (c == 3 && r < static_cast<int>(digit) % 8 + 1) || r == 7 ? 3 : 0; });
  }
  // Decoded only after every pattern is written, so tiles and tileset agree.
  f.tiles = video::decode_tiles(f.tileset);

  // The overworld map fills bytes 0 to 4095. Zone screen s starts at 3072 + s * 1024, so screen 1
  // starts at 4096 and screen 14 ends exactly at 0x4800 = 18432.
  f.tilemaps.assign(0x4800, 0);
  for (int row = 0; row < 64; ++row) {
    for (int column = 0; column < 64; ++column) {
      // The diagonal stripes come from two path tiles in every six along each diagonal. The later
      // checks override them: the pond covers rows 4 to 9 and columns 6 to 13, and the last row
      // and column become wall.
      std::uint8_t tile = ((row + column) % 6 < 2) ? t::kPath : t::kGrass;
      if (row >= 4 && row < 10 && column >= 6 && column < 14) tile = t::kWater;
      if (column == 63 || row == 63) tile = t::kWall;
      f.tilemaps[static_cast<std::size_t>(row) * 64 + column] = tile;
    }
  }
  for (std::size_t screen = 1; screen <= 14; ++screen) {
    const std::size_t base = 3072 + screen * 1024;
    for (int row = 0; row < 32; ++row) {
      for (int column = 0; column < 32; ++column) {
        // The frame encloses a room 20 tiles wide and 18 high in the top-left corner of each 32 x
        // 32 screen. Every other cell is grass.
        const bool frame = row == 0 || column == 0 || row == 17 || column == 19;
        f.tilemaps[base + static_cast<std::size_t>(row) * 32 + column] = frame ? t::kWall : t::kGrass;
      }
    }
  }

  map::CursorPoseDef pose;
  pose.tiles = {{{0, 0, t::kMarker, 0x00}, {8, 0, t::kMarker, 0x20}, {0, 8, t::kMarker, 0x40}, {8, 8, t::kMarker, 0x60}}};
  f.manifest.cursor_poses.push_back(pose);
  map::PatchStream patch;
  patch.tiles = {{0, 0, t::kRoute}, {1, 0, t::kRoute}, {2, 0, t::kRoute}, {2, 1, t::kRoute}};
  f.manifest.patches.push_back(patch);
  map::DynamicUnlock unlock;
  unlock.screen_id = 2;
  unlock.progress_offset = 5;
  unlock.mask = 0x01;
  unlock.patches = {{4, 6, {0}}};
  f.manifest.dynamic_unlocks.push_back(unlock);
  // Sets bit 0, the bit the unlock's mask 0x01 tests at progress offset 5, so the unlock is open
  // by default.
  f.progress[5] = 0x01;
  return f;
}

render::MapFrameInput MapScreenFixture::input(std::uint8_t screen, int width, int height) const {
  render::MapFrameInput in;
  in.screen = screen;
  in.marker_state = 0x40;  // hidden
  in.tilemaps = tilemaps;
  // The input keeps a pointer to this fixture's manifest, so the fixture must outlive the input.
  in.manifest = &manifest;
  in.progress = progress;
  in.width = width;
  in.height = height;
  return in;
}

}  // namespace orv2::test

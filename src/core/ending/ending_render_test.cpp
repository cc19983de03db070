#include "core/ending/ending_render.hpp"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ending_fixture.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/tile_pattern.hpp"

namespace orv2::ending {
namespace {

// Background ids (signed addressing) and sprite tiles of the picture.
constexpr std::uint8_t kBars = 0x01;      // at 0x9010: vertical bars, so the wave shows
constexpr std::uint8_t kSolid2 = 0x02;    // at 0x9020: colour 2 everywhere
constexpr std::uint8_t kDiagonal = 0x81;  // at 0x8810
constexpr std::uint8_t kArrow = 0x20;     // sprite tiles at 0x8000 + 16t
constexpr std::uint8_t kSquare = 0x21;
constexpr std::uint8_t kRing = 0x22;

constexpr test::TilePattern kBarsTile = {"33330000", "33330000", "33330000", "33330000",
                                         "33330000", "33330000", "33330000", "33330000"};
constexpr test::TilePattern kSolid2Tile = {"22222222", "22222222", "22222222", "22222222",
                                           "22222222", "22222222", "22222222", "22222222"};
constexpr test::TilePattern kDiagonalTile = {"10000000", "01000000", "00100000", "00010000",
                                             "00001000", "00000100", "00000010", "00000001"};
std::size_t signed_offset(std::uint8_t id) {
  return id < 0x80 ? 0x1000u + 16u * id : 16u * id;
}

struct Picture {
  EndingDisplay display;
  EndingScene scene;

  Picture() {
    display.start(test::ending_asset_file());
    std::vector<std::uint8_t>& tiles = display.assets->tiles;
    std::fill(tiles.begin(), tiles.end(), 0);
    test::put_tile(tiles, signed_offset(kBars), kBarsTile);
    test::put_tile(tiles, signed_offset(kSolid2), kSolid2Tile);
    test::put_tile(tiles, signed_offset(kDiagonal), kDiagonalTile);
    test::put_tile(tiles, 16u * kArrow, test::kArrowTile);
    test::put_tile(tiles, 16u * kSquare, test::kSquareTile);
    test::put_tile(tiles, 16u * kRing, test::kRingTile);
    // Map rows of bars and diagonals, with a column of colour 2 at map column 12.
    std::vector<std::uint8_t>& map = display.assets->tilemap;
    for (std::size_t row = 0; row < 32; ++row) {
      for (std::size_t column = 0; column < 32; ++column) {
        map[row * 32 + column] = column == 12 ? kSolid2 : (row % 2 == 0 ? kBars : kDiagonal);
      }
    }
    scene.current_step = 7;
    scene.frame = 8;
    scene.wave_limit = 139;
  }

  void sprite(std::size_t entry, std::uint8_t y, std::uint8_t x, std::uint8_t tile, std::uint8_t attr) {
    display.sprites[entry] = {y, x, tile, attr};
    display.sprite_count = std::max<std::uint64_t>(display.sprite_count, entry + 1);
  }

  video::ShadeFrame render(int width = 160, int height = 144, bool token = false) const {
    return render_ending(display, scene, width, height, token);
  }
};

std::uint8_t pixel(const video::ShadeFrame& f, int x, int y) {
  return f
      .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)];
}

// Eleven rings on lines 24..31 (the eleventh is not drawn); an arrow and a square at one x (the
// first entry on top); a ring over a square of a lower entry further right; both flips; the
// second palette; squares behind the background's colours 1..3.
Picture golden_picture() {
  Picture p;
  p.display.scroll_x = 4;
  p.display.scroll_y = 3;
  for (std::size_t i = 0; i < 11; ++i) p.sprite(i, 40, static_cast<std::uint8_t>(12 + 12 * i), kRing, 0);
  p.sprite(11, 70, 40, kArrow, 0);
  p.sprite(12, 70, 40, kSquare, 0x10);
  p.sprite(13, 70, 104, kSquare, 0);
  p.sprite(14, 74, 100, kRing, 0);
  p.sprite(15, 100, 60, kArrow, 0x60);
  p.sprite(16, 100, 72, kArrow, 0x20);
  p.sprite(17, 100, 84, kArrow, 0x40);
  p.sprite(18, 120, 60, kSquare, 0x80);
  p.sprite(19, 120, 72, kSquare, 0x90);
  return p;
}

TEST(EndingPictureGolden, WaveSpritesAndTheirPriorities) {
  const std::string difference = test::compare_golden(golden_picture().render(), "ending_wave_sprites");
  EXPECT_TRUE(difference.empty()) << difference;
}

TEST(EndingPicture, ElevenSpritesOnALineShowTheFirstTen) {
  const Picture p = golden_picture();
  const LineSprites on_line = sprites_on_line(p.display.sprites, 24);
  ASSERT_EQ(on_line.count, 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(on_line.index[i], i);
  const video::ShadeFrame f = p.render();
  // Ring k covers columns 4 + 12k .. 11 + 12k; its left edge is colour 1 on row 2 (line 26).
  EXPECT_EQ(pixel(f, 4 + 12 * 9, 26), 0xFF) << "the tenth ring, object palette 0xD2 colour 1";
  Picture without = p;
  without.display.sprites[10] = {};
  EXPECT_EQ(f.pixels, without.render().pixels) << "the eleventh ring is never drawn";
  // Lines 23 and 32 lie outside the rings' rows.
  EXPECT_EQ(sprites_on_line(p.display.sprites, 23).count, 0u);
  EXPECT_EQ(sprites_on_line(p.display.sprites, 32).count, 0u);
}

TEST(EndingPicture, SpritesOnLineSkipEntriesAboveTheScreen) {
  std::array<video::OamEntry, kEndingSprites> entries{};
  entries[3] = {10, 50, 1, 0};  // y - 16 is below zero: never on a line
  entries[4] = {16, 50, 1, 0};  // lines 0..7
  EXPECT_EQ(sprites_on_line(entries, 0).count, 1u);
  EXPECT_EQ(sprites_on_line(entries, 0).index[0], 4);
  EXPECT_EQ(sprites_on_line(entries, 8).count, 0u);
  for (int line = 0; line < 144; ++line) {
    for (std::size_t i = 0; i < sprites_on_line(entries, line).count; ++i) {
      EXPECT_NE(sprites_on_line(entries, line).index[i], 3) << line;
    }
  }
}

TEST(EndingPicture, OverlappingSpritesFirstByXThenByEntry) {
  const video::ShadeFrame f = golden_picture().render();
  // Entries 11 (arrow) and 12 (square, palette 1) at x 40: the arrow's transparent pixel at
  // row 0, column 5 shows the square's border (obp1 0x39: colour 3 is shade 0).
  EXPECT_EQ(pixel(f, 32, 54), 0x00) << "the arrow's colour 3 over the square";
  EXPECT_EQ(pixel(f, 37, 54), 0xFF) << "the square below shows through";
  // Entries 13 (square at x 104) and 14 (ring at x 100, four lines lower): the ring is further
  // left and on top where they overlap, its colour 1 (shade 0) over the square's colours.
  EXPECT_EQ(pixel(f, 97, 58), 0xFF) << "ring row 0 over the square's colour 2";
  EXPECT_EQ(pixel(f, 99, 60), 0xFF) << "ring row 2 over the square's colour 2";
  EXPECT_EQ(pixel(f, 98, 60), 0xAA) << "the ring's colour 0 shows the square's colour 2";
}

TEST(EndingPicture, WaveCoversLinesSeventeenToItsLimit) {
  struct Case {
    const char* name;
    std::uint8_t step;
    std::uint8_t limit;
    int first_shifted, last_shifted;  // -1: none
  };
  const Case cases[] = {
      {"limit 13", 7, 13, -1, -1},
      {"limit 139", 7, 139, 17, 139},
      {"limit 60", 10, 60, 17, 60},
      {"step 19 ignores the limit", 19, 139, -1, -1},
  };
  for (const Case& c : cases) {
    Picture p;
    p.scene.current_step = c.step;
    p.scene.wave_limit = c.limit;
    const video::ShadeFrame f = p.render();
    for (int y = 0; y < 144; ++y) {
      // The offset for frame 8 is the table entry (2 + y) & 15; skip lines where it is 0.
      if (kWaveTable[(2 + y) & 15] == 0) continue;
      const bool shifted = c.first_shifted >= 0 && y >= c.first_shifted && y <= c.last_shifted;
      const auto begin = f.pixels.begin() + y * 160;
      std::vector<std::uint8_t> line(begin, begin + 160);
      Picture plain = p;
      plain.scene.wave_limit = 0;
      const video::ShadeFrame unwaved = plain.render();
      const std::vector<std::uint8_t> plain_line(unwaved.pixels.begin() + y * 160,
                                                 unwaved.pixels.begin() + y * 160 + 160);
      EXPECT_EQ(line != plain_line, shifted) << c.name << " line " << y;
    }
  }
}

TEST(EndingPicture, CreditsLinesUseTheFontTilesFromStepEighteen) {
  Picture p;
  p.scene.wave_limit = 13;
  // Map row 14 (lines 112..119 with no scroll) names id 0x02; unsigned, that is tile 2 at 0x8020.
  test::put_tile(p.display.assets->tiles, 16u * 0x02, test::kRingTile);
  for (const std::uint8_t step : {std::uint8_t{17}, std::uint8_t{18}}) {
    p.scene.current_step = step;
    const video::ShadeFrame f = p.render();
    // Column 96 + 2: map column 12, colour 2 (shade 2) signed; unsigned, the ring's row 0
    // column 2, colour 1 (shade 0).
    const bool font = step >= 18;
    EXPECT_EQ(pixel(f, 98, 112), font ? 0xFF : 0x55) << int(step) << " line 112";
    EXPECT_EQ(pixel(f, 98, 110), 0x55) << int(step) << " line 110 stays signed";
  }
  p.display.unsigned_tiles = 1;
  p.scene.current_step = 7;
  EXPECT_EQ(pixel(p.render(), 98, 8), 0xFF) << "the unsigned flag switches every line";
}

TEST(EndingPicture, HiddenEndingsAreLightest) {
  struct Case {
    const char* name;
    void (*change)(Picture& p);
  };
  const Case cases[] = {
      {"step 4", [](Picture& p) { p.scene.current_step = 4; }},
      {"no assets", [](Picture& p) { p.display.assets.reset(); }},
      {"display off", [](Picture& p) { p.display.display_on = 2; }},
      {"background off", [](Picture& p) { p.display.background_on = 0; }},
  };
  for (const Case& c : cases) {
    Picture p = golden_picture();
    c.change(p);
    const video::ShadeFrame grey = p.render(100, 50);
    EXPECT_EQ(grey.pixels, std::vector<std::uint8_t>(5000, 0xFF)) << c.name;
    const video::ShadeFrame tokens = p.render(100, 50, true);
    EXPECT_EQ(tokens.pixels, std::vector<std::uint8_t>(5000, 0)) << c.name;
  }
}

TEST(EndingPicture, LargerPicturesDrawOnlyTheConsoleScreen) {
  const Picture p = golden_picture();
  const video::ShadeFrame small = p.render();
  const video::ShadeFrame large = p.render(320, 288);
  ASSERT_EQ(large.pixels.size(), 320u * 288u);
  for (int y = 0; y < 288; ++y) {
    for (int x = 0; x < 320; ++x) {
      const std::uint8_t expected = (x < 160 && y < 144) ? pixel(small, x, y) : 0xAA;  // bgp 0xE1 colour 0
      ASSERT_EQ(pixel(large, x, y), expected) << x << "," << y;
    }
  }
}

TEST(EndingPicture, TokensNameThePaletteOfEachPixel) {
  const Picture p = golden_picture();
  const video::ShadeFrame grey = p.render();
  const video::ShadeFrame tokens = p.render(160, 144, true);
  // Background colour 2 (shade 2), object palette 0 colour 1 (shade 0), palette 1 colour 3 (shade 0).
  EXPECT_EQ(pixel(tokens, 96, 0), 2) << "map column 12: colour 2, bgp 0xE1 shade 2";
  EXPECT_EQ(pixel(grey, 96, 0), 0x55);
  EXPECT_EQ(pixel(tokens, 4 + 12 * 9, 26), 4 + 0);
  EXPECT_EQ(pixel(tokens, 37, 54), 8 + 0);
}

}  // namespace
}  // namespace orv2::ending

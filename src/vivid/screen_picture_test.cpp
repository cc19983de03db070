/*
 * Tests the colour screen and scene pictures. The screen tests check view sizes and title margins,
 * horizontal scrolling of background and sprites, and the error texts. The scene tests check
 * attribute lookup inside and beyond the map, sprite order over clear pixels, and the
 * enclosed-hole fill. Expected colours come from the same palettes, widened through
 * bgr555_to_rgb888.
 */
#include <gtest/gtest.h>

#include "core/front_end/fixed_screen.hpp"
#include "tests/support/vivid_screens.hpp"
#include "vivid/screen_picture.hpp"

namespace orv2::vivid {
namespace {

using video::RgbFrame;

// Three RGB bytes of pixel (x, y), read row-major.
std::array<std::uint8_t, 3> pixel(const RgbFrame& f, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * f.width + x) * 3;
  return {f.pixels[i], f.pixels[i + 1], f.pixels[i + 2]};
}

// The bytes a palette word should become in a picture.
std::array<std::uint8_t, 3> widened(std::uint16_t word) {
  const video::Rgb c = video::bgr555_to_rgb888(word);
  return {c.r, c.g, c.b};
}

TEST(VividScreen, ViewSizesAndTitleMargins) {
  const ScreenPresentation& title = test::vivid_presentation().title;
  const auto draw = [&](int w, int h) {
    auto picture = render_vivid_screen(title, {}, nullptr, w, h, front_end::title_margin_rule, 0);
    EXPECT_TRUE(picture.has_value()) << picture.error();
    return *picture;
  };
  const RgbFrame exact = draw(160, 144);
  ASSERT_EQ(exact.pixels.size(), 160u * 144 * 3);
  // Views smaller than the screen in either direction draw the screen itself.
  for (const auto& [w, h] : {std::pair{160, 150}, std::pair{150, 200}, std::pair{159, 144}, std::pair{160, 200}}) {
    const RgbFrame small = draw(w, h);
    EXPECT_EQ(small.width, 160) << w << "x" << h;
    EXPECT_EQ(small.height, 144) << w << "x" << h;
    EXPECT_EQ(small.pixels, exact.pixels) << w << "x" << h;
  }
  // 200 - 160 leaves two 20-pixel margins, so screen column x sits at view column 20 + x.
  const RgbFrame wide = draw(200, 144);
  ASSERT_EQ(wide.width, 200);
  for (int y = 0; y < 144; y += 3) {
    for (int x = 0; x < 160; x += 3) ASSERT_EQ(pixel(wide, 20 + x, y), pixel(exact, x, y)) << x << "," << y;
    // The 20-pixel margins repeat the cells the title's rule names.
    for (int x : {0, 7, 19, 180, 199}) {
      const int sx = x - 20;
      // Floor division for negative sx: sx = -1 and sx = -8 give column -1, and sx = -9 gives -2.
      // At x = 199, sx = 179 gives column 22.
      const int column = sx >= 0 ? sx / 8 : -((7 - sx) / 8);
      const front_end::MarginSource s = front_end::title_margin_rule(title.tile_map, column, y / 8, y % 8);
      // sx & 7 keeps the pixel within the cell even for negative sx: -1 gives 7.
      ASSERT_EQ(pixel(wide, x, y), pixel(exact, s.column * 8 + (sx & 7), s.row * 8 + s.pixel_row)) << x << "," << y;
    }
  }
}

TEST(VividScreen, HorizontalOffsetScrollsBackgroundAndSprites) {
  const ScreenPresentation& screen = test::vivid_presentation().file_select;
  auto plain = render_vivid_screen(screen, {}, nullptr, 160, 144, front_end::file_select_margin_rule, 0);
  auto scrolled = render_vivid_screen(screen, {}, nullptr, 160, 144, front_end::file_select_margin_rule, 48);
  ASSERT_TRUE(plain && scrolled);
  for (int y = 0; y < 144; y += 7) {
    // x stays below 112, so x + 48 stays inside the 160-pixel screen.
    for (int x = 0; x < 112; x += 5) ASSERT_EQ(pixel(*scrolled, x, y), pixel(*plain, x + 48, y)) << x << "," << y;
  }
  // A sprite of tile 1 at sprite x 100 lands at 44 once scrolled; find its left edge in both.
  ScreenPresentation marked = screen;
  // Each tile takes 16 bytes, so tile 1 is bytes 16..31.
  std::fill(marked.tiles_bank0.begin() + 16, marked.tiles_bank0.begin() + 32, 0xFF);  // tile 1: colour 3
  std::fill(marked.attr_map.begin(), marked.attr_map.end(), 0);  // no background priority
  // The console offsets bring the sprite to screen (92, 50), and the 48-pixel scroll moves it to x
  // 44.
  const video::OamEntry sprite{16 + 50, 100, 1, 0};
  auto with = render_vivid_screen(marked, std::span(&sprite, 1), nullptr, 160, 144, front_end::file_select_margin_rule, 48);
  ASSERT_TRUE(with.has_value());
  const auto object_colour = widened(video::VqxPalette::from_ram(marked.obj_palettes)->color(0, 3));
  EXPECT_EQ(pixel(*with, 44, 50), object_colour);
  // (51, 57) is the opposite corner of the same 8 x 8 sprite: 44 + 7 and 50 + 7.
  EXPECT_EQ(pixel(*with, 51, 57), object_colour);
}

TEST(VividScreen, BadPaletteRamIsTheColourModelsText) {
  ScreenPresentation screen = test::vivid_presentation().title;
  // One byte short of the 64 the palette RAM needs.
  screen.obj_palettes.resize(63);
  EXPECT_EQ(render_vivid_screen(screen, {}, nullptr, 160, 144, front_end::title_margin_rule, 0).error(),
            "VQX palette RAM needs 64 bytes; got 63");
  EXPECT_EQ(vqx_error_text(video::VqxError::tile_bounds()), "VQX tile sample exceeds bank or 8x8 tile bounds");
  EXPECT_EQ(solid_white_rgb(2), std::vector<std::uint8_t>(6, 0xFF));
}

// A small scene: tiles with one colour each, distinct palettes.
struct SceneFixture {
  // Two banks of 64 tiles, all colour 0 unless a test sets them.
  video::TileSet bank0 = video::TileSet(64, video::DecodedTile{});
  video::TileSet bank1 = video::TileSet(64, video::DecodedTile{});
  std::vector<std::uint8_t> attrs = std::vector<std::uint8_t>(64, 0);
  video::VqxPalettes palettes = *video::VqxPalettes::from_ram(test::distinct_palette_ram(1), test::distinct_palette_ram(2));

  SceneColours colours(std::optional<std::span<const std::uint8_t>> map = std::nullopt) const {
    SceneColours c;
    c.bank0 = bank0;
    c.bank1 = bank1;
    c.attr_map = map;
    c.tile_attrs = attrs;
    // Pixels without a tile show palette 1, colour 2, as the checks on pixel 1 and on the
    // background below expect.
    c.empty_colour = 2;
    c.empty_palette = 1;
    c.palettes = &palettes;
    return c;
  }
};

render::MapLayers blank_layers(int w, int h) {
  render::MapLayers l;
  l.width = w;
  l.height = h;
  l.background.assign(static_cast<std::size_t>(w * h), render::BackgroundSource{});
  return l;
}

TEST(VividScene, CellsBeyondTheAttributeMapUseBankZeroUnflipped) {
  SceneFixture f;
  f.bank0[3].fill(1);
  f.bank0[3][0] = 2;  // pixel (0, 0)
  f.bank1[3].fill(3);
  render::MapLayers layers = blank_layers(2, 1);
  // Pixel 0 reads cell (0, 20): beyond an 18-row map. Pixel 1 has no tile.
  layers.background[0] = {true, 3, 0, 20, 3, 0};
  const std::vector<std::uint8_t> map(576, 0x68);  // bank 1, both flips, palette 0
  auto picture = render_vivid_scene(layers, f.colours(std::span<const std::uint8_t>(map)), 2, 1);
  ASSERT_TRUE(picture.has_value()) << picture.error();
  // Beyond the map the attribute is 0, so bank 0's tile 3 gives colour 2 at pixel (0, 0) in
  // palette 0.
  EXPECT_EQ(pixel(*picture, 0, 0), widened(f.palettes.background.color(0, 2)));
  EXPECT_EQ(pixel(*picture, 1, 0), widened(f.palettes.background.color(1, 2)));
  // Inside the map the same cell takes the map's bank and flips.
  layers.background[0].row = 17;
  auto inside = render_vivid_scene(layers, f.colours(std::span<const std::uint8_t>(map)), 2, 1);
  // Bank 1's tile 3 is colour 3 everywhere, so the flips make no difference here and only the bank
  // is tested.
  EXPECT_EQ(pixel(*inside, 0, 0), widened(f.palettes.background.color(0, 3)));
  // Without a map the tile's own attribute applies.
  f.attrs[3] = 0x05;
  auto by_tile = render_vivid_scene(layers, f.colours(), 2, 1);
  // Attribute 0x05 selects palette 5 while keeping bank 0 unflipped, so pixel (0, 0) shows colour
  // 2.
  EXPECT_EQ(pixel(*by_tile, 0, 0), widened(f.palettes.background.color(5, 2)));
}

TEST(VividScene, EarlierSpritesWinOnlyWhereOpaque) {
  SceneFixture f;
  f.bank0[1].fill(0);
  for (int x = 0; x < 4; ++x) f.bank0[1][static_cast<std::size_t>(x)] = 1;  // left half of row 0
  f.bank0[2].fill(2);
  render::MapLayers layers = blank_layers(8, 1);
  // Both sprites land at (0, 0). The first draws colour 1 in pixels 0..3 with palette 3; the
  // second fills the row with colour 2 in palette 4.
  layers.sprites = {{16, 8, 1, 0x03}, {16, 8, 2, 0x04}};
  auto picture = render_vivid_scene(layers, f.colours(), 8, 1);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(pixel(*picture, 0, 0), widened(f.palettes.objects.color(3, 1)));  // the first sprite's opaque pixel
  EXPECT_EQ(pixel(*picture, 5, 0), widened(f.palettes.objects.color(4, 2)));  // shows through its clear one
}

TEST(VividScene, EnclosedFillPaintsTheRingsHole) {
  SceneFixture f;
  video::DecodedTile ring{};
  for (int y = 1; y < 7; ++y) {
    for (int x = 1; x < 7; ++x) {
      if (x == 1 || x == 6 || y == 1 || y == 6) ring[static_cast<std::size_t>(y * 8 + x)] = 3;
    }
  }
  f.bank0[5] = ring;
  render::MapLayers layers = blank_layers(12, 12);
  // The sprite sits at (2, 2), so the ring's tile pixels 1..6 land on 3..8 and its hole on 4..7.
  layers.sprites = {{16 + 2, 8 + 2, 5, 0x02}};
  SceneColours colours = f.colours();
  auto plain = render_vivid_scene(layers, colours, 12, 12);
  colours.enclosed_fill = true;
  auto filled = render_vivid_scene(layers, colours, 12, 12);
  ASSERT_TRUE(plain && filled);
  // The layers have no tiles, so every background pixel is the empty sample: palette 1, colour 2.
  const auto background = widened(f.palettes.background.color(1, 2));
  // The hole takes colour 0 of the sprite's object palette 2.
  const auto hole = widened(f.palettes.objects.color(2, 0));
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 4 && x <= 7 && y >= 4 && y <= 7;
      const bool ring_pixel = (x >= 3 && x <= 8 && y >= 3 && y <= 8) && !inside;
      if (inside) {
        EXPECT_EQ(pixel(*filled, x, y), hole) << x << "," << y;
        EXPECT_EQ(pixel(*plain, x, y), background) << x << "," << y;
      } else if (!ring_pixel) {
        EXPECT_EQ(pixel(*filled, x, y), background) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace orv2::vivid

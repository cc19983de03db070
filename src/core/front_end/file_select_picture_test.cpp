// Golden pictures of the file select on the fixture screens (re-creating them: see
// title_picture_test.cpp).

#include "core/front_end/file_select_picture.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/front_end/fixed_screen.hpp"
#include "tests/support/front_end_fixture.hpp"
#include "tests/support/golden.hpp"

namespace orv2::front_end {
namespace {

namespace st = test::sprite_tiles;

// The fixture pulls its assets and sprite bank from the test support screens. Slots 0 and 2 are
// rebuilt after create, and slot 1 stays as create left it.
struct Screen {
  FrontEndAssets assets = test::front_end_screen_assets(assets::Bytes(FrontEndAssets::kDemoTapesBytes, 0));
  SpriteLists lists = SpriteLists::from_bank(test::fixed_screen_sprite_bank());
  save::SaveImage image;
  FileSelect state;

  Screen() {
    // create is called first so every other field keeps its opening value. The figure is then
    // placed as standing at y 124, which draws its top row at screen row 108.
    state = FileSelect::create(image);
    state.state = kFileSelectStanding;
    state.y = 124;
    const std::array<std::uint8_t, 42> progress{};
    image.slots[0] = save::SaveSlot::build(0, progress, 0, 0, 0x27, 5, 0);
    image.slots[2] = save::SaveSlot::build(0, progress, 0, 0, 0x03, 5, 0);
  }
  video::ShadeFrame view(int width, int height, bool token = false) const {
    return render_file_select_view(state, image, assets, lists, width, height, token);
  }
};

// Reads a pixel from a row-major frame without a bounds check.
std::uint8_t at(const video::ShadeFrame& frame, int x, int y) {
  return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
}

TEST(FileSelectPicture, GoldenExactAndWide) {
  Screen s;
  s.state.x = 72;
  s.state.easy_mode = 1;
  const std::string exact = test::compare_golden(s.view(160, 144), "file_select_160x144");
  EXPECT_TRUE(exact.empty()) << exact;
  s.state.x = 136;
  s.state.easy_mode = 0;
  s.state.erase_mode = 1;
  s.state.facing = kFacingLeft;
  const std::string wide = test::compare_golden(s.view(224, 176), "file_select_wide_224x176");
  EXPECT_TRUE(wide.empty()) << wide;
}

// With x 40 and y 124, the figure's top-left cell lands at screen (32, 108). The loop compares
// that cell's opaque pixels against the expected tile from the VRAM.
TEST(FileSelectPicture, FigureListsByMode) {
  // The figure's top cell at (x - 8, y - 16): which tile is drawn there, by state.
  struct Case {
    const char* name;
    void (*set)(FileSelect&);
    int y_shift;  // the erase figure's even steps are drawn a line lower
    std::uint8_t tile;
  };
  // A frame_counter of 0 is erase step 0, which is drawn a line lower. A frame_counter of 4 gives
  // step 1, which is not shifted. The block-hit case also sets erase_mode to show that the block
  // pose wins.
  const Case cases[] = {
      {"plain", [](FileSelect&) {}, 0, st::kFigure},
      {"easy mode", [](FileSelect& f) { f.easy_mode = 1; }, 0, st::kEasyFigure},
      {"erase mode, step 0", [](FileSelect& f) { f.erase_mode = 1; }, 1, st::kEraseFigure},
      {"erase mode, step 1", [](FileSelect& f) { f.erase_mode = 1; f.frame_counter = 4; }, 0, st::kEraseFigure},
      {"block hit", [](FileSelect& f) { f.block = 1; f.erase_mode = 1; }, 0, st::kBlockFigure},
  };
  for (const Case& c : cases) {
    Screen s;
    s.state.x = 40;
    c.set(s.state);
    const video::ShadeFrame with = s.view(160, 144);
    // The expected tile is decoded with unsigned addressing and shaded through object palette
    // 0xD0. Pixels are set to 0xFF where the tile's colour is 0.
    const video::ShadeFrame tile = [&] {
      video::ShadeFrame t{8, 8, std::vector<std::uint8_t>(64, 0xFF)};
      const auto decoded = decode_tile_range(s.assets.file_select_vram(), c.tile, c.tile, TileAddressing::Unsigned);
      const video::ShadePalette out = video::shades_of_palette(0xD0);
      for (std::size_t i = 0; i < 64; ++i) t.pixels[i] = decoded[0][i] == 0 ? 0xFF : out[decoded[0][i]];
      return t;
    }();
    // Compare the non-transparent pixels of the expected tile.
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (tile.pixels[static_cast<std::size_t>(y * 8 + x)] == 0xFF) continue;
        ASSERT_EQ(at(with, 32 + x, 108 + c.y_shift + y), tile.pixels[static_cast<std::size_t>(y * 8 + x)])
            << c.name << " at " << x << "," << y;
      }
    }
  }
}

// Three renders are compared: the figure in front, the figure behind, and no figure at all.
// Wherever the bare background is not 0xFF, the behind render must match it exactly, and the front
// render must differ from the behind one somewhere.
TEST(FileSelectPicture, BehindFlagKeepsTheBackgroundsColours) {
  Screen s;
  s.state.x = 40;
  s.state.y = 136;  // over the pipes at cells (3..4, 14..16)
  const video::ShadeFrame front = s.view(160, 144);
  s.state.behind = 1;
  const video::ShadeFrame behind = s.view(160, 144);
  const video::ShadeFrame bare = [&] {
    Screen plain;
    // Sprite coordinates (0, 0) start the figure at screen (-8, -16), so its cells fall off the
    // picture.
    plain.state.x = 0;  // the figure off screen
    plain.state.y = 0;
    return plain.view(160, 144);
  }();
  int differs = 0;
  for (std::size_t i = 0; i < behind.pixels.size(); ++i) {
    if (bare.pixels[i] != 0xFF) {
      EXPECT_EQ(behind.pixels[i], bare.pixels[i]);
    }
    if (behind.pixels[i] != front.pixels[i]) ++differs;
  }
  EXPECT_GT(differs, 0);
}

// The view is rendered wide and in token mode with the easy-mode sign shown.
TEST(FileSelectPicture, TokenModeUsesObjectPaletteTokens) {
  Screen s;
  s.state.x = 72;
  s.state.easy_mode = 1;
  const video::ShadeFrame tokens = s.view(224, 176, true);
  // Every token stays below 12, and the picture must contain tokens in both the 4..7 range and the
  // 8..11 range.
  EXPECT_TRUE(std::all_of(tokens.pixels.begin(), tokens.pixels.end(), [](std::uint8_t v) { return v < 12; }));
  EXPECT_TRUE(std::any_of(tokens.pixels.begin(), tokens.pixels.end(), [](std::uint8_t v) { return v >= 8; }));
  EXPECT_TRUE(std::any_of(tokens.pixels.begin(), tokens.pixels.end(), [](std::uint8_t v) { return v >= 4 && v < 8; }));
}

}  // namespace
}  // namespace orv2::front_end

#include "vivid/level_status.hpp"

#include <gtest/gtest.h>

#include "tests/support/vivid_level_fixture.hpp"

namespace orv2::vivid {
namespace {

constexpr video::VqxSample kAbsent{video::kVqxNoObject, 0, 0};

struct Corner {
  int width = 160;
  int height = 144;
  std::vector<video::VqxSample> window;
  std::vector<video::VqxSample> mask;
  LevelPresentation level;
  std::vector<std::uint8_t> live = test::vivid_fixture_tile_data();
  std::vector<std::uint8_t> hud = std::vector<std::uint8_t>(20, 0x80);  // digit 0: one pixel on rows 2..5

  Corner() {
    level.status_row_attrs.resize(20);
    for (std::size_t k = 0; k < 20; ++k) level.status_row_attrs[k] = static_cast<std::uint8_t>(k % 8);
    level.status_row_attrs[11] = 0x85;  // priority and palette 5
  }

  void draw(std::uint8_t palette_register = 0xE4) {
    window.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kAbsent);
    outline_vivid_tiles(hud, width, height, window, live, palette_register, level, mask);
  }
  video::VqxSample at(int x, int y) const {
    return window[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

TEST(VividCornerStatus, GroupsAreShadedOutlinedAndPlaced) {
  Corner c;
  c.hud[0] = 0x83;  // digit 3: pixels 0..3 of rows 2..5
  c.draw();
  struct Case {
    int x, y;
    video::VqxSample expected;
  };
  const Case cases[] = {
      // HUD column 0 at group column 0: its top-left pixel lands at (8, 8).
      {8, 10, {0, 3, 0}},     // digit pixel, shade of colour 3 through 0xE4
      {11, 13, {0, 3, 0}},
      {12, 10, {0, 0, 0}},    // outline right of the bar
      {7, 9, {0, 0, 0}},      // outline, diagonal
      {8, 8, kAbsent},        // two rows above the bar: nothing
      {13, 10, kAbsent},
      // HUD column 4 is not shown: group column 4 stays empty.
      {8 + 32, 10, kAbsent},
      // HUD column 5 at group column 5, palette 5.
      {8 + 40, 10, {0, 3, 5}},
      // HUD column 11 at group column 0 of row 1: priority and palette 5.
      {8, 18, {1, 3, 5}},
      {7, 18, {1, 0, 5}},
      // HUD column 16 at the right group, x = width - 40.
      {120, 10, {0, 3, 0}},
      {119, 10, {0, 0, 0}},
  };
  for (const Case& k : cases) EXPECT_EQ(c.at(k.x, k.y), k.expected) << k.x << "," << k.y;
}

TEST(VividCornerStatus, PaletteRegisterDecidesWhatIsSet) {
  Corner c;
  c.draw(0x00);  // every colour shades to 0: nothing set, no outline
  EXPECT_TRUE(std::ranges::all_of(c.window, [](const video::VqxSample& s) { return s == kAbsent; }));
  c.draw(0x0C);  // colour 1 shades to 3, colour 3 to 0: the bar goes, the digit tile has no colour 1
  EXPECT_TRUE(std::ranges::all_of(c.window, [](const video::VqxSample& s) { return s == kAbsent; }));
  c.hud[0] = 0x04;  // tile 4 (a brick: colour 1 with colour 3 mortar)
  c.draw(0x0C);
  EXPECT_EQ(c.at(9, 8), (video::VqxSample{0, 3, 0}));  // a colour 1 pixel
  EXPECT_EQ(c.at(8, 8), (video::VqxSample{0, 0, 0}));  // the mortar column: shade 0, outlined
}

TEST(VividCornerStatus, NarrowViewsClipTheGroupsAndShortTileDataDrawsNothing) {
  Corner c;
  c.width = 24;
  c.height = 12;
  c.draw();
  // The right group starts at x -16: its last two columns show, drawn over the left group.
  EXPECT_EQ(c.at(8, 10), (video::VqxSample{0, 3, 19 % 8}));
  EXPECT_EQ(c.at(0, 10), (video::VqxSample{0, 3, 18 % 8}));  // its third column at x 0
  // Tiles below 128 lie from 0x800 of the data: past its end they draw nothing.
  c.hud.assign(20, 0x10);
  c.live.resize(0x900);
  c.draw();
  EXPECT_TRUE(std::ranges::all_of(c.window, [](const video::VqxSample& s) { return s == kAbsent; }));
}

}  // namespace
}  // namespace orv2::vivid

// Golden pictures of the title on the fixture screens. After an intended change re-create them
// with:
//   ORV2_UPDATE_GOLDEN=1 build/test/orv2_core_tests --gtest_filter='TitlePicture*:FileSelectPicture*'
// and look at the new files under tests/golden/ before committing them.

#include "core/front_end/title_picture.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/front_end_fixture.hpp"
#include "tests/support/golden.hpp"

namespace orv2::front_end {
namespace {

FrontEndAssets assets() {
  return test::front_end_screen_assets(assets::Bytes(FrontEndAssets::kDemoTapesBytes, 0));
}

std::uint8_t at(const video::ShadeFrame& frame, int x, int y) {
  return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
}

TEST(TitlePicture, GoldenExactAndWide) {
  const FrontEndAssets a = assets();
  const std::string exact = test::compare_golden(render_title_view(a, 160, 144, false), "title_160x144");
  EXPECT_TRUE(exact.empty()) << exact;
  const std::string wide = test::compare_golden(render_title_view(a, 224, 176, false), "title_wide_224x176");
  EXPECT_TRUE(wide.empty()) << wide;
}

TEST(TitlePicture, MarginsRepeatTheScreen) {
  const FrontEndAssets a = assets();
  const video::ShadeFrame plain = render_title(a, 160, 144, false);
  const video::ShadeFrame wide = render_title_view(a, 224, 176, false);
  ASSERT_EQ(wide.width, 224);
  // The screen sits at (32, 16).
  for (int y = 0; y < 144; y += 7) {
    for (int x = 0; x < 160; x += 5) ASSERT_EQ(at(wide, x + 32, y + 16), at(plain, x, y));
  }
  // Every line below the screen repeats pixel line 7 of cell (0, 17): colours 1, 2, 1, 2, ...
  for (int y = 160; y < 176; ++y) {
    for (int x = 0; x < 224; ++x) {
      ASSERT_EQ(at(wide, x, y), video::kShadeBytes[x % 2 == 0 ? 1 : 2]) << x << "," << y;
    }
  }
  // Left of line 3: pixel row 3, column 7 of cell (1, 0), the dots tile (colour 2 at column 7).
  EXPECT_EQ(at(wide, 31, 16 + 3), video::kShadeBytes[2]);
}

TEST(TitlePicture, SmallViewsShowTheTopLeftCorner) {
  const FrontEndAssets a = assets();
  const video::ShadeFrame tall = render_title_view(a, 159, 200, true);
  ASSERT_EQ(tall.width, 159);
  ASSERT_EQ(tall.height, 200);
  EXPECT_TRUE(std::all_of(tall.pixels.begin(), tall.pixels.end(), [](std::uint8_t v) { return v < 4; }));
  // Line 144 is tile-map row 18, which the fixture leaves blank; line 143 is row 17's ground.
  EXPECT_EQ(at(tall, 0, 144), 0);
  EXPECT_EQ(at(tall, 0, 143), 1);
}

}  // namespace
}  // namespace orv2::front_end

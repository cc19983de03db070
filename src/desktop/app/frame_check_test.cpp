/*
 * Tests check_frame_against_view with synthetic pictures. The view has a distinct colour at each
 * pixel, and the screenshot is opaque black with the view drawn into it by pixel replication at a
 * whole scale and an offset. The tests cover exact and one-step matches, the text of the first
 * colour or alpha mismatch, the failures of rectangle shape and bounds, and that save_png writes a
 * PNG signature and reports a missing folder.
 */
#include "desktop/app/frame_check.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::app {
namespace {

// A w x h view of distinct colours.
RgbaPicture view_picture(std::uint32_t w, std::uint32_t h) {
  RgbaPicture p{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4)};
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* px = &p.pixels[(std::size_t{y} * w + x) * 4];
      // The casts wrap modulo 256; pixel (3, 1) comes out as [21, 13, 4, 255].
      px[0] = static_cast<std::uint8_t>(x * 7);
      px[1] = static_cast<std::uint8_t>(y * 13);
      px[2] = static_cast<std::uint8_t>(x + y);
      px[3] = 255;
    }
  }
  return p;
}

// The view drawn at `scale` into a black screenshot at (ox, oy).
RgbaPicture screenshot_of(const RgbaPicture& view, std::uint32_t scale, std::uint32_t ox, std::uint32_t oy,
                          std::uint32_t sw, std::uint32_t sh) {
  RgbaPicture shot{sw, sh, std::vector<std::uint8_t>(std::size_t{sw} * sh * 4, 0)};
  // Every alpha is set to 255, so the black surround is opaque too.
  for (std::size_t i = 3; i < shot.pixels.size(); i += 4) shot.pixels[i] = 255;
  for (std::uint32_t y = 0; y < view.height * scale; ++y) {
    for (std::uint32_t x = 0; x < view.width * scale; ++x) {
      // Integer division repeats each view pixel scale x scale times, which agrees with the
      // checker's centre sampling at whole scales.
      const std::uint8_t* from = &view.pixels[(std::size_t{y / scale} * view.width + x / scale) * 4];
      std::copy_n(from, 4, &shot.pixels[(std::size_t{oy + y} * sw + ox + x) * 4]);
    }
  }
  return shot;
}

TEST(CheckFrameAgainstView, ExactAndOneStepPicturesPass) {
  const RgbaPicture view = view_picture(16, 12);
  RgbaPicture shot = screenshot_of(view, 3, 10, 5, 80, 50);
  // A 16 x 12 view at scale 3 is 48 x 36, drawn at (10, 5).
  const SubmittedView submitted{view, {10, 5, 48, 36}};
  EXPECT_TRUE(check_frame_against_view(shot, submitted));
  // One step in every channel is allowed.
  for (std::size_t i = 0; i < shot.pixels.size(); i += 4) shot.pixels[i] ^= 1;
  EXPECT_TRUE(check_frame_against_view(shot, submitted));
}

TEST(CheckFrameAgainstView, FirstMismatchIsNamed) {
  const RgbaPicture view = view_picture(16, 12);
  RgbaPicture shot = screenshot_of(view, 3, 10, 5, 80, 50);
  // Screenshot pixel (20, 8) shows view pixel (3, 1) = [21, 13, 4, 255]; off by two in green.
  shot.pixels[(8 * 80 + 20) * 4 + 1] += 2;
  auto checked = check_frame_against_view(shot, {view, {10, 5, 48, 36}});
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(), "GPU pixel mismatch at 20,8: [21, 15, 4, 255], expected [21, 13, 4, 255]");
  // An alpha other than 255 fails even with the colours right.
  shot = screenshot_of(view, 3, 10, 5, 80, 50);
  // (10, 5) is the rectangle's top-left corner, which is view pixel (0, 0), black and opaque.
  shot.pixels[(5 * 80 + 10) * 4 + 3] = 254;
  checked = check_frame_against_view(shot, {view, {10, 5, 48, 36}});
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(), "GPU pixel mismatch at 10,5: [0, 0, 0, 254], expected [0, 0, 0, 255]");
}

TEST(CheckFrameAgainstView, RectangleMustFitTheViewAndTheScreenshot) {
  const RgbaPicture view = view_picture(160, 144);
  const RgbaPicture shot = screenshot_of(view, 3, 0, 0, 600, 500);
  struct Case {
    const char* name;
    PixelRect rect;
    bool ok;
  };
  // The view is 160 x 144 at scale 3, which is 480 x 432; 200 + 480 = 680 is wider than the
  // 600-pixel screenshot.
  const Case cases[] = {
      {"433 rows for 432: within one", {0, 0, 480, 433}, false},  // passes the shape test, then differs
      {"434 rows for 432", {0, 0, 480, 434}, false},
      {"wider than the screenshot", {200, 0, 480, 432}, false},
      {"empty", {0, 0, 0, 0}, false},
      {"exact", {0, 0, 480, 432}, true},
  };
  for (const Case& c : cases) {
    const auto checked = check_frame_against_view(shot, {view, c.rect});
    EXPECT_EQ(checked.has_value(), c.ok) << c.name;
  }
  const std::string shape = "Game rectangle does not match the submitted game view";
  EXPECT_EQ(check_frame_against_view(shot, {view, {0, 0, 480, 434}}).error(), shape);
  EXPECT_EQ(check_frame_against_view(shot, {view, {200, 0, 480, 432}}).error(), shape);
  // 433 rows pass the shape test: what fails is a pixel, not the rectangle.
  EXPECT_NE(check_frame_against_view(shot, {view, {0, 0, 480, 433}}).error(), shape);
  RgbaPicture short_view = view;
  // One byte short, the view's pixel count no longer equals width * height * 4.
  short_view.pixels.pop_back();
  EXPECT_EQ(check_frame_against_view(shot, {short_view, {0, 0, 480, 432}}).error(), shape);
}

TEST(SavePng, WritesAPngAndReportsAMissingFolder) {
  const test::TempDir dir;
  const RgbaPicture picture = view_picture(4, 3);
  ASSERT_TRUE(save_png(dir / "shot.png", picture));
  const std::string bytes = test::read_text(dir / "shot.png");
  ASSERT_GE(bytes.size(), 8u);
  // Bytes 1..3 of a PNG signature spell "PNG".
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  const auto failed = save_png(dir / "missing" / "shot.png", picture);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), test::missing_folder_message());
}

}  // namespace
}  // namespace orv2::desktop::app

#include "runtime/render/view.hpp"

#include <gtest/gtest.h>

namespace orv2::render {
namespace {

camera::CameraBounds still(camera::ScreenRect rect, std::int32_t level_width, std::int32_t level_height) {
  camera::CameraBounds bounds;
  bounds.current = rect;
  bounds.level_width = level_width;
  bounds.level_height = level_height;
  return bounds;
}

TEST(ViewGeometry, ClassesLiftAndMargins) {
  struct Case {
    int w, h;
    ViewClass view_class;
    int lift, margin_x, margin_y;
  };
  const Case cases[] = {
      {160, 144, ViewClass::Exact, 0, 0, 0},   {150, 144, ViewClass::Small, 0, -5, 0},
      {160, 143, ViewClass::Small, 0, 0, 0},   {200, 100, ViewClass::Small, 0, 20, -22},
      {240, 160, ViewClass::Large, 4, 40, 8},  {160, 160, ViewClass::Large, 4, 0, 8},
      {240, 144, ViewClass::Large, 0, 40, 0},  {672, 288, ViewClass::Large, 36, 256, 72},
      {161, 147, ViewClass::Large, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const ViewGeometry view{c.w, c.h};
    EXPECT_EQ(view.view_class(), c.view_class) << c.w << "x" << c.h;
    EXPECT_EQ(view.lift(), c.lift) << c.w << "x" << c.h;
    EXPECT_EQ(view.margin_x(), c.margin_x) << c.w << "x" << c.h;
    EXPECT_EQ(view.margin_y(), c.margin_y) << c.w << "x" << c.h;
  }
}

TEST(ViewGeometry, ExactAndSmallViewsFollowTheCameraUnclamped) {
  const camera::CameraBounds tight = still({100, 100, 120, 120}, 512, 512);
  EXPECT_EQ(camera_origin({160, 144}, 80, 72, 0, tight), (ViewPoint{0, 0}));
  EXPECT_EQ(camera_origin({150, 144}, 10, 20, 3, tight), (ViewPoint{-65, -55}));
}

TEST(ViewGeometry, LargeViewsAreClampedToTheBounds) {
  struct Case {
    const char* name;
    ViewGeometry view;
    std::uint16_t camera_x, camera_y;
    std::int32_t bias;
    camera::ScreenRect rect;
    ViewPoint expected;
  };
  const Case cases[] = {
      {"clamped to max x", {240, 160}, 400, 100, 0, {0, 0, 512, 512}, {272, 16}},
      {"inside the range", {240, 160}, 200, 100, 0, {0, 0, 512, 512}, {80, 16}},
      {"negative min clamps to 0", {240, 160}, 10, 10, 0, {-50, -50, 512, 512}, {0, 0}},
      {"bounds narrower than the view, s < -1", {240, 160}, 300, 100, 0, {0, 0, 200, 512}, {0, 16}},
      {"bounds narrower than the view, centred", {240, 160}, 20, 100, 0, {100, 0, 320, 512}, {90, 16}},
      {"centring never passes the level's end", {240, 160}, 20, 100, 0, {400, 0, 512, 512}, {272, 16}},
      {"the bias and the lift raise the origin", {240, 176}, 200, 200, 6, {0, 0, 512, 512}, {80, 98}},
      {"max beyond the level uses the level's size", {240, 160}, 600, 100, 0, {0, 0, 9999, 512}, {272, 16}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(camera_origin(c.view, c.camera_x, c.camera_y, c.bias, still(c.rect, 512, 512)), c.expected) << c.name;
  }
}

TEST(ViewGeometry, TransitionsBlendTheTwoClamps) {
  camera::CameraBounds bounds;
  bounds.kind = camera::CameraBounds::kTransition;
  bounds.from = {0, 0, 256, 256};
  bounds.to = {256, 0, 512, 256};
  bounds.direction_x = 1;
  bounds.steps = 160;
  bounds.level_width = 512;
  bounds.level_height = 256;
  const ViewGeometry view{240, 160};
  // Camera x 300: unclamped origin 180. From-clamp range 0..16, to-clamp range 256..272.
  struct Case {
    std::int32_t progress;
    ViewPoint expected;
  };
  // progress 0: start clamp(180) = 16, end clamp(340) = 272 -> 16.
  // progress 160: start clamp(20) = 16, end clamp(180) = 256 -> 256.
  // progress 80: start clamp(100) = 16, end clamp(260) = 260 -> 16 + 244 / 2 = 138.
  // progress 1: 16 + (272 - 16) * 1 / 160 = 17 (truncated).
  for (const Case c : {Case{0, {16, 16}}, Case{160, {256, 16}}, Case{80, {138, 16}}, Case{1, {17, 16}}}) {
    bounds.progress = c.progress;
    EXPECT_EQ(camera_origin(view, 300, 100, 0, bounds), c.expected) << c.progress;
  }
  // Blending toward a lower value truncates toward zero.
  bounds.direction_x = -1;
  bounds.from = {256, 0, 512, 256};
  bounds.to = {0, 0, 256, 256};
  bounds.progress = 1;
  // start clamp(181) in 256..272 = 256; end clamp(21) in 0..16 = 16: 256 - 240 / 160 = 255.
  EXPECT_EQ(camera_origin(view, 300, 100, 0, bounds).x, 255);
}

TEST(ViewGeometry, OffsetsOfExactViewsCarryTheCameraOffsetOnTheBackground) {
  const ViewOffsets offsets = view_offsets({160, 144}, 80, 72, 0, still({0, 0, 512, 512}, 512, 512), 3, 6, -2);
  EXPECT_EQ(offsets, (ViewOffsets{0, 0, 6, -2, 0, 0}));
}

TEST(ViewGeometry, OffsetsOfLargeViewsStopAtTheBounds) {
  const camera::CameraBounds bounds = still({0, 0, 512, 512}, 512, 512);
  const ViewGeometry view{240, 160};
  // Inside the range: the background takes the whole camera offset, sprites none extra.
  EXPECT_EQ(view_offsets(view, 200, 100, 0, bounds, 2, 6, 0), (ViewOffsets{80, 16, 6, 0, 0, 0}));
  // Clamped at max x 272 (camera 392 gives 272 unclamped): the smoothed position 2*272 - 6
  // is inside the scaled range, so the background still moves.
  EXPECT_EQ(view_offsets(view, 392, 100, 0, bounds, 2, 6, 0), (ViewOffsets{272, 16, 6, 0, 0, 0}));
  // Past max x (unclamped 280): the smoothed position 560 - 6 = 554 is clamped to 544: no
  // background offset; sprites move by the clamped-away 8 pixels (16 output pixels) less 6.
  EXPECT_EQ(view_offsets(view, 400, 100, 0, bounds, 2, 6, 0), (ViewOffsets{272, 16, 0, 0, 10, 0}));
  // Left of min x (unclamped -10) while smoothing further left: the background holds at 0 and
  // the sprites carry the whole difference.
  EXPECT_EQ(view_offsets(view, 110, 100, 0, bounds, 1, 4, 0), (ViewOffsets{0, 16, 0, 0, -14, 0}));
  // At min x, smoothing back from the right: the background moves.
  EXPECT_EQ(view_offsets(view, 120, 100, 0, bounds, 1, -4, 0), (ViewOffsets{0, 16, -4, 0, 0, 0}));
}

TEST(ViewGeometry, TransitionOffsetsDoNotSmoothTheBackground) {
  camera::CameraBounds bounds;
  bounds.kind = camera::CameraBounds::kTransition;
  bounds.from = {0, 0, 512, 512};
  bounds.to = {0, 0, 512, 512};
  bounds.direction_x = 1;
  bounds.steps = 160;
  bounds.progress = 40;
  bounds.level_width = 512;
  bounds.level_height = 512;
  const ViewOffsets offsets = view_offsets({240, 160}, 200, 100, 0, bounds, 2, 6, 4);
  EXPECT_EQ(offsets.origin_x, 80);
  EXPECT_EQ(offsets.background_offset_x, 0);
  EXPECT_EQ(offsets.background_offset_y, 0);
  EXPECT_EQ(offsets.sprite_offset_x, -6);
  EXPECT_EQ(offsets.sprite_offset_y, -4);
}

TEST(ViewGeometry, SupersampleFactor) {
  struct Case {
    int w, h, n, expected;
  };
  for (const Case c : {Case{640, 576, 4, 1}, Case{320, 288, 4, 2}, Case{160, 144, 6, 6}, Case{160, 144, 1, 1},
                       Case{160, 144, 0, 1}, Case{160, 144, -3, 1}, Case{160, 144, 7, 1}, Case{160, 144, 5, 5}, Case{240, 160, 9, 3}}) {
    EXPECT_EQ(best_supersample_factor(c.w, c.h, c.n), c.expected) << c.w << "x" << c.h << " n " << c.n;
  }
}

}  // namespace
}  // namespace orv2::render

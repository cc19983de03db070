#include "desktop/app/view_shapes.hpp"

#include <gtest/gtest.h>

#include "desktop/app/live_view.hpp"

namespace orv2::desktop::app {
namespace {

ViewShape image(PointRect rect, PointRect clip, TextureId texture) {
  ViewShape shape;
  shape.rect = rect;
  shape.clip = clip;
  shape.texture = texture;
  return shape;
}

TEST(RecordedView, ReplayRecentresWithoutRescaling) {
  // A 1280 x 720 area with the picture at 5x and a backdrop reaching past the area.
  const RecordedView recorded{
      {image({-3, 0, 1287, 720}, {0, 0, 1280, 720}, 2), image({240, 0, 1040, 720}, {0, 0, 1280, 720}, 1)},
      {0, 0, 1280, 720}};
  struct Case {
    const char* name;
    PointRect area;
    PointRect clip;
    float ppp;
    PointRect want_backdrop, want_picture, want_clip;
  };
  const Case cases[] = {
      {"same area", {0, 0, 1280, 720}, {0, 0, 1280, 720}, 1.0f,
       {-3, 0, 1287, 720}, {240, 0, 1040, 720}, {0, 0, 1280, 720}},
      // The window shrank: the same-sized picture is centred in the smaller area and clipped.
      {"smaller area", {0, 0, 1000, 600}, {0, 0, 1000, 600}, 1.0f,
       {-143, -60, 1147, 660}, {100, -60, 900, 660}, {0, 0, 1000, 600}},
      {"moved down, clipped by the region", {0, 40, 1280, 760}, {0, 40, 1280, 700}, 1.0f,
       {-3, 40, 1287, 760}, {240, 40, 1040, 760}, {0, 40, 1280, 700}},
      // A move of 140.25 points is 280.5 pixels at 2 pixels a point: rounded to whole pixels.
      {"whole pixels", {0, 0, 999.5f, 720}, {0, 0, 999.5f, 720}, 2.0f,
       {-143.5f, 0, 1146.5f, 720}, {99.5f, 0, 899.5f, 720}, {0, 0, 999.5f, 720}},
  };
  for (const Case& c : cases) {
    const std::vector<ViewShape> shapes = replayed_shapes(recorded, c.area, c.clip, c.ppp);
    ASSERT_EQ(shapes.size(), 2u) << c.name;
    EXPECT_EQ(shapes[0].rect, c.want_backdrop) << c.name;
    EXPECT_EQ(shapes[1].rect, c.want_picture) << c.name;
    EXPECT_EQ(shapes[1].clip, c.want_clip) << c.name;
    EXPECT_EQ(shapes[1].texture, 1u) << c.name;
  }
}

TEST(LiveView, PaintsBackdropPictureOverlaysAndLabelInOrder) {
  LiveViewParts parts;
  parts.area = {0, 0, 1280, 720};
  parts.clip = {0, 0, 1280, 700};
  parts.game = {240, 0, 1040, 720};
  parts.frame_texture = 7;
  parts.backdrop = image({0, 0, 1280, 720}, {0, 0, 1280, 700}, 9);
  parts.overlays = {{230, 100, 50, 16, {0, 255, 0}}, {500, 200, 80, 80, {160, 160, 160}}};
  parts.debug_paused = true;
  const std::vector<ViewShape> shapes = live_view_shapes(parts);
  ASSERT_EQ(shapes.size(), 5u);
  EXPECT_EQ(shapes[0], *parts.backdrop);
  EXPECT_EQ(shapes[1], image({240, 0, 1040, 720}, {0, 0, 1280, 700}, 7));
  // Outlines stay inside the picture.
  EXPECT_EQ(shapes[2].kind, ViewShape::Kind::Outline);
  EXPECT_EQ(shapes[2].rect, (PointRect{230, 100, 280, 116}));
  EXPECT_EQ(shapes[2].clip, (PointRect{240, 0, 1040, 700}));
  EXPECT_EQ(shapes[2].colour, (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(shapes[3].colour, (Rgba{160, 160, 160, 255}));
  EXPECT_EQ(shapes[4].kind, ViewShape::Kind::Text);
  EXPECT_EQ(shapes[4].text, "DEBUG PAUSED \u00B7 F3 to step");
  EXPECT_EQ(shapes[4].rect.left, 12.0f);
  EXPECT_EQ(shapes[4].rect.top, 12.0f);
  EXPECT_EQ(shapes[4].font_size, 15.0f);
  EXPECT_EQ(shapes[4].colour, (Rgba{144, 238, 144, 255}));

  // No picture drawn (a window below one whole multiple): no picture and no overlays.
  parts.game = {640, 360, 640, 360};
  parts.backdrop.reset();
  parts.debug_paused = false;
  EXPECT_TRUE(live_view_shapes(parts).empty());
}

}  // namespace
}  // namespace orv2::desktop::app

/*
 * Checks `debug_overlay_outlines` against a session built from the test kit. The border test
 * checks the scaling and offset and that a console-sized view gets no border. The hit-box test
 * checks that boxes appear only once a level is live, scaled, with the player's box first and
 * green.
 */
#include "desktop/app/debug_overlays.hpp"

#include <gtest/gtest.h>

#include "tests/support/session_fixture.hpp"

namespace orv2::desktop::app {
namespace {

TEST(DebugOverlays, ScreenBorderIsPlacedAtTheDrawnScale) {
  session::Session s = session::Session::create(test::load_session_kit());
  DebugPanelFields fields;
  // Scale is 480 / 240 = 2. The expected border x is 10 + 40 × 2 = 90 and y is 20, and its size is
  // 160 × 144 pixels doubled to 320 × 288 points.
  const GameViewPlacement wide{10.0f, 20.0f, 480.0f, 240, 144};  // drawn twice as large
  // Both overlays are off, so nothing is drawn even though a border exists.
  EXPECT_TRUE(debug_overlay_outlines(s, fields, wide).empty());
  fields.show_original_screen = true;
  EXPECT_EQ(debug_overlay_outlines(s, fields, wide),
            (std::vector<OverlayOutline>{{90.0f, 20.0f, 320.0f, 288.0f, {255, 0, 255}}}));
  // A view of exactly the console's size has no border to show.
  EXPECT_TRUE(debug_overlay_outlines(s, fields, {0.0f, 0.0f, 320.0f, 160, 144}).empty());
}

TEST(DebugOverlays, HitboxesShowOnlyInALevelThePlayersInGreen) {
  session::Session s = session::Session::create(test::load_session_kit());
  DebugPanelFields fields;
  fields.show_hitboxes = true;
  const GameViewPlacement placement{0.0f, 0.0f, 480.0f, 160, 144};
  // On the title there is no live level and so no hit boxes.
  EXPECT_TRUE(debug_overlay_outlines(s, fields, placement).empty());
  ASSERT_TRUE(s.begin_level(3, 0));
  const std::vector<session::HitBox> boxes = s.hitbox_rects(160, 144);
  const std::vector<OverlayOutline> outlines = debug_overlay_outlines(s, fields, placement);
  ASSERT_FALSE(boxes.empty());
  ASSERT_EQ(outlines.size(), boxes.size());
  EXPECT_EQ(boxes[0].tag, 0);
  // Scale is 480 / 160 = 3, and the player's box with tag 0 takes green.
  EXPECT_EQ(outlines[0], (OverlayOutline{boxes[0].x * 3.0f, boxes[0].y * 3.0f, boxes[0].width * 3.0f,
                                         boxes[0].height * 3.0f, {0, 255, 0}}));
}

}  // namespace
}  // namespace orv2::desktop::app

/*
 * Checks that motion_snapshot copies each drawn position less the right bias. It also checks that
 * each condition that stops smoothing yields none on its own.
 */
#include "runtime/render/level_picture_motion.hpp"

#include <gtest/gtest.h>

#include "tests/support/level_fixture.hpp"

namespace orv2::render {
namespace {

TEST(LevelMotionSnapshot, CopiesTheDrawnPositionsLessTheBiases) {
  // Level 7 reaches the snapshot through objects.setup.level.
  level::LevelContext context = test::LevelFixture().level(7).context();
  context.camera.x = 0x150;
  context.camera.y = 0x60;
  level::LevelDrawState& draw = *context.draw;
  draw.view_y_bias = 2;
  draw.sprite_y_bias = 3;
  draw.player_visible = 1;
  draw.player_x = 0x140;
  draw.player_y = 0x70;
  draw.shield_visible = 2;  // bit 0 clear: not visible
  draw.shield_x = 0x141;
  draw.shield_y = 0x71;
  // Packed as y in the high half and x in the low half, so the fireball sits at x 0x120, y 0x30.
  draw.fireball_sprites = {{(0x30u << 16) | 0x120u, 5}};
  draw.effect_sprites = {{(0x31u << 16) | 0x121u, 6}, {(0x32u << 16) | 0x122u, 7}};
  draw.object_sprites = {{0x200, 0x50, 1, 0, 9}};

  const std::optional<MotionSnapshot> snapshot = motion_snapshot(context);
  ASSERT_TRUE(snapshot.has_value());
  EXPECT_EQ(snapshot->level, 7);
  EXPECT_EQ(snapshot->camera_x, 0x150);
  EXPECT_EQ(snapshot->camera_y, 0x60 - 2);
  EXPECT_TRUE(snapshot->player_visible);
  EXPECT_EQ(snapshot->player_x, 0x140);
  // Player and shield lose the view and sprite biases together: 2 + 3 = 5.
  EXPECT_EQ(snapshot->player_y, 0x70 - 5);
  EXPECT_FALSE(snapshot->shield_visible);
  EXPECT_EQ(snapshot->shield_y, 0x71 - 5);
  ASSERT_EQ(snapshot->fireballs.size(), 1u);
  EXPECT_EQ(snapshot->fireballs[0].x, 0x120);
  EXPECT_EQ(snapshot->fireballs[0].y, 0x30 - 2);
  ASSERT_EQ(snapshot->effects.size(), 2u);
  EXPECT_EQ(snapshot->effects[1].x, 0x122);
  EXPECT_EQ(snapshot->effects[1].y, 0x32 - 2);
  ASSERT_EQ(snapshot->objects.size(), 1u);
  EXPECT_EQ(snapshot->objects[0].slot, 9);
  EXPECT_EQ(snapshot->objects[0].x, 0x200);
  EXPECT_EQ(snapshot->objects[0].y, 0x50);  // object positions keep the view bias
}

TEST(LevelMotionSnapshot, NoneWhenTheFrameIsNotSmoothed) {
  const test::LevelFixture fixture;
  struct Case {
    const char* name;
    void (*change)(level::LevelContext&);
  };
  // Each case starts from a context that is first shown to give a snapshot. Then only one field
  // changes, so that one condition alone must cause the none.
  const Case cases[] = {
      {"no draw state", [](level::LevelContext& c) { c.draw.reset(); }},
      {"paused", [](level::LevelContext& c) { c.player.paused = 1; }},
      {"blank", [](level::LevelContext& c) { c.blank = 1; }},
      {"room mode", [](level::LevelContext& c) { c.camera.room = 16; }},
      {"raw sprites",
       [](level::LevelContext& c) {
         c.draw->raw_sprites = {{0, 0, 0, 0}};
       }},
  };
  for (const Case& c : cases) {
    level::LevelContext context = fixture.context();
    ASSERT_TRUE(motion_snapshot(context).has_value()) << c.name;
    c.change(context);
    EXPECT_FALSE(motion_snapshot(context).has_value()) << c.name;
  }
  // Room 15 is the last room that still scrolls, so its frame is still smoothed.
  level::LevelContext boss_room = fixture.context();
  boss_room.camera.room = 15;
  EXPECT_TRUE(motion_snapshot(boss_room).has_value());
}

}  // namespace
}  // namespace orv2::render

#include "core/level/level_context.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/player/cells.hpp"
#include "tests/support/level_fixture.hpp"

namespace orv2::level {
namespace {

using test::LevelFixture;

TEST(LevelContext, BuildSetsTheStartValues) {
  LevelContext ctx = LevelFixture()
                         .level(12)
                         .player_start(0x40, 0x60)
                         .camera_start(0x50, 0x48)
                         .music(0x05)
                         .time_limit(0x03)
                         .scene_state(0x02)
                         .tile_anim_table_value(0x30)
                         .properties(1, 2, 1)
                         .edge(1, 0, 0x05)
                         .spawn(0x100, 0x80, 7)
                         .lives(0x04)
                         .context();
  const player::PlayerSim& p = ctx.player;
  EXPECT_EQ(p.x, 0x40);
  EXPECT_EQ(p.y, 0x60);
  EXPECT_EQ(p.on_ground, 1);
  EXPECT_EQ(p.facing_right, 1);
  EXPECT_EQ(p.speed, 0x80);
  EXPECT_EQ(p.vertical_index, 0x18);
  EXPECT_EQ(p.flags, 1);
  EXPECT_EQ(p.time_high, 3);
  EXPECT_EQ(p.time_low, 0);
  EXPECT_EQ(p.second_counter, 48);
  EXPECT_EQ(p.level_music, 5);
  EXPECT_EQ(p.music_request, 5);
  EXPECT_EQ(p.tile_anim_value, 0x31);
  EXPECT_EQ(p.lives, 0x04);
  EXPECT_EQ(p.checkpoint, 0);
  EXPECT_EQ(p.cleared_stage, 0);
  EXPECT_EQ(p.dims, (level_docs::LayoutGeometry{2, 1, 0x0FFF, 1}));

  const camera::Camera& c = ctx.camera;
  EXPECT_EQ(c.x, 0x50);
  EXPECT_EQ(c.y, 0x48);
  EXPECT_EQ(c.dims, p.dims);
  EXPECT_EQ(c.edge_table, (std::vector<std::uint8_t>{0, 0x05}));
  EXPECT_EQ(c.scene_table, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(c.player_screen_byte, 0x40);
  EXPECT_EQ(c.prev_player_y, 0x60);
  EXPECT_EQ(c.follow_mode, 1);
  EXPECT_EQ(c.auto_scroll, 2);
  EXPECT_EQ(c.room, 2);
  EXPECT_EQ(c.scy, 0x00);
  EXPECT_EQ(c.scx, 0x00);

  EXPECT_EQ(ctx.objects.setup.level, 12);
  EXPECT_EQ(ctx.objects.setup.table_set, 1);
  EXPECT_EQ(ctx.objects.records.size(), 1u);
  EXPECT_EQ(ctx.objects.view.camera_x, 0x50);
  EXPECT_EQ(ctx.objects.clock.frame_parity, 1);
  EXPECT_EQ(ctx.objects.run.current_slot, 0);  // reset after build

  ASSERT_TRUE(ctx.draw);
  EXPECT_EQ(ctx.draw->sprite_level, 12);
  EXPECT_EQ(ctx.draw->object_tiles.size(), 4096u);
  EXPECT_EQ(ctx.draw->split_mode, kSplitNone);
  EXPECT_EQ(ctx.exit.kind, player::LevelExit::kNone);
  EXPECT_EQ(ctx.hud_line, 136);
  EXPECT_EQ(ctx.phase.kind, kPhasePlay);
  EXPECT_EQ(ctx.kept_background, ctx.working_background);
}

TEST(LevelContext, SecretEntryStartsAtItsPointWithTheCheckpoint) {
  const LevelContext ctx = LevelFixture().secret_entry(0x90, 0x80, 0x150, 0x48).context(/*entry_flags=*/0x88);
  EXPECT_EQ(ctx.player.x, 0x90);
  EXPECT_EQ(ctx.player.y, 0x80);
  EXPECT_EQ(ctx.camera.x, 0x150);
  EXPECT_EQ(ctx.player.checkpoint, 0xFF);
  EXPECT_EQ(ctx.player.cleared_stage, 0x88);

  const auto missing = LevelFixture().no_secret_entry().build(0x08);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "secret entry requires regenerated level manifest");
}

TEST(LevelContext, CountdownsTakeThePlayersButtonsAway) {
  // B + Up on the ground nudges the camera up one pixel, but only with buttons. The player
  // stands on a floor (row 6, y 0x60), so the camera's vertical follow stays out of it.
  for (const std::uint16_t timer : {0, 1, 2, 5}) {
    LevelContext ctx = LevelFixture().floor(6).player_start(0x40, 0x44).camera_start(0x50, 0x48).context();
    ctx.player.timer = timer;
    test::JoypadFrame look;
    look.held.b = true;
    look.held.up = true;
    test::run_script(ctx, {look});
    EXPECT_EQ(ctx.player.y, 0x44) << timer;
    EXPECT_EQ(ctx.player.on_ground, 1) << timer;
    EXPECT_EQ(ctx.camera.y, timer >= 2 ? 0x48 : 0x47) << timer;
  }
}

TEST(LevelContext, StartTogglesPauseWithItsSoundAndPalettes) {
  LevelContext ctx = LevelFixture().object_palettes(0xD0, 0x90).context();
  test::press_start(ctx);
  EXPECT_EQ(ctx.player.paused, 1);
  EXPECT_EQ(ctx.player.pause_sound, 1);
  const std::uint8_t lit = (ctx.player.frame_counter & 0x10) ? 0x93 : 0xE7;
  EXPECT_EQ(ctx.draw->obp0, lit);
  EXPECT_EQ(ctx.draw->obp1, 0x90);
  for (int i = 0; i < 16; ++i) test::run_idle(ctx, 1);  // bit 4 of the frame counter flips
  EXPECT_EQ(ctx.draw->obp0, lit == 0x93 ? 0xE7 : 0x93);
  EXPECT_EQ(ctx.player.paused, 1);

  test::press_start(ctx);
  EXPECT_EQ(ctx.player.paused, 0);
  EXPECT_EQ(ctx.player.pause_sound, 2);
  EXPECT_EQ(ctx.draw->obp0, 0xD0);
}

TEST(LevelContext, StartIsIgnoredDuringATransitionOrACountdown) {
  LevelContext moving = LevelFixture().size(4, 1).camera_start(0x1B0, 0x48).context();
  moving.camera.transition = camera::kTransitionRight;
  test::press_start(moving);
  EXPECT_EQ(moving.player.paused, 0);
  EXPECT_EQ(moving.player.pause_sound, 0);

  // The player's step counts the timer down before the pause check: a timer of 1 is 0 there and
  // Start pauses; from 2 the frame's buttons are gone and the timer is still running.
  for (const std::uint16_t timer : {1, 2, 5}) {
    LevelContext counting = LevelFixture().context();
    counting.player.timer = timer;
    test::press_start(counting);
    EXPECT_EQ(counting.player.paused, timer == 1 ? 1 : 0) << timer;
    EXPECT_EQ(counting.player.pause_sound, timer == 1 ? 1 : 0) << timer;
  }

  // With the buttons kept, a timer an object sets in the same frame still blocks Start.
  LevelContext requested = LevelFixture().context();
  requested.objects.requests.timer_request.set(0x40);
  test::press_start(requested);
  EXPECT_EQ(requested.player.timer, 0x40);
  EXPECT_EQ(requested.player.paused, 0);
  EXPECT_EQ(requested.player.pause_sound, 0);
}

TEST(LevelContext, SelectLeavesOnlyAStageClearedBefore) {
  LevelContext fresh = LevelFixture().tile_anim_table_value(0x10).context();
  test::press_start(fresh);
  test::press_select(fresh);
  EXPECT_EQ(fresh.player.paused, 1);
  EXPECT_EQ(fresh.player.finished, 0);

  LevelContext cleared = LevelFixture().tile_anim_table_value(0x10).context(/*entry_flags=*/0x80);
  cleared.player.map_node = 0x21;
  cleared.player.secret_exit = 0xFF;
  test::press_select(cleared);  // not paused: nothing
  EXPECT_EQ(cleared.player.finished, 0);
  test::press_start(cleared);
  test::press_select(cleared);
  EXPECT_EQ(cleared.player.paused, 0);
  EXPECT_EQ(cleared.player.pause_sound, 2);
  EXPECT_EQ(cleared.player.finished, 1);
  EXPECT_EQ(cleared.player.tile_anim_value, 0);
  EXPECT_EQ(cleared.player.secret_exit, 0);
  EXPECT_FALSE(cleared.exit.decided());

  test::run_idle(cleared, 1);  // the next frame computes the exit
  EXPECT_TRUE(cleared.exit.decided());
  EXPECT_EQ(cleared.exit.node, 0x21);
  EXPECT_EQ(cleared.finished_event.set, 1u);
  EXPECT_EQ(cleared.exit_decided_event.set, 1u);
}

TEST(LevelContext, LevelClearCountsTheStageThenFinishesThenDecidesTheExit) {
  struct Case {
    const char* name;
    std::uint8_t entry_flags;
    std::uint8_t secret_exit;
    std::uint8_t stage_counter;
  };
  const Case cases[] = {
      {"new stage", 0x00, 0x00, 0x10},
      {"cleared before", 0x80, 0x00, 0x09},
      {"secret exit", 0x00, 0xFF, 0x09},
  };
  for (const Case& k : cases) {
    LevelContext ctx = LevelFixture().context(k.entry_flags);
    ctx.player.level_clear = 1;
    ctx.player.timer = 2;
    ctx.player.stage_counter = 0x09;
    ctx.player.secret_exit = k.secret_exit;
    ctx.player.x = 0x77;

    test::run_idle(ctx, 1);
    EXPECT_EQ(ctx.clear_started_event.event, (LevelEvent{1, 1})) << k.name;
    EXPECT_EQ(ctx.clear_started_event.player_x, 0x77) << k.name;
    EXPECT_EQ(ctx.clear_started_event.player_timer, 1) << k.name;
    EXPECT_EQ(ctx.player.finished, 0) << k.name;

    test::run_idle(ctx, 1);
    EXPECT_EQ(ctx.player.finished, 1) << k.name;
    EXPECT_EQ(ctx.player.stage_counter, k.stage_counter) << k.name;
    EXPECT_EQ(ctx.finished_event, (LevelEvent{1, 2})) << k.name;
    EXPECT_FALSE(ctx.exit.decided()) << k.name;

    test::run_idle(ctx, 1);
    EXPECT_TRUE(ctx.exit.decided()) << k.name;
    EXPECT_EQ(ctx.exit_decided_event, (LevelEvent{1, 3})) << k.name;
    test::run_idle(ctx, 3);
    EXPECT_EQ(ctx.finished_event, (LevelEvent{1, 2})) << k.name;
  }
}

TEST(LevelContext, DeathCostsALifeAndTheFirstExitIsKept) {
  LevelContext ctx = LevelFixture().lives(0x10).context();
  ctx.player.death_flag = 1;
  ctx.player.timer = 2;
  ctx.player.map_node = 0x21;
  test::run_idle(ctx, 1);
  EXPECT_EQ(ctx.player.lives, 0x10);
  test::run_idle(ctx, 1);
  EXPECT_EQ(ctx.player.lives, 0x09);
  EXPECT_EQ(ctx.player.game_over, 0);
  ASSERT_TRUE(ctx.exit.decided());
  EXPECT_EQ(ctx.exit.node, 0x21);

  ctx.player.map_node = 0x50;
  test::run_idle(ctx, 2);
  EXPECT_EQ(ctx.exit.node, 0x21);
  EXPECT_EQ(ctx.player.lives, 0x09);
}

TEST(LevelContext, LastLifeEndsInGameOverWithoutAnExit) {
  LevelContext ctx = LevelFixture().lives(0x00).context();
  ctx.player.death_flag = 1;
  ctx.player.timer = 1;
  test::run_idle(ctx, 3);
  EXPECT_EQ(ctx.player.lives, 0x99);
  EXPECT_EQ(ctx.player.game_over, 1);
  EXPECT_FALSE(ctx.exit.decided());
}

TEST(LevelContext, DeathFallFramesAreCounted) {
  LevelContext ctx = LevelFixture().context();
  ctx.player.hurt = player::kHurtDying;
  test::run_idle(ctx, 4);
  EXPECT_EQ(ctx.death_fall_frames, 4u);
  EXPECT_EQ(ctx.draw->player_frame, 0x6B);
}

TEST(LevelContext, RightEdgeWaitsForThePlayerThenScrollsAScreen) {
  LevelContext ctx = LevelFixture()
                         .size(4, 1)
                         .floor(6)
                         .edge(1, 0, camera::kEdgeRight)
                         .camera_start(0x1B0, 0x48)
                         .player_start(0x1C0, 0x44)  // screen byte 0x70
                         .context();
  test::JoypadFrame right;
  right.held.right = true;
  // The camera holds at its stop while the player walks to the right of the view.
  int frames_to_edge = 0;
  while (ctx.camera.transition == camera::kTransitionNone && frames_to_edge < 200) {
    EXPECT_EQ(ctx.camera.x, 0x1B0);
    test::run_script(ctx, {right});
    ++frames_to_edge;
  }
  ASSERT_EQ(ctx.camera.transition, camera::kTransitionRight) << "walking into the edge must open it";
  EXPECT_GT(frames_to_edge, 1);
  EXPECT_EQ(ctx.player.x, 0x1F0);  // held at screen byte 0xA0, the clamp's limit
  EXPECT_EQ(ctx.camera.player_screen_byte, 0xA0);

  ctx.blank = 1;
  int frames = 0;
  while (ctx.camera.transition != camera::kTransitionNone && frames < 100) {
    test::run_script(ctx, {right});
    ++frames;
  }
  EXPECT_EQ(frames, 40);
  EXPECT_EQ(ctx.camera.x, 0x250);
  EXPECT_EQ(ctx.player.x, 0x1F0 + 40);  // carried a pixel per frame, its own step paused
  EXPECT_EQ(ctx.blank, 0);              // the end of a transition clears the blank screen
}

// The player's place in the view: x - camera x + 0x60, kept within 0x10..0xA0 by the view clamp.
int view_position(const LevelContext& ctx) { return ctx.player.x - ctx.camera.x + 0x60; }

// Screen edges walked into and through, frame by frame: the player never leaves the view, and
// the camera ends where each edge says. A left edge holds like a wall (it opens only for a player
// carried past the view's limit, below); a right edge opens once the player stands at the limit.
TEST(LevelContext, ScreenEdgesKeepThePlayerInTheView) {
  struct Case {
    const char* name;
    std::uint16_t edge_column;
    std::uint8_t edge;
    std::uint16_t camera_x, player_x;
    bool right;  // held: right, else left
    int frames;
    std::uint16_t camera_x_after;
    bool transition_seen;
    std::uint16_t player_x_after;
  };
  const Case cases[] = {
      {"left edge walked into", 1, camera::kEdgeLeft, 0x150, 0x120, false, 300, 0x150, false, 0x100},
      {"left edge of the first screen", 0, camera::kEdgeLeft, 0x50, 0x30, false, 240, 0x50, false, 0x00},
      {"right edge walked through", 1, camera::kEdgeRight, 0x1B0, 0x1C0, true, 200, 0x2B1, true, 0x290},
  };
  test::JoypadFrame left;
  left.held.left = true;
  test::JoypadFrame right;
  right.held.right = true;
  for (const Case& c : cases) {
    LevelContext ctx = LevelFixture()
                           .size(4, 1)
                           .floor(6)
                           .edge(c.edge_column, 0, c.edge)
                           .camera_start(c.camera_x, 0x48)
                           .player_start(c.player_x, 0x44)
                           .context();
    bool transition_seen = false;
    for (int frame = 0; frame < c.frames; ++frame) {
      test::run_script(ctx, {c.right ? right : left});
      transition_seen = transition_seen || ctx.camera.transition != camera::kTransitionNone;
      ASSERT_GE(view_position(ctx), 0x10) << c.name << ", frame " << frame;
      ASSERT_LE(view_position(ctx), 0xA0) << c.name << ", frame " << frame;
    }
    EXPECT_EQ(transition_seen, c.transition_seen) << c.name;
    EXPECT_EQ(ctx.camera.x, c.camera_x_after) << c.name;
    EXPECT_EQ(ctx.player.x, c.player_x_after) << c.name;
  }
}

// A transition left as a carried player starts it (the player moved to the screen's first pixel,
// Camera.LeftEdgeOpensOnlyForAPlayerCarriedPastTheViewsLimit): after its 40 frames and a second
// of standing still, camera and player are both in the screen to the left.
TEST(LevelContext, AfterALeftTransitionThePlayerIsInTheView) {
  LevelContext ctx = LevelFixture()
                         .size(4, 1)
                         .floor(6)
                         .edge(1, 0, camera::kEdgeLeft)
                         .camera_start(0x150, 0x48)
                         .player_start(0x100, 0x44)
                         .context();
  ctx.camera.transition = camera::kTransitionLeft;
  int frames = 0;
  while (ctx.camera.transition != camera::kTransitionNone && frames < 100) {
    test::run_idle(ctx, 1);
    ++frames;
    ASSERT_GE(view_position(ctx), 0x10) << "frame " << frames;
    ASSERT_LE(view_position(ctx), 0xA0) << "frame " << frames;
  }
  EXPECT_EQ(frames, 40);
  EXPECT_EQ(ctx.camera.x, 0xB0);
  EXPECT_EQ(ctx.player.x, 0x100 - 40);
  test::run_idle(ctx, 60);
  EXPECT_EQ(ctx.camera.x, 0xB0);
  EXPECT_GE(view_position(ctx), 0x10);
  EXPECT_LE(view_position(ctx), 0xA0);
}

// The frame in which the player step starts the death draws the death pose, and runs no pose
// step of the living player.
TEST(LevelContext, TheKillingFrameDrawsTheDeathPose) {
  struct Case {
    const char* name;
    std::function<void(LevelContext&)> prepare;  // the next frame kills
  };
  const std::vector<Case> cases = {
      {"a hazard under a small player",
       [](LevelContext& ctx) {
         ctx.player.power = 0;
         const std::uint32_t body_cell = 5 * 32 + 3;  // column 3, row 5 of a 2-screen-wide layout
         player::set_override(ctx.player.overrides, body_cell, 0x50);
       }},
      {"the time running out",
       [](LevelContext& ctx) {
         ctx.player.time_high = 0;
         ctx.player.time_low = 0;
         ctx.player.second_counter = 1;
       }},
  };
  for (const Case& c : cases) {
    LevelContext ctx = LevelFixture().size(2, 1).floor(6).camera_start(0x50, 0x48).player_start(0x30, 0x44).context();
    test::run_idle(ctx, 2);
    ASSERT_NE(ctx.player.hurt, player::kHurtDying) << c.name;
    ASSERT_NE(ctx.draw->player_frame, 0x6B) << c.name;
    c.prepare(ctx);
    ctx.player.animation_counter = 5;
    test::run_idle(ctx, 1);
    EXPECT_EQ(ctx.player.hurt, player::kHurtDying) << c.name;
    EXPECT_EQ(ctx.draw->player_frame, 0x6B) << c.name;
    EXPECT_EQ(ctx.player.animation_counter, 0) << c.name << ": the death restarts the counter";
    EXPECT_EQ(ctx.death_fall_frames, 1u) << c.name;
  }
}

TEST(LevelContext, FinalWalkFadesUntilTheTimerRunsOutThenHandsOverToTheEnding) {
  LevelContext ctx = LevelFixture().size(4, 2).camera_start(0x150, 0x148).context();
  ctx.camera.room_value = kRoomValueFinalWalk;
  ctx.player.x = 0x1A2;
  ctx.player.y = 0x1E0;
  test::run_idle(ctx, 1);  // the walk reaches the end: the fade begins with the next frame
  EXPECT_EQ(ctx.phase.kind, kPhaseFadeOut);
  ctx.player.timer = 2;
  std::vector<std::uint8_t> kinds;
  for (int i = 0; i < 5; ++i) {
    test::run_idle(ctx, 1);
    kinds.push_back(ctx.phase.kind);
  }
  // The timer runs out on the second fade frame, then 18 and 19 follow.
  EXPECT_EQ(kinds, (std::vector<std::uint8_t>{kPhaseFadeOut, kPhaseEndingStart, kPhaseEndingRunning,
                                              kPhaseEndingRunning, kPhaseEndingRunning}));
  EXPECT_EQ(ctx.camera.room_value, 0);
  EXPECT_EQ(ctx.phase.fade, 1);
}

TEST(LevelContext, ZeroWidthLayoutRunsWithEmptyBounds) {
  LevelContext ctx = LevelFixture().size(0, 1).context();
  test::JoypadFrame right;
  right.held.right = true;
  test::run_script(ctx, std::vector<test::JoypadFrame>(10, right));
  EXPECT_EQ(ctx.camera.bounds().current, camera::ScreenRect{});
  EXPECT_EQ(ctx.camera.bounds().level_width, 0);
}

TEST(LevelContext, ActiveObjectsAreListedForThePicture) {
  LevelContext ctx = LevelFixture().context();
  objects::ObjectSlot shown;
  shown.state = objects::kSlotActive;
  shown.set_x(0x123);
  shown.set_y(0x045);
  shown.sprite = 9;
  shown.flip_a = 0x20;
  shown.flip_b = 0x60;
  ctx.objects.slots[3] = shown;
  ctx.objects.slots[5] = shown;
  ctx.objects.slot_hidden[5] = 1;
  ctx.objects.slots[7] = shown;
  ctx.objects.slots[7].state = objects::kSlotParked;
  test::run_idle(ctx, 1);
  EXPECT_EQ(ctx.draw->object_sprites, (std::vector<ObjectSprite>{{0x123, 0x045, 9, 0x40, 3}}));
  EXPECT_EQ(ctx.active_object_frames, 1u);

  ctx.camera.room = 0x10;  // room mode draws the boss-room cells instead
  ctx.objects.room_sprite_cells = {{0x20, 0x30, 0x40, 0x10}};
  ctx.objects.room_draw_words = {0x01020304};
  test::run_idle(ctx, 1);
  EXPECT_TRUE(ctx.draw->object_sprites.empty());
  EXPECT_EQ(ctx.draw->raw_sprites, ctx.objects.room_sprite_cells);
  EXPECT_EQ(ctx.draw->room_draw_words, ctx.objects.room_draw_words);
}

}  // namespace
}  // namespace orv2::level

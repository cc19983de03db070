// The level frame's calls into the scene machinery, rooms and the tile animation.

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "core/level/level_context.hpp"
#include "tests/support/level_fixture.hpp"

namespace orv2::level {
namespace {

using test::LevelFixture;

// Clears the burst on every call, so a step makes a transfer only when act writes one; act can
// also move the camera, and the step returns the preset result.
struct FakeScript final : SceneScriptService {
  mutable int calls = 0;
  scene::ScriptStep result;
  std::function<void(scene::SceneScript&, camera::Camera&)> act;

  scene::ScriptStep step(scene::SceneScript& script, player::PlayerSim&, camera::Camera& camera,
                         const scene::SceneScriptTable&) const override {
    ++calls;
    script.burst_output.clear();
    if (act) act(script, camera);
    return result;
  }
};

// Writes the burst into block A at its console address (0x8800 = byte 0), or fails when it
// does not fit.
struct FakeTransfer final : SceneTransferService {
  mutable int calls = 0;
  mutable bool had_block_b = false;

  std::expected<void, std::string> apply(std::span<const std::uint8_t> bytes, std::uint16_t destination,
                                         std::span<std::uint8_t> block_a,
                                         std::optional<std::span<std::uint8_t>> block_b) const override {
    ++calls;
    had_block_b = block_b.has_value();
    // The offset is computed as unsigned, so 0x8810 becomes byte 0x10; a destination below 0x8800
    // is refused by the check before any copy.
    const std::size_t at = destination - 0x8800u;
    if (destination < 0x8800 || at + bytes.size() > block_a.size()) return std::unexpected("does not fit");
    std::copy(bytes.begin(), bytes.end(), block_a.begin() + static_cast<std::ptrdiff_t>(at));
    return {};
  }
};

// Records the swap index it was given and returns the preset result without touching any bytes.
struct FakeSwap final : TilesetSwapService {
  mutable int calls = 0;
  mutable std::uint8_t index = 0;
  bool result = false;

  bool apply(const scene::Tilesets&, std::uint8_t swap_index, std::span<std::uint8_t>,
             std::optional<std::span<std::uint8_t>>, level_docs::MetatileTable&) const override {
    ++calls;
    index = swap_index;
    return result;
  }
};

// Records the size of the sprite lists it receives, so a test can compare it with the player
// mappings.
struct FakeEnding final : EndingService {
  mutable int calls = 0;
  mutable std::size_t lists = 0;
  ending::EndingSounds result;

  ending::EndingSounds step(ending::EndingScene&, ending::EndingDisplay&, std::span<const std::uint8_t>,
                            ending::SpriteLists sprite_lists) const override {
    ++calls;
    lists = sprite_lists.size();
    return result;
  }
};

// The context keeps the addresses of these fakes, so a Services object must stay alive while the
// context steps.
struct Services {
  FakeScript script;
  FakeTransfer transfer;
  FakeSwap swap;
  FakeEnding ending;

  void install(LevelContext& ctx) { ctx.set_services({&script, &transfer, &swap, &ending}); }
};

// A script step that sends `bytes` to `destination` this frame.
std::function<void(scene::SceneScript&, camera::Camera&)> burst(std::vector<std::uint8_t> bytes,
                                                                std::uint16_t destination) {
  // The bytes and the destination are captured by value, so the lambda can set them again on every
  // step.
  return [bytes, destination](scene::SceneScript& script, camera::Camera&) {
    script.burst_output = bytes;
    script.burst_destination = destination;
  };
}

// The frozen frame runs the script, sends its burst to byte 0x10 of the working background (the
// kept copy stays 0) and draws the player, but it neither counts the shake nor publishes 0x12 as
// the divider; the next, unfrozen frame does both, and 3 becomes 2 with offset 2.
TEST(LiveFrame, FrozenFrameRunsTheScriptTransfersPoseAndTilesButNotThePlayWorld) {
  LevelContext ctx = LevelFixture().tile_anim_table_value(0x00).context();  // steps every frame
  Services s;
  s.install(ctx);
  ctx.scene_freeze = 1;
  s.script.act = burst({1, 2, 3}, 0x8810);
  ctx.camera.shake_counter = 3;
  ctx.objects.frame_inputs.divider = 0x77;

  const bool stepped = ctx.step({}, false, false, false, false, 0x12, {});
  EXPECT_TRUE(stepped);
  EXPECT_EQ(s.script.calls, 1);
  EXPECT_EQ(s.transfer.calls, 1);
  EXPECT_TRUE(s.transfer.had_block_b);
  EXPECT_EQ(ctx.working_background[0x10], 1);
  EXPECT_EQ(ctx.kept_background[0x10], 0);
  EXPECT_EQ(ctx.draw->player_visible, 1);
  EXPECT_EQ(ctx.camera.shake_counter, 3);             // the camera did not run
  EXPECT_EQ(ctx.objects.frame_inputs.divider, 0x77);  // nor the rooms and objects

  ctx.scene_freeze = 0;
  ctx.step({}, false, false, false, false, 0x12, {});
  EXPECT_EQ(s.script.calls, 2);
  EXPECT_EQ(ctx.camera.shake_counter, 2);
  EXPECT_EQ(ctx.camera.shake_offset, 2);
  EXPECT_EQ(ctx.objects.frame_inputs.divider, 0x12);
}

// With a fade-out kind the frame is fading, so the script is never called while the fade flag
// turns on.
TEST(LiveFrame, FadingAndEndingFramesSkipTheScript) {
  LevelContext ctx = LevelFixture().context();
  Services s;
  s.install(ctx);
  ctx.phase.kind = kPhaseFadeOut;
  ctx.player.timer = 0x40;
  test::run_idle(ctx, 1);
  EXPECT_EQ(s.script.calls, 0);
  EXPECT_EQ(ctx.phase.fade, 1);
}

// A nonzero pulse replaces sound_1, and the zero wave byte leaves sound_2 at 0x05.
TEST(LiveFrame, EndingStepHandsItsSoundsToThePlayer) {
  LevelContext ctx = LevelFixture().context();
  Services s;
  s.install(ctx);
  s.ending.result.pulse = 0x11;
  ctx.player.sound_2 = 0x05;
  ctx.phase.kind = kPhaseEndingRunning;
  test::run_idle(ctx, 1);
  EXPECT_EQ(s.ending.calls, 1);
  EXPECT_EQ(s.ending.lists, ctx.draw->object_tables.player_mappings.size());
  EXPECT_EQ(ctx.player.sound_1, 0x11);
  EXPECT_EQ(ctx.player.sound_2, 0x05);  // a zero byte leaves the request
}

// The transfer failure is counted and its message kept, and step still returns true for the frame.
TEST(LiveFrame, TransferThatDoesNotFitIsCountedAndTheFrameGoesOn) {
  LevelContext ctx = LevelFixture().tile_anim_table_value(0x00).context();
  Services s;
  s.install(ctx);
  s.script.act = burst(std::vector<std::uint8_t>(32, 9), 0x97F0);
  EXPECT_TRUE(ctx.step({}, false, false, false, false, 0, {}));
  EXPECT_EQ(ctx.failed_transfers, 1u);
  EXPECT_EQ(ctx.last_transfer_error, "does not fit");
}

// Opcode 0x62 has the swap's high nibble; with a replacement present, the working layout becomes
// it while the kept layout does not, the overrides are emptied, and the player and camera take the
// one-screen geometry.
TEST(LiveFrame, TilesetSwapTurnsTheLevelIntoAnArenaAndInstallsTheReplacement) {
  const level_docs::LayoutGeometry one_screen{1, 1, 0x0FFF, 0};
  ReplacementLayout replacement{
      *level_docs::LevelLayout::from_cells(one_screen, std::vector<std::uint8_t>(256, 0x20)), std::nullopt,
      std::nullopt};
  LevelContext ctx = LevelFixture().size(2, 1).replacement(replacement).context();
  Services s;
  s.install(ctx);
  s.script.result = {scene::ScriptStatus::Applied, 0x62};
  s.swap.result = true;
  ctx.player.tileset = 4;
  ctx.player.overrides = {{3, 0x60}};
  test::run_idle(ctx, 1);
  EXPECT_EQ(s.swap.calls, 1);
  EXPECT_EQ(s.swap.index, 4);
  EXPECT_EQ(ctx.blank, 1);
  EXPECT_EQ(ctx.arena, 1);
  EXPECT_EQ(ctx.working_layout, replacement.layout);
  EXPECT_NE(ctx.kept_layout, replacement.layout);
  EXPECT_TRUE(ctx.player.overrides.empty());
  EXPECT_EQ(ctx.player.dims, one_screen);
  EXPECT_EQ(ctx.camera.dims, one_screen);
  EXPECT_EQ(ctx.camera.edge_table, std::vector<std::uint8_t>(48, 0));
  EXPECT_TRUE(ctx.camera.scene_table.empty());
}

// Opcode 0x60 applied calls the swap, and its false result leaves blank and arena at 0; a running
// step with the same opcode does not call it again.
TEST(LiveFrame, SwapWithoutResultLeavesThePictureLit) {
  LevelContext ctx = LevelFixture().context();
  Services s;
  s.install(ctx);
  s.script.result = {scene::ScriptStatus::Applied, 0x60};
  test::run_idle(ctx, 1);
  EXPECT_EQ(s.swap.calls, 1);
  EXPECT_EQ(ctx.blank, 0);
  EXPECT_EQ(ctx.arena, 0);

  s.script.result = {scene::ScriptStatus::Running, 0x60};  // only an applied opcode acts
  test::run_idle(ctx, 1);
  EXPECT_EQ(s.swap.calls, 1);
}

// Opcode 0x41 is a screen jump; the script moves the camera 8 to the right during the transition,
// giving an x offset of -8, a y offset of 0 and the split column and mode for that direction. The
// next frame without a transition clears the mode.
TEST(LiveFrame, SplitScrollFollowsAScriptedMoveDuringAHorizontalTransition) {
  struct Case {
    const char* name;
    std::uint8_t transition;
    std::uint8_t mode;
  };
  for (const Case& k : {Case{"right", camera::kTransitionRight, kSplitRight},
                        Case{"left", camera::kTransitionLeft, kSplitLeft}}) {
    LevelContext ctx = LevelFixture().size(4, 1).camera_start(0x180, 0x48).context();
    Services s;
    s.install(ctx);
    s.script.result = {scene::ScriptStatus::Applied, 0x41};
    s.script.act = [](scene::SceneScript&, camera::Camera& c) { c.x = static_cast<std::uint16_t>(c.x + 8); };
    ctx.camera.transition = k.transition;
    test::run_idle(ctx, 1);
    const int x = ctx.camera.x;
    EXPECT_EQ(ctx.draw->split_mode, k.mode) << k.name;
    EXPECT_EQ(ctx.draw->split_offset_x, -8) << k.name;
    EXPECT_EQ(ctx.draw->split_offset_y, 0) << k.name;
    EXPECT_EQ(ctx.draw->split_column, k.mode == kSplitRight ? ((x + 0x50) & ~0xF) : ((x & ~0xF) - 0x50))
        << k.name;

    ctx.camera.transition = camera::kTransitionNone;
    s.script.result = {};
    test::run_idle(ctx, 1);
    EXPECT_EQ(ctx.draw->split_mode, kSplitNone) << k.name;
  }
}

// Each case traces the room sum: level 9 is at index 1, so room_value 0 makes room 1; level 23 is
// at index 5, so room_value 1 makes room 6; level 24 adds 6, so room_value 2 makes room 8 with
// song 0x23.
TEST(LiveFrame, BossRoomDoorsEnterTheirRoomWithItsMusic) {
  struct Case {
    std::uint8_t level;
    std::uint8_t room_value;
    std::uint8_t room;
    std::uint8_t music;
  };
  const Case cases[] = {
      {5, 0, 0, 0x20},  {9, 0, 1, 0x20},  {13, 1, 3, 0x20}, {16, 0, 3, 0x20},
      {19, 0, 4, 0x20}, {23, 1, 6, 0x20}, {24, 1, 7, 0x22}, {24, 2, 8, 0x23},
  };
  for (const Case& k : cases) {
    LevelContext ctx = LevelFixture().level(k.level).context();
    ctx.camera.room_request = 1;
    ctx.camera.room_value = k.room_value;
    ctx.vivid.entries = {{0x2A, 1}};
    test::run_idle(ctx, 1);
    const std::string name = "level " + std::to_string(k.level);
    EXPECT_EQ(ctx.camera.room_request, 0) << name;
    EXPECT_EQ(ctx.camera.room, 0xF0) << name;
    EXPECT_EQ(ctx.player.music_request, k.music) << name;
    EXPECT_EQ(ctx.player.level_music, 0x20) << name;
    EXPECT_EQ(ctx.room_report, (RoomReport{1, k.room})) << name;
    EXPECT_EQ(ctx.vivid.entries.empty(), k.room != 7) << name;
    // The room is entered (the fixture's room tables lack the room's handlers, which the room
    // pass reports; none of the keys of a room that cannot be entered).
    for (const std::uint32_t key : {objects::ObjectWorld::kRoomUnportedKey, std::uint32_t{0x8DFD}}) {
      EXPECT_EQ(std::count(ctx.objects.unported_keys.begin(), ctx.objects.unported_keys.end(), key), 0) << name;
    }
  }
}

// Level 1 adds 6, so room_value 3 makes 9, which is refused: the request is cleared on the first
// frame, so two frames note the key only once and camera.room stays 0.
TEST(LiveFrame, ARoomBeyondTheLastIsNotedAndNotEntered) {
  LevelContext ctx = LevelFixture().level(1).context();
  ctx.camera.room_request = 1;
  ctx.camera.room_value = 3;  // 3 + 6 = 9
  test::run_idle(ctx, 2);
  EXPECT_EQ(ctx.camera.room_request, 0);
  EXPECT_EQ(ctx.camera.room, 0);
  EXPECT_EQ(ctx.room_report, RoomReport{});
  EXPECT_EQ(ctx.objects.unported_keys, (std::vector<std::uint32_t>{0x0EB0}));
}

// With this table value the animation steps on frames 6 and 12 and reaches phase 2, whose 64
// source bytes from 128 land at 0xA00 to 0xA3F of the working background only.
TEST(LiveFrame, TileAnimationCopiesRowFramesIntoTheWorkingBlock) {
  LevelContext ctx = LevelFixture().tile_anim_table_value(0x30).context();  // value 0x31
  std::vector<int> step_frames;
  for (int frame = 1; frame <= 12; ++frame) {
    if (test::run_idle(ctx, 1)) step_frames.push_back(frame);
  }
  EXPECT_EQ(step_frames, (std::vector<int>{6, 12}));
  EXPECT_EQ(ctx.tile_anim, (TileAnimState{0, 2}));
  EXPECT_EQ(ctx.working_background[0xA00], test::tile_anim_source_byte(2 * 64));
  EXPECT_EQ(ctx.working_background[0xA3F], test::tile_anim_source_byte(2 * 64 + 63));
  EXPECT_EQ(ctx.kept_background[0xA00], 0);
  EXPECT_EQ(ctx.tile_anim_ran, 1);
}

// A 70-byte source gives phase 1 only bytes 64 to 69, so six bytes from 0xA00 change and 0xA06
// stays 0.
TEST(LiveFrame, ShortTileAnimationSourceCopiesOnlyItsBytes) {
  LevelContext ctx = LevelFixture().tile_anim_table_value(0x00).tile_anim_source_length(70).context();
  EXPECT_TRUE(test::run_idle(ctx, 1));  // phase 1: bytes 64..69
  EXPECT_EQ(ctx.working_background[0xA00], 1);
  EXPECT_EQ(ctx.working_background[0xA05], 1);
  EXPECT_EQ(ctx.working_background[0xA06], 0);
  test::run_idle(ctx, 3);  // phases 2, 3 lie past the end; phase 0 is bytes 0..63
  EXPECT_EQ(ctx.working_background[0xA00], 0);
  EXPECT_EQ(ctx.working_background[0xA3F], 0);
}

// While pending_scene is nonzero, none of the four frames steps the animation.
TEST(LiveFrame, PendingSceneByteHoldsTheTileAnimation) {
  LevelContext ctx = LevelFixture().tile_anim_table_value(0x00).context();
  ctx.camera.pending_scene = 5;
  EXPECT_EQ(test::run_idle(ctx, 4), 0);
  EXPECT_EQ(ctx.tile_anim_ran, 0);
}

// The star low byte counts from 0x46 to 0x45 before drawing, and bit 2 of 0x45 is set; the shake
// counts from 6 to 5, so the sprite bias is 1.
TEST(LiveFrame, ShieldStarAndShakeReachTheDrawState) {
  LevelContext ctx = LevelFixture().context();
  ctx.player.flags = 0x04;
  ctx.player.star_high = 1;
  ctx.player.star_low = 0x46;
  ctx.camera.shake_counter = 6;
  test::run_idle(ctx, 1);
  const LevelDrawState& d = *ctx.draw;
  EXPECT_EQ(d.shield_visible, 1);
  EXPECT_EQ(d.shield_x, ctx.player.x);
  EXPECT_EQ(d.shield_frame, 0xDC);
  EXPECT_EQ(d.player_palette, 1);  // bit 2 of 0x45, the star timer after this frame's count
  EXPECT_EQ(d.sprite_y_bias, 5 & 3);
  EXPECT_EQ(d.view_y_bias, 6 & 3);  // the phase of the counter before this frame's count
}

// The marker counts from 0x20 to 0x1F and shows the kill chain; once it is 0, the marker is hidden
// and the kind follows the animation counter.
TEST(LiveFrame, KillChainMarkerRisesWhileItCountsDown) {
  LevelContext ctx = LevelFixture().context();
  ctx.objects.mailbox.chain_marker = 0x20;
  ctx.objects.mailbox.kill_chain = 0x03;
  test::run_idle(ctx, 1);
  EXPECT_EQ(ctx.draw->marker_visible, 1);
  EXPECT_EQ(ctx.draw->marker_rise, 0x1F);
  EXPECT_EQ(ctx.draw->marker_kind, 0x03);
  ctx.objects.mailbox.chain_marker = 0;
  ctx.player.animation_counter = 7;
  test::run_idle(ctx, 1);
  // Without a marker the kind is the animation counter as the player's step left it (7 + 1).
  EXPECT_EQ(ctx.player.animation_counter, 8);
  EXPECT_EQ(ctx.draw->marker_visible, 0);
  EXPECT_EQ(ctx.draw->marker_rise, 0);
  EXPECT_EQ(ctx.draw->marker_kind, 8);
}

// The object requests reach the camera in one frame: the shake counter becomes 9, the room request
// sets room_value 2 and resets room 0x12 to 0, and the nudge is added to push_right and then
// zeroed.
TEST(LiveFrame, ObjectRequestsReachTheCamera) {
  LevelContext ctx = LevelFixture().context();
  ctx.camera.room = 0x12;
  ctx.objects.requests.shake_request.set(9);
  ctx.objects.requests.room_request.set(2);
  ctx.objects.view.camera_nudge_right = 2;
  test::run_idle(ctx, 1);
  EXPECT_EQ(ctx.camera.shake_counter, 9);
  EXPECT_EQ(ctx.camera.room_value, 2);
  EXPECT_EQ(ctx.camera.room, 0);
  EXPECT_EQ(ctx.camera.push_right, 2);
  EXPECT_EQ(ctx.objects.view.camera_nudge_right, 0);
  EXPECT_FALSE(ctx.objects.requests.shake_request.present);
}

}  // namespace
}  // namespace orv2::level

/*
 * Exercises advance_level_phase through PhaseRig, which owns the scene freeze byte, a LevelPhase,
 * a PlayerSim and a Camera and passes them in on every advance. Each test seeds those fields
 * directly, advances one or more frames and checks the returned tag, the counted player timer, the
 * three fade palette bytes, the phase kind and the input handed back. Together they cover the fade
 * countdown into the ending, the scripted final walk, plain play, the frozen scene and the star
 * timer's return to the level song.
 */
#include "core/level/level_phase.hpp"

#include <gtest/gtest.h>

#include "core/camera/camera.hpp"
#include "core/player/player_sim.hpp"

namespace orv2::level {
namespace {

// The freeze byte is kept as a byte, as in the level context, and turned into the bool the
// function takes only at the call.
struct PhaseRig {
  std::uint8_t freeze = 0;
  LevelPhase phase;
  player::PlayerSim player;
  camera::Camera camera = camera::Camera::make(0x50, 0x48);

  // The default input has no button held or pressed, so a bare advance() is an idle frame.
  PhaseResult advance(const joypad::FrameInput& input = {}) {
    return advance_level_phase(freeze != 0, phase, player, camera, input);
  }
};

// Pins the table so that the palette bytes expected below can be read straight off its rows.
TEST(LevelPhase, FadeTableRows) {
  EXPECT_EQ(kFadeTable[0], (std::array<std::uint8_t, 3>{0x00, 0x00, 0x00}));
  EXPECT_EQ(kFadeTable[1], (std::array<std::uint8_t, 3>{0x50, 0x40, 0x14}));
  EXPECT_EQ(kFadeTable[2], (std::array<std::uint8_t, 3>{0x94, 0x90, 0x24}));
  EXPECT_EQ(kFadeTable[3], (std::array<std::uint8_t, 3>{0xE4, 0xD0, 0x38}));
}

// The timer counts down once per frame before the row is chosen: 0xC0 becomes 0xBF, and (0xBF - 1)
// >> 6 = 2 selects row 2; 0xBE gives 0xBD >> 6 = 2 again.
TEST(LevelPhase, FadeRunsTheTimerDownThenStartsTheEnding) {
  PhaseRig rig;
  rig.phase.kind = kPhaseFadeOut;
  rig.player.timer = 0xC0;
  struct Seen {
    std::uint16_t timer;
    std::uint8_t bg, obp0, obp1;
  };
  // Row by ((timer - 1) >> 6) & 3 of the timer after the count.
  const Seen expected[] = {{0xBF, 0x94, 0x90, 0x24}, {0xBE, 0x94, 0x90, 0x24}};
  for (const Seen& e : expected) {
    EXPECT_EQ(rig.advance().tag, kTagFading);
    EXPECT_EQ(rig.player.timer, e.timer);
    EXPECT_EQ(rig.phase.fade, 1);
    EXPECT_EQ(rig.phase.fade_bg, e.bg);
    EXPECT_EQ(rig.phase.fade_obp0, e.obp0);
    EXPECT_EQ(rig.phase.fade_obp1, e.obp1);
  }
  while (rig.player.timer > 0x42) rig.advance();
  // 0x41 - 1 = 0x40, and 0x40 >> 6 = 1 selects row 1; the next frame gives 0x3F >> 6 = 0.
  rig.advance();  // 0x41: row 1
  EXPECT_EQ(rig.phase.fade_bg, 0x50);
  rig.advance();  // 0x40: row 0
  EXPECT_EQ(rig.phase.fade_bg, 0x00);
  while (rig.player.timer > 1) rig.advance();
  EXPECT_EQ(rig.phase.kind, kPhaseFadeOut);
  // On the frame the timer reaches 0, 0 - 1 wraps, so the row index is 3; the timer is then
  // reloaded to 0xFF and the kind moves on to the ending start.
  rig.advance();  // from 1 to 0: the last row, then the ending
  EXPECT_EQ(rig.phase.fade_bg, 0xE4);
  EXPECT_EQ(rig.player.timer, 0xFF);
  EXPECT_EQ(rig.phase.kind, kPhaseEndingStart);

  // With the ending flag set and the camera on the final-walk room value, one frame reports the
  // ending start, moves the kind to running, clears both bytes and still counts the timer from
  // 0xFF to 0xFE.
  rig.phase.ending = 1;
  rig.camera.room_value = kRoomValueFinalWalk;
  EXPECT_EQ(rig.advance().tag, kTagEndingStart);
  EXPECT_EQ(rig.phase.kind, kPhaseEndingRunning);
  EXPECT_EQ(rig.phase.ending, 0);
  EXPECT_EQ(rig.camera.room_value, 0);
  EXPECT_EQ(rig.player.timer, 0xFE);
  EXPECT_EQ(rig.advance().tag, kTagEndingRunning);
  EXPECT_EQ(rig.player.timer, 0xFD);
}

// Kind 7 is neither play nor an ending kind, so it fades like kPhaseFadeOut; the timer counts from
// 0x100 to 0xFF before the row is chosen.
TEST(LevelPhase, AnyOtherKindFades) {
  PhaseRig rig;
  rig.phase.kind = 7;
  rig.player.timer = 0x100;
  EXPECT_EQ(rig.advance().tag, kTagFading);
  EXPECT_EQ(rig.phase.fade_bg, 0xE4);  // 0xFF - 1 >> 6 = 3
}

// On the final-walk room value the player's own input is replaced: Right is held and Left dropped
// whatever was pressed. Below x 0x1A0 B is held; at 0x1A0 and 0x1A1 A is held and pressed; from
// 0x1A2 A stays held without a new press. At y 0x1E0 the phase turns into the fade-out, while at y
// 0x1C0 it stays in play.
TEST(LevelPhase, FinalWalkMakesUpTheInput) {
  struct Case {
    const char* name;
    std::uint16_t x, y;
    bool b_held, a_held, a_pressed;
    std::uint8_t kind;
  };
  const Case cases[] = {
      {"walking", 0x19F, 0x100, true, false, false, kPhasePlay},
      {"jump", 0x1A0, 0x100, false, true, true, kPhasePlay},
      {"jump held", 0x1A1, 0x100, false, true, true, kPhasePlay},
      {"in the air", 0x1A2, 0x1C0, false, true, false, kPhasePlay},
      {"fallen", 0x1A2, 0x1E0, false, true, false, kPhaseFadeOut},
  };
  for (const Case& k : cases) {
    // A fresh rig for each case keeps the kind set by the fallen case from reaching the next one.
    PhaseRig rig;
    rig.camera.room_value = kRoomValueFinalWalk;
    rig.player.x = k.x;
    rig.player.y = k.y;
    joypad::FrameInput left;
    left.set_held(joypad::FrameInput::kLeft, true);
    const PhaseResult r = rig.advance(left);
    EXPECT_EQ(r.tag, kTagLiveRight) << k.name;
    EXPECT_TRUE(r.input.held(joypad::FrameInput::kRight)) << k.name;
    EXPECT_FALSE(r.input.held(joypad::FrameInput::kLeft)) << k.name;
    EXPECT_EQ(r.input.held(joypad::FrameInput::kB), k.b_held) << k.name;
    EXPECT_EQ(r.input.held(joypad::FrameInput::kA), k.a_held) << k.name;
    EXPECT_EQ(r.input.pressed(joypad::FrameInput::kPressedA), k.a_pressed) << k.name;
    EXPECT_EQ(rig.phase.kind, k.kind) << k.name;
  }
}

// In play the input is returned unchanged; the tag is 1 only while Right is held, and the
// following idle frame reports 0.
TEST(LevelPhase, PlayPassesTheInputOnWithTheRightButtonAsTag) {
  PhaseRig rig;
  joypad::FrameInput right;
  right.set_held(joypad::FrameInput::kRight, true);
  right.set_held(joypad::FrameInput::kA, true);
  const PhaseResult r = rig.advance(right);
  EXPECT_EQ(r.tag, kTagLiveRight);
  EXPECT_EQ(r.input, right);
  EXPECT_EQ(rig.advance().tag, kTagLive);
}

// A frozen frame still counts the timer, from 1 to 0 and then held at 0 on the second frame, but
// the star count is left alone.
TEST(LevelPhase, FrozenSceneCountsTheTimerDownAndStops) {
  PhaseRig rig;
  rig.freeze = 1;
  rig.player.timer = 1;
  rig.player.star_high = 1;
  EXPECT_EQ(rig.advance().tag, kTagFrozen);
  EXPECT_EQ(rig.advance().tag, kTagFrozen);
  EXPECT_EQ(rig.player.timer, 0);
  EXPECT_EQ(rig.player.star_high, 1);  // nothing of play runs
}

// The star count is two bytes: the first frame takes the low byte from 1 to 0; the next wraps it
// to 0xFF and takes the high byte to 0, and that end requests level_music.
TEST(LevelPhase, StarTimerEndsWithTheLevelSong) {
  PhaseRig rig;
  rig.player.level_music = 0x05;
  rig.player.star_high = 1;
  rig.player.star_low = 1;
  rig.advance();
  EXPECT_EQ(rig.player.star_high, 1);
  EXPECT_EQ(rig.player.star_low, 0);
  EXPECT_EQ(rig.player.music_request, 0);
  rig.advance();  // the low byte passes 0
  EXPECT_EQ(rig.player.star_high, 0);
  EXPECT_EQ(rig.player.star_low, 0xFF);
  EXPECT_EQ(rig.player.music_request, 0x05);

  PhaseRig hurry;
  // With current_music 9 the end of the star count makes no music request.
  hurry.player.current_music = 9;  // the hurry song keeps playing
  hurry.player.star_high = 1;
  hurry.advance();
  EXPECT_EQ(hurry.player.music_request, 0);

  PhaseRig paused;
  // While paused, the star count does not move.
  paused.player.paused = 1;
  paused.player.star_high = 1;
  paused.advance();
  EXPECT_EQ(paused.player.star_high, 1);
}

}  // namespace
}  // namespace orv2::level

#include "core/level/level_phase.hpp"

#include "core/camera/camera.hpp"
#include "core/level/services.hpp"
#include "core/player/player_sim.hpp"

namespace orv2::level {
namespace {

void count_down(player::PlayerSim& player) {
  if (player.timer > 0) --player.timer;
}

// The star timer runs while the level is not paused; the level's song returns when it ends.
void run_star_timer(player::PlayerSim& player) {
  if (player.star_high == 0) return;
  if (player.star_low == 0) --player.star_high;
  --player.star_low;
  if (player.star_high == 0 && player.current_music != 9) player.music_request = player.level_music;
}

// The end of the last level walks the player right, jumps once it reaches x 0xA0 and starts the
// fade once it has dropped to the bottom band of the screen.
joypad::FrameInput final_walk_input(LevelPhase& phase, const player::PlayerSim& player) {
  joypad::FrameInput walk;
  walk.set_held(joypad::FrameInput::kRight, true);
  const std::uint8_t x_low = player.x & 0xFF;
  if (x_low < 0xA0) {
    walk.set_held(joypad::FrameInput::kB, true);
    return walk;
  }
  walk.set_held(joypad::FrameInput::kA, true);
  if (x_low < 0xA2) {
    walk.set_pressed(joypad::FrameInput::kPressedA, true);
  } else if ((player.y & 0xE0) == 0xE0) {
    phase.kind = kPhaseFadeOut;
  }
  return walk;
}

}  // namespace

PhaseResult advance_level_phase(bool frozen, LevelPhase& phase, player::PlayerSim& player,
                                camera::Camera& camera, const joypad::FrameInput& input) {
  if (frozen) {
    count_down(player);
    return {kTagFrozen, input};
  }
  switch (phase.kind) {
    case kPhasePlay: {
      if (!player.paused) {
        run_star_timer(player);
        if (!player.death_flag && !player.level_clear) player.tick_level_timer();
      }
      if (camera.room_value == kRoomValueFinalWalk) {
        return {kTagLiveRight, final_walk_input(phase, player)};
      }
      return {input.held(joypad::FrameInput::kRight) ? kTagLiveRight : kTagLive, input};
    }
    case kPhaseEndingStart:
      phase.ending = 0;
      camera.room_value = 0;
      phase.kind = kPhaseEndingRunning;
      count_down(player);
      return {kTagEndingStart, input};
    case kPhaseEndingRunning:
      count_down(player);
      return {kTagEndingRunning, input};
    default: {
      const std::uint16_t old_timer = player.timer;
      count_down(player);
      phase.fade = 1;
      const auto& row = kFadeTable[((player.timer - 1) >> 6) & 3];
      phase.fade_bg = row[0];
      phase.fade_obp0 = row[1];
      phase.fade_obp1 = row[2];
      if (old_timer < 2) {
        player.timer = 0xFF;
        phase.kind = kPhaseEndingStart;
      }
      return {kTagFading, input};
    }
  }
}

}  // namespace orv2::level

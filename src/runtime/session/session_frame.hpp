#pragma once

// One tick as the session's mode steps see it, and the rules the steps share.

#include <array>
#include <cstdint>

#include "runtime/session/session.hpp"
#include "runtime/session/tick_io.hpp"

namespace orv2::session {

struct Session::Frame {
  const TickInput& input;
  TickOutput& out;
  bool a_pressed = false;  // the four buttons newly pressed this tick, whatever the mode
  bool b_pressed = false;
  bool start_pressed = false;
  bool select_pressed = false;
  std::uint8_t deferred_pulse = 0;  // a pulse effect the map asked for behind a music request
};

// After a level step (a map start's or a demo's): the level's sound status for the driver's
// tick. The effect parameter is the object world's invincible-kill chain, so that the kill's
// pulse effect plays the chain's step (1..4; the fifth kill asks for the extra-life sound).
void hand_sound_status(level::LevelContext& level, audio::SoundDriver& driver);

// The map step's level id of the castle door.
inline constexpr std::uint8_t kCastleLevelId = 255;

// The music each overworld screen requests when it is entered: screens 0..12.
inline constexpr std::array<std::uint8_t, 13> kRoomMusic{6, 30, 16, 5, 28, 18, 27, 14, 13, 21, 21, 21, 21};

inline std::uint8_t room_music_of(std::uint8_t screen) {
  return screen < kRoomMusic.size() ? kRoomMusic[screen] : 0;
}

// Frames of a map start in which the map still animates: before the easy-mode card (kind 1) or
// before the last 23 frames of the interlude (kind 0).
inline std::uint16_t animated_frames(const PendingLevelStart& start) {
  if (start.kind == 1) return start.map_frames;
  return start.limit > 23 ? static_cast<std::uint16_t>(start.limit - 23) : 0;
}

}  // namespace orv2::session

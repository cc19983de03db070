#pragma once

// The level phase: each frame it decides whether the level plays, is frozen,
// fades out or hands over to the ending, and which input the player gets (including the scripted
// walk at the end of the last level).

#include <array>
#include <cstdint>

#include "core/joypad/frame_input.hpp"

namespace orv2::player {
struct PlayerSim;
}
namespace orv2::camera {
class Camera;
}

namespace orv2::level {

// Phase kinds. Any kind other than play, ending start and ending running fades.
enum : std::uint8_t {
  kPhasePlay = 4,
  kPhaseEndingStart = 18,
  kPhaseEndingRunning = 19,
  kPhaseFadeOut = 35,
};

// Phase tags returned by advance_level_phase.
enum : std::uint8_t {
  kTagLive = 0,  // plays; 1 also plays (Right held, or the scripted walk)
  kTagLiveRight = 1,
  kTagFading = 2,
  kTagEndingStart = 3,
  kTagEndingRunning = 4,
  kTagFrozen = 0xFF,
};

inline bool phase_tag_live(std::uint8_t tag) {
  return tag <= kTagLiveRight;
}

// 6 bytes in the level context.
struct LevelPhase {
  std::uint8_t fade = 0;           // +0 1 while the fade palettes apply
  std::uint8_t fade_bg = 0;        // +1 fade background palette
  std::uint8_t fade_obp0 = 0;      // +2 fade object palette 0
  std::uint8_t fade_obp1 = 0;      // +3 fade object palette 1
  std::uint8_t kind = kPhasePlay;  // +4 phase kind
  std::uint8_t ending = 0;         // +5 ending flag

  bool operator==(const LevelPhase&) const = default;
};

// Fade palettes by ((player timer - 1) >> 6) & 3. Columns: background, object 0, object 1.
inline constexpr std::array<std::array<std::uint8_t, 3>, 4> kFadeTable{{
    {0x00, 0x00, 0x00},
    {0x50, 0x40, 0x14},
    {0x94, 0x90, 0x24},
    {0xE4, 0xD0, 0x38},
}};

struct PhaseResult {
  std::uint8_t tag = kTagLive;
  joypad::FrameInput input;  // the input to play with (tags 0 and 1)
};

// Camera room value that runs the scripted final walk.
inline constexpr std::uint8_t kRoomValueFinalWalk = 3;

// `frozen`: the level's scene freeze byte is set.
PhaseResult advance_level_phase(bool frozen, LevelPhase& phase, player::PlayerSim& player,
                                camera::Camera& camera, const joypad::FrameInput& input);

}  // namespace orv2::level

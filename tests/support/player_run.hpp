#pragma once

// Runs the player of a fixture level frame by frame in the order the level frame calls it
// (level timer, physics, bumps, object mailbox, pose, effects), with a camera that follows the
// player and an object world whose mailbox the test fills. The object world's own step is left
// out; before the mailbox is read the run writes the copies of the flags byte and blink timer
// that its contact pass keeps.

#include <cstdint>
#include <vector>

#include "core/level/level_context.hpp"
#include "tests/support/level_fixture.hpp"

namespace orv2::test {

class PlayerRun {
 public:
  explicit PlayerRun(const LevelFixture& fixture);

  player::PlayerSim& player() { return context_.player; }
  objects::ObjectWorld& world() { return context_.objects; }
  level_docs::LayoutView layout() const { return context_.layout_view(); }

  // One frame with these buttons held; A and B count as pressed when they were up the frame
  // before.
  void frame(const joypad::Joypad& held);
  void frames(const joypad::Joypad& held, int count);
  void idle(int count) { frames({}, count); }

  // The object world's answer to a bumped coin block: an object sits on it.
  bool object_on_block = false;
  // Keep the camera's x `follow_offset` pixels left of the player (else it stays put).
  bool follow = true;
  int follow_offset = 0x10;
  std::uint16_t camera_x = 0;
  std::uint16_t camera_y = 0;
  // Frames the player spent in the death fall.
  int dying_frames = 0;

 private:
  level::LevelContext context_;
  joypad::Joypad last_;
};

// A level of `screens` screens across and one down: air with a floor in cell row 8 (level y
// 0x80..0x8F) and the player standing on it at (x, 0x64).
LevelFixture flat_ground(std::uint16_t screens, std::uint16_t player_x);
inline constexpr std::uint8_t kFloorCell = 0x10;
inline constexpr std::size_t kFloorRow = 8;
inline constexpr std::uint16_t kStandingY = 0x64;

// Buttons held for a frame.
joypad::Joypad buttons(bool right, bool left, bool up, bool down, bool a, bool b);
inline joypad::Joypad hold_right(bool b = false) {
  return buttons(true, false, false, false, false, b);
}
inline joypad::Joypad hold_left(bool b = false) {
  return buttons(false, true, false, false, false, b);
}
inline joypad::Joypad hold_a() {
  return buttons(false, false, false, false, true, false);
}

}  // namespace orv2::test

// The horizontal half of the player's frame: steering, friction, the speed tables, the view
// clamp and pipe entry.

#include "core/player/metatiles.hpp"
#include "core/player/movement.hpp"
#include "core/player/physics_tables.hpp"

namespace orv2::player {
namespace {

constexpr std::uint8_t kAcceleration = 8;
constexpr std::uint8_t kFriction = 4;
constexpr std::uint8_t kCharacterFriction = 3;
constexpr std::uint8_t kAutoWalkSpeed = 0xB8;
constexpr std::uint8_t kSoundPipe = 0x05;

bool in_the_air_outside_slow(const PlayerSim& p) {
  return p.on_ground == 0 && p.in_slow_cell == 0;
}

int speed_step(const PlayerSim& p, std::size_t row, std::uint8_t index) {
  if (row == kSpeedNormal && p.character_table) {
    const auto& table = *p.character_table;
    // With a character table present, the normal row is read from that table at
    // kCharacterSpeedOffset. An index past the table's end gives a step of 0, so there is no
    // movement rather than an out-of-range read.
    const std::size_t at = kCharacterSpeedOffset + index;
    return at < table.size() ? signed_byte(table[at]) : 0;
  }
  return signed_byte(kSpeedSteps[row][index]);
}

}  // namespace

void steer(PlayerSim& p, const StepInput& in) {
  if (p.auto_walk != 0) {
    p.facing_right = 1;
    // Auto-walk forces the player to face right. On the ground it holds a fixed speed of 0xB8; in
    // the air the speed is 0x80, so there is no horizontal motion.
    p.speed = p.on_ground != 0 ? kAutoWalkSpeed : 0x80;
    return;
  }
  // While pushed, ducking or shaking, the input is ignored and the speed is left to friction
  // alone.
  if (p.pushed != 0 || p.ducking != 0 || p.shake_copy != 0) return;
  // Running needs B held and every bit of `flags` clear; for example, the water flag stops a run.
  const bool run = in.held(joypad::FrameInput::kB) && p.flags == 0;
  if (in.held(joypad::FrameInput::kRight)) {
    p.facing_right = 1;
    // The speed is a byte centred on 0x80: values above it move right and values below it move
    // left. Each capping step that follows runs after this 8-bit add, so the add must not already
    // have wrapped.
    p.speed = u8(p.speed + kAcceleration);
    if (in_the_air_outside_slow(p)) {
      // A walking jump cannot speed up into a run.
      if (p.speed >= 0xC0 && p.speed <= 0xCF) p.speed = 0xB8;
      if (p.speed > kRunMax) p.speed = kRunMax;
    } else {
      const std::uint8_t cap = run ? kRunMax : kWalkMax;
      if (p.speed > cap) p.speed = cap;
    }
  } else if (in.held(joypad::FrameInput::kLeft)) {
    p.facing_right = 0;
    p.speed = u8(p.speed - kAcceleration);
    if (in_the_air_outside_slow(p)) {
      // This mirrors the rightward rule: a leftward jump that reaches the run band 0x40..0x4F is
      // held at the walk limit.
      if (p.speed >= 0x40 && p.speed <= 0x4F) p.speed = kWalkMin;
      if (p.speed < kRunMin) p.speed = kRunMin;
    } else {
      const std::uint8_t cap = run ? kRunMin : kWalkMin;
      if (p.speed < cap) p.speed = cap;
    }
  }
}

void apply_friction(PlayerSim& p) {
  // Friction works only on the ground, in water or inside a slow cell. A jump in open air keeps
  // its speed.
  if (p.on_ground == 0 && (p.flags & kFlagWater) == 0 && p.in_slow_cell == 0) return;
  const std::uint8_t step = (p.character_table && p.character_flag != 0) ? kCharacterFriction : kFriction;
  if (p.speed >= 0x84) {
    p.speed = u8(p.speed - step);
  } else if (p.speed < 0x80) {
    p.speed = u8(p.speed + step);
  }
  // Speeds 0x81..0x83 snap to rest, so steps of 4 cannot overshoot. Example: 0xBB loses 4 for 13
  // frames to reach 0x87, then 0x83 snaps to 0x80. From the left side, 0x7E + 4 = 0x82 also snaps.
  if (p.speed >= 0x80 && p.speed <= 0x83) p.speed = 0x80;
}

void move_horizontally(PlayerSim& p, const StepInput& in) {
  const bool wading = (p.flags & kFlagWater) != 0 && p.on_ground != 0;
  // The slow row applies inside a slow cell or when wading, meaning in water and standing on the
  // ground.
  const std::size_t row = (p.in_slow_cell != 0 || wading) ? kSpeedSlow : kSpeedNormal;
  // Adding the low three bits of sub_frame picks one of eight neighbouring entries, so the step
  // varies over an 8-frame cycle. The index wraps in 8 bits.
  const int delta = speed_step(p, row, u8(p.speed + (p.sub_frame & 7)));
  p.x_delta = u8(p.x_delta + delta);
  p.x = u16(p.x + delta);
  // The probe sits at the leading edge: x + 11 when moving left, x + 20 otherwise, including when
  // delta is 0.
  const SideProbe probe = p.probe_side(in.layout, u16(p.x + (delta < 0 ? 11 : 20)));
  if (!probe.blocked) return;
  // A blocked move is undone in both x and x_delta and the speed is zeroed, so the next frame
  // starts against the wall.
  p.x = u16(p.x - delta);
  p.x_delta = u8(p.x_delta - delta);
  p.speed = 0x80;
  if (is_pipe_side(probe.cell)) p.pipe_state = kPipeAtSide;
}

void clamp_to_view(PlayerSim& p) {
  if (p.arena_mode != 0 && p.arena_clamp != 0) {
    const int lowest = p.arena_x;
    const int highest = p.arena_x + p.arena_width - 16;
    if (p.x < lowest) p.x = u16(lowest);
    if (p.x > highest) p.x = u16(highest);
    return;
  }
  // The on-screen position is x - camera_x + 0x60, kept within 0x10..0xA0. That holds x between
  // camera_x - 0x50 and camera_x + 0x40.
  const std::uint8_t on_screen = u8(p.x - p.camera_x + 0x60);
  if (on_screen < 0x10) p.x = u16(p.x + (0x10 - on_screen));
  if (on_screen > 0xA0) p.x = u16(p.x - (on_screen - 0xA0));
}

void enter_pipe(PlayerSim& p, const StepInput& in) {
  const bool grounded = p.on_ground != 0;
  // A push_direction of 1 or 0xFF forces the direction whatever the input or grounding; otherwise
  // a held direction counts only on the ground.
  const bool right = p.push_direction == 1 || (in.held(joypad::FrameInput::kRight) && grounded);
  const bool left = p.push_direction == 0xFF || (in.held(joypad::FrameInput::kLeft) && grounded);
  // The player is over a pipe mouth only when bit 4 of x is set and the low nibble is 5..11.
  const bool over_mouth = (p.x & 0x10) != 0 && (p.x & 15) >= 5 && (p.x & 15) <= 11;
  std::uint8_t entered = 0;
  switch (p.pipe_state) {
    case kPipeAtSide:
      // A plain side pipe prefers right when both directions are active.
      entered = right ? kPipeRight : left ? kPipeLeft : 0;
      break;
    case kPipeAtSideLeft:
      entered = left ? kPipeLeft : 0;
      break;
    case kPipeAtTop:
      if (over_mouth && in.held(joypad::FrameInput::kDown)) entered = kPipeDown;
      break;
    case kPipeAtBottom:
      if (over_mouth && in.held(joypad::FrameInput::kUp)) {
        entered = kPipeUp;
        p.y = u16(p.y - 2);
      }
      break;
    default:
      break;
  }
  // With no entry, pipe_state keeps its current value, so the side, top or bottom state persists
  // into the next frame.
  if (entered == 0) return;
  p.pipe_state = entered;
  p.sound_1 = kSoundPipe;
  p.ducking = 0;
  p.speed = 0x80;
}

}  // namespace orv2::player

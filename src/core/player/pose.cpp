// The player's sprite pose for the frame.

#include "core/player/effect_tables.hpp"
#include "core/player/movement.hpp"

namespace orv2::player {
namespace {

constexpr std::uint8_t kSoundSkid = 0x04;

// Pose offsets of the power states' sprite sets.
constexpr std::uint8_t kSmallPoses = 32;
constexpr std::uint8_t kEarPoses = 69;
constexpr std::uint8_t kEarFloatPoses = 95;
constexpr std::uint8_t kFirePoses = 112;
constexpr std::uint8_t kFireThrowPoses = 144;

}  // namespace

PlayerPose PlayerSim::pose(std::uint8_t animation) {
  // Bits 2..3 of `animation` give a walk frame from 0 to 3. For example, 0x0D gives (0x0D >> 2) &
  // 3 = 3, so a right-facing walk uses base 4.
  const std::uint8_t c = (animation >> 2) & 3;
  std::uint8_t base = 0;
  // Pipe states from kPipeDown upward take precedence over every other pose. The right and left
  // pipes reuse the walk cycle, and the others show pose 16.
  if (pipe_state >= kPipeDown) {
    base = pipe_state == kPipeRight ? u8(c + 1) : pipe_state == kPipeLeft ? u8(c + 5) : 16;
  } else if (pound != 0) {
    // Bit 3 of frame_counter becomes index bit 1 and bit 2 of sub_frame becomes index bit 0, so
    // the index is always 0..3.
    base = kPoundPoses[((frame_counter >> 3) & 1) << 1 | ((sub_frame >> 2) & 1)];
  } else if ((flags & kFlagWater) != 0 && on_ground == 0) {
    base = facing_right != 0 ? 18 : 20;
    // swim_stroke, blink_timer and throw_timer are counted down here, and sound_1 may be set.
    // Calling pose more than once a frame therefore runs these timers twice as fast.
    if (swim_stroke != 0) {
      --swim_stroke;
      ++base;
    }
  } else if (ducking != 0) {
    base = facing_right != 0 ? 14 : 15;
  } else if (on_ground != 0 || on_platform != 0) {
    // A speed of 0x80 is standing still. A skid is motion against the facing direction: facing
    // right with a speed below 0x80, or facing left with one above it.
    const bool skid = facing_right != 0 ? speed < 0x80 : speed > 0x80;
    if (speed == 0x80) {
      base = facing_right != 0 ? 0 : 4;
    } else if (skid) {
      base = facing_right != 0 ? 13 : 12;
      // The skid sound is only queued when the sound slot is empty, so it never replaces another
      // sound.
      if (sound_1 == 0) sound_1 = kSoundSkid;
    } else {
      base = facing_right != 0 ? u8(c + 1) : u8(c + 5);
    }
  } else if (jumping != 0) {
    base = facing_right != 0 ? 8 : 9;
  } else {
    base = facing_right != 0 ? 10 : 11;
  }

  if (blink_timer != 0) {
    --blink_timer;
    // The timer is decremented first. While its bit 2 is set the small set is shown, which
    // flickers the pose every 4 frames.
    if (blink_timer & 0x04) return {u8(base + kSmallPoses), power};
  }
  switch (power) {
    case 0:
      return {u8(base + kSmallPoses), power};
    case 2:
      // Bit 2 of ear_float chooses the floating sprite set over the plain ear set.
      return {u8(base + ((ear_float & 0x04) ? kEarFloatPoses : kEarPoses)), power};
    case 3:
      if (throw_timer != 0) {
        --throw_timer;
        return {u8(base + kFireThrowPoses), power};
      }
      return {u8(base + kFirePoses), power};
    default:
      return {base, power};
  }
}

}  // namespace orv2::player

#include "core/objects/platforms/falling_and_sliding.hpp"

#include <algorithm>

#include "core/objects/object_contact.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/platforms/carry.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::platforms {

namespace {

constexpr std::uint8_t kFacingRight = 0x20;
constexpr std::uint8_t kLastFallStep = 21;
// Runs between the first time the platform is stood on and its fall.
constexpr std::uint8_t kFallDelay = 28;
constexpr std::uint8_t kSlideLeg = 36;
constexpr std::size_t kByteLeg = 24;  // sliding: pixels of half a swing

}  // namespace

void falling_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& delay = s.byte(kByteTimer);
  std::uint8_t& index = s.byte(kByteStep);
  const bool stood_on = (s.hit & kHitStoodOn) != 0;
  switch (s.phase) {
    case 0:
      s.flags = kFlagsPlatform;
      s.phase = 2;
      return;
    case 2:
      if (stood_on) {
        s.phase = 1;
        delay = kFallDelay;
      }
      return;
    case 1: {
      if (delay != 0 && delay-- > 1) return;
      const std::uint8_t step = kFallSteps[std::min(index, kLastFallStep)];
      if (index < kLastFallStep) ++index;
      s.set_y(lo16(s.y() + step));
      const bool ground = ground_probe(world, copy, run.layout, s.x(), s.y());
      if (stood_on) carry_player_y(world, step);  // the player sinks with it
      if (ground) world.despawn(copy, run.tables);
      return;
    }
    default:
      return;
  }
}

void sliding_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& leg = s.byte(kByteLeg);
  std::uint8_t& steps = s.byte(kByteStep);
  if (s.phase == 0) {
    s.flags = kFlagsPlatform;
    const bool right = s.x() < world.scan.target_x;
    s.flip_b = static_cast<std::uint8_t>((s.flip_b & ~kFacingRight) | (right ? kFacingRight : 0));
    s.phase = right ? 2 : 1;
    leg = kSlideLeg;
    steps = 0;
    return;
  }
  if (s.phase > 4) return;
  const int d = (s.phase == 1 || s.phase == 3) ? -1 : 1;
  s.set_x(lo16(s.x() + d));
  ++steps;
  // The first legs start from the middle; later legs cross the whole swing.
  const int length = s.phase <= 2 ? leg : 2 * leg;
  if (steps >= length) {
    s.phase = (s.phase == 2 || s.phase == 4) ? 3 : 4;  // right legs turn left, left legs right
    steps = 0;
  }
  if ((s.hit & kHitStoodOn) == 0) return;
  carry_player_x_nudged(world, d);
}

}  // namespace orv2::objects::platforms

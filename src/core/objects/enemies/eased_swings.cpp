#include "core/objects/enemies/eased_swings.hpp"

#include <array>
#include <span>

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

// Pixels per run slowing to a stop (the first 18 cover 32 pixels).
constexpr std::array<std::uint8_t, 19> kEaseOut = {3, 2, 3, 3, 3, 2, 3, 2, 1, 2, 2, 1, 2, 1, 1, 1, 0, 0, 0};
constexpr std::uint8_t kHalfRuns = 18;

}  // namespace

void eased_swing(ObjectWorld&, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    s.flags = 0x48;
    s.phase = 1;
    return;
  }
  if (s.phase > 2) return;  // a corrupt phase just stands still
  std::uint8_t& i = s.byte(kByteStep);
  std::uint8_t& half = s.byte(24);  // 0 easing out, else speeding up again (the fall table)
  const bool easing_out = half == 0;
  const std::span<const std::uint8_t> steps =
      easing_out ? std::span<const std::uint8_t>(kEaseOut) : std::span<const std::uint8_t>(kFallSteps);
  if (i < steps.size()) {
    const int d = s.phase == 1 ? -steps[i] : steps[i];
    if (run.args.flag != 0) {
      shift_x(s, d);
    } else {
      shift_y(s, d);
    }
  }
  if (i != kHalfRuns) i = lo8(i + 1);
  if (i != kHalfRuns) return;
  i = 0;
  half ^= 1;
  if (easing_out) s.phase ^= 3;
}

}  // namespace orv2::objects::enemies

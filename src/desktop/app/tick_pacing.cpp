#include "desktop/app/tick_pacing.hpp"

namespace orv2::desktop::app {

PaceResult TickPacer::frame(std::uint64_t elapsed_ns, const PaceConditions& conditions, bool& debug_step) {
  PaceResult result;
  if (!conditions.focused) {
    remainder_ = 0;
    debug_step = false;
    return result;
  }
  if (conditions.may_tick) {
    // acc = elapsed x 60 + remainder, a 128-bit quantity in general. With elapsed = s x 1e9 + r
    // (r < 1e9): acc / 1e9 = 60 s + (60 r + remainder) / 1e9, and the remainder of the division
    // is that of (60 r + remainder), which fits 64 bits (below 6.1e10).
    const std::uint64_t seconds = elapsed_ns / kNanosecondsPerSecond;
    const std::uint64_t part = (elapsed_ns % kNanosecondsPerSecond) * kTicksPerSecond + remainder_;
    const std::uint64_t part_ticks = part / kNanosecondsPerSecond;
    remainder_ = part % kNanosecondsPerSecond;
    // Any whole second already exceeds the cap, which also keeps 60 s from overflowing.
    result.ticks = seconds > 0 ? kMaxTicksPerFrame : (part_ticks < kMaxTicksPerFrame ? part_ticks : kMaxTicksPerFrame);
  } else {
    remainder_ = 0;
  }
  if (debug_step) {
    result.ticks = conditions.menu_closed ? 1 : 0;
    result.stepped = true;
    debug_step = false;
  }
  return result;
}

}  // namespace orv2::desktop::app

#pragma once

// The game runs at the console's 60 frames per second whatever the window's frame rate: each
// window frame turns the time since the last one into whole ticks and carries the fraction over.

#include <cstdint>

namespace orv2::desktop::app {

inline constexpr std::uint64_t kNanosecondsPerSecond = 1'000'000'000;
inline constexpr std::uint64_t kTicksPerSecond = 60;
// A frame that comes very late runs this many ticks and forgets the rest: the game slows down
// rather than racing to catch up.
inline constexpr std::uint64_t kMaxTicksPerFrame = 8;

// What the window frame allows.
struct PaceConditions {
  bool focused = false;    // the window has the keyboard focus
  bool may_tick = false;   // focused, and no menu, browser, capture, screenshot or debug pause holds the game
  bool menu_closed = false;  // no menu screen is open (a debug step runs only then)
};

struct PaceResult {
  std::uint64_t ticks = 0;  // game ticks to run this frame, 0..8
  bool stepped = false;     // a debug single step: the tick gets no buttons
};

class TickPacer {
 public:
  // One window frame, `elapsed_ns` after the previous one. `debug_step` is the pending F3 step;
  // it is consumed whether or not it ran.
  PaceResult frame(std::uint64_t elapsed_ns, const PaceConditions& conditions, bool& debug_step);

  // Forgets the partial tick (focus changes, menus opening or closing).
  void reset() { remainder_ = 0; }
  // The elapsed part of the next tick, in nanoseconds times 60: below one second's nanoseconds.
  std::uint64_t remainder() const { return remainder_; }

 private:
  // elapsed x 60 + remainder, taken modulo one second's nanoseconds. The sum needs more than 64
  // bits for long stalls; the division is done on the split value so that it stays exact.
  std::uint64_t remainder_ = 0;
};

}  // namespace orv2::desktop::app

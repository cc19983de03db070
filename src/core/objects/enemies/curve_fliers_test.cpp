/*
 * Checks the fixed-curve fliers through the object harness: each test places a flier in slot 1,
 * sets the player's x and runs the behaviour a set number of times. It then compares the recorded
 * x, y and phase with the shape promised in the header. The first run of every flier only sets it
 * up, and started() makes that run before any expectation is checked.
 */
#include "core/objects/enemies/curve_fliers.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

// Animation values given to active_object; each one picks one of the fliers under test.
enum : std::uint8_t { kLoop, kGentleWave, kSteepWave, kLongPendulum, kShortPendulum, kSquare };

ObjectHarness curve_fliers() {
  ObjectHarness h;
  h.keys({0x597BD, 0x59AAD, 0x5B177, 0x5ADDD, 0x5AEF4, 0x5B0D5});
  return h;
}

// Starts a flier at (x, y) with the player at target_x and runs its first run.
ObjectHarness started(std::uint8_t anim, std::uint16_t x, std::uint16_t y, std::uint16_t target_x) {
  ObjectHarness h = curve_fliers();
  h.slot(1, active_object(x, y, anim));
  h.world.scan.target_x = target_x;
  // This is the set-up run, so the run counts in the tests start with the first moving run.
  h.run_counting(1, 1);
  return h;
}

TEST(LoopFlier, FliesEightLegsOfTwentyStepsAndComesBack) {
  ObjectHarness h = started(kLoop, 400, 200, 100);
  struct Leg {
    int dx, dy;
    std::uint8_t next_phase;
  };
  // Each leg takes 20 even runs.
  const Leg legs[] = {
      {-24, -16, 3}, {-48, 0, 5}, {-24, 32, 7}, {0, 0, 2},
      {24, -16, 4},  {48, 0, 6},  {24, 32, 8},  {0, 0, 1},
  };
  // Offsets are from the start, not from the previous leg, so the eighth leg ends back at (400,
  // 200) with phase 1, ready to repeat. Worked: the first 40 runs take it 24 left and 16 up and
  // leave phase 3.
  for (std::size_t i = 0; i < std::size(legs); ++i) {
    const auto run = h.run_counting(40, 1);
    EXPECT_EQ(run.back().x, 400 + legs[i].dx) << "leg " << i + 1;
    EXPECT_EQ(run.back().y, 200 + legs[i].dy) << "leg " << i + 1;
    EXPECT_EQ(run.back().phase, legs[i].next_phase) << "leg " << i + 1;
  }
  // An empty list means no run took a path that the behaviour reports as unported.
  EXPECT_TRUE(h.world.unported_keys.empty());
}

TEST(WaveFliers, SwingTheirSpanAroundTheStartLine) {
  struct Case {
    const char* name;
    std::uint8_t anim;
    int runs;  // one whole wave
    int top, bottom, across;
  };
  const Case cases[] = {
      {"gentle: 16 up and 16 down", kGentleWave, 96, -16, 16, 48},
      {"steep: 61 up, then back down", kSteepWave, 84, -61, 0, 84},
  };
  // Worked: the gentle wave moves one pixel on each of 48 even runs out of 96, and the steep wave
  // two pixels on each of 42 even runs out of 84. Both end on the start line at y 200.
  for (const Case& c : cases) {
    ObjectHarness h = started(c.anim, 300, 200, 400);
    const auto wave = h.run_counting(c.runs, 1);
    const auto [low, high] = std::minmax_element(wave.begin(), wave.end(),
                                                 [](const auto& a, const auto& b) { return a.y < b.y; });
    EXPECT_EQ(low->y, 200 + c.top) << c.name;
    EXPECT_EQ(high->y, 200 + c.bottom) << c.name;
    EXPECT_EQ(wave.back().y, 200) << c.name;
    EXPECT_EQ(wave.back().x, 300 + c.across) << c.name;
    // The first run off the start line must be above it, since a smaller y is higher.
    EXPECT_LT(std::find_if(wave.begin(), wave.end(), [](const auto& r) { return r.y != 200; })->y, 200)
        << c.name << ": the wave goes up first";
  }
}

TEST(Pendulum, AQuarterEndsOnARunThatMovesNothing) {
  struct Case {
    const char* name;
    std::uint8_t anim;
    int steps;
    int across, rise;
  };
  const Case cases[] = {
      {"long", kLongPendulum, 36, 56, 48},
      {"short", kShortPendulum, 32, 40, 32},
  };
  // The player at x 100 is left of the start, so the first swing goes left in phase 1.
  for (const Case& c : cases) {
    ObjectHarness h = started(c.anim, 300, 200, 100);
    ASSERT_EQ(h.world.slots[1].phase, 1) << c.name;
    const auto up = h.run_counting(c.steps, 1);
    EXPECT_EQ(up.back().x, 300 - c.across) << c.name;
    EXPECT_EQ(up.back().y, 200 - c.rise) << c.name;
    EXPECT_EQ(up.back().phase, 1) << c.name;
    // The run after the quarter only changes the phase to 3; the position stays at the top of the
    // swing.
    const auto end = h.run_counting(1, 1);
    EXPECT_EQ(end[0].x, 300 - c.across) << c.name;
    EXPECT_EQ(end[0].y, 200 - c.rise) << c.name;
    EXPECT_EQ(end[0].phase, 3) << c.name;
    // One run more than the way up brings it back to the bottom, where phase 2 starts the swing to
    // the right.
    const auto down = h.run_counting(c.steps + 1, 1);
    EXPECT_EQ(down.back().x, 300) << c.name << ": back at the bottom";
    EXPECT_EQ(down.back().y, 200) << c.name;
    EXPECT_EQ(down.back().phase, 2) << c.name << ": swings on to the right";
  }
}

TEST(SquarePatrol, FirstSideIsHalfASideAndTheDirectionFollowsThePlayersSide) {
  struct Corner {
    int runs;
    std::uint16_t x, y;
    std::uint8_t phase;
  };
  struct Case {
    const char* name;
    std::uint16_t target_x;
    Corner corners[4];
  };
  const Case cases[] = {
      {"clockwise", 400, {{24, 224, 100, 3}, {48, 224, 148, 1}, {48, 176, 148, 4}, {48, 176, 100, 2}}},
      {"anticlockwise", 100, {{24, 176, 100, 3}, {48, 176, 148, 2}, {48, 224, 148, 4}, {48, 224, 100, 1}}},
  };
  for (const Case& c : cases) {
    // Worked, clockwise: the player at 400 starts it rightward, so 24 runs take it to (224, 100),
    // and each 48-run side then turns it down, left and up.
    ObjectHarness h = started(kSquare, 200, 100, c.target_x);
    for (const Corner& corner : c.corners) {
      // The player's side no longer matters once the patrol has begun.
      h.world.scan.target_x = static_cast<std::uint16_t>(500 - h.world.scan.target_x);
      // Each side moves one pixel per run: 48 runs for 48 pixels, and 24 runs for the first half
      // side.
      const auto side = h.run_counting(corner.runs, 1);
      EXPECT_EQ(side.back().x, corner.x) << c.name;
      EXPECT_EQ(side.back().y, corner.y) << c.name;
      EXPECT_EQ(side.back().phase, corner.phase) << c.name;
    }
  }
}

}  // namespace
}  // namespace orv2::objects::enemies

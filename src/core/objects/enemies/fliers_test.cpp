/*
 * Tests each flier in fliers.cpp through the harness. Slots are placed at fixed points, and the
 * player's position and the frame divider are set on the world. After a given number of runs, the
 * recorded positions, phases and slot bytes are compared with numbers traced through the
 * behaviour's tables.
 */
#include "core/objects/enemies/fliers.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

enum : std::uint8_t { kZigzag, kSwooper, kPhantom, kBird, kFloater };

ObjectHarness fliers() {
  ObjectHarness h;
  h.keys({0x59F5E, 0x58B43, 0x5902D, 0x5A1F6, 0x599A6});
  return h;
}

TEST(ZigzagFlier, GoesUpFirstThenDownAndTurnsAfterAFullBob) {
  ObjectHarness h = fliers();
  h.slot(1, active_object(200, 160, kZigzag));
  h.world.scan.target_x = 400;
  // The set-up run faces the player at 400, on the right, so the flier drifts right in phase 2.
  h.run_counting(1, 1);
  ASSERT_EQ(h.world.slots[1].phase, 2);
  // Moves on every fourth count: 23 steps up, one step that turns the bob, 23 down.
  const auto up = h.run_counting(4 * 24, 1);
  // Index 4*23-1 is the run of the 23rd moving step, 23 pixels above the start.
  EXPECT_EQ(up[4 * 23 - 1].y, 160 - 23);
  EXPECT_EQ(up.back().y, 160 - 23) << "the step that ends the half-swing moves only sideways";
  EXPECT_EQ(up.back().phase, 2) << "no turn after the rising half";
  const auto down = h.run_counting(4 * 24, 1);
  EXPECT_EQ(down.back().y, 160);
  EXPECT_EQ(down.back().phase, 1) << "turns after the full bob";
  // 48 moving steps of 2 pixels each take it 96 pixels to the right.
  EXPECT_EQ(down.back().x, 200 + 2 * 48);
  EXPECT_EQ(h.world.slots[1].flip_b, 0);
}

TEST(Swooper, SweepsFortyAcrossAndTwentyOneDownThenWaitsAimingAtThePlayer) {
  ObjectHarness h = fliers();
  h.slot(1, active_object(200, 160, kSwooper));
  h.world.scan.target_x = 400;
  h.world.scan.target_y = 100;
  h.run_counting(1, 1);
  // 42 runs hold 21 even-run steps. The first sweep goes down because byte 24 starts clear, even
  // though the player is above.
  const auto sweep = h.run_counting(42, 1);
  EXPECT_EQ(sweep.back().x, 240);
  EXPECT_EQ(sweep.back().y, 181);
  const ObjectSlot& s = h.world.slots[1];
  // Byte 28 holds the 40-run wait that is set at the end of the sweep.
  EXPECT_EQ(s.byte(28), 40);
  EXPECT_EQ(s.byte(24), 1) << "the player is higher: the next sweep goes up";
  EXPECT_EQ(s.phase, 2);
  const auto wait = h.run_counting(40, 1);
  EXPECT_EQ(wait[38].y, 181) << "waits 40 runs";
  // The 40th run ends the wait and, being an even run, sweeps one pixel up at once.
  EXPECT_EQ(wait[39].y, 180) << "the run that ends the wait sweeps too";
  h.run_counting(2, 1);
  EXPECT_EQ(h.world.slots[1].y(), 179);
}

TEST(Phantom, ShowsUpAtTheFirstFreeSpotFromTheDivider) {
  struct Case {
    const char* name;
    std::uint8_t divider;
    std::uint8_t used;
    int dx, dy;
    std::uint8_t used_after;
  };
  // Worked: divider 0x15 has low bits 5, so spot 5 moves the phantom by (-40, 16) and sets bit
  // 0x20. Divider 0x08 has low bits 0.
  const Case cases[] = {
      {"divider 5: spot 5", 0x15, 0x00, -40, 16, 0x20},
      {"spot 5 used: spot 6", 0x05, 0x20, -16, -44, 0x60},
      {"wraps past spot 7", 0x07, 0x81, -16, -20, 0x83},
      {"divider 0: spot 0", 0x08, 0x00, 0, 4, 0x01},
  };
  for (const Case& c : cases) {
    ObjectHarness h = fliers();
    ObjectSlot s = active_object(200, 160, kPhantom);
    s.byte(31) = c.used;
    h.slot(1, s);
    h.world.frame_inputs.divider = c.divider;
    h.run_behaviour(1, 1);
    const ObjectSlot& after = h.world.slots[1];
    EXPECT_EQ(after.x(), 200 + c.dx) << c.name;
    EXPECT_EQ(after.y(), 160 + c.dy) << c.name;
    EXPECT_EQ(after.byte(31), c.used_after) << c.name;
    EXPECT_EQ(after.phase, 3) << c.name;
    EXPECT_EQ(after.byte(28), 48) << c.name;
  }
}

TEST(Phantom, WithEverySpotUsedGoesForGoodAndChasesAfterFading) {
  ObjectHarness h = fliers();
  h.record_object(1, 200, 160, kPhantom);
  // All eight spot bits are used, so the first run despawns it.
  h.world.slots[1].byte(31) = 0xFF;
  h.run_behaviour(1, 1);
  EXPECT_EQ(h.world.slots[1].state, kSlotEmpty);
  EXPECT_EQ(h.world.spawned[0], 1) << "its record stays used";

  ObjectHarness chase = fliers();
  chase.slot(1, active_object(200, 160, kPhantom));
  chase.world.scan.target_x = 100;
  chase.world.scan.target_y = 100;
  // One set-up run, the 48-run fade, then 0x18 runs of the phase-4 wait, which ends by facing the
  // player at x 100.
  chase.run_counting(1 + 48 + 0x18, 1);
  const ObjectSlot& c = chase.world.slots[1];
  EXPECT_EQ(c.phase, 1) << "faces the player on the left";
  EXPECT_EQ(c.flags, 0x52);
  EXPECT_EQ(c.byte(24), 8);
}

TEST(FleeingBird, FliesAwayFromAPlayerWithin23Pixels) {
  struct Case {
    const char* name;
    std::uint16_t target_x;
    bool flies;
    int dx;
  };
  const Case cases[] = {
      {"player 24 right", 224, false, 0},
      {"player 23 right", 223, true, -3},
      {"player 23 left", 177, true, 3},
      {"player 24 left", 176, false, 0},
  };
  for (const Case& c : cases) {
    ObjectHarness h = fliers();
    h.slot(1, active_object(200, 160, kBird));
    h.world.scan.target_x = c.target_x;
    // The first run perches the bird; the second checks the distance.
    h.run_behaviour(2, 1);
    EXPECT_EQ(h.world.requests.sfx_request_2, c.flies ? 23 : 0) << c.name;
    const auto flight = h.run_behaviour(1, 1);
    EXPECT_EQ(flight[0].x, 200 + c.dx) << c.name;
    // A fleeing bird moves 3 pixels away from the player and 1 pixel up per run.
    EXPECT_EQ(flight[0].y, c.flies ? 159 : 160) << c.name;
  }
}

TEST(SwayingFloater, LandsWhereTheSwayStepEndsBeforeSinkingThenBouncesAndSettles) {
  ObjectHarness h = fliers();
  // Fills row 10 across 32 columns so that the first sway step lands, as the checks below show.
  for (std::size_t col = 0; col < 32; ++col) h.cell(col, 10, 0x10);
  ObjectSlot s = active_object(200, 160, kFloater);
  s.phase = 1;
  s.byte(24) = 5;  // a sinking step of 1 pixel
  h.slot(1, s);
  const auto landing = h.run_behaviour(1, 1);
  EXPECT_EQ(landing[0].x, 197) << "the sway step comes first";
  EXPECT_EQ(landing[0].y, 160) << "no sinking step after the landing";
  EXPECT_EQ(landing[0].phase, 5);
  EXPECT_EQ(landing[0].sprite, 150);

  // Worked: 32 runs of 2 pixels rise 64. Three runs of 3 then drop 9, and 8 settle runs drop 8,
  // leaving the floater 47 above the start.
  const auto bounce = h.run_behaviour(32, 1);
  EXPECT_EQ(bounce.back().y, 160 - 64);
  EXPECT_EQ(bounce.back().phase, 6);
  const auto drop = h.run_behaviour(3, 1);
  EXPECT_EQ(drop.back().y, 160 - 55);
  EXPECT_EQ(drop.back().sprite, 151);
  const auto settle = h.run_behaviour(8, 1);
  EXPECT_EQ(settle.back().y, 160 - 47);
  EXPECT_EQ(settle.back().phase, 1) << "sways again towards the player";
}

TEST(SwayingFloater, SwaysSlowingAndSpeedingUpWhileSinking) {
  ObjectHarness h = fliers();
  ObjectSlot s = active_object(200, 100, kFloater);
  s.phase = 1;
  h.slot(1, s);
  // Worked: 16 sway steps add up to 24 pixels left and 16 sink steps to 8 down, after which phase
  // 1 hands over to phase 3.
  const auto quarter = h.run_behaviour(16, 1);
  EXPECT_EQ(quarter.back().x, 200 - 24);
  EXPECT_EQ(quarter.back().y, 108);
  EXPECT_EQ(quarter.back().phase, 3);
  // Phase 3 walks the same table back from 15 to 0, returning the 24 pixels, then hands over to
  // phase 2.
  const auto back = h.run_behaviour(16, 1);
  EXPECT_EQ(back.back().x, 200) << "speeds up to the right over the same steps";
  EXPECT_EQ(back.back().phase, 2);
}

}  // namespace
}  // namespace orv2::objects::enemies

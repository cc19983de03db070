/*
 * Steps each fixed-stroke hazard in a fresh object harness. Each test puts one active object in a
 * slot and places the player through the scan, then calls run_counting or run_behaviour and checks
 * what the runs return and the live slot. Most tests spend one start-up run before timing a cycle.
 */
#include "core/objects/enemies/bobbers_and_plants.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

// Indices 0 to 3, in the order of the four keys passed to the harness in bobbers().
enum : std::uint8_t { kBobber, kPlant, kShuttle, kFiringPlant };

ObjectHarness bobbers() {
  ObjectHarness h;
  h.keys({0x591F9, 0x59487, 0x5966C, 0x58541});
  return h;
}

// The player's height only picks the first quarter's direction, and a player level with the bobber
// at 200 counts as above. The second quarter ends back at 200 and the third 24 pixels past it.
TEST(VerticalBobber, FirstQuarterGoesTowardsThePlayer) {
  struct Case {
    const char* name;
    std::uint16_t target_y;
    int quarter;  // y after the first quarter
    int half;     // y after the second
  };
  const Case cases[] = {
      {"player above", 100, -24, 0},
      {"player level", 200, -24, 0},
      {"player below", 300, 24, 0},
  };
  for (const Case& c : cases) {
    ObjectHarness h = bobbers();
    h.slot(1, active_object(200, 200, kBobber));
    h.world.scan.target_y = c.target_y;
    h.run_counting(1, 1);
    // It moves on every fourth count: 15 steps a quarter.
    const auto first = h.run_counting(60, 1);
    EXPECT_EQ(first.back().y, 200 + c.quarter) << c.name;
    const auto second = h.run_counting(60, 1);
    EXPECT_EQ(second.back().y, 200 + c.half) << c.name << ": falls back through the start";
    const auto third = h.run_counting(60, 1);
    EXPECT_EQ(third.back().y, 200 - c.quarter) << c.name << ": a swing of 48 pixels";
  }
}

TEST(PipePlant, Waits128RunsRises24Waits48SinksAndWaits64) {
  ObjectHarness h = bobbers();
  h.slot(1, active_object(200, 200, kPlant));
  h.run_counting(1, 1);
  EXPECT_EQ(h.world.slots[1].flip_a, 0x80) << "behind the pipe";
  const auto hidden = h.run_counting(128, 1);
  EXPECT_EQ(hidden.back().y, 200);
  const auto rise = h.run_counting(15, 1);
  // The first rising run already takes 3 pixels; 15 runs take 24, from 200 to 176.
  EXPECT_EQ(rise[0].y, 197);
  EXPECT_EQ(rise.back().y, 176);
  EXPECT_EQ(rise.back().phase, 2);
  const auto top = h.run_counting(48, 1);
  EXPECT_EQ(top.back().y, 176);
  // The sink starts on an even count and takes one pixel every second run.
  const auto sink = h.run_counting(47, 1);
  EXPECT_EQ(sink[0].y, 177);
  EXPECT_EQ(sink[1].y, 177);
  EXPECT_EQ(sink[2].y, 178);
  // Over 47 runs it moves on runs 0, 2, ..., 46: 24 pixels, from 176 back to 200.
  EXPECT_EQ(sink.back().y, 200);
  EXPECT_EQ(sink.back().phase, 1);
  const auto bottom = h.run_counting(64, 1);
  EXPECT_EQ(bottom.back().y, 200);
  // After the 64-run wait the next rise starts at once; the 128-run wait comes only at the start.
  EXPECT_EQ(h.run_counting(1, 1)[0].y, 197);
}

// The first run moves y from 204 to 200. Heading right towards x 400, it turns at 248 after 48
// runs, then covers the 96 pixels back to 152 in 16 + 80 runs.
TEST(HorizontalShuttle, TurnsAfter48ThenEvery96PixelsAndFlashesAfterEachTurn) {
  ObjectHarness h = bobbers();
  h.slot(1, active_object(200, 204, kShuttle));
  h.world.scan.target_x = 400;
  const auto start = h.run_counting(1, 1);
  EXPECT_EQ(start[0].y, 200);
  const auto out = h.run_counting(48, 1);
  EXPECT_EQ(out.back().x, 248);
  EXPECT_EQ(out.back().phase, 1);
  const ObjectSlot& s = h.world.slots[1];
  // Byte 28 reads 16 right after the turn, the same number of runs after which flip_c is 0x10
  // again.
  EXPECT_EQ(s.byte(28), 16);
  h.run_counting(16, 1);
  EXPECT_EQ(h.world.slots[1].flip_c, 0x10) << "steady again after 16 runs";
  const auto back = h.run_counting(80, 1);
  EXPECT_EQ(back.back().x, 152);
  EXPECT_EQ(back.back().phase, 2);
}

// Offsets of 23 (223, 177) keep phase 0; offsets of 24 (224, 176) start phase 1 on the first run.
TEST(FiringPipePlant, StaysHiddenWhileThePlayerIsWithin23Pixels) {
  struct Case {
    std::uint16_t target_x;
    std::uint8_t phase;
  };
  const Case cases[] = {{223, 0}, {224, 1}, {177, 0}, {176, 1}};
  for (const Case& c : cases) {
    ObjectHarness h = bobbers();
    h.slot(1, active_object(200, 200, kFiringPlant));
    h.world.scan.target_x = c.target_x;
    const auto run = h.run_behaviour(1, 1);
    EXPECT_EQ(run[0].phase, c.phase) << c.target_x;
    EXPECT_EQ(h.world.slots[1].flip_a, 0x80) << c.target_x;
  }
}

TEST(FiringPipePlant, RisesFiresAtThePlayerWaitsAndSinksWhateverThePlayerDoes) {
  ObjectHarness h = bobbers();
  h.slot(1, active_object(200, 200, kFiringPlant));
  h.world.scan.target_x = 300;
  h.world.scan.target_y = 250;  // below the plant
  h.run_counting(1, 1);
  ASSERT_EQ(h.world.slots[1].phase, 1);
  h.world.scan.target_x = 200;  // now close: the cycle goes on
  const auto rise = h.run_counting(32, 1);
  EXPECT_EQ(rise.back().y, 168);
  EXPECT_EQ(rise.back().sprite, 21);
  EXPECT_EQ(rise.back().phase, 2);
  const ObjectSlot& shot = h.world.slots[0];
  EXPECT_EQ(shot.state, kSlotParked);
  EXPECT_EQ(shot.anim, 0x0E);
  EXPECT_EQ(shot.sprite, 0x16);
  EXPECT_EQ(shot.flip_b, 0x20 | 0x40) << "faces right, aimed down";
  const auto wait = h.run_counting(48, 1);
  EXPECT_EQ(wait.back().phase, 3);
  EXPECT_EQ(wait.back().sprite, 20);
  const auto sink = h.run_counting(32, 1);
  EXPECT_EQ(sink.back().y, 200);
  EXPECT_EQ(sink.back().phase, 4);
}

// A non-zero pipe_flag empties the slot on its very first run.
TEST(FiringPipePlant, GoesAwayWhenContactIsOff) {
  ObjectHarness h = bobbers();
  h.slot(1, active_object(200, 200, kFiringPlant));
  h.world.snapshot.pipe_flag = 1;
  h.run_behaviour(1, 1);
  EXPECT_EQ(h.world.slots[1].state, kSlotEmpty);
}

}  // namespace
}  // namespace orv2::objects::enemies

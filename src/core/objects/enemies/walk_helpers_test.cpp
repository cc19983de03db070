/*
 * Tests the walk helpers on a layout of 16-pixel cells, where an object standing on the floor row
 * has y 160 and the wall probes look into the row above. Each test calls the helpers by hand and
 * sets frame_count first to choose an even or an odd run. Positions, phases, flip_b and the
 * returned results are then compared against traced values. hop_heights measures each hop as the
 * highest point reached between two landings.
 */
#include "core/objects/enemies/walk_helpers.hpp"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

constexpr std::uint8_t kSolid = 0x10;
constexpr std::size_t kFloorRow = 10;   // y 160..175
constexpr std::uint16_t kFloorY = 160;  // an object standing on the floor row
constexpr std::size_t kBodyRow = 9;     // where the wall probes look

// A harness whose floor row is solid from column `first` to `last`.
ObjectHarness floor_harness(std::size_t first = 0, std::size_t last = 31) {
  ObjectHarness h;
  for (std::size_t c = first; c <= last; ++c) h.cell(c, kFloorRow, kSolid);
  return h;
}

TEST(PatrolStep, TurnsAtWallsAtOnceAndAtLedgesOneRunLater) {
  struct Case {
    const char* name;
    std::size_t floor_first, floor_last;
    int wall_column;  // solid cell in the body row, or -1
    std::uint16_t start_x;
    std::uint8_t phase;
    std::uint16_t turn_x;  // x on the run the walker turns
    PatrolResult turn;
  };
  // Floor columns 4..11 span x 64..191. Walking left from 70, the walker reaches 63 over column 3,
  // which has no floor, and turns on the next run; walking right, it reaches 192. Walls in column
  // 3 (x 48..63) and column 12 (x 192..207) stop it at 70 and 185, which fits a wall probe
  // reaching 7 pixels ahead.
  const Case cases[] = {
      {"ledge on the left", 4, 11, -1, 70, 1, 63, PatrolResult::kTurnedAtEdge},
      {"ledge on the right", 4, 11, -1, 185, 2, 192, PatrolResult::kTurnedAtEdge},
      {"wall on the left", 0, 31, 3, 75, 1, 70, PatrolResult::kTurnedAtWall},
      {"wall on the right", 0, 31, 12, 180, 2, 185, PatrolResult::kTurnedAtWall},
  };
  for (const Case& c : cases) {
    ObjectHarness h = floor_harness(c.floor_first, c.floor_last);
    if (c.wall_column >= 0) h.cell(static_cast<std::size_t>(c.wall_column), kBodyRow, kSolid);
    WorkingSlot copy{active_object(c.start_x, kFloorY, 0)};
    copy.slot.phase = c.phase;
    const auto layout = h.view();
    std::vector<PatrolResult> results;
    std::vector<std::uint16_t> xs;
    for (int run = 0; run < 40 && results.size() < 40; ++run) {
      // frame_count follows the run number, so run 0 is even and each walker moves before its
      // first ground test.
      h.world.clock.frame_count = static_cast<std::uint8_t>(run);
      results.push_back(patrol_step(h.world, copy, layout));
      xs.push_back(copy.slot.x());
      if (results.back() == PatrolResult::kTurnedAtEdge || results.back() == PatrolResult::kTurnedAtWall)
        break;
    }
    ASSERT_EQ(results.back(), c.turn) << c.name;
    EXPECT_EQ(xs.back(), c.turn_x) << c.name;
    EXPECT_NE(copy.slot.phase, c.phase) << c.name;
    // One toggle of bit 5 is expected in every case.
    EXPECT_EQ(copy.slot.flip_b, 0x20) << c.name;
    if (c.turn == PatrolResult::kTurnedAtEdge) {
      // The step over the edge came on the run before.
      EXPECT_EQ(results[results.size() - 2], PatrolResult::kMoved) << c.name;
      EXPECT_EQ(xs[xs.size() - 2], c.turn_x) << c.name;
    }
  }
  // A phase outside 1..2 returns kNotWalking before the copy is touched.
  WorkingSlot idle{active_object(100, kFloorY, 0)};
  ObjectHarness h = floor_harness();
  EXPECT_EQ(patrol_step(h.world, idle, h.view()), PatrolResult::kNotWalking);
  EXPECT_EQ(idle.slot, active_object(100, kFloorY, 0));
}

// Heights of the hops a ground walker makes from the floor, in order.
std::vector<int> hop_heights(ObjectHarness& h, WorkingSlot& copy, int hops) {
  std::vector<int> heights;
  int top = kFloorY;
  const auto layout = h.view();
  // frame_count is the run number cut to 8 bits, so odd and even runs still alternate through the
  // wrap. A hop is counted on the run where byte 24 goes from 1 to 0.
  for (int run = 1; run < 2000 && static_cast<int>(heights.size()) < hops; ++run) {
    h.world.clock.frame_count = static_cast<std::uint8_t>(run);
    const std::uint8_t falling = copy.slot.byte(24);
    ground_walker_step(h.world, copy, layout);
    top = std::min<int>(top, copy.slot.y());
    if (falling == 1 && copy.slot.byte(24) == 0) {
      heights.push_back(kFloorY - top);
      top = kFloorY;
    }
  }
  return heights;
}

TEST(GroundWalker, FullHopThenThreeLowHopsCappedByACeiling) {
  struct Case {
    const char* name;
    int ceiling_row;  // solid row above, or -1
    std::vector<int> heights;
  };
  // Under row 6 (y 96..111), the full hop climbs 157, 155, … 131, 130, 128. At 128 the probe 18
  // pixels up reaches 110 inside row 6, so the rise stops 32 pixels up. Low hops peak at 147,
  // whose probe at 129 is open.
  const Case cases[] = {
      {"open sky", -1, {40, 13, 13, 13, 40}},
      {"ceiling row 6 caps the full hop", 6, {32, 13, 13, 13, 32}},
  };
  for (const Case& c : cases) {
    ObjectHarness h = floor_harness();
    if (c.ceiling_row >= 0) {
      for (std::size_t col = 0; col < 32; ++col) h.cell(col, static_cast<std::size_t>(c.ceiling_row), kSolid);
    }
    WorkingSlot copy{active_object(400, kFloorY, 0)};
    copy.slot.phase = 1;
    // With target_x 0 to the left of x 400, the fourth landing's face_target chooses phase 1.
    h.world.scan.target_x = 0;
    std::vector<int> heights = hop_heights(h, copy, 4);
    EXPECT_EQ(copy.slot.phase, 1) << c.name << ": the fourth landing faces the target";
    heights.push_back(hop_heights(h, copy, 1).at(0));
    EXPECT_EQ(heights, c.heights) << c.name;
    EXPECT_EQ(copy.slot.y(), kFloorY) << c.name;
    // The fifth hop is full again, and its landing is the first of a new count, so phase 1 becomes
    // 3.
    EXPECT_EQ(copy.slot.phase, 3) << c.name << ": landed once, still walking left";
  }
}

TEST(GroundWalker, StepsIntoAWallThenTurnsAndWalksOut) {
  ObjectHarness h = floor_harness();
  h.cell(5, kBodyRow, kSolid);  // x 80..95
  WorkingSlot copy{active_object(103, kFloorY, 0)};
  copy.slot.phase = 1;
  const auto layout = h.view();
  h.world.clock.frame_count = 0;
  // Frame 0 is even: the walker steps to 102, its probe at 95 lies in column 5, and it turns. The
  // next even run takes it back to 103.
  ground_walker_step(h.world, copy, layout);
  EXPECT_EQ(copy.slot.x(), 102);
  EXPECT_EQ(copy.slot.phase, 2);
  EXPECT_EQ(copy.slot.flip_b, 0x20);
  h.world.clock.frame_count = 2;
  ground_walker_step(h.world, copy, layout);
  EXPECT_EQ(copy.slot.x(), 103);
}

TEST(WalkAndFall, KeepsTheFallSpeedAndNeedsARowAlignedFloor) {
  // Floor from column 0 to 9; a lower floor at row 14 (y 224).
  ObjectHarness h = floor_harness(0, 9);
  for (std::size_t col = 0; col < 32; ++col) h.cell(col, 14, kSolid);
  const auto layout = h.view();
  // The floor ends at x 159, so the second step right, to 160, leaves the floor.
  WorkingSlot copy{active_object(158, kFloorY, 0)};
  copy.slot.phase = 2;  // right, on the ground
  // With the index preset to 21, the first fall step is expected to add 3 pixels.
  copy.slot.byte(16) = 21;
  EXPECT_EQ(walk_and_fall(h.world, copy, layout, 1), WalkResult::kWalked);
  EXPECT_EQ(walk_and_fall(h.world, copy, layout, 1), WalkResult::kStartedFall);  // x 160: no floor
  EXPECT_EQ(copy.slot.phase, 4);
  EXPECT_EQ(walk_and_fall(h.world, copy, layout, 3), WalkResult::kWalked);
  EXPECT_EQ(copy.slot.y(), kFloorY + 3) << "a later fall starts at the last speed";
  // y 0x0104 lies in the floor row's lower part: never a floor, whatever the metatile.
  WorkingSlot low{active_object(40, 0x0104, 0)};
  EXPECT_FALSE(ground_probe(h.world, low, layout, 40, 0x0104));
  int guard = 0;
  // Mode phase − 1 keeps the walker falling right (mode 3) until it lands; the guard stops the
  // test after 40 tries.
  while (walk_and_fall(h.world, copy, layout, static_cast<std::uint8_t>(copy.slot.phase - 1)) !=
         WalkResult::kLanded) {
    ASSERT_LT(++guard, 40);
  }
  // The landing lies in row 14 (y 224..239), and a y & 0x0C of 0 puts it within the first 4 pixels
  // of that row.
  EXPECT_EQ(copy.slot.y() & 0xFFF0, 224);
  EXPECT_EQ(copy.slot.y() & 0x0C, 0);
  EXPECT_EQ(copy.slot.phase, 2);
}

TEST(LedgeWalker, OutsideItsPhasesLeavesTheCopyAlone) {
  ObjectHarness h = floor_harness();
  // Phases 0 and 5 lie just outside 1..4.
  for (const std::uint8_t phase : {0, 5}) {
    WorkingSlot copy{active_object(100, kFloorY, 0)};
    copy.slot.phase = phase;
    const ObjectSlot before = copy.slot;
    ledge_walker(h.world, copy, h.view(), phase);
    EXPECT_EQ(copy.slot, before) << int(phase);
  }
}

}  // namespace
}  // namespace orv2::objects::enemies

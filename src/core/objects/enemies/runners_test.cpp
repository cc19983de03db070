/*
 * Tests drive the three runner behaviours through ObjectHarness on a floor of solid metatiles in
 * row 10, either one behaviour run at a time or as whole frames through step. Each test places a
 * slot, sometimes adds walls or ceilings as extra solid cells, runs until a phase or state change,
 * and checks position, phase, flags and records.
 */
#include "core/objects/enemies/runners.hpp"

#include <gtest/gtest.h>

#include "core/objects/slot_bytes.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

constexpr std::uint8_t kSolid = 0x10;
constexpr std::uint16_t kFloorY = 160;

// Anim numbers index the key list given in runners(), in order.
enum : std::uint8_t { kRunner, kPopup, kItem };

ObjectHarness runners() {
  ObjectHarness h;
  h.keys({0x5A031, 0x59E5B, 0x58712});
  // Row 10 covers y 160..175, so kFloorY is the top of the floor.
  for (std::size_t col = 0; col < 32; ++col) h.cell(col, 10, kSolid);
  return h;
}

TEST(BouncingRunner, HopsEightPixelsAndVanishesAtAWallForGood) {
  ObjectHarness h = runners();
  h.cell(5, 9, kSolid);  // a wall at x 80..95
  h.records({test::harness_record(200, kFloorY, kRunner)});
  ASSERT_TRUE(h.world.spawn_from_record(0, kRecordBase, h.object_tables()));
  // The record's object is made active by hand and the counts set to one active object before any
  // run.
  h.world.slots[0].state = kSlotActive;
  h.world.counts.parked_count = 0;
  h.world.counts.active_count = 1;
  h.run_counting(1, 0);
  EXPECT_EQ(h.world.slots[0].x(), 184) << "starts 16 px ahead";
  EXPECT_EQ(h.world.slots[0].phase, 1);
  // Sixteen runs cover a whole eight-run rise and the start of the fall, so the lowest y seen is
  // the top of the hop.
  const auto hop = h.run_counting(16, 0);
  int top = kFloorY;
  for (const auto& r : hop) top = std::min<int>(top, r.y);
  EXPECT_EQ(kFloorY - top, 8);
  int runs = 0;
  std::uint16_t last_x = 0;
  while (h.world.slots[0].state != kSlotEmpty) {
    last_x = h.world.slots[0].x();
    h.run_counting(1, 0);
    // Guard against a runner that never despawns.
    ASSERT_LT(++runs, 200);
  }
  EXPECT_EQ(last_x, 102) << "the first blocked step removes it";
  EXPECT_EQ(h.world.records[0].mode_flag, 2) << "the record stays consumed";
  EXPECT_EQ(h.world.spawned[0], 1);
  // defeat_mode is expected back at 0 after the run, with no defeat counted.
  EXPECT_EQ(h.world.counts.defeat_mode, 0);
  EXPECT_EQ(h.world.defeat_count, 0) << "no reward";
}

TEST(PopupWalker, RisesUnderOpenSpaceAndReturnsToItsHeight) {
  struct Case {
    const char* name;
    bool ceiling;  // solid metatile 18 px above its origin
    int rise;
  };
  const Case cases[] = {{"open above", false, 32}, {"solid above", true, 0}};
  for (const Case& c : cases) {
    ObjectHarness h = runners();
    // The ceiling cell is column 100>>4 = 6, row (160−18)>>4 = 8, the metatile the rise check
    // reads at y − 18.
    if (c.ceiling) h.cell(100 >> 4, (kFloorY - 18) >> 4, kSolid);
    ObjectSlot s = active_object(100, kFloorY, kPopup);
    // Starts directly in phase 3 at the low sprite; the loop ends when phase 4 hands back to
    // walking.
    s.phase = 3;
    s.sprite = 0x35;
    h.slot(0, s);
    // A target to the right means it walks on in phase 2.
    h.world.scan.target_x = 300;
    int top = kFloorY, runs = 0;
    while (h.world.slots[0].phase >= 3) {
      h.run_counting(1, 0);
      top = std::min<int>(top, h.world.slots[0].y());
      ASSERT_LT(++runs, 300) << c.name;
    }
    EXPECT_EQ(kFloorY - top, c.rise) << c.name;
    EXPECT_EQ(h.world.slots[0].y(), kFloorY) << c.name;
    EXPECT_EQ(h.world.slots[0].sprite, 0x35) << c.name;
    EXPECT_EQ(h.world.slots[0].phase, 2) << c.name;
  }
}

TEST(PopupWalker, PopsUpEvery48PixelsAndTurnsAtWalls) {
  ObjectHarness h = runners();
  h.slot(0, active_object(100, kFloorY, kPopup));
  h.world.scan.target_x = 300;
  h.run_counting(1, 0);
  const auto walk = h.run_counting(48, 0);
  // After the phase-0 run, runs 1..47 walk right and run 48 reaches x 148 and switches to phase 3.
  EXPECT_EQ(walk[46].phase, 2);
  EXPECT_EQ(walk[47].phase, 3);
  EXPECT_EQ(walk[47].x, 148);
  ObjectHarness wall = runners();
  wall.cell(10, 9, kSolid);  // x 160..175
  // At x 153 moving right the probe reaches the wall at 160, so the first run turns it without
  // moving.
  ObjectSlot s = active_object(153, kFloorY, kPopup);
  s.phase = 2;
  wall.slot(0, s);
  wall.run_counting(1, 0);
  EXPECT_EQ(wall.world.slots[0].phase, 1);
  EXPECT_EQ(wall.world.slots[0].x(), 153);
}

TEST(EmergingItem, WaitsHiddenUntilBumpedThenRisesAndWalksRight) {
  ObjectHarness h = runners();
  h.camera(0x100, 0xA0).player_at(0x40, 0x40);
  h.slot(3, active_object(0x100, 0x90, kItem));
  // Six frames without a bump leave it hidden and in place.
  for (int frame = 0; frame < 6; ++frame) h.step();
  const ObjectSlot waiting = h.world.slots[3];
  EXPECT_EQ(waiting.phase, 0);
  EXPECT_EQ(waiting.flags, 0x80);
  EXPECT_EQ(waiting.flip_a, 0x80) << "behind the background";
  EXPECT_EQ(waiting.y(), 0x90);
  // A bump from below takes it into its rise: 16 px down into the block, then 8 px up.
  h.world.slots[3].hit = 0x20;
  h.step();
  EXPECT_EQ(h.world.slots[3].phase, 1);
  EXPECT_EQ(h.world.slots[3].y(), 0xA0);
  EXPECT_EQ(h.world.slots[3].flags, kItem + 0x70);
  int frames = 0;
  while (h.world.slots[3].phase == 1) {
    h.step();
    ASSERT_LT(++frames, 40);
  }
  // Eight one-pixel runs of phase 1 end at 0xA0 − 8, in phase 3 and in front of the background.
  EXPECT_EQ(h.world.slots[3].y(), 0xA0 - 8);
  EXPECT_EQ(h.world.slots[3].phase, 3);
  EXPECT_EQ(h.world.slots[3].flip_a, 0);
  const std::uint16_t x = h.world.slots[3].x();
  for (int frame = 0; frame < 8; ++frame) h.step();
  EXPECT_GT(h.world.slots[3].x(), x) << "walks right";
}

TEST(EmergingItem, InTheColourEditionStaysInFront) {
  ObjectHarness h = runners();
  // With vivid set, the re-arm in phase 0 keeps flip_a at 0.
  h.world.setup.vivid = 1;
  h.slot(0, active_object(100, 0x90, kItem));
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].flip_a, 0);
  EXPECT_EQ(h.world.slots[0].flags, 0x80);
}

}  // namespace
}  // namespace orv2::objects::enemies

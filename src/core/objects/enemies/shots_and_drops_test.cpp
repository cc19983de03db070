/*
 * Runs each shot and drop behaviour through an ObjectHarness whose ground is one solid row at y
 * 160. Each test puts an object in slot 1, steps its behaviour one or more runs, and checks the
 * recorded positions and phases, the sound requests and the slot fields left behind. The enum
 * values are the anim numbers and line up one-to-one with the seven keys given to the harness.
 */
#include "core/objects/enemies/shots_and_drops.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

// Cell value the tests use for solid ground and ceiling.
constexpr std::uint8_t kSolid = 0x10;
enum : std::uint8_t { kFourWay, kSloped, kBody, kFaller, kCrusher, kEgg, kSlidingItem };

ObjectHarness shots() {
  ObjectHarness h;
  h.keys({0x5A816, 0x585ED, 0x5AA68, 0x595B2, 0x593DA, 0x59376, 0x5A8E4});
  for (std::size_t col = 0; col < 32; ++col) h.cell(col, 10, kSolid);  // ground at y 160
  return h;
}

// A record's object at (x, y) in slot 1, its record in use.
ObjectHarness with_record_object(std::uint8_t anim, std::uint16_t x, std::uint16_t y) {
  ObjectHarness h = shots();
  h.record_object(1, x, y, anim);
  return h;
}

// The first run only sets the phase from flip_b (bit 0 up, bit 5 right) and clears bit 0; movement
// starts on the second run. For "up-right", 0x21 gives phase 2, and the second run moves it to
// (201, 99).
TEST(FourWayShot, TakesItsWayFromItsFacingBitsAndDoesNotMoveOnItsFirstRun) {
  struct Case {
    const char* name;
    std::uint8_t flip_b;
    std::uint8_t phase;
    int dx, dy;
  };
  const Case cases[] = {
      {"up-left", 0x01, 1, -1, -1},
      {"up-right", 0x21, 2, 1, -1},
      {"flat left", 0x00, 3, -2, 0},
      {"flat right", 0x20, 4, 2, 0},
  };
  for (const Case& c : cases) {
    ObjectHarness h = shots();
    ObjectSlot s = active_object(200, 100, kFourWay);
    s.flip_b = c.flip_b;
    h.slot(1, s);
    const auto run = h.run_behaviour(2, 1);
    EXPECT_EQ(run[0].x, 200) << c.name;
    EXPECT_EQ(run[0].y, 100) << c.name;
    EXPECT_EQ(run[0].phase, c.phase) << c.name;
    EXPECT_EQ(h.world.slots[1].flip_b & 1, 0) << c.name;
    EXPECT_EQ(run[1].x, 200 + c.dx) << c.name;
    EXPECT_EQ(run[1].y, 100 + c.dy) << c.name;
  }
}

// Bit 5 of flip_b picks right and bit 6 picks down, and the first run clears bit 6. For "right,
// down", 0x60 lifts it from y 100 to 88, and the second run moves it to (202, 89).
TEST(SlopedShot, FirstRunLiftsItTwelvePixelsThenItSlopes) {
  struct Case {
    const char* name;
    std::uint8_t flip_b;
    int dx, dy;
  };
  const Case cases[] = {
      {"left, up", 0x00, -2, -1},
      {"right, up", 0x20, 2, -1},
      {"right, down", 0x60, 2, 1},
  };
  for (const Case& c : cases) {
    ObjectHarness h = shots();
    ObjectSlot s = active_object(200, 100, kSloped);
    s.flip_b = c.flip_b;
    h.slot(1, s);
    const auto run = h.run_behaviour(2, 1);
    EXPECT_EQ(run[0].x, 200) << c.name;
    EXPECT_EQ(run[0].y, 88) << c.name;
    EXPECT_EQ(h.world.slots[1].flip_b & 0x40, 0) << c.name;
    EXPECT_EQ(run[1].x, 200 + c.dx) << c.name;
    EXPECT_EQ(run[1].y, 88 + c.dy) << c.name;
  }
}

TEST(KnockedOffBody, RisesSixteenFallsAndIsParkedAtItsOriginWithoutCountingADefeat) {
  ObjectHarness h = with_record_object(kBody + 1, 200, 150);
  // The keys are replaced so that anims 2 and 3 both run the body key. The object starts as anim
  // 3, and the test expects the parked slot to hold anim 2.
  h.keys({0x5A816, 0x585ED, 0x5AA68, 0x5AA68});
  h.run_behaviour(1, 1);
  // The first run lifts it 20 pixels, from 150 to 130, and turns it upside down. The next eight
  // runs rise 16 more, to 114, and reach phase 2.
  EXPECT_EQ(h.world.slots[1].y(), 130);
  EXPECT_EQ(h.world.slots[1].flip_b & 0x40, 0x40) << "upside down";
  const auto rise = h.run_behaviour(8, 1);
  EXPECT_EQ(rise.back().y, 114);
  EXPECT_EQ(rise.back().phase, 2);
  h.run_behaviour(3, 1);
  // Below the console screen: the test uses the position the run starts from.
  ObjectSlot s = h.world.slots[1];
  // Putting it at screen y 160 makes the next run see it out of the picture.
  s.screen_y = 160;
  h.slot(1, s);
  const auto gone = h.run_behaviour(1, 1);
  EXPECT_EQ(gone[0].state, kSlotParked);
  EXPECT_EQ(gone[0].x, 200);
  EXPECT_EQ(gone[0].y, 150);
  EXPECT_EQ(gone[0].anim, kBody);
  EXPECT_EQ(h.world.defeat_count, 0);
  EXPECT_TRUE(h.world.unported_keys.empty());
}

TEST(ShakingFaller, ShakesSixteenRunsWhenThePlayerIsWithin55ThenFallsAtDoubleSpeed) {
  struct Case {
    std::uint16_t target_x;
    bool shakes;
  };
  // The player is exactly 55 pixels away at 255 and 145, and one pixel too far at 256 and 144.
  const Case cases[] = {{255, true}, {256, false}, {145, true}, {144, false}};
  for (const Case& c : cases) {
    ObjectHarness h = shots();
    h.slot(1, active_object(200, 100, kFaller));
    h.world.scan.target_x = c.target_x;
    h.run_behaviour(1, 1);
    EXPECT_EQ(h.world.slots[1].phase, c.shakes ? 1 : 0) << c.target_x;
    EXPECT_EQ(h.world.requests.sfx_request_2, c.shakes ? 21 : 0) << c.target_x;
  }
  ObjectHarness h = shots();
  h.slot(1, active_object(200, 100, kFaller));
  h.world.scan.target_x = 200;
  h.run_behaviour(1, 1);
  const auto shake = h.run_behaviour(16, 1);
  // While shaking, x alternates between 203 and 200 from run to run, and the sixteenth run ends on
  // 203 with phase 2.
  EXPECT_EQ(shake[0].x, 203);
  EXPECT_EQ(shake[1].x, 200);
  EXPECT_EQ(shake.back().phase, 2);
  EXPECT_EQ(shake.back().x, 203) << "fifteen shakes leave it 3 pixels aside";
  const auto fall = h.run_behaviour(6, 1);
  // The fall steps 0, 0, 1, 1, 1, 2 are doubled, so the object ends at 100 + 2 × 5 = 110.
  EXPECT_EQ(fall.back().y, 100 + 2 * (0 + 0 + 1 + 1 + 1 + 2));
}

TEST(DroppingCrusher, DropsOnANearPlayerAndClimbsBackToTheCeiling) {
  ObjectHarness h = shots();
  // Cell column 12 covers x 192..207, which spans the crusher at x 200.
  h.cell(12, 3, kSolid);  // ceiling at y 48..63
  h.slot(1, active_object(200, 100, kCrusher));
  h.world.scan.target_x = 248;
  h.run_behaviour(1, 1);
  EXPECT_EQ(h.world.slots[1].phase, 0) << "48 pixels away: waits";
  h.world.scan.target_x = 247;
  h.run_behaviour(1, 1);
  ASSERT_EQ(h.world.slots[1].phase, 1);
  std::vector<test::SlotRecord> drop;
  // The cap of 40 runs stops the loop if the phase never leaves 1; the climb loop's cap of 200
  // does the same for phase 2.
  for (int i = 0; i < 40 && h.world.slots[1].phase == 1; ++i) drop.push_back(h.run_behaviour(1, 1).back());
  EXPECT_EQ(drop.back().phase, 2);
  EXPECT_EQ(h.world.requests.sfx_request_2, 10);
  const std::uint16_t landed = drop.back().y;
  EXPECT_GE(landed, 160);
  std::vector<test::SlotRecord> climb;
  for (int i = 0; i < 200 && h.world.slots[1].phase == 2; ++i) climb.push_back(h.run_behaviour(1, 1).back());
  EXPECT_EQ(climb.back().phase, 0);
  // Stopping at y 81 puts the point 18 pixels above it on the ceiling's lowest row, 63.
  EXPECT_EQ(climb.back().y, 63 + 18) << "stops where the point 18 above it meets the ceiling";
}

TEST(Egg, FallsRestsShakesAndHatchesKeepingItsPlaceAndByte31) {
  ObjectHarness h = with_record_object(kEgg, 200, 150);
  ObjectSlot s = h.world.slots[1];
  // These four fields are set to values the test can recognise afterwards; the hatched object must
  // still hold them.
  s.byte(31) = 0x5A;
  s.flip_a = 0x80;
  s.screen_x = 77;
  s.screen_y = 66;
  h.slot(1, s);
  h.world.scan.target_x = 100;
  h.run_counting(1, 1);
  EXPECT_EQ(h.world.requests.sfx_request_3, 1);
  std::vector<test::SlotRecord> fall;
  for (int i = 0; i < 40 && h.world.slots[1].phase == 1; ++i) fall.push_back(h.run_counting(1, 1).back());
  const std::uint16_t rest_y = h.world.slots[1].y();
  EXPECT_EQ(rest_y, 160);
  // 128 runs of resting bring it to phase 3, the shaking stage.
  h.run_counting(128, 1);
  EXPECT_EQ(h.world.slots[1].phase, 3);
  // After 62 more runs it is still an egg; the next run hatches it.
  h.run_counting(62, 1);
  EXPECT_EQ(h.world.slots[1].anim, kEgg);
  h.run_counting(1, 1);
  const ObjectSlot& hatched = h.world.slots[1];
  EXPECT_EQ(hatched.anim, 62);
  EXPECT_EQ(hatched.byte(31), 0x5A);
  EXPECT_EQ(hatched.x(), 200);
  EXPECT_EQ(hatched.y(), rest_y);
  EXPECT_EQ(hatched.state, kSlotActive);
  EXPECT_EQ(hatched.screen_x, 77);
  EXPECT_EQ(hatched.screen_y, 66);
  EXPECT_EQ(hatched.flip_a, 0x80);
  EXPECT_EQ(hatched.sprite, 112);
  EXPECT_EQ(hatched.flags, 0x52);
  // The player at x 100 is left of the egg at 200, and the hatched object takes phase 1.
  EXPECT_EQ(hatched.phase, 1) << "faces the player on the left";
  EXPECT_EQ(hatched.byte(24), 8);
  EXPECT_EQ(hatched.byte(28), 48);
  EXPECT_EQ(hatched.byte(16), 0) << "the restart cleared its counters";
}

TEST(SlidingItem, LeavesItsCompanionWhereItStoodSlidesAwayAndFallsOffEdges) {
  ObjectHarness h = shots();
  // Cells with value 0x58 are not ground, so the floor stops at column 14, which begins at x 224.
  for (std::size_t col = 14; col < 32; ++col) h.cell(col, 10, 0x58);  // the ground ends at x 224
  h.slot(1, active_object(200, 160, kSlidingItem));
  h.world.scan.target_x = 100;  // the player is left: the item slides right
  h.run_counting(1, 1);
  // The companion appears in slot 0, parked, at the item's starting y of 160.
  const ObjectSlot& companion = h.world.slots[0];
  EXPECT_EQ(companion.state, kSlotParked);
  EXPECT_EQ(companion.anim, 0x37);
  EXPECT_EQ(companion.sprite, 0x5A);
  EXPECT_EQ(companion.y(), 160) << "spawned before the item moves up";
  EXPECT_EQ(companion.flip_b, 0x20);
  const ObjectSlot& item = h.world.slots[1];
  // On the same first run the item rises 16 pixels, to 144, and starts sliding in phase 1.
  EXPECT_EQ(item.y(), 144);
  EXPECT_EQ(item.phase, 1);
  EXPECT_EQ(item.flags, 0x85);
  EXPECT_EQ(h.world.requests.sfx_request_2, 0x12);
  std::vector<test::SlotRecord> slide;
  for (int i = 0; i < 40 && h.world.slots[1].phase == 1; ++i) slide.push_back(h.run_counting(1, 1).back());
  // Phase 3 is reached once the item has slid past the edge at x 224; the ten runs after that must
  // lower it.
  EXPECT_EQ(slide.back().phase, 3);
  EXPECT_GE(slide.back().x, 224);
  const auto falling = h.run_counting(10, 1);
  EXPECT_GT(falling.back().y, 144);
}

}  // namespace
}  // namespace orv2::objects::enemies

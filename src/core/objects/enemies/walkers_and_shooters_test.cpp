/*
 * Tests for the walkers and shooters. Each test builds a harness with a solid floor, places one
 * object, runs its behaviour for a set number of counts and checks its phase, position, picture,
 * slot bytes and any shot it creates, along with the sound request that goes with the shot.
 */
#include "core/objects/enemies/walkers_and_shooters.hpp"

#include <gtest/gtest.h>

#include "core/objects/slot_bytes.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

// Cells are 16 pixels wide (column 5 spans x 80..95), so the solid row 10 starts at y 160, where
// every object here stands.
constexpr std::uint8_t kSolid = 0x10;
constexpr std::uint16_t kFloorY = 160;

// Anim numbers are indexes into the key list in shooters(), so this order must match the order of
// those keys.
enum : std::uint8_t {
  kWalkingShooter,
  kShooterAtOnce,
  kShooterWaits,
  kThrower,
  kAccelerating,
  kPausing,
  kFalling
};

// Registers one handler key per anim and lays solid cells across all 32 columns of row 10 to make
// the floor.
ObjectHarness shooters() {
  ObjectHarness h;
  h.keys({0x5A773, 0x596D9, 0x59FDF, 0x5A0AA, 0x5A11E, 0x59BC5, 0x58DD1});
  for (std::size_t col = 0; col < 32; ++col) h.cell(col, 10, kSolid);
  return h;
}

// The first slot other than `own` that holds an object.
const ObjectSlot* child_of(const ObjectHarness& h, std::size_t own) {
  // Slots are checked in index order, so with the object in slot 0 a new shot is found in the
  // lowest free slot.
  for (std::size_t i = 0; i < ObjectWorld::kSlots; ++i) {
    if (i != own && h.world.slots[i].state != kSlotEmpty) return &h.world.slots[i];
  }
  return nullptr;
}

// A higher player (y 159) gives picture 0x94 and a shot facing 0x21. A level player gives 0x93 and
// 0x20.
TEST(WalkingShooter, AimsUpAtAHigherPlayerAfterItsFirstLeg) {
  struct Case {
    const char* name;
    std::uint16_t target_y;
    std::uint8_t sprite;
    std::uint8_t shot_facing;
  };
  const Case cases[] = {
      {"player higher", kFloorY - 1, 0x94, 0x21},
      {"player level", kFloorY, 0x93, 0x20},
  };
  for (const Case& c : cases) {
    ObjectHarness h = shooters();
    h.slot(2, active_object(200, kFloorY, kWalkingShooter));
    h.world.scan.target_x = 300;
    h.world.scan.target_y = c.target_y;
    // The start-up run, before the first leg counts.
    h.run_counting(1, 2);
    const auto walk = h.run_counting(24, 2);
    EXPECT_EQ(walk[22].phase, 2) << c.name;
    // One pixel per run: 200 + 24 = 224 on the last run of the leg.
    EXPECT_EQ(walk[23].phase, 3) << c.name << ": the first leg is 24 pixels";
    EXPECT_EQ(walk[23].x, 224) << c.name;
    EXPECT_EQ(walk[23].sprite, c.sprite) << c.name;
    // Sixteen runs pass with no shot, and the shot appears on the seventeenth.
    h.run_counting(16, 2);
    EXPECT_EQ(child_of(h, 2), nullptr) << c.name;
    h.run_counting(1, 2);
    const ObjectSlot* shot = child_of(h, 2);
    ASSERT_NE(shot, nullptr) << c.name;
    EXPECT_EQ(shot->anim, 0x4E) << c.name;
    EXPECT_EQ(shot->sprite, 0x91) << c.name;
    EXPECT_EQ(shot->flip_b, c.shot_facing) << c.name;
    EXPECT_EQ(h.world.requests.sfx_request_2, 0x11) << c.name;
    h.run_counting(32, 2);
    EXPECT_EQ(h.world.slots[2].phase, 1) << c.name << ": back the other way";
    EXPECT_EQ(h.world.slots[2].sprite, 0x92) << c.name;
    EXPECT_EQ(h.world.slots[2].byte(25), 48) << c.name << ": later legs are 48 pixels";
  }
}

TEST(Shooter, TurnsToThePlayerBeforeEachShot) {
  struct Case {
    std::uint8_t anim;
    int runs_to_first_shot;  // counting the start-up run
    std::uint8_t shot_anim, shot_sprite, rest_sprite;
  };
  // A count of 2 is the start-up run plus one. A count of 25 adds the 24 waiting runs.
  const Case cases[] = {{kShooterAtOnce, 2, 0x52, 0x2C, 0x2A}, {kShooterWaits, 25, 0x24, 0x3E, 0x3B}};
  for (const Case& c : cases) {
    ObjectHarness h = shooters();
    h.slot(0, active_object(200, kFloorY, c.anim));
    h.world.scan.target_x = 300;
    h.run_counting(c.runs_to_first_shot - 1, 0);
    EXPECT_EQ(child_of(h, 0), nullptr) << int(c.anim);
    h.run_counting(1, 0);
    ASSERT_NE(child_of(h, 0), nullptr) << int(c.anim);
    EXPECT_EQ(child_of(h, 0)->anim, c.shot_anim);
    EXPECT_EQ(child_of(h, 0)->sprite, c.shot_sprite);
    EXPECT_EQ(child_of(h, 0)->flip_b, 0x20) << "fired to the right";
    // The player crosses over during the recoil; the next shot goes left.
    h.world.slots[1] = ObjectSlot{};
    // The first shot sat in slot 1 and was cleared above, so the loop below waits for a new shot.
    h.world.scan.target_x = 100;
    int runs = 0;
    while (child_of(h, 0) == nullptr) {
      h.run_counting(1, 0);
      // Fails the test instead of looping forever if no second shot comes.
      ASSERT_LT(++runs, 300);
    }
    EXPECT_EQ(child_of(h, 0)->flip_b, 0) << int(c.anim);
  }
}

TEST(Shooter, WithNoFreeSlotStillRecoils) {
  ObjectHarness h = shooters();
  // Every slot is filled, then slot 0 is replaced by the shooter, so its shot finds no free slot.
  for (std::size_t i = 0; i < ObjectWorld::kSlots; ++i) h.slot(i, active_object(200, kFloorY, kPausing));
  h.slot(0, active_object(200, kFloorY, kShooterAtOnce));
  h.run_counting(2, 0);
  // Phase 3 is the recoil, reached even though nothing was spawned, and no spawn is left pending.
  EXPECT_EQ(h.world.slots[0].phase, 3);
  EXPECT_EQ(h.world.pending.spawn_anim, 0);
}

TEST(Thrower, ThrowsAfter48RunsAndStepsBackThreePixels) {
  ObjectHarness h = shooters();
  h.slot(0, active_object(200, kFloorY, kThrower));
  h.world.scan.target_x = 100;  // faces left
  h.run_counting(1, 0);
  // With the start-up run, 48 runs pass without a throw, and the throw comes on the next run.
  h.run_counting(47, 0);
  EXPECT_EQ(child_of(h, 0), nullptr);
  h.run_counting(1, 0);
  ASSERT_NE(child_of(h, 0), nullptr);
  EXPECT_EQ(child_of(h, 0)->anim, 0x26);
  EXPECT_EQ(h.world.slots[0].phase, 3);
  EXPECT_EQ(h.world.slots[0].sprite, 0x42);
  EXPECT_EQ(h.world.requests.sfx_request_2, 17);
  const std::uint16_t x = h.world.slots[0].x();
  h.run_counting(16, 0);
  // Facing left, stepping back raises x: 3 pixels over the 16 runs.
  EXPECT_EQ(h.world.slots[0].x(), x + 3) << "backwards from its left facing";
  EXPECT_EQ(h.world.slots[0].phase, 1);
  EXPECT_EQ(h.world.slots[0].byte(25), 88);
}

TEST(AcceleratingShot, GrowsEveryFourthCountThenFlies) {
  ObjectHarness h = shooters();
  ObjectSlot s = active_object(200, kFloorY, kAccelerating);
  s.flip_b = 0x20;
  s.sprite = 70;
  h.slot(0, s);
  h.run_counting(1, 0);
  // The first run moves the shot 11 right and 15 up from (200, 160).
  EXPECT_EQ(h.world.slots[0].x(), 211);
  EXPECT_EQ(h.world.slots[0].y(), kFloorY - 15);
  EXPECT_EQ(h.world.slots[0].phase, 2);
  const auto runs = h.run_counting(12, 0);
  // Counts 1..12: growth steps at 4, 8 and 12.
  EXPECT_EQ(runs[2].sprite, 70);
  EXPECT_EQ(runs[3].sprite, 71);
  EXPECT_EQ(runs[7].sprite, 72);
  EXPECT_EQ(runs[7].phase, 2);
  EXPECT_EQ(runs[11].sprite, 73);
  // Phase 4 starts with picture 73, after which the shot moves 2 pixels per run.
  EXPECT_EQ(runs[11].phase, 4);
  h.run_counting(1, 0);
  EXPECT_EQ(h.world.slots[0].x(), runs[11].x + 2);
}

TEST(PausingWalker, PausesAfter48PixelsAndTurnsOnlyAtWalls) {
  ObjectHarness h = shooters();
  h.cell(5, 9, kSolid);  // a wall at x 80..95
  h.slot(0, active_object(200, kFloorY, kPausing));
  // A target at x 0 makes it walk left, towards the wall.
  h.world.scan.target_x = 0;
  h.run_counting(2, 0);  // start-up, then the first pause run
  const auto walk = h.run_counting(48, 0);
  // 200 - 48 = 152 after one 48-pixel leg.
  EXPECT_EQ(walk[47].x, 152);
  const auto pause = h.run_counting(16, 0);
  EXPECT_EQ(pause[15].x, 152);
  h.run_counting(49, 0);
  // 152 - 48 = 104 after the next leg.
  EXPECT_EQ(h.world.slots[0].x(), 104);
  // The wall stops it during the next pause: it turns at once.
  h.run_counting(1, 0);
  h.world.slots[0].set_x(102);
  h.run_counting(1, 0);
  // Phase 2 with x unchanged shows it turned without stepping.
  EXPECT_EQ(h.world.slots[0].phase, 2);
  EXPECT_EQ(h.world.slots[0].x(), 102);
  EXPECT_EQ(h.world.slots[0].byte(28), 14) << "the pause goes on in the new direction";
}

}  // namespace
}  // namespace orv2::objects::enemies

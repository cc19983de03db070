/*
 * Tests run the shell behaviours through ObjectHarness on a solid floor in row 10. Kicked shells
 * are checked for bouncing, starting direction, landing and striking, and shell_strike is called
 * directly to show which flags get struck. The carried shell is checked against a hand-set player
 * snapshot for its position and its three ways out, the reviving shell for its timing and landing,
 * and the two pickup shells for touch and spin. Each case builds a fresh harness, so no state
 * carries over.
 */
#include "core/objects/enemies/shell.hpp"

#include <gtest/gtest.h>

#include "core/objects/slot_bytes.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

constexpr std::uint8_t kSolid = 0x10;
constexpr std::uint16_t kFloorY = 160;

// Anim 1 is the walker a reviving shell turns back into; 2..4 are the shell's three forms.
enum : std::uint8_t { kWalker = 1, kReviving = 2, kKicked = 3, kCarried = 4, kEnemy = 5 };

ObjectHarness shells() {
  ObjectHarness h;
  // The key list gives one behaviour per anim, in order; anims 0, 1 and 5 share a key.
  h.keys({0x58100, 0x58100, 0x5834F, 0x5839B, 0x58444, 0x58100});
  for (std::size_t col = 0; col < 32; ++col) h.cell(col, 10, kSolid);
  return h;
}

// A kicked shell already under way: its phase is set and its flags are those of a moving shell, so
// phase 0 is skipped.
ObjectSlot moving_shell(std::uint16_t x, std::uint8_t phase) {
  ObjectSlot s = active_object(x, kFloorY, kKicked);
  s.phase = phase;
  s.flags = kMovingShellFlags;
  return s;
}

TEST(KickedShell, BouncesOffAWallWithItsSound) {
  struct Case {
    std::uint8_t phase;
    std::uint16_t x;
    std::uint8_t after;
  };
  // A wall in the body row at x 128..143.
  const Case cases[] = {{1, 121, 2}, {3, 121, 4}, {2, 150, 1}, {4, 150, 3}};
  for (const Case& c : cases) {
    ObjectHarness h = shells();
    // Cell (8, 9) is the metatile at x 128..143, y 144..159, in the shell's body row.
    h.cell(8, 9, kSolid);
    h.slot(0, moving_shell(c.x, c.phase));
    h.run_behaviour(1, 0);
    EXPECT_EQ(h.world.slots[0].phase, c.after) << int(c.phase);
    EXPECT_EQ(h.world.slots[0].x(), c.x) << "no move on the bounce";
    EXPECT_EQ(h.world.requests.sfx_request, 2);
  }
  ObjectHarness h = shells();
  // Without a wall, a run in phase 1 moves 3 px right, from 100 to 103, with no sound.
  h.slot(0, moving_shell(100, 1));
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].x(), 103);
  EXPECT_EQ(h.world.requests.sfx_request, 0);
}

TEST(KickedShell, StartsAwayFromThePlayerAndLandsOnTheRowTop) {
  ObjectHarness h = shells();
  h.slot(0, active_object(100, kFloorY, kKicked));
  // The target at x 150 is right of the shell at 100, so it starts away from it in phase 2.
  h.world.scan.target_x = 150;
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].phase, 2) << "phase 2 runs left";
  EXPECT_EQ(h.world.slots[0].flags, kMovingShellFlags);
  // Falling at y 0x0107 onto the row at 0x110: no floor until y & 0x0C is 0.
  ObjectHarness fall = shells();
  fall.layout(2, 2);
  // Row 17 spans y 0x110..0x11F.
  for (std::size_t col = 0; col < 32; ++col) fall.cell(col, 17, kSolid);
  ObjectSlot s = moving_shell(100, 3);
  s.set_y(0x0107);
  fall.slot(0, s);
  const auto runs = fall.run_behaviour(1, 0);
  EXPECT_EQ(runs[0].y, 0x0108) << "F22 entry 0 plus one";
  EXPECT_EQ(runs[0].phase, 3);
  int guard = 0;
  // Runs while it falls; the guard stops a shell that never lands.
  while (fall.world.slots[0].phase == 3) {
    fall.run_behaviour(1, 0);
    ASSERT_LT(++guard, 20);
  }
  EXPECT_EQ(fall.world.slots[0].phase, 1);
  EXPECT_EQ(fall.world.slots[0].y(), 0x0110) << "no floor at y & 0x0C = 4, snapped onto the next solid row";
}

TEST(ShellStrike, HitsEnemiesButNotShellsPlatformsOrPickups) {
  struct Case {
    const char* name;
    std::uint8_t flags;
    bool struck;
  };
  const Case cases[] = {
      {"enemy", 0x4D, true},     {"kickable shell", 0x06, true}, {"moving shell", 0x5F, false},
      {"platform", 0x20, false}, {"pickup", 0x86, false},        {"harmless", 0x00, false},
  };
  for (const Case& c : cases) {
    ObjectHarness h = shells();
    ObjectSlot shell = moving_shell(100, 1);
    // Screen positions are set by hand because shell_strike reads screen_x and screen_y: reference
    // point (85, 77) against the other object's (84, 80).
    shell.screen_y = 80;
    shell.screen_x = 80;
    ObjectSlot other = active_object(104, kFloorY, kEnemy);
    other.flags = c.flags;
    other.screen_y = 80;
    other.screen_x = 84;
    h.slot(0, shell).slot(1, other);
    shell_strike(h.world, shell);
    // 0x02 is the only hit bit expected after a strike.
    EXPECT_EQ(h.world.slots[1].hit, c.struck ? 0x02 : 0) << c.name;
    EXPECT_EQ(h.world.run.shell_hit, c.struck ? 1 : 0) << c.name;
  }
}

TEST(KickedShell, TwoShellsPassThroughEachOtherAndKnockOutAnEnemy) {
  ObjectHarness h = shells();
  h.camera(0x100, 0xA0).player_at(0x40, 0x60);
  // The shells start 24 px apart heading toward each other; both carry moving-shell flags, which
  // shell_strike skips, so they cross.
  h.slot(0, moving_shell(0x100 - 12, 1));  // runs right
  h.slot(1, moving_shell(0x100 + 12, 2));  // runs left
  ObjectSlot enemy = active_object(0x100 + 40, kFloorY, kEnemy);
  enemy.flags = 0x4D;
  h.slot(2, enemy);
  for (int frame = 0; frame < 40; ++frame) h.step();
  EXPECT_EQ(h.world.slots[0].anim, kKicked);
  EXPECT_EQ(h.world.slots[1].anim, kKicked);
  EXPECT_GT(h.world.slots[0].x(), 0x100 + 12) << "passed the other shell";
  EXPECT_LT(h.world.slots[1].x(), 0x100 - 12);
  // The enemy at 0x128 lies in the path of the right-moving shell, which knocks it out and counts
  // one defeat.
  EXPECT_EQ(h.world.slots[2].anim, 0) << "the enemy was knocked out";
  EXPECT_EQ(h.world.defeat_count, 1);
}

TEST(CarriedShell, RidesBelowThePlayerBySizeAndCrouch) {
  struct Case {
    std::uint8_t power, crouch;
    int below;
  };
  // Entries are {power, crouch, below}: big crouching 14, big standing 5, small crouching 20,
  // small standing 14.
  const Case cases[] = {{1, 1, 14}, {1, 0, 5}, {0, 1, 20}, {0, 0, 14}};
  for (const Case& c : cases) {
    ObjectHarness h = shells();
    PlayerSnapshot p;
    p.player_x = 0x120;
    p.player_y = 0x60;
    p.power = c.power;
    p.crouch = c.crouch;
    // B held keeps it carried, so only the position changes.
    p.b_held = 1;
    h.world.snapshot = p;
    ObjectSlot s = active_object(0x100, 0x60, kCarried);
    s.phase = 1;
    h.slot(0, s);
    h.run_behaviour(1, 0);
    // x is player_x + 8 = 0x128 in every case.
    EXPECT_EQ(h.world.slots[0].x(), 0x128) << int(c.power) << int(c.crouch);
    EXPECT_EQ(h.world.slots[0].y(), 0x60 + c.below) << int(c.power) << int(c.crouch);
    EXPECT_EQ(h.world.slots[0].anim, kCarried);
  }
}

TEST(CarriedShell, ThrownDroppedOrBurst) {
  struct Case {
    const char* name;
    std::uint8_t b_held, pipe;
    bool low_ceiling;
    std::uint8_t anim, state;
    std::uint16_t x;
    std::uint8_t defeats;
  };
  const Case cases[] = {
      {"B released: thrown 16 px ahead", 0, 0, false, kKicked, kSlotActive, 0x128 + 16, 0},
      {"in a pipe: dropped", 1, 1, false, 0, kSlotEmpty, 0, 0},
      {"under a low ceiling: bursts", 1, 0, true, 0, kSlotActive, 0x128, 1},
  };
  for (const Case& c : cases) {
    ObjectHarness h = shells();
    // Small and standing, the shell sits at y 0x6E; 8 px above is 0x66, row 6, column 0x128>>4 =
    // 18.
    if (c.low_ceiling) h.cell(0x128 >> 4, (0x60 + 14 - 8) >> 4, kSolid);
    PlayerSnapshot p;
    p.player_x = 0x120;
    p.player_y = 0x60;
    p.b_held = c.b_held;
    p.pipe_flag = c.pipe;
    p.facing_right = 1;
    h.world.snapshot = p;
    // kick_guard starts at 1 so each case shows that its way out clears it.
    h.world.pending.kick_guard = 1;
    ObjectSlot s = active_object(0x100, 0x60, kCarried);
    s.set_link(kRecordBase + 2);  // a record's object
    s.phase = 1;
    h.slot(0, s);
    h.run_behaviour(1, 0);
    const ObjectSlot& out = h.world.slots[0];
    // Thrown lowers the anim from carried to kicked; dropped empties the slot; a burst stays
    // active as anim 0 and counts one defeat.
    EXPECT_EQ(out.anim, c.anim) << c.name;
    EXPECT_EQ(out.state, c.state) << c.name;
    EXPECT_EQ(out.x(), c.x) << c.name;
    // Phase is 0 in every outcome: thrown restarts, dropped empties, a burst clears.
    EXPECT_EQ(out.phase, 0) << c.name;
    EXPECT_EQ(h.world.pending.kick_guard, 0) << c.name;
    EXPECT_EQ(h.world.defeat_count, c.defeats) << c.name;
  }
}

TEST(RevivingShell, WakesAfter192RunsAndEightShakes) {
  struct Case {
    const char* name;
    std::uint16_t link;
    std::uint8_t revived_sprite;
  };
  // On revival the record's shell takes sprite kWalker and clears flip_c, while the child shell
  // keeps sprite 0x20 and flip_c 0x10.
  const Case cases[] = {{"a record's shell", kRecordBase + 2, kWalker},
                        {"a child shell", kSlotBase + 32, 0x20}};
  for (const Case& c : cases) {
    ObjectHarness h = shells();
    ObjectSlot s = active_object(100, kFloorY, kReviving);
    s.set_link(c.link);
    s.sprite = 0x20;
    s.flip_c = 0x10;
    h.slot(0, s);
    // frame_count 1 fixes which runs are every-fourth runs for the shakes.
    h.world.clock.frame_count = 1;
    h.run_counting(1, 0);
    EXPECT_EQ(h.world.slots[0].flags, 6) << c.name << ": kickable";
    // After the arming run and 191 lying runs the timer stands at 1; the next run moves to phase
    // 2.
    h.run_counting(191, 0);
    EXPECT_EQ(h.world.slots[0].phase, 1) << c.name;
    h.run_counting(1, 0);
    EXPECT_EQ(h.world.slots[0].phase, 2) << c.name;
    // Phase 2 starts at count 194: shakes at 196, 200, ..., 224.
    h.run_counting(30, 0);
    EXPECT_EQ(h.world.slots[0].anim, kReviving) << c.name;
    // Seven shakes have been counted in byte 28; the eighth, on the next run, revives it.
    EXPECT_EQ(h.world.slots[0].byte(28), 7) << c.name;
    h.run_counting(1, 0);
    EXPECT_EQ(h.world.slots[0].anim, kWalker) << c.name;
    EXPECT_EQ(h.world.slots[0].sprite, c.revived_sprite) << c.name;
    // flip_c is cleared only for the record's shell.
    EXPECT_EQ(h.world.slots[0].flip_c, c.link < kSlotBase ? 0 : 0x10) << c.name;
    EXPECT_EQ(h.world.counts.slot_changed, 1) << c.name;
  }
}

TEST(RevivingShell, FallsToTheFloorAndStaysThere) {
  ObjectHarness h = shells();
  // Starting in the air at y 97, it falls onto the floor during phase 1.
  h.slot(0, active_object(100, 97, kReviving));
  h.run_counting(40, 0);
  const std::uint16_t landed = h.world.slots[0].y();
  // It lands inside row 10 with y & 0x0C clear, and 40 more runs do not move it.
  EXPECT_EQ(landed >> 4, 10);
  EXPECT_EQ(landed & 0x0C, 0);
  h.run_counting(40, 0);
  EXPECT_EQ(h.world.slots[0].y(), landed);
  EXPECT_EQ(h.world.slots[0].phase, 1);
}

// Anim 0 is the pickup shell of kind 6, anim 1 the one of kind 7.
ObjectHarness pickup_shells() {
  ObjectHarness h;
  h.keys({0x587BD, 0x587D7});
  return h;
}

TEST(PickupShell, IsAPickupUntilTouchedThenSpinsHarmlessForGood) {
  struct Case {
    const char* name;
    std::uint8_t anim;
    std::uint8_t pickup_flags;
  };
  const Case cases[] = {{"kind 6", 0, 0x86}, {"kind 7", 1, 0x87}};
  for (const Case& c : cases) {
    ObjectHarness h = pickup_shells();
    ObjectSlot s = active_object(200, 150, c.anim);
    s.sprite = 0x30;
    h.slot(1, s);
    // During eight runs before a touch it keeps the pickup flags and the same sprite.
    const auto waiting = h.run_counting(8, 1);
    EXPECT_EQ(waiting.back().flags, c.pickup_flags) << c.name;
    EXPECT_EQ(waiting.back().sprite, 0x30) << c.name << ": lies still";
    // hit 0x10 is the touch bit.
    h.world.slots[1].hit = 0x10;
    h.run_counting(1, 1);
    EXPECT_EQ(h.world.slots[1].flags, 0) << c.name;
    EXPECT_EQ(h.world.slots[1].phase, 1) << c.name;
    h.world.slots[1].hit = 0;
    // Resetting the count puts spin steps on runs 0, 4, 8 and 12, the runs checked below.
    h.world.clock.frame_count = 0;
    // The spin: +1, -1, +1 mirrored, -1 plain, every fourth count.
    const auto spin = h.run_counting(16, 1);
    EXPECT_EQ(spin[0].sprite, 0x31) << c.name;
    EXPECT_EQ(spin[4].sprite, 0x30) << c.name;
    EXPECT_EQ(spin[8].sprite, 0x31) << c.name;
    EXPECT_EQ(h.world.slots[1].flags, 0) << c.name << ": stays harmless";
    EXPECT_EQ(spin[12].sprite, 0x30) << c.name;
    // After the fourth step the mirror bit is clear again.
    EXPECT_EQ(h.world.slots[1].flip_b & 0x20, 0) << c.name;
  }
}

TEST(PickupShell, TheKindSevenShellIsAbsentOnceThePlayerHasTheCheckpoint) {
  ObjectHarness h = pickup_shells();
  // The kind-7 shell is placed from record 0 so its spawned flag can be checked.
  h.record_object(1, 200, 150, 1);
  h.world.frame_inputs.checkpoint = 1;
  h.run_behaviour(1, 1);
  // It is gone after its first run.
  EXPECT_EQ(h.world.slots[1].state, kSlotEmpty);
  EXPECT_EQ(h.world.spawned[0], 1) << "its record stays used";
}

}  // namespace
}  // namespace orv2::objects::enemies

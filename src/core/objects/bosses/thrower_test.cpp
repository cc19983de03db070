// The thrower boss's room (room 1: the boss, two side pillars and the middle pillar): the
// appear-and-throw cycle, the four paths, which pillar answers a landing, pillars lifting the
// player, hits, and the beaten fall that clears the room.

#include "core/objects/bosses/thrower.hpp"

#include <gtest/gtest.h>

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/slot_bytes.hpp"
#include "tests/support/boss_room.hpp"

namespace orv2::objects::bosses {
namespace {

using test::BossRoom;

// One key repeated for the table positions this fight leaves alone; indices 3 and 6 to 9 carry
// keys of their own, which the report test expects back.
constexpr std::uint32_t kInert = 0x9322;

// Room 1's anims: 6 the boss, 7 side pillars, 8 the middle pillar, 9 the thrown object; 3 the
// beaten fall, 4 the reward.
BossRoom thrower_room() {
  return BossRoom(1, {kInert, kInert, kInert, 0x9323, kInert, kInert, 0x96FE, 0x9824, 0x98C8, 0x9927});
}

// Phase 4 is where the boss sits right after its throw; by then slot 4 holds the thrown object
// (anim 9) and room_count reads 4.
bool thrown(const ObjectWorld& w) {
  return w.slots[0].phase == 4;
}

// Pattern 0 is the one path whose landing raises no pillar, so this cycle ends with all three
// pillars idle and the thrown object gone.
TEST(ThrowerBoss, ShowsUpThrowsAndVanishesAndPatternZeroRaisesNoPillar) {
  BossRoom r = thrower_room();
  r.world.frame_inputs.level_time = 5;
  r.steps(200);
  EXPECT_EQ(r.slot(0).phase, 0) << "waits while the level timer runs";
  r.world.frame_inputs.level_time = 0;
  r.world.frame_inputs.divider = 4;  // & 3 = 0: same side, pattern 0
  // Once the timer reads 0, the boss needs 112 runs to stand visible at (152, 112), requesting
  // sound 2 as it shows up.
  EXPECT_EQ(r.step_until([](const ObjectWorld& w) { return w.slots[0].phase == 3; }), 112);
  EXPECT_EQ(r.slot(0).screen_x, 152);
  EXPECT_EQ(r.slot(0).screen_y, 112);
  EXPECT_EQ(r.world.requests.sfx_request_2, 2);
  r.step_until(thrown);
  EXPECT_EQ(r.slot(0).sprite, 0x10);
  EXPECT_EQ(r.world.boss.room_count, 4);
  EXPECT_EQ(r.world.requests.sfx_request_3, 6);
  const ObjectSlot& ball = r.slot(4);
  EXPECT_EQ(ball.anim, 9);
  EXPECT_EQ(ball.screen_x, 152);

  // 1 launch run, 128 path steps, the landing run, 32 runs on the ground.
  r.steps(1 + 128);
  // In this throw the object ends at x 152 - 16 - 128 = 8 and y 112 - 28 + 128 = 212; the path
  // test, starting from a bare slot, sees the same 128 columns but rightward.
  EXPECT_EQ(r.slot(4).screen_x, 152 - 16 - 128);
  EXPECT_EQ(r.slot(4).screen_y, 112 - 28 + 128);
  // The landing run sets phase 3 and 31 more runs keep it there; the next run removes the object,
  // taking room_count back to 3.
  r.steps(1 + 31);
  EXPECT_EQ(r.slot(4).phase, 3);
  r.step();
  EXPECT_EQ(r.slot(4).anim, 0) << "removed itself";
  EXPECT_EQ(r.world.boss.room_count, 3);
  EXPECT_EQ(r.world.boss.room_trigger, 0);
  // Pattern 0 leaves room_trigger at 0, so no pillar leaves phase 0.
  for (std::size_t p = 1; p <= 3; ++p) EXPECT_EQ(r.slot(p).phase, 0) << p;

  // The boss vanished meanwhile: 112 runs after the throw, then the vanishing pictures.
  r.step_until([](const ObjectWorld& w) { return w.slots[0].phase == 0; });
  EXPECT_EQ(r.slot(0).sprite, kHiddenSprite);
  EXPECT_TRUE(r.world.unported_keys.empty());
}

TEST(ThrownObject, FollowsEachPathToItsEnd) {
  struct Case {
    std::uint8_t pattern;
    int steps, dx, dy;
  };
  // The step count of each path equals its larger offset: 128 diagonal for pattern 0, max(80, 76)
  // = 80, max(48, 60) = 60 and max(16, 76) = 76.
  for (const Case& c : {Case{0, 128, 128, 128}, Case{1, 80, 80, 76}, Case{2, 60, 48, 60}, Case{3, 76, 16, 76}}) {
    BossRoom r = thrower_room();
    r.world.boss.room_pattern = c.pattern;
    ObjectSlot& ball = r.slot(4);
    ball.anim = 9;
    ball.phase = 2;
    ball.screen_x = 20;
    ball.screen_y = 20;
    r.world.boss.room_count = 4;
    // The object starts in flight (phase 2) at (20, 20); the run that sets phase 3 comes one after
    // the last path step, hence steps + 1.
    const int runs = r.step_until([](const ObjectWorld& w) { return w.slots[4].phase == 3; });
    EXPECT_EQ(runs, c.steps + 1) << int(c.pattern);
    EXPECT_EQ(r.slot(4).screen_x, 20 + c.dx) << int(c.pattern);
    EXPECT_EQ(r.slot(4).screen_y, 20 + c.dy) << int(c.pattern);
    r.steps(32);
    // After 32 ground runs pattern 0 removes itself, while patterns 1 to 3 wait in phase 4 with
    // room_trigger 1 until a pillar tops out and releases them.
    EXPECT_EQ(r.slot(4).phase, c.pattern == 0 ? 0 : 4) << int(c.pattern);
    EXPECT_EQ(r.world.boss.room_trigger, c.pattern == 0 ? 0 : 1) << int(c.pattern);
  }
}

TEST(Pillars, ThePatternAndTheSideChooseThePillar) {
  struct Case {
    std::uint8_t pattern, side;
    std::size_t rises;  // slot: 1 left side pillar, 2 middle, 3 right side pillar
  };
  // Pattern 2 always raises the middle pillar; patterns 1 and 3 pick a side pillar and swap with
  // room_side: pattern 1 gives slot 1 on side 0 and slot 3 on side 1, pattern 3 the reverse.
  for (const Case& c : {Case{1, 0, 1}, Case{1, 1, 3}, Case{3, 0, 3}, Case{3, 1, 1}, Case{2, 0, 2}, Case{2, 1, 2}}) {
    BossRoom r = thrower_room();
    r.slot(0).anim = 4;  // the boss stands aside
    r.world.boss.room_trigger = 1;
    r.world.boss.room_pattern = c.pattern;
    r.world.boss.room_side = c.side;
    // One run is enough: exactly one pillar goes to phase 1 and the other two stay at 0.
    r.step();
    for (std::size_t p = 1; p <= 3; ++p) {
      EXPECT_EQ(r.slot(p).phase, p == c.rises ? 1 : 0) << int(c.pattern) << "/" << int(c.side) << " slot " << p;
    }
  }
}

TEST(Pillars, ARisingPillarLiftsThePlayerTwoPixelsPerRunThenFallsBackToItsFloor) {
  struct Case {
    std::size_t slot;
    std::uint8_t floor;
    int rise_runs;
  };
  // Both pillars top out on row 52: the side pillar rises 40 runs from row 132 (132 - 80), the
  // middle one 32 runs from row 116 (116 - 64).
  for (const Case& c : {Case{1, 132, 40}, Case{2, 116, 32}}) {
    BossRoom r = thrower_room();
    r.slot(0).anim = 4;
    r.world.boss.room_trigger = 1;
    r.world.boss.room_pattern = c.slot == 2 ? 2 : 1;
    r.step_until([&](const ObjectWorld& w) { return w.slots[c.slot].phase == 2; });
    EXPECT_EQ(r.world.requests.sfx_request_3, 5);
    int lifted = 0;
    // The cap of 100 ends the loop should the pillar never leave phase 2.
    while (r.slot(c.slot).phase == 2 && lifted < 100) {
      // Hit bit 0x08 is set again before every run, so each rising run sees the player on top;
      // take() empties the mailbox, so a run that posts no carry_y fails the assert.
      r.slot(c.slot).hit = 0x08;
      r.step();
      const auto carry = r.world.mailbox.carry_y.take();
      ASSERT_TRUE(carry.has_value());
      EXPECT_EQ(*carry, r.player.player_y - 2);
      ++lifted;
    }
    EXPECT_EQ(lifted, c.rise_runs) << c.slot;
    EXPECT_EQ(r.slot(c.slot).screen_y, c.floor - 2 * c.rise_runs);
    // Thirty-two runs at the top clear room_trigger; the pillar then sinks back to exactly its
    // floor row.
    r.steps(32);
    EXPECT_EQ(r.world.boss.room_trigger, 0) << "the top releases the landed object";
    r.step_until([&](const ObjectWorld& w) { return w.slots[c.slot].phase == 0; });
    EXPECT_EQ(r.slot(c.slot).screen_y, c.floor);
    EXPECT_TRUE(r.world.unported_keys.empty());
  }
}

TEST(ThrowerBoss, AHitMakesItVanishAndTheEmptyingHitLeadsToTheBeatenFall) {
  BossRoom r = thrower_room();
  // Phase 3 with cycle byte 8 is the boss standing visible; hit 0x02 sends it to phase 1 for a run
  // and leaves room_health at 5.
  r.slot(0).phase = 3;
  r.slot(0).byte(kByteCycle) = 8;
  r.slot(0).hit = 0x02;
  r.step();
  EXPECT_EQ(r.slot(0).phase, 1);
  EXPECT_EQ(r.world.room_draw_words.size(), 3u) << "the hit boss is not drawn on its hit frame";
  r.step();
  EXPECT_EQ(r.slot(0).phase, 5) << "vanishes instead of throwing";
  EXPECT_EQ(r.slot(0).sprite, 0x14);
  EXPECT_EQ(r.world.boss.room_health, 5);

  // With room_health 2, a 0x01 hit in phase 4 is the emptying one: sprite 0x11 and boss_defeated
  // at once, 80 runs to phase 2, then 32 runs to the beaten fall (anim 3) with music request 0xFF.
  BossRoom beaten = thrower_room();
  beaten.world.boss.room_health = 2;
  beaten.slot(0).phase = 4;
  beaten.slot(0).hit = 0x01;
  beaten.step();
  EXPECT_EQ(beaten.slot(0).sprite, 0x11);
  EXPECT_EQ(beaten.world.requests.boss_defeated, 1);
  EXPECT_EQ(beaten.step_until([](const ObjectWorld& w) { return w.slots[0].phase == 2; }), 80);
  EXPECT_EQ(beaten.slot(0).sprite, 18) << "room 1's beaten picture";
  EXPECT_EQ(beaten.step_until([](const ObjectWorld& w) { return w.slots[0].anim == 3; }), 32);
  EXPECT_EQ(beaten.world.requests.music_request.value, 0xFF);
}

TEST(BeatenFall, TheHeadFallsOutThenClearsTheRoomAndTheMiddlePillarBecomesTheReward) {
  BossRoom r = thrower_room();
  ObjectSlot& boss = r.slot(0);
  boss.anim = 3;
  boss.phase = 0;
  boss.screen_y = 112;
  // The fall's first run plays sound 13, moves the head 32 rows up (112 to 80) and sets flip_b bit
  // 0x40; 15 runs of the hop follow before phase 2.
  r.step();
  EXPECT_EQ(r.world.requests.sfx_request, 13);
  EXPECT_EQ(r.slot(0).screen_y, 80);
  EXPECT_EQ(r.slot(0).flip_b & 0x40, 0x40);
  r.steps(15);
  EXPECT_EQ(r.slot(0).phase, 2);
  EXPECT_EQ(r.slot(0).screen_y, 80 - 24) << "the hop rises by the first 15 rise steps";
  // Phase 3 comes once the head is at row 208 or below, with music 0x0C; defeat_mode stays 0 until
  // 208 more runs clear the room.
  r.step_until([](const ObjectWorld& w) { return w.slots[0].phase == 3; });
  EXPECT_GE(r.slot(0).screen_y, 208);
  EXPECT_EQ(r.world.requests.music_request.value, 0x0C);
  EXPECT_EQ(r.world.counts.defeat_mode, 0);
  EXPECT_EQ(r.step_until([](const ObjectWorld& w) { return w.counts.defeat_mode == kRoomCleared; }), 208);
  EXPECT_EQ(r.slot(0).anim, 0) << "cleared (the pass still gives it sprite 0's draw box)";
  EXPECT_EQ(r.slot(0).screen_y, 0);
  // The run after the clear turns the middle pillar (slot 2) into the reward at (88, 116), its own
  // floor row, with sprite 9.
  r.step();
  EXPECT_EQ(r.slot(2).anim, 4) << "the reward";
  EXPECT_EQ(r.slot(2).screen_x, 88);
  EXPECT_EQ(r.slot(2).screen_y, 116);
  EXPECT_EQ(r.slot(2).sprite, 9);
  EXPECT_EQ(r.slot(1).anim, 7) << "side pillars stay";

  // Another slot's fall plays its own sound and clears the room as it leaves the picture.
  BossRoom other = thrower_room();
  // Slot 1 in anim 3 is not the head: it plays sound 23, ends with room_count 2 and never asks for
  // music.
  other.slot(1).anim = 3;
  other.step();
  EXPECT_EQ(other.world.requests.sfx_request, 23);
  other.step_until([](const ObjectWorld& w) { return w.counts.defeat_mode == kRoomCleared; });
  EXPECT_EQ(other.slot(1).anim, 0);
  EXPECT_EQ(other.world.boss.room_count, 2);
  EXPECT_FALSE(other.world.requests.music_request.present);
}

TEST(ThrowerRoom, UnknownPhasesAndShortProfilesReportTheirKeys) {
  struct Case {
    std::size_t slot;
    std::uint8_t anim, phase;
    std::uint32_t key;
  };
  // The first four cases report the anim's own key from thrower_room's table; anim 3's phases 4
  // and 7 report keys of their own.
  for (const Case& c : {Case{0, 6, 8, 0x96FE}, Case{1, 9, 5, 0x9927}, Case{1, 7, 5, 0x9824}, Case{2, 8, 5, 0x98C8},
                        Case{0, 3, 4, 0x535C}, Case{0, 3, 7, 0x5362}}) {
    BossRoom r = thrower_room();
    r.slot(c.slot).anim = c.anim;
    r.slot(c.slot).phase = c.phase;
    r.step();
    EXPECT_EQ(r.world.unported_keys, std::vector<std::uint32_t>{c.key}) << std::hex << c.key;
  }
  for (const Case& c : {Case{0, 3, 2, 0x9323}, Case{1, 7, 4, 0x9824}, Case{0, 3, 1, 0x9323}}) {
    BossRoom r = thrower_room();
    // 21 profile entries are too few: the run reports the key and leaves screen_y at 100 instead
    // of moving on part of a table.
    r.tables.boss_picker_profile.resize(21);
    r.slot(c.slot).anim = c.anim;
    r.slot(c.slot).phase = c.phase;
    r.slot(c.slot).screen_y = 100;
    if (c.phase == 1) r.slot(c.slot).byte(kByteStep) = 16;  // past the hop table
    r.step();
    EXPECT_EQ(r.world.unported_keys, std::vector<std::uint32_t>{c.key}) << std::hex << c.key;
    EXPECT_EQ(r.slot(c.slot).screen_y, 100) << std::hex << c.key;
  }
}

}  // namespace
}  // namespace orv2::objects::bosses

/*
 * Drives the walking twin, the hopping twin and the bounding boss through BossRoomBench, which
 * runs a routine by its key on one slot, and checks each stage of their fight: waiting to start,
 * the jump-in arc to row 144, travel whose speed follows hit points, turns at the edges, hits, the
 * beaten flicker and reports. A twin's hit points live in its own state byte, while the bounding
 * boss reads room_health, so each test sets one or the other. Byte 28 counts the start delay, the
 * landing pose and the beaten countdown; byte 16 is the profile step and byte 24 the falling flag.
 */
#include "core/objects/bosses/twin_bosses.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "tests/support/boss_room_bench.hpp"

namespace orv2::objects::bosses {
namespace {

using test::BossRoomBench;

// A short profile reports the routine's own key, and an unknown phase reports its phase-key base
// plus 2 × phase.
constexpr std::uint32_t kWalkingTwin = 0x9C36;
constexpr std::uint32_t kHoppingTwin = 0x9D4F;
constexpr std::uint32_t kBounding = 0x9E07;

// A twin as the room places it: slot 1 or 2 with 6 hit points.
ObjectSlot twin(std::uint8_t anim, std::uint8_t phase, std::uint8_t state = 6) {
  ObjectSlot s;
  s.anim = anim, s.state = state, s.phase = phase;
  s.screen_y = 0x60, s.screen_x = 0x88, s.sprite = 30;
  return s;
}

TEST(TwinBoss, WalkingTwinWaitsForTheTimeEvenAfterAHit) {
  BossRoomBench b;
  b.world.frame_inputs.level_time = 0x0123;
  b.world.slots[1] = twin(11, 0);
  ObjectSlot& s = b.world.slots[1];
  // Hit 0x02 is a plain strike: 6 - 1 = 5 points, hurt phase 1 and struck sound 9, with
  // room_health untouched.
  b.world.slots[1].hit = 0x02;
  b.run(kWalkingTwin, 1);
  EXPECT_EQ(s.phase, 1);
  EXPECT_EQ(s.state, 5);
  EXPECT_EQ(b.world.requests.sfx_request_2, 9);
  EXPECT_EQ(b.world.boss.room_health, 6);  // a twin's hits are its own
  // Twenty runs later the twin is back in phase 0 with its picture restored, still waiting because
  // level_time is not 0.
  b.run(kWalkingTwin, 1, 20);
  EXPECT_EQ(s.phase, 0);
  EXPECT_EQ(s.sprite, 30);
  b.world.frame_inputs.level_time = 0;
  // The requests are cleared, so the sound 4 checked below can only come from start_fight.
  b.world.requests = {};
  b.run(kWalkingTwin, 1);
  EXPECT_EQ(s.phase, 3);
  EXPECT_EQ(s.sprite, 0x20);
  EXPECT_EQ(s.flags, 0x45);
  EXPECT_EQ(b.world.requests.sfx_request_2, 4);
}

TEST(TwinBoss, HoppingTwinCountsOnlyOnceItIsTheLastRoomObject) {
  BossRoomBench b;
  // With room_count 2 the hopper only looks around: byte 28 stays 0 over 100 runs.
  b.world.boss.room_count = 2;
  b.world.slots[2] = twin(10, 0);
  ObjectSlot& s = b.world.slots[2];
  b.run(kHoppingTwin, 2, 100);
  EXPECT_EQ(s.phase, 0);
  EXPECT_EQ(s.byte(28), 0);
  b.world.boss.room_count = 1;  // the other twin is gone
  // defeat_mode is set to 1 to show that count_to_start forces it back to 0 on every counting run.
  b.world.counts.defeat_mode = 1;
  b.run(kHoppingTwin, 2, 47);
  EXPECT_EQ(s.phase, 0);
  EXPECT_EQ(b.world.counts.defeat_mode, 0);
  // The 48th run reaches kStartDelay, and start_fight clears byte 28 back to 0.
  b.run(kHoppingTwin, 2);
  EXPECT_EQ(s.phase, 3);
  EXPECT_EQ(s.byte(28), 0);
  EXPECT_EQ(s.flags, 0x45);
}

// Hit points set the speed: 4 - state / 2 pixels per run; the walker goes right in phase 4,
// the hopper left.
TEST(TwinBoss, SpeedGrowsAsHitPointsDrop) {
  struct Case {
    std::uint32_t key;
    std::uint8_t state;
    int moved;
  };
  // speed = 4 - (state >> 1): state 6 gives 1, 2 gives 3, and 1 gives 4 since 1 >> 1 = 0; the
  // hopper's phase 4 moves left, so its offsets are negative.
  const Case cases[] = {{kWalkingTwin, 6, 1}, {kWalkingTwin, 2, 3}, {kWalkingTwin, 1, 4},
                        {kHoppingTwin, 6, -1}, {kHoppingTwin, 2, -3}, {kHoppingTwin, 1, -4}};
  for (const Case& c : cases) {
    BossRoomBench b;
    b.world.slots[1] = twin(11, 4, c.state);
    b.world.slots[1].screen_y = 144;
    b.run(c.key, 1);
    EXPECT_EQ(b.world.slots[1].screen_x, 0x88 + c.moved) << std::hex << c.key << std::dec << " state " << int(c.state);
  }
}

TEST(TwinBoss, TurnsAtTheRoomEdges) {
  struct Case {
    std::uint32_t key;
    std::uint8_t phase, screen_x;
    bool turns;
  };
  // Walker going right: 158 + 1 = 159 stays under 160, while 159 + 1 = 160 turns; going left: 17 -
  // 1 = 16 is not below 16, while 16 - 1 = 15 turns. The hopper's phase 4 goes left and phase 5
  // right, with the same edges.
  const Case cases[] = {{kWalkingTwin, 4, 158, false}, {kWalkingTwin, 4, 159, true},
                        {kWalkingTwin, 5, 17, false},  {kWalkingTwin, 5, 16, true},
                        {kHoppingTwin, 4, 17, false},  {kHoppingTwin, 4, 16, true},
                        {kHoppingTwin, 5, 159, true}};
  for (const Case& c : cases) {
    BossRoomBench b;
    b.world.slots[1] = twin(11, c.phase);
    ObjectSlot& s = b.world.slots[1];
    s.screen_x = c.screen_x, s.screen_y = 144, s.flip_b = 0x20;
    b.run(c.key, 1);
    const std::string name = std::to_string(c.key) + " phase " + std::to_string(c.phase) + " x " +
                             std::to_string(c.screen_x);
    EXPECT_EQ(s.phase, c.turns ? c.phase ^ 1 : c.phase) << name;
    EXPECT_EQ(s.flip_b, c.turns ? 0 : 0x20) << name;
    // A turn XORs the facing bit 0x20 off and requests the anim, 11, as the second sound.
    EXPECT_EQ(b.world.requests.sfx_request_2, c.turns ? 11 : 0) << name;
    EXPECT_EQ(s.screen_y, c.turns ? 144 : s.screen_y) << name;  // a turn ends the run: no hop step
  }
}

TEST(TwinBoss, HitsCostTheTwinsOwnPoints) {
  struct Case {
    std::uint8_t state, hit;
    std::uint8_t after, phase, sprite, sfx, sfx_2;
  };
  // Hit 0x01 is a stomp costing 2 with stomp sound 0x13, 0x02 a strike costing 1 with sound 9, and
  // 0x03 counts as a stomp; from 1 point a stomp wraps state to 0xFF, yet before < d still beats
  // it.
  const Case cases[] = {
      {6, 0x01, 4, 1, 0x1F, 0x13, 0}, {6, 0x02, 5, 1, 30, 0, 9},   {2, 0x01, 0, 2, 99, 0x13, 0},
      {1, 0x01, 0xFF, 2, 99, 0x13, 0}, {1, 0x02, 0, 2, 99, 0, 9},  {6, 0x03, 4, 1, 0x1F, 0x13, 0},
  };
  for (const Case& c : cases) {
    BossRoomBench b;
    b.world.slots[1] = twin(11, 4, c.state);
    b.world.slots[1].hit = c.hit;
    b.run(kWalkingTwin, 1);
    const ObjectSlot& s = b.world.slots[1];
    const std::string name = "state " + std::to_string(c.state) + " hit " + std::to_string(c.hit);
    EXPECT_EQ(s.state, c.after) << name;
    EXPECT_EQ(s.phase, c.phase) << name;
    EXPECT_EQ(s.sprite, c.sprite) << name;
    EXPECT_EQ(b.world.requests.sfx_request, c.sfx) << name;
    EXPECT_EQ(b.world.requests.sfx_request_2, c.sfx_2) << name;
    // A beaten twin starts its countdown at 0x20; a hurt one records phase 4, the phase it was hit
    // in, in hurt_phase.
    if (c.phase == 2) {
      EXPECT_EQ(s.byte(28), 0x20) << name;
    } else {
      EXPECT_EQ(b.world.boss.hurt_phase, 4) << name;
    }
  }
}

// Beaten: a two-picture flicker while byte 28 runs down, then the beaten fall (anim 3); only
// the head object stops the music.
TEST(TwinBoss, BeatenBossesFlickerOut) {
  // With byte 28 at 3, the first run flips sprite 99 to 98, the second counts on with the anim
  // unchanged, and the third starts the beaten fall with phase 0 and flip_c 0; only slot 0
  // requests music.
  for (const std::size_t slot : {0u, 1u}) {
    for (const std::uint32_t key : {kWalkingTwin, kBounding}) {
      BossRoomBench b;
      b.world.slots[slot] = twin(11, 2);
      ObjectSlot& s = b.world.slots[slot];
      s.byte(28) = 3, s.sprite = 99;
      b.run(key, slot);
      EXPECT_EQ(s.sprite, 98);
      b.run(key, slot);
      EXPECT_EQ(s.anim, 11);
      b.run(key, slot);
      EXPECT_EQ(s.anim, 3);
      EXPECT_EQ(s.phase, 0);
      EXPECT_EQ(s.flip_c, 0);
      EXPECT_EQ(b.world.requests.music_request.present, slot == 0 ? 1 : 0);
    }
  }
}

TEST(TwinBoss, JumpsInAndLandsOnTheFloorFacingRight) {
  for (const std::uint32_t key : {kWalkingTwin, kHoppingTwin, kBounding}) {
    BossRoomBench b;
    b.world.slots[1] = twin(11, 3);
    ObjectSlot& s = b.world.slots[1];
    s.screen_y = 0x40, s.screen_x = 0x80;
    // The walker moves 1 right per run, the hopper 1 left and the bounding boss not at all; the
    // hopper and the bounding boss set byte 28 to 8 on every jump-in run, so they land holding it.
    const int runs = b.run_until(key, 1, [](const ObjectSlot& o) { return o.phase != 3; });
    EXPECT_EQ(s.phase, 4) << std::hex << key;
    EXPECT_EQ(s.screen_y, 144) << std::hex << key;
    EXPECT_EQ(s.flip_b, 0x20) << std::hex << key;
    EXPECT_EQ(s.byte(16), 0);
    EXPECT_EQ(s.byte(24), 0);
    const int across = key == kWalkingTwin ? runs : key == kHoppingTwin ? -runs : 0;
    EXPECT_EQ(s.screen_x, 0x80 + across) << std::hex << key;
    EXPECT_EQ(s.byte(28), key == kWalkingTwin ? 0 : 8) << std::hex << key;
    EXPECT_TRUE(b.world.unported_keys.empty());
  }
}

TEST(TwinBoss, HopperLandsWithAPoseAndItsSound) {
  BossRoomBench b;
  b.world.slots[1] = twin(10, 4);
  ObjectSlot& s = b.world.slots[1];
  s.screen_y = 144, s.screen_x = 0x90, s.sprite = 0x20;
  // Stops on the landing run, the first with byte 28 non-zero: 15 rise steps take 24 rows off, and
  // 15 profile entries add their sum back.
  const int runs = b.run_until(kHoppingTwin, 1, [](const ObjectSlot& o) { return o.byte(28) != 0; });
  EXPECT_EQ(runs, 30);  // 15 steps up, 15 down
  EXPECT_EQ(s.screen_y, 144 - 24 + std::accumulate(b.tables.boss_picker_profile.begin(),
                                                   b.tables.boss_picker_profile.begin() + 15, 0));
  EXPECT_EQ(b.world.requests.sfx_request_2, 10);
  const int x = s.screen_x;
  // Seven runs hold picture 0x28 without moving; on the eighth, byte 28 reaches 0, landing_pause
  // shows 0x20 and returns false.
  b.run(kHoppingTwin, 1, 7);
  EXPECT_EQ(s.sprite, 0x28);
  EXPECT_EQ(s.screen_x, x);
  b.run(kHoppingTwin, 1);
  EXPECT_EQ(s.sprite, 0x20);
  EXPECT_EQ(s.screen_x, x - 1);  // the last pose run also moves
}

TEST(BoundingBoss, StartsWithACompanionOnceTheRoomIsEmpty) {
  BossRoomBench b;
  // Here room_count 0 is the start condition, where the hopper needs 1.
  b.world.boss.room_count = 0;
  b.world.slots[0] = twin(26, 0, 0);
  ObjectSlot& s = b.world.slots[0];
  b.run(kBounding, 0, 47);
  EXPECT_EQ(s.phase, 0);
  // The 48th run starts the fight and places the companion (anim 0x0D, sprite 0x0E) in slot 1,
  // raising room_count to 1.
  b.run(kBounding, 0);
  EXPECT_EQ(s.phase, 3);
  EXPECT_EQ(s.sprite, 0x20);
  EXPECT_EQ(s.flags, 0x45);
  EXPECT_EQ(b.world.requests.sfx_request_2, 4);
  EXPECT_EQ(b.world.boss.room_count, 1);
  EXPECT_EQ(b.world.slots[1].anim, 0x0D);
  EXPECT_EQ(b.world.slots[1].sprite, 0x0E);
}

// Moves only on even frame counts, 4 - room_health / 2 pixels; hops with both profiles plus 2.
TEST(BoundingBoss, MovesOnEvenRunsBySpeedOfTheRoomHealth) {
  struct Case {
    std::uint8_t health, frame_count;
    int moved;
  };
  // Health 6 moves 1, health 3 moves 4 - 1 = 3 and health 1 moves 4; an odd frame count skips the
  // run, leaving x at 0x88.
  for (const Case c : {Case{6, 0, -1}, Case{6, 1, 0}, Case{3, 2, -3}, Case{1, 4, -4}}) {
    BossRoomBench b;
    b.world.boss.room_health = c.health;
    b.world.clock.frame_count = c.frame_count;
    b.world.slots[0] = twin(26, 4);
    b.world.slots[0].screen_y = 144;
    b.run(kBounding, 0);
    EXPECT_EQ(b.world.slots[0].screen_x, 0x88 + c.moved) << int(c.health) << " " << int(c.frame_count);
  }
  BossRoomBench b;
  // Profile values are 1 up and 2 down, each plus the boost of 2: 15 rises of 3 take y to 144 - 45
  // = 99, and 15 falls of 4 bring it to 159. Each step takes two runs, since only even runs move.
  b.tables.boss_picker_profile_15 = std::vector<std::uint8_t>(16, 1);
  b.tables.boss_picker_profile = std::vector<std::uint8_t>(16, 2);
  b.world.slots[0] = twin(26, 4);
  ObjectSlot& s = b.world.slots[0];
  s.screen_y = 144;
  b.run(kBounding, 0, 2 * 15);
  EXPECT_EQ(s.screen_y, 144 - 15 * 3);
  EXPECT_EQ(s.byte(24), 1);
  b.run(kBounding, 0, 2 * 15 - 1);  // the last one lands
  EXPECT_EQ(s.screen_y, 144 - 15 * 3 + 15 * 4);
  EXPECT_EQ(s.byte(28), 8);
  b.run(kBounding, 0);  // the landing pose counts down on odd runs too
  EXPECT_EQ(s.byte(28), 7);
  EXPECT_EQ(s.sprite, 0x28);
  EXPECT_EQ(b.world.requests.sfx_request_2, 26);
}

TEST(TwinBoss, ShortProfilesAndUnknownPhasesReport) {
  struct Case {
    std::uint32_t key;
    std::uint8_t phase, falling;
    std::size_t p_entries, p15_entries;
    std::uint32_t reported;
  };
  // Walking 0x9CA1 + 2 × 6 = 0x9CAD, hopping 0x9D78 + 2 × 7 = 0x9D86, bounding 0x9E5C + 2 × 6 =
  // 0x9E68; 21 entries are too few for the jump-in fall, and 15 too few for a hop.
  const Case cases[] = {
      {kWalkingTwin, 3, 1, 21, 40, kWalkingTwin}, {kHoppingTwin, 3, 1, 21, 40, kHoppingTwin},
      {kHoppingTwin, 4, 1, 15, 40, kHoppingTwin}, {kBounding, 3, 1, 21, 40, kBounding},
      {kBounding, 4, 0, 40, 15, kBounding},       {kBounding, 4, 1, 15, 40, kBounding},
      {kWalkingTwin, 6, 0, 40, 40, 0x9CAD},       {kHoppingTwin, 7, 0, 40, 40, 0x9D86},
      {kBounding, 6, 0, 40, 40, 0x9E68},
  };
  for (const Case& c : cases) {
    BossRoomBench b;
    b.tables.boss_picker_profile = test::bench_profile(c.p_entries);
    b.tables.boss_picker_profile_15 = test::bench_profile(c.p15_entries);
    b.world.slots[1] = twin(11, c.phase);
    b.world.slots[1].byte(24) = c.falling;
    b.world.slots[1].screen_y = 0x50;
    b.run(c.key, 1);
    EXPECT_EQ(b.world.unported_keys, std::vector<std::uint32_t>{c.reported})
        << std::hex << c.key << " phase " << int(c.phase);
    // A reporting run leaves y at 0x50.
    EXPECT_EQ(b.world.slots[1].screen_y, 0x50) << std::hex << c.key;
  }
}

}  // namespace
}  // namespace orv2::objects::bosses

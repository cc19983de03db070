// The circuit boss (room 5) under the room pass: one lap through its 29 legs and its waits,
// its running sounds, hurt and beaten phases, and what it reports.

#include "core/objects/bosses/circuit.hpp"

#include <gtest/gtest.h>

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/slot_bytes.hpp"
#include "tests/support/boss_room.hpp"

namespace orv2::objects::bosses {
namespace {

using test::BossRoom;

// Handler keys by anim index. kCircuit is also the key the boss reports into unported_keys.
constexpr std::uint32_t kInert = 0x9322;
constexpr std::uint32_t kCircuit = 0xA372;

// Room 5: the boss (anim 19) and one object standing still.
BossRoom circuit_room() {
  // Twenty entries, so index 19, the boss's anim, exists.
  std::vector<std::uint32_t> handlers(20, kInert);
  handlers[19] = kCircuit;
  return BossRoom(5, handlers);
}

// The first step leaves the waiting phase. The loop then records each phase change together with
// the still runs spent in the leg just finished, stopping when phase 3 comes back or after 2000
// runs. runs + 1 counts every step in the loop, because the break skips the last ++runs. The legs'
// movements cancel out, so the lap ends at its start position.
TEST(CircuitBoss, RunsItsTwentyNineLegsInOrderAndComesBackToItsStart) {
  BossRoom r = circuit_room();
  r.step();
  ASSERT_EQ(r.slot(0).phase, 3);
  EXPECT_EQ(r.slot(0).flags, 0x45);
  const std::uint8_t x0 = r.slot(0).screen_x, y0 = r.slot(0).screen_y;
  std::vector<std::uint8_t> phases = {3};
  std::vector<int> still_runs;  // runs per leg with no movement
  int runs = 0, still = 0;
  for (; runs < 2000; ++runs) {
    const ObjectSlot before = r.slot(0);
    r.step();
    // Still runs include the wait runs and each curve's marker run.
    if (r.slot(0).screen_x == before.screen_x && r.slot(0).screen_y == before.screen_y) ++still;
    if (r.slot(0).phase != phases.back()) {
      phases.push_back(r.slot(0).phase);
      still_runs.push_back(still);
      still = 0;
      if (r.slot(0).phase == 3) break;
    }
  }
  std::vector<std::uint8_t> expected;
  for (std::uint8_t p = 3; p <= 31; ++p) expected.push_back(p);
  expected.push_back(3);
  EXPECT_EQ(phases, expected);
  EXPECT_EQ(runs + 1, 730 + 64 + 64) << "729 moving runs, the curves' end runs, two waits of 64";
  EXPECT_EQ(r.slot(0).screen_x, x0);
  EXPECT_EQ(r.slot(0).screen_y, y0);
  // The waits: none on the first lap's phase 3, 64 runs in phases 9 and 20.
  EXPECT_EQ(still_runs[9 - 3], 64);
  EXPECT_EQ(still_runs[20 - 3], 64);
  EXPECT_EQ(r.slot(0).byte(kByteTimer), 64) << "the next lap waits in phase 3";
  EXPECT_EQ(r.slot(0).flip_c, 0x10);
  EXPECT_TRUE(r.world.unported_keys.empty());
}

// The boss is put on leg 5, a straight x leg with 40 pixels left, so the leg does not end during
// the single step. As the expected sounds show, a frame_count of 1 before the step gives an even
// frame, and a divider of 0x40 has its low six bits clear, which adds the rumble.
TEST(CircuitBoss, RequestsItsRunningSoundOnEvenFramesOnlyInFrontOfTheScenery) {
  struct Case {
    const char* name;
    std::uint8_t flip_a, count_before, divider;
    std::uint8_t sfx_3, sfx_2;
  };
  for (const Case& c : {Case{"even frame in front", 0, 1, 1, 7, 0}, Case{"odd frame", 0, 0, 1, 0, 0},
                        Case{"behind", 0x80, 1, 0, 0, 0}, Case{"divider & 0x3F = 0", 0, 1, 0x40, 7, 3}}) {
    BossRoom r = circuit_room();
    ObjectSlot& boss = r.slot(0);
    boss.phase = 5;
    boss.byte(25) = 40;
    boss.flip_a = c.flip_a;
    r.world.clock.frame_count = c.count_before;
    r.world.frame_inputs.divider = c.divider;
    r.step();
    EXPECT_EQ(r.world.requests.sfx_request_3, c.sfx_3) << c.name;
    EXPECT_EQ(r.world.requests.sfx_request_2, c.sfx_2) << c.name;
  }
}

// A stomp during the climb of leg 13 shows picture 0x4A for 48 runs. Byte 24 keeps its 30, so the
// climb resumes where it stopped.
TEST(CircuitBoss, AHurtBossResumesItsLegAndABeatenOneBlinksThenFalls) {
  BossRoom r = circuit_room();
  ObjectSlot& boss = r.slot(0);
  boss.phase = 13;
  boss.sprite = 0x42;
  boss.flags = 0x45;
  boss.byte(24) = 30;
  boss.hit = 0x01;
  r.step();
  EXPECT_EQ(r.slot(0).sprite, 0x4A);
  EXPECT_EQ(r.step_until([](const ObjectWorld& w) { return w.slots[0].phase == 13; }), 48);
  EXPECT_EQ(r.slot(0).byte(24), 30);

  // Beaten with a 0x20 timer: the first step forces flip_c to 0x10, and 31 further runs reach anim
  // 3, one run per timer count.
  BossRoom beaten = circuit_room();
  beaten.slot(0).phase = 2;
  beaten.slot(0).byte(kByteTimer) = 0x20;
  beaten.slot(0).flip_c = 0;
  beaten.step();
  EXPECT_EQ(beaten.slot(0).flip_c, 0x10) << "no palette flash";
  EXPECT_EQ(beaten.step_until([](const ObjectWorld& w) { return w.slots[0].anim == 3; }), 31);
  EXPECT_EQ(beaten.world.requests.music_request.value, 0xFF);
}

TEST(CircuitBoss, APhasePastTheCircuitOrAnIndexPastACurveIsReported) {
  // Three cases: phase 32 lies past the lap, index 26 lies past kC1's 26 entries on leg 4, and
  // index 13 lies past kC2's 13 entries on leg 6. Each reports kCircuit once and leaves screen_x
  // unchanged.
  for (const auto& [phase, step] : {std::pair<std::uint8_t, std::uint8_t>{32, 0}, {4, 26}, {6, 13}}) {
    BossRoom r = circuit_room();
    r.slot(0).phase = phase;
    r.slot(0).byte(kByteStep) = step;
    const std::uint8_t x = r.slot(0).screen_x;
    r.step();
    EXPECT_EQ(r.world.unported_keys, std::vector<std::uint32_t>{kCircuit}) << int(phase);
    EXPECT_EQ(r.slot(0).screen_x, x) << int(phase);
  }
}

}  // namespace
}  // namespace orv2::objects::bosses

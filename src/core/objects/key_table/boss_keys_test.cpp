// The boss-room keys: every key has a routine, none reports itself on the phases it handles
// (run as the head object of a room under the room pass), and each reports the key the room
// owes for the first phase it does not know.

#include <gtest/gtest.h>

#include "core/objects/key_table/key_table.hpp"
#include "tests/support/boss_room.hpp"

namespace orv2::objects::key_table {
namespace {

struct BossKeyCase {
  std::uint32_t key;
  std::uint8_t last_phase;
  std::uint32_t reported;  // the key a phase past last_phase reports
};

constexpr BossKeyCase kBossKeys[] = {
    {0x9323, 3, 0x535C},  {0x93A7, 7, 0x93A7}, {0x96FE, 7, 0x96FE}, {0x9824, 4, 0x9824},
    {0x98C8, 4, 0x98C8},  {0x9927, 4, 0x9927}, {0x9EF4, 7, 0x9EF4}, {0xA029, 3, 0xA029},
    {0xA0B9, 9, 0xA0B9},  {0xA27E, 2, 0xA27E}, {0xA2BE, 6, 0xA2BE}, {0xA372, 31, 0xA372},
};

// Room 0 with its head object running `key` in `phase`, mid-way through its tables (every
// other anim stands still, the thrown object too).
test::BossRoom room_running(std::uint32_t key, std::uint8_t phase, std::uint8_t count) {
  std::vector<std::uint32_t> handlers(10, 0x9322);
  handlers[1] = key;
  test::BossRoom r(0, handlers);
  ObjectSlot& s = r.slot(0);
  s.phase = phase;
  s.screen_y = 100;
  s.byte(16) = 1;
  s.byte(25) = 36;
  s.byte(26) = 8;
  r.world.clock.frame_count = count;
  r.world.frame_inputs.divider = 1;
  return r;
}

TEST(BossKeys, EveryKeyRunsWithoutReportingOnItsPhases) {
  for (const BossKeyCase& c : kBossKeys) {
    ASSERT_NE(find_behaviour(c.key), nullptr) << std::hex << c.key;
    for (std::uint8_t phase = 0; phase <= c.last_phase; ++phase) {
      for (std::uint8_t count = 0; count < 4; ++count) {
        test::BossRoom r = room_running(c.key, phase, count);
        r.steps(8);
        EXPECT_TRUE(r.world.unported_keys.empty())
            << std::hex << c.key << std::dec << " phase " << int(phase) << " count " << int(count);
      }
    }
  }
}

TEST(BossKeys, PhasesBeyondTheHandledOnesReportTheirKey) {
  for (const BossKeyCase& c : kBossKeys) {
    test::BossRoom r = room_running(c.key, static_cast<std::uint8_t>(c.last_phase + 1), 1);
    r.step();
    EXPECT_EQ(r.world.unported_keys, std::vector<std::uint32_t>{c.reported}) << std::hex << c.key;
  }
}

}  // namespace
}  // namespace orv2::objects::key_table

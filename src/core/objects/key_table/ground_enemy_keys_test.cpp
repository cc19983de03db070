// The walkers, shooters, shells, runners and the falling and sliding platforms: every key has a
// routine, and none reports itself for the phases it handles.

#include <gtest/gtest.h>

#include "core/objects/key_table/key_table.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::key_table {
namespace {

struct KeyCase {
  std::uint32_t key;
  std::uint8_t last_phase;  // phases above this are reported as unported by design
};

constexpr std::uint8_t kAny = 9;

constexpr KeyCase kKeys[] = {
    {0x58201, kAny}, {0x582D1, kAny}, {0x5834F, kAny}, {0x5839B, kAny}, {0x58444, kAny}, {0x5862E, kAny},
    {0x58712, kAny}, {0x58C6A, kAny}, {0x58DD1, kAny}, {0x58F4C, kAny}, {0x591DE, kAny}, {0x59431, kAny},
    {0x5945A, kAny}, {0x594EB, kAny}, {0x596D9, 3},    {0x59728, kAny}, {0x59763, kAny}, {0x59774, kAny},
    {0x59B0E, kAny}, {0x59B1F, kAny}, {0x59BAF, kAny}, {0x59BC5, kAny}, {0x59CE7, kAny}, {0x59D5A, kAny},
    {0x59E5B, 4},    {0x59FB9, kAny}, {0x59FCE, kAny}, {0x59FDF, 3},    {0x5A031, 2},    {0x5A0AA, 4},
    {0x5A11E, 4},    {0x5A179, 4},    {0x5A2D0, 5},    {0x5A667, 4},    {0x5A6E7, 2},    {0x5A739, 2},
    {0x5A773, kAny}, {0x5A9D3, kAny},
};

TEST(GroundEnemyKeys, EveryKeyRunsWithoutReportingOnItsPhases) {
  for (const KeyCase& c : kKeys) {
    ASSERT_NE(find_behaviour(c.key), nullptr) << std::hex << c.key;
    for (std::uint8_t phase = 0; phase <= c.last_phase; ++phase) {
      for (std::uint8_t count = 0; count < 4; ++count) {
        test::ObjectHarness h;
        // Anim 1 runs the key; the shells' other forms (anim 0 and 2) stand still.
        h.keys({0x58100, c.key, 0x58100});
        for (std::size_t col = 0; col < 32; ++col) h.cell(col, 10, 0x10);
        ObjectSlot s = test::active_object(200, 160, 1);
        s.phase = phase;
        h.slot(1, s);
        h.world.scan.target_x = 150;
        h.world.clock.frame_count = count;
        h.run_counting(8, 1);
        EXPECT_TRUE(h.world.unported_keys.empty())
            << std::hex << c.key << std::dec << " phase " << int(phase) << " count " << int(count);
      }
    }
  }
}

TEST(GroundEnemyKeys, PhasesBeyondTheHandledOnesReportTheKey) {
  for (const KeyCase& c : kKeys) {
    if (c.last_phase == kAny) continue;
    test::ObjectHarness h;
    h.keys({c.key});
    ObjectSlot s = test::active_object(200, 160, 0);
    s.phase = static_cast<std::uint8_t>(c.last_phase + 1);
    h.slot(1, s);
    h.run_behaviour(1, 1);
    EXPECT_EQ(h.world.unported_keys, std::vector<std::uint32_t>{c.key}) << std::hex << c.key;
  }
}

}  // namespace
}  // namespace orv2::objects::key_table

// The hoppers, fliers, sleepers, bobbers, hiders, shots, drops, mines, items, followers and timed
// objects: every key has a routine, none reports itself for the phases it handles, and each
// reports itself for the first phase it does not know.

#include <gtest/gtest.h>

#include "core/objects/key_table/key_table.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::key_table {
namespace {

struct KeyCase {
  std::uint32_t key;
  std::uint8_t last_phase;  // phases above this are reported as unported by design
  std::uint8_t leg_start = 0;  // bytes 24 and 25 as the first phase leaves them (the loop flier)
};

constexpr std::uint8_t kAny = 9;

constexpr KeyCase kKeys[] = {
    // hoppers, fliers, sleepers, the rising pickup and the room objects
    {0x58848, 4}, {0x59F5E, kAny}, {0x58B43, 2}, {0x589A6, 6}, {0x58A6F, 4}, {0x5902D, 4},
    {0x5934A, 4}, {0x58804, 3}, {0xAB30, 1}, {0xAB6E, 1}, {0xAFE0, 2},
    // fliers, bobbers, hiders and the falling star on their curves
    {0x587A1, kAny}, {0x591F9, 4}, {0x59487, 2}, {0x5966C, 2}, {0x597BD, 8, 1}, {0x59AAD, 2},
    {0x5A9E8, 5},
    // pendulums, wave fliers, square patrols, the bird, the floater and the double hopper
    {0x5ADDD, 4}, {0x5AEF4, 4}, {0x5B177, 2}, {0x5B0D5, 4}, {0x5A1F6, kAny}, {0x599A6, 7},
    {0x5AFD7, 4},
    // shots, drops, crushers, mines, the pipe plant, the egg, the sliding item, the thrown hopper
    {0x5A816, 4}, {0x585ED, kAny}, {0x5AA68, 2}, {0x595B2, kAny}, {0x593DA, 2}, {0x5ACE4, 2},
    {0x5AD2D, 2}, {0x58541, kAny}, {0x59376, 3}, {0x5A8E4, 4}, {0x5B06D, 3},
    // riders, splitter children, emerging items, resting shells and timed objects
    {0x5A5C7, 1}, {0x5A969, 1}, {0x58758, kAny}, {0x58755, kAny}, {0x587BD, kAny},
    {0x587D7, kAny}, {0x586F5, kAny}, {0x582A9, kAny}, {0x5AC01, 1},
};

TEST(FlierAndItemKeys, EveryKeyRunsWithoutReportingOnItsPhases) {
  for (const KeyCase& c : kKeys) {
    ASSERT_NE(find_behaviour(c.key), nullptr) << std::hex << c.key;
    for (std::uint8_t phase = 0; phase <= c.last_phase; ++phase) {
      for (std::uint8_t count = 0; count < 4; ++count) {
        test::ObjectHarness h;
        // Anim 1 runs the key; the neighbouring animations stand still. Slot 15 is the parent
        // of the followers.
        h.keys({0x58100, c.key, 0x58100});
        for (std::size_t col = 0; col < 32; ++col) h.cell(col, 10, 0x10);
        h.slot(15, test::active_object(180, 140, 0));
        ObjectSlot s = test::active_object(200, 160, 1);
        s.phase = phase;
        s.byte(24) = s.byte(25) = c.leg_start;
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

TEST(FlierAndItemKeys, PhasesBeyondTheHandledOnesReportTheKey) {
  for (const KeyCase& c : kKeys) {
    if (c.last_phase == kAny) continue;
    test::ObjectHarness h;
    h.keys({c.key});
    h.slot(15, test::active_object(180, 140, 0));
    ObjectSlot s = test::active_object(200, 160, 0);
    s.phase = static_cast<std::uint8_t>(c.last_phase + 1);
    h.slot(1, s);
    h.run_behaviour(1, 1);
    EXPECT_EQ(h.world.unported_keys, std::vector<std::uint32_t>{c.key}) << std::hex << c.key;
  }
}

}  // namespace
}  // namespace orv2::objects::key_table

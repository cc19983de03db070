// The hoppers, fliers, sleepers, bobbers, hiders, shots, drops, mines, items, followers and timed
// objects: every key has a routine, none reports itself for the phases it handles, and each
// reports itself for the first phase it does not know.

#include "core/objects/key_table/key_cases_test_support.hpp"

namespace orv2::objects::key_table {
namespace {

constexpr std::uint8_t kAny = kAnyPhase;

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
  expect_keys_run_clean(kKeys, /*parent=*/true);
}

TEST(FlierAndItemKeys, PhasesBeyondTheHandledOnesReportTheKey) {
  expect_keys_report_beyond(kKeys, /*parent=*/true);
}

}  // namespace
}  // namespace orv2::objects::key_table

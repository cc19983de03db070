// The walkers, shooters, shells, runners and the falling and sliding platforms: every key has a
// routine, and none reports itself for the phases it handles.

#include "core/objects/key_table/key_cases_test_support.hpp"

namespace orv2::objects::key_table {
namespace {

constexpr std::uint8_t kAny = kAnyPhase;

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
  expect_keys_run_clean(kKeys);
}

TEST(GroundEnemyKeys, PhasesBeyondTheHandledOnesReportTheKey) {
  expect_keys_report_beyond(kKeys);
}

}  // namespace
}  // namespace orv2::objects::key_table

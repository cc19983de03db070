// The moving, path, weight and flying platforms, the pacers, swings, bouncers and pistons: every key has a
// routine, and none reports itself for the phases it handles.

#include "core/objects/key_table/key_cases_test_support.hpp"

namespace orv2::objects::key_table {
namespace {

constexpr std::uint8_t kAny = kAnyPhase;

constexpr KeyCase kKeys[] = {
    // Platforms on fixed paths.
    {0x58BBA, 4},
    {0x58BCB, 4},
    {0x58C41, 4},
    {0x58C52, 4},
    {0x58CE0, 2},
    {0x58D34, 4},
    {0x58E7E, 6},
    {0x59270, 6},
    {0x595FE, 2},
    {0x5A236, 1},
    {0x5A355, kAny},
    {0x5A5EC, 4},
    {0x5A85C, 4},
    {0x5AD4D, 4},
    // Platforms that react to the player's weight.
    {0x5A258, 3},
    {0x58E12, 3},
    {0x591A3, 2},
    {0x5A683, 4},
    {0x5AAB9, 4},
    {0x5AB4B, 4},
    {0x5AC7D, 3},
    // Pacers, bobbers and swings.
    {0x5A30E, 2},
    {0x5A721, 2},
    {0x5A992, 2},
    {0x59E06, kAny},
    {0x5AA71, 3},
    {0x5B1C8, kAny},
    {0x59EFF, 2},
    {0x5B241, kAny},
    {0x5B28C, kAny},
};

TEST(PlatformAndPacerKeys, EveryKeyRunsWithoutReportingOnItsPhases) {
  expect_keys_run_clean(kKeys, true);
}

TEST(PlatformAndPacerKeys, PhasesBeyondTheHandledOnesReportTheKey) {
  expect_keys_report_beyond(kKeys, true);
}

}  // namespace
}  // namespace orv2::objects::key_table

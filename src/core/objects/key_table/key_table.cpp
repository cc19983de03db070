// The behaviour key table: the handler key of an object's animation selects its routine by
// exact match. Keys without a row are noted as unported and the object stands still.
//
// To add a behaviour, write its routine in its family's file and add one row here, in its
// family's block; the table is sorted at compile time and its keys checked unique.

#include "core/objects/key_table/key_table.hpp"

#include <algorithm>
#include <array>

#include "core/objects/behaviour.hpp"
#include "core/objects/bosses/beaten_fall.hpp"
#include "core/objects/bosses/circuit.hpp"
#include "core/objects/bosses/floating.hpp"
#include "core/objects/bosses/picker.hpp"
#include "core/objects/bosses/room_hazards.hpp"
#include "core/objects/bosses/sweeping_and_volley.hpp"
#include "core/objects/bosses/thrower.hpp"
#include "core/objects/bosses/twin_bosses.hpp"
#include "core/objects/bosses/vorga/vorga.hpp"
#include "core/objects/enemies/bobbers_and_plants.hpp"
#include "core/objects/enemies/bobbing_pacer.hpp"
#include "core/objects/enemies/bouncers_and_pistons.hpp"
#include "core/objects/enemies/curve_fliers.hpp"
#include "core/objects/enemies/eased_swings.hpp"
#include "core/objects/enemies/flashing_mine.hpp"
#include "core/objects/enemies/fliers.hpp"
#include "core/objects/enemies/ground_walkers.hpp"
#include "core/objects/enemies/hoppers.hpp"
#include "core/objects/enemies/pacers.hpp"
#include "core/objects/enemies/pickups.hpp"
#include "core/objects/enemies/proximity_dropper.hpp"
#include "core/objects/enemies/rising_crawler.hpp"
#include "core/objects/enemies/room_objects.hpp"
#include "core/objects/enemies/runners.hpp"
#include "core/objects/enemies/shell.hpp"
#include "core/objects/enemies/shots_and_drops.hpp"
#include "core/objects/enemies/sleepers_and_hiders.hpp"
#include "core/objects/enemies/splitter_child.hpp"
#include "core/objects/enemies/timed_objects.hpp"
#include "core/objects/enemies/walkers_and_shooters.hpp"
#include "core/objects/platforms/conveyor.hpp"
#include "core/objects/platforms/falling_and_sliding.hpp"
#include "core/objects/platforms/flying.hpp"
#include "core/objects/platforms/moving.hpp"
#include "core/objects/platforms/path_rides.hpp"
#include "core/objects/platforms/weight.hpp"
#include "core/objects/simple_behaviours.hpp"
#include "core/objects/spawning/defeat_effects.hpp"

namespace orv2::objects::key_table {

namespace {

// Columns: key (bank:address of the console routine), routine, {byte_1, byte_2, flag}.
constexpr auto kBehaviourRows = std::to_array<BehaviourEntry>({
    {0x9322, inert},                                      // 02:5322
    {0x9606, place_next_room_object},                     // 02:5606
    {0x9EE3, reset_room_object},                          // 02:5EE3
    {0xAB30, enemies::room_drop, {0x70}},                 // 02:6B30 picture 0x70
    {0xAB6E, enemies::room_drop, {0x71}},                 // 02:6B6E picture 0x71
    {0xAFE0, enemies::bouncing_room_object},              // 02:6FE0
    {0x58100, inert},                                     // 16:4100
    {0x581B1, enemies::leaper},                           // 16:41B1
    {0x58201, enemies::ledge_walker_behaviour},           // 16:4201
    {0x582A9, enemies::counted_vanish},                   // 16:42A9
    {0x582D1, enemies::dropping_walker, {0x56}},          // 16:42D1
    {0x5834F, enemies::reviving_shell},                   // 16:434F
    {0x5839B, enemies::kicked_shell},                     // 16:439B
    {0x58444, enemies::carried_shell},                    // 16:4444
    {0x584CB, enemies::piston},                           // 16:44CB down first
    {0x584E0, enemies::piston, {0, 0, 1}},                // 16:44E0 up first
    {0x58541, enemies::firing_pipe_plant},                // 16:4541
    {0x585ED, enemies::sloped_shot},                      // 16:45ED
    {0x5862E, enemies::hopping_walker},                   // 16:462E
    {0x586E1, fixed_pickup, {0x05}},                      // 16:46E1 pickup kind 5
    {0x586E6, fixed_pickup, {0x09}},                      // 16:46E6 pickup kind 9
    {0x586EB, flashing_anim_pickup},                      // 16:46EB
    {0x586EE, anim_pickup},                               // 16:46EE
    {0x586F5, enemies::rising_popup},                     // 16:46F5
    {0x58712, enemies::emerging_item},                    // 16:4712
    {0x58755, enemies::emerging_pickup, {0, 0, 1}},       // 16:4755 flashing
    {0x58758, enemies::emerging_pickup},                  // 16:4758
    {0x587A1, enemies::falling_star},                     // 16:47A1
    {0x587BD, enemies::pickup_shell},                     // 16:47BD
    {0x587D7, enemies::checkpoint_pickup_shell},          // 16:47D7
    {0x58804, enemies::rising_pickup},                    // 16:4804
    {0x58848, enemies::hopper},                           // 16:4848
    {0x589A6, enemies::sleeper},                          // 16:49A6
    {0x58A6F, enemies::flashing_walker},                  // 16:4A6F
    {0x58B43, enemies::swooper},                          // 16:4B43
    {0x58BBA, platforms::up_and_down, {44}},              // 16:4BBA first leg 44
    {0x58BCB, platforms::up_and_down, {20}},              // 16:4BCB first leg 20
    {0x58C41, platforms::side_to_side, {60}},             // 16:4C41 first leg 60
    {0x58C52, platforms::side_to_side, {36, 0, 1}},       // 16:4C52 first leg 36, animated
    {0x58C6A, platforms::sliding_platform},               // 16:4C6A
    {0x58CE0, platforms::diagonal_down_left},             // 16:4CE0
    {0x58D34, platforms::diagonal_up_left},               // 16:4D34
    {0x58DD1, platforms::falling_platform},               // 16:4DD1
    {0x58E12, platforms::rising_lift},                    // 16:4E12
    {0x58E7E, platforms::square_loop},                    // 16:4E7E
    {0x58F4C, enemies::walker_that_takes_off},            // 16:4F4C
    {0x5902D, enemies::phantom, {0x6E, 0x18}},            // 16:502D picture, runs before the chase
    {0x5917A, objects::spawning::tumble},                 // 16:517A
    {0x591A3, platforms::tall_lift},                      // 16:51A3
    {0x591DE, enemies::left_walker},                      // 16:51DE
    {0x591F9, enemies::vertical_bobber},                  // 16:51F9
    {0x59270, platforms::sawtooth_track},                 // 16:5270
    {0x5934A, enemies::phantom, {0x70, 0x30}},            // 16:534A picture, runs before the chase
    {0x59376, enemies::egg},                              // 16:5376
    {0x593DA, enemies::dropping_crusher},                 // 16:53DA
    {0x59431, enemies::drop_then_walk, {0x4D}},           // 16:5431
    {0x5945A, enemies::drop_then_walk, {0x48, 0, 1}},     // 16:545A second palette
    {0x59487, enemies::pipe_plant},                       // 16:5487
    {0x594EB, enemies::dropping_walker, {0x52}},          // 16:54EB
    {0x594FB, objects::spawning::flash_and_burst},        // 16:54FB
    {0x59545, enemies::shy_chaser},                       // 16:5545
    {0x595B2, enemies::shaking_faller},                   // 16:55B2
    {0x595FE, platforms::vertical_shuttle},               // 16:55FE
    {0x5966C, enemies::horizontal_shuttle},               // 16:566C
    {0x596D9, enemies::shooter},                          // 16:56D9 fires at once
    {0x59728, enemies::rising_shot},                      // 16:5728
    {0x59763, enemies::walker},                           // 16:5763
    {0x59774, enemies::swimmer},                          // 16:5774
    {0x597BD, enemies::loop_flier},                       // 16:57BD
    {0x599A6, enemies::swaying_floater},                  // 16:59A6
    {0x59AAD, enemies::gentle_wave_flier},                // 16:5AAD
    {0x59B0E, enemies::turning_hopper},                   // 16:5B0E
    {0x59B1F, enemies::fast_walker},                      // 16:5B1F
    {0x59BAF, enemies::ledge_turning_walker},             // 16:5BAF
    {0x59BC5, enemies::pausing_walker, {0x4E}},           // 16:5BC5 walk cycle
    {0x59BE1, objects::spawning::timed_vanish},           // 16:5BE1
    {0x59CE7, enemies::pausing_walker, {0x4C, 0, 1}},     // 16:5CE7 blinking
    {0x59D5A, enemies::charger},                          // 16:5D5A
    {0x59E06, enemies::pausing_vertical_pacer},           // 16:5E06
    {0x59E5B, enemies::popup_walker},                     // 16:5E5B
    {0x59EFF, enemies::extending_piston},                 // 16:5EFF
    {0x59F5E, enemies::zigzag_flier},                     // 16:5F5E
    {0x59FB9, enemies::walker, {0, 0, 1}},                // 16:5FB9 second palette
    {0x59FCE, enemies::walker},                           // 16:5FCE
    {0x59FDF, enemies::shooter, {0, 0, 1}},               // 16:5FDF waits first
    {0x5A031, enemies::bouncing_runner},                  // 16:6031
    {0x5A0AA, enemies::thrower},                          // 16:60AA
    {0x5A11E, enemies::accelerating_shot},                // 16:611E
    {0x5A179, enemies::hiding_walker},                    // 16:6179
    {0x5A1F6, enemies::fleeing_bird},                     // 16:61F6
    {0x5A236, platforms::conveyor},                       // 16:6236
    {0x5A258, platforms::sinking_platform},               // 16:6258
    {0x5A2D0, enemies::rising_crawler},                   // 16:62D0
    {0x5A30E, enemies::pacer},                            // 16:630E
    {0x5A355, platforms::circling_object},                // 16:6355
    {0x5A545, platforms::flying_platform},                // 16:6545
    {0x5A5C7, enemies::rider},                            // 16:65C7
    {0x5A5EC, platforms::diagonal_ride},                  // 16:65EC rightward
    {0x5A667, enemies::four_picture_walker},              // 16:6667
    {0x5A683, platforms::drifting_raft},                  // 16:6683
    {0x5A6E7, enemies::turning_walker},                   // 16:66E7 looks for walls
    {0x5A721, enemies::bobbing_pacer},                    // 16:6721
    {0x5A739, enemies::turning_walker, {0, 0, 1}},        // 16:6739 looks for ground
    {0x5A773, enemies::walking_shooter},                  // 16:6773
    {0x5A816, enemies::four_way_shot},                    // 16:6816
    {0x5A85C, platforms::diagonal_ride, {0, 0, 1}},       // 16:685C leftward
    {0x5A8D2, phase_switch_once},                         // 16:68D2
    {0x5A8E4, enemies::sliding_item},                     // 16:68E4
    {0x5A969, enemies::splitter_child},                   // 16:6969
    {0x5A992, enemies::vertical_pacer},                   // 16:6992
    {0x5A9D3, enemies::slow_blinking_walker},             // 16:69D3
    {0x5A9E8, enemies::ambusher},                         // 16:69E8
    {0x5AA68, enemies::knocked_off_body},                 // 16:6A68
    {0x5AA71, enemies::near_bobber},                      // 16:6A71
    {0x5AAB9, platforms::trap_platform, {64}},            // 16:6AB9 jumps 64 left
    {0x5AB4B, platforms::trap_platform, {48}},            // 16:6B4B jumps 48 left
    {0x5AB79, enemies::diagonal_bouncer},                 // 16:6B79
    {0x5AC01, enemies::timed_turn_back},                  // 16:6C01
    {0x5AC3C, enemies::proximity_dropper},                // 16:6C3C
    {0x5AC7D, platforms::crumbling_platform},             // 16:6C7D
    {0x5ACE4, enemies::flashing_mine},                    // 16:6CE4 leftward
    {0x5AD2D, enemies::flashing_mine, {0, 0, 1}},         // 16:6D2D rightward
    {0x5AD4D, platforms::horizontal_shuttle},             // 16:6D4D
    {0x5ADDD, enemies::pendulum},                         // 16:6DDD long swing
    {0x5AEF4, enemies::pendulum, {0, 0, 1}},              // 16:6EF4 short swing
    {0x5AFD7, enemies::double_hopper},                    // 16:6FD7
    {0x5B06D, enemies::thrown_hopper},                    // 16:706D
    {0x5B0D5, enemies::square_patrol},                    // 16:70D5
    {0x5B177, enemies::steep_wave_flier},                 // 16:7177
    {0x5B1C8, enemies::wobbling_hider},                   // 16:71C8
    {0x5B241, enemies::eased_swing},                      // 16:7241 vertical
    {0x5B28C, enemies::eased_swing, {0, 0, 1}},           // 16:728C horizontal
    {0x5B36D, objects::spawning::spawn_pending_request},  // 16:736D
    // Boss rooms: the picker, the thrower, sweeping, volley, floating and circuit bosses.
    {0x9323, bosses::beaten_fall},            // 02:5323
    {0x93A7, bosses::sweeping_boss},          // 02:53A7
    {0x96FE, bosses::thrower_boss},           // 02:56FE
    {0x9824, bosses::pillar, {132, 80, 0}},   // 02:5824 side pillar: floor 132, rises 80
    {0x98C8, bosses::pillar, {116, 64, 1}},   // 02:58C8 middle pillar: floor 116, rises 64
    {0x9927, bosses::thrown_object},          // 02:5927
    {0x9EF4, bosses::floating_boss},          // 02:5EF4
    {0xA029, bosses::homing_shot},            // 02:6029
    {0xA0B9, bosses::volley_boss},            // 02:60B9
    {0xA27E, bosses::volley_shot},            // 02:627E
    {0xA2BE, bosses::picker},                 // 02:62BE
    {0xA372, bosses::circuit_boss},           // 02:6372
    // Boss rooms: the twin and bounding bosses, Vorga, the room hazards and the finale riser.
    {0x9642, bosses::finale_riser},           // 02:5642 spins, places a companion
    {0x9698, bosses::finale_riser, {0, 0, 1}},  // 02:5698 waits, flaps
    {0x9C36, bosses::twin_boss},              // 02:5C36 starts at time 0, walks
    {0x9D4F, bosses::twin_boss, {0, 0, 1}},   // 02:5D4F starts when last, hops
    {0x9E07, bosses::bounding_boss},          // 02:5E07
    {0xA8AB, bosses::vorga::vorga_phase1},    // 02:68AB
    {0xAAA5, bosses::quake_dropper},          // 02:6AA5
    {0xAB8B, bosses::vorga::vorga_phase2},    // 02:6B8B
    {0xAD93, bosses::vorga::vorga_final},     // 02:6D93
    {0xB0C2, bosses::ceiling_hopper},         // 02:70C2
});

constexpr auto kBehaviourTable = [] {
  auto rows = kBehaviourRows;
  std::sort(rows.begin(), rows.end(), [](const BehaviourEntry& a, const BehaviourEntry& b) { return a.key < b.key; });
  return rows;
}();

constexpr bool keys_ascending() {
  for (std::size_t i = 1; i < kBehaviourTable.size(); ++i) {
    if (kBehaviourTable[i - 1].key >= kBehaviourTable[i].key) return false;
  }
  return true;
}
static_assert(keys_ascending(), "behaviour keys must be unique");

}  // namespace

const BehaviourEntry* find_behaviour(std::uint32_t key) {
  const auto* it = std::lower_bound(kBehaviourTable.begin(), kBehaviourTable.end(), key,
                                    [](const BehaviourEntry& e, std::uint32_t k) { return e.key < k; });
  return it != kBehaviourTable.end() && it->key == key ? &*it : nullptr;
}

}  // namespace orv2::objects::key_table

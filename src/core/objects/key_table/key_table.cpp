// The behaviour key table: the handler key of an object's animation selects its routine by
// exact match. Keys without a row are noted as unported and the object stands still.
//
// To add a behaviour, write its routine in its family's file and add one row here, keeping the
// keys ascending (checked at compile time).

#include "core/objects/key_table/key_table.hpp"

#include <algorithm>
#include <array>

#include "core/objects/behaviour.hpp"
#include "core/objects/simple_behaviours.hpp"
#include "core/objects/spawning/defeat_effects.hpp"

namespace orv2::objects::key_table {

namespace {

// Columns: key (bank:address of the console routine), routine, {byte_1, byte_2, flag}.
constexpr auto kBehaviourTable = std::to_array<BehaviourEntry>({
    {0x9322, inert},                                      // 02:5322
    {0x9606, place_next_room_object},                     // 02:5606
    {0x9EE3, reset_room_object},                          // 02:5EE3
    {0x58100, inert},                                     // 16:4100
    {0x586E1, fixed_pickup, {0x05}},                      // 16:46E1 pickup kind 5
    {0x586E6, fixed_pickup, {0x09}},                      // 16:46E6 pickup kind 9
    {0x586EB, flashing_anim_pickup},                      // 16:46EB
    {0x586EE, anim_pickup},                               // 16:46EE
    {0x5917A, objects::spawning::tumble},                 // 16:517A
    {0x594FB, objects::spawning::flash_and_burst},        // 16:54FB
    {0x59BE1, objects::spawning::timed_vanish},           // 16:5BE1
    {0x5A8D2, phase_switch_once},                         // 16:68D2
    {0x5B36D, objects::spawning::spawn_pending_request},  // 16:736D
});

constexpr bool keys_ascending() {
  for (std::size_t i = 1; i < kBehaviourTable.size(); ++i) {
    if (kBehaviourTable[i - 1].key >= kBehaviourTable[i].key) return false;
  }
  return true;
}
static_assert(keys_ascending(), "behaviour keys must be unique and ascending");

}  // namespace

const BehaviourEntry* find_behaviour(std::uint32_t key) {
  const auto* it = std::lower_bound(kBehaviourTable.begin(), kBehaviourTable.end(), key,
                                    [](const BehaviourEntry& e, std::uint32_t k) { return e.key < k; });
  return it != kBehaviourTable.end() && it->key == key ? &*it : nullptr;
}

}  // namespace orv2::objects::key_table

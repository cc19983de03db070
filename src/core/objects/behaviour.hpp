#pragma once

// What a behaviour routine receives. Every routine has the same shape, so adding a behaviour is
// writing the routine and adding its one line to the key table (objects/key_table/).

#include <cstdint>

#include "core/level_docs/layout_view.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/objects/object_slot.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::objects {

// The constants of a key's table row that select the variant of a shared routine.
struct BehaviourArgs {
  std::uint8_t byte_1 = 0;  // first constant byte (a leg length, a picture, a flags value)
  std::uint8_t byte_2 = 0;  // second constant byte
  std::uint8_t flag = 0;    // variant flag 0 or 1
};

// The run's inputs besides the world and the working copy.
struct BehaviourContext {
  const level_docs::LayoutView& layout;    // for the probes
  const level_docs::ObjectTables& tables;  // sprites, hit boxes, the boss tables
  std::uint32_t key;           // the key that selected the routine, for reporting
  BehaviourArgs args;          // the row's constants
};

// A behaviour edits the working copy; the world writes it back after the run.
using BehaviourRoutine = void (*)(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

// One row of the key table.
struct BehaviourEntry {
  std::uint32_t key;  // handler of the AnimProfile: cartridge offset of the routine
  BehaviourRoutine routine;
  BehaviourArgs args{};
};

}  // namespace orv2::objects

#pragma once

// How the first two phases of the battle end: the beaten Vorga runs off the right edge of the
// room, the camera leaves the room mode and the level's spawn records become the one record of
// the object that carries the battle on.

#include <cstdint>

#include "core/level_docs/object_tables.hpp"
#include "core/objects/object_slot.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::objects::bosses::vorga {

// One run of the exit after the first phase: hands on to anim 29 at level x 0x07C8.
void phase1_exit(ObjectWorld& world, ObjectSlot& s, const level_docs::ObjectTables& tables);
// One run of the exit after the second phase: hands on to anim 27 (29 in easy mode) at level
// x 0x08C8.
void phase2_exit(ObjectWorld& world, ObjectSlot& s, const level_docs::ObjectTables& tables);

// The spawn record of the object that carries the battle on: anim n at (x, 0x00B0) with its
// sprite and hit box from the _b tables (0 where a table is too short).
level_docs::SpawnRecord hand_on_record(const level_docs::ObjectTables& tables, std::uint8_t anim, std::uint16_t x);

}  // namespace orv2::objects::bosses::vorga

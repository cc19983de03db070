#pragma once

// Bringing objects in from the level's spawn records as the camera moves: the stream scan at
// the spawn column, and the bands that a wide view adds at its sides.

#include "core/level_docs/object_tables.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::objects {

// A record may spawn: not left out (easy mode bit, or 2/4/8 while its object lives) and no
// object of it exists.
bool record_eligible(const ObjectWorld& world, std::size_t n);

// The stream scan: walks the cursor toward the spawn column and spawns the records that lie on it.
void scan_spawn_stream(ObjectWorld& world, const level_docs::ObjectTables& tables);

// Wide views: spawns the records that lie in the margins' bands and were not in last frame's.
void spawn_wide_bands(ObjectWorld& world, const level_docs::ObjectTables& tables);

}  // namespace orv2::objects

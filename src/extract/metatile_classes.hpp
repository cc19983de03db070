#pragma once

// The collision class of every metatile id: a global rule, the same for every level, written
// into each level manifest as "metatile_classes".

#include <cstdint>
#include <vector>

#include "core/level_docs/metatile_table.hpp"

namespace orv2::extract {

// Ids below 0x38 solid, then slope from 0x38, coin 0x48, exit 0x4A, water 0x4C, hazard 0x50,
// moon 0x52, decor from 0x58.
level_docs::MetatileClass metatile_class_of(std::uint8_t id);

// The classes of ids first .. end - 1 in order; empty when end is not above first.
std::vector<level_docs::MetatileClass> classify_metatiles(std::uint8_t first, std::uint8_t end);

}  // namespace orv2::extract

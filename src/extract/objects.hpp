#pragma once

// The object tables of "objects.json", read out of the image: which sprite each animation shows,
// the sprites' hit and draw extents, the hardware-sprite mappings of objects, player and bosses,
// the boss profiles, and a behaviour profile per animation found by scanning its routine.

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "core/level_docs/object_tables.hpp"

namespace orv2::extract {

// The whole record; the first failed check ends the build with its text.
std::expected<level_docs::ObjectTables, std::string> build_objects_doc(std::span<const std::uint8_t> image);

}  // namespace orv2::extract

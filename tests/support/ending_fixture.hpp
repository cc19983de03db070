#pragma once

// Small inputs of the ending: its assets with every block telling where it came from, and
// numbered sprite lists.

#include <cstddef>
#include <vector>

#include "core/ending/ending_assets.hpp"
#include "core/level_docs/object_tables.hpp"

namespace orv2::test {

// Checked ending assets whose five blocks are pattern bytes of seeds 40 to 44 (tiles, tile map,
// transfer tiles, transfer tile map, transfer background).
ending::AssetFile ending_asset_file();

// `count` sprite lists; list n is one cell at offset (0, 0) with tile n and attributes 0.
std::vector<level_docs::SpriteMapping> numbered_sprite_lists(std::size_t count);

}  // namespace orv2::test

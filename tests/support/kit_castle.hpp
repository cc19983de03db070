#pragma once

// The asset kit's castle: the castle screen's tiles and tile map (a walled castle with two
// towers and a gate that rises in five steps), the castle scripts with the sprite lists of the
// castle and game-over screens (the player, the flying and placed Ember Shards) and of the file
// select (tests/support/kit_front_end.hpp), and the bonus rooms' scripts and tables.

#include <functional>
#include <map>
#include <string>

#include "core/assets/asset_source.hpp"

namespace orv2::test {

// "map/castle_scripts.bin", "map/castle_scripts.json", "map/castle_reveal_tiles.bin" and
// "map/castle_reveal_tilemap.bin", asset-folder path -> bytes.
std::map<std::string, assets::Bytes, std::less<>> kit_castle_files();

}  // namespace orv2::test

#pragma once

// What the fuzz targets and the benchmarks take from a live level or the asset kit: the level
// picture's input for a level as it stands, and the kit's binary files a fuzz input may replace.

#include <string>
#include <vector>

#include "core/level/level_context.hpp"
#include "runtime/render/level_picture.hpp"
#include "tests/support/asset_kit.hpp"

namespace orv2::test {

// The level picture of `level` at `view`: its layout, changed cells, tiles, camera, draw state
// and scenery, no status bar and no smoothing. It points into `level`.
render::LevelPictureInput level_picture_input(const level::LevelContext& level, render::ViewGeometry view);

// The kit's binary files, level 1's among the levels', in path order: what byte 0 of an asset
// fuzz input chooses from.
std::vector<std::string> fuzzed_kit_paths(const AssetKit& kit);

}  // namespace orv2::test

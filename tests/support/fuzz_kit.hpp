#pragma once

// What the fuzz targets take from the asset kit: the kit's binary files a fuzz input may replace.

#include <string>
#include <vector>

#include "tests/support/asset_kit.hpp"

namespace orv2::test {

// The kit's binary files, level 1's among the levels', in path order: what byte 0 of an asset
// fuzz input chooses from.
std::vector<std::string> fuzzed_kit_paths(const AssetKit& kit);

}  // namespace orv2::test

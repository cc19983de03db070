#include "runtime/asset_store/fixed_scene_scenery.hpp"

#include <array>
#include <string_view>

namespace orv2::asset_store {
namespace {

// A fixed scene's cells name the blocks of its own 160 x 144 picture, 10 across and 9 down,
// block (column, row) = row x 10 + column. Both scenes extend the picture's edge columns into
// the side margins, six cells wide: each margin row repeats the edge block of its row.
constexpr std::string_view kEdgeColumnsScenery = R"({
  "format": "orv2-scenery/2",
  "fills": [
    {"at": [-6, 0], "size": [6, 9], "tiles": [[0], [10], [20], [30], [40], [50], [60], [70], [80]]},
    {"at": [10, 0], "size": [6, 9], "tiles": [[9], [19], [29], [39], [49], [59], [69], [79], [89]]}
  ]
})";

using Kind = scenery::SceneryScene::Kind;

constexpr std::array<scenery::ScenerySource, 2> kFixedSceneScenery{{
    {{Kind::Arena, 5, 0}, kEdgeColumnsScenery},  // arena of level 5, area 0
    {{Kind::Map, 2, 0}, kEdgeColumnsScenery},    // overworld map screen 2
}};

}  // namespace

std::span<const scenery::ScenerySource> builtin_fixed_scene_scenery() {
  return kFixedSceneScenery;
}

}  // namespace orv2::asset_store

#pragma once

// The fixed-scene scenery the asset load registers: one arena scene and overworld map screen 2.

#include <span>

#include "core/scenery/scene_scenery.hpp"

namespace orv2::asset_store {

std::span<const scenery::ScenerySource> builtin_fixed_scene_scenery();

}  // namespace orv2::asset_store

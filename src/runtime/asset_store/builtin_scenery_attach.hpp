#pragma once

// Attaching the built-in level scenery to the levels of a store being loaded.

#include <expected>
#include <string>

#include "runtime/asset_store/asset_store.hpp"

namespace orv2::asset_store {

// Sets the scenery of levels 1, 4, 5 and 29 (those that loaded).
std::expected<void, std::string> attach_level_scenery(AssetStore& store);

// Sets the expanded scenery of levels 2 and 3 (those that loaded); each needs a built-in recipe.
std::expected<void, std::string> attach_expanded_scenery(AssetStore& store);

}  // namespace orv2::asset_store

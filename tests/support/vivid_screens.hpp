#pragma once

// The colour presentation of the synthetic colour image, built once per process, and small
// colour-screen inputs for the colour picture tests.

#include <cstdint>
#include <memory>

#include "runtime/asset_store/asset_store.hpp"
#include "vivid/presentation.hpp"

namespace orv2::test {

// The presentation of the default synthetic colour image.
const vivid::Presentation& vivid_presentation();

// A copy to change.
vivid::Presentation vivid_presentation_copy();

// Palette RAM of 32 distinct colours: palette p colour c is BGR555 (p * 4 + c + 1) in every channel
// position chosen so that colours differ; see the definition.
vivid::Bytes distinct_palette_ram(std::uint8_t seed);

// The store with a "castle_congrats_tiles" blob (bank 5, $41E5, 4096 bytes) added to its castle
// scripts, as an imported folder has it: the colour castle replaces all three of its blobs.
asset_store::AssetStore with_congrats_tiles(asset_store::AssetStore store);

}  // namespace orv2::test

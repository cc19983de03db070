#pragma once

// The asset kit's ending: a picture in simple shapes (a dark castle on dark ground under a
// light sky with a white sun) that the ending's tile transfers keep, and credits of one blank
// row.

#include "core/assets/asset_source.hpp"
#include "core/json/document.hpp"

namespace orv2::test {

// The document of "ending/scene.json".
json::Value kit_ending_scene_tree();

// The bytes of "ending/credits.bin".
assets::Bytes kit_ending_credits();

}  // namespace orv2::test

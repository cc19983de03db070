#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "core/scenery/scenery_canvas.hpp"

namespace orv2::scenery {

// Reads a scenery document's text, applies the form rule and builds its canvas with ids 0..255.
std::expected<SceneryCanvas, std::string> parse_scenery(std::string_view text);

}  // namespace orv2::scenery

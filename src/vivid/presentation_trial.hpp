#pragma once

#include <string_view>

#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

struct Bundle;

// Builds the colour presentation from a bundle that passed validation and drops it: the proof
// that the bundle can be drawn. Its failure is the build's own error.
VividResult<void> trial_presentation_build(const Bundle& bundle, std::string_view supported_sha256);

}  // namespace orv2::vivid

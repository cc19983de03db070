#pragma once

// The colour presentation as the session reads it while Vivid Mode is on: the characters'
// movement tables and the colour levels' layouts and spawns.

#include <memory>

#include "runtime/session/presentation_link.hpp"
#include "vivid/presentation.hpp"

namespace orv2::vivid {

// A link that keeps the presentation alive for as long as the session holds it. The level
// records are copied out once, here, so that a level start only reads.
session::SharedPresentation session_link(std::shared_ptr<const Presentation> presentation);

}  // namespace orv2::vivid

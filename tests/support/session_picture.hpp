#pragma once

// The picture a session shows on the console's 160 x 144 screen, in shades, as the desktop
// composes it between ticks.

#include "core/video/picture.hpp"
#include "runtime/session/session.hpp"

namespace orv2::test {

video::ShadeFrame session_picture(const session::Session& session);

}  // namespace orv2::test

#pragma once

// The session's picture for the desktop, as palette tokens (palette x 4 + shade) at the view
// size. This is the one place where the desktop asks the engine for its picture.

#include <cstdint>

#include "core/video/picture.hpp"
#include "runtime/render/level_picture.hpp"
#include "runtime/session/session.hpp"

namespace orv2::desktop::app {

// Buffers kept from frame to frame.
struct SessionPictureBuffers {
  render::LevelPictureBuffers level;
  std::vector<std::uint8_t> status_row;
};

// The picture of the session's current screen at width x height console pixels: the title, the
// file select and live levels are composed; the screens without a picture here show the darkest
// shade. The error text of a level picture that cannot be composed.
std::expected<void, std::string> compose_session_picture(const session::Session& session, int width, int height,
                                                         SessionPictureBuffers& buffers, video::ShadeFrame& out);

}  // namespace orv2::desktop::app

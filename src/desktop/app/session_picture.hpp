#pragma once

// The session's picture for the desktop, as palette tokens (palette x 4 + shade) at the view
// size. This is the one place where the desktop asks the engine for its picture.

#include <expected>
#include <string>

#include "core/video/picture.hpp"
#include "runtime/session/session.hpp"
#include "runtime/session_view/view_frame.hpp"

namespace orv2::desktop::app {

// How a frame is drawn between two ticks: the supersample factor of the picture (its size is the
// view's times the factor) and the elapsed part of the next tick (1 = the current tick's state).
// Motion smoothing draws levels in between; otherwise factor 1 and the whole tick.
struct FrameBlend {
  int factor = 1;
  float fraction = 1.0f;
};

// Buffers kept from frame to frame.
struct SessionPictureBuffers {
  session_view::ViewScratch view;
};

// The picture of the session's current screen at width x height console pixels (times the factor
// the level picture used), with the fixed scenes' scenery in the margins of larger views; the
// error text of a picture that cannot be composed (the picture shown stays as it was).
std::expected<void, std::string> compose_session_picture(const session::Session& session, int width, int height,
                                                         const FrameBlend& blend, SessionPictureBuffers& buffers,
                                                         video::ShadeFrame& out);

}  // namespace orv2::desktop::app

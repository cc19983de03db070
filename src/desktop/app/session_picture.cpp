#include "desktop/app/session_picture.hpp"

#include <utility>

namespace orv2::desktop::app {

std::expected<void, std::string> compose_session_picture(const session::Session& session, int width, int height,
                                                         SessionPictureBuffers& buffers, video::ShadeFrame& out) {
  // Scale 1 and the whole current tick: the desktop draws no motion smoothing yet.
  session_view::ViewFrame view = session_view::render_view(session, width, height, true, 1, 1.0f, buffers.view);
  if (view.frame.width != width || view.frame.height != height ||
      view.frame.pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return std::unexpected("the session's picture does not have the view's size");
  }
  out = std::move(view.frame);
  return {};
}

}  // namespace orv2::desktop::app

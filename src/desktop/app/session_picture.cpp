/*
 * Asks the session view for the current screen's picture at the blend's factor and checks that its
 * size matches the request. It then hands the picture to the caller and returns the caller's old
 * buffer to the scratch for reuse.
 */
#include "desktop/app/session_picture.hpp"

#include <utility>

namespace orv2::desktop::app {

std::expected<void, std::string> compose_session_picture(const session::Session& session, int width, int height,
                                                         const FrameBlend& blend, SessionPictureBuffers& buffers,
                                                         video::ShadeFrame& out) {
  session_view::ViewFrame view =
      session_view::render_view(session, width, height, true, blend.factor, blend.fraction, buffers.view);
  const int factor = view.scale;
  // For width 256 and factor 2 the frame must be 512 wide with exactly width × height pixels; on
  // any mismatch `out` is left untouched.
  if (factor < 1 || view.frame.width != width * factor || view.frame.height != height * factor ||
      view.frame.pixels.size() != static_cast<std::size_t>(view.frame.width) * static_cast<std::size_t>(view.frame.height)) {
    return std::unexpected("the session's picture does not have the view's size");
  }
  // The last picture's storage goes back to the scratch for the next frame to draw into.
  std::swap(out, view.frame);
  // After the swap, `view.frame` holds the caller's previous picture, which is recycled here.
  buffers.view.recycle(std::move(view.frame));
  return {};
}

}  // namespace orv2::desktop::app

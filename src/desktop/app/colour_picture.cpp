// The colour edition's picture of the session, drawn in place of the filter's while Vivid Mode is
// on and a presentation is installed.

#include "desktop/app/app_core.hpp"
#include "vivid/vivid_frame.hpp"

namespace orv2::desktop::app {

// Renders the colour frame into vivid_frame_ and reports a failure through status_line_. It then
// expands the RGB frame to RGBA with opaque alpha. The output takes the frame's own size, not the
// requested width and height.
bool AppCore::render_colour_frame(std::uint32_t width, std::uint32_t height, const FrameBlend& blend,
                                  RgbaPicture& out) {
  const session::Session& session = game_->session();
  auto drawn = vivid::render_vivid_frame_into(
      session, *presentation_, static_cast<std::uint8_t>(settings_.character), static_cast<int>(width),
      static_cast<int>(height), static_cast<unsigned>(blend.factor), blend.fraction, vivid_buffers_, vivid_frame_);
  if (!drawn) {
    status_line_ = drawn.error();
    return false;
  }
  const video::RgbFrame& frame = vivid_frame_.frame;
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  // Guards the copy below: a 2 x 1 frame must have exactly 6 RGB bytes, which become 8 RGBA bytes.
  if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() != pixels * 3) {
    status_line_ = "the colour picture does not have its size";
    return false;
  }
  out.width = static_cast<std::uint32_t>(frame.width);
  out.height = static_cast<std::uint32_t>(frame.height);
  out.pixels.resize(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    out.pixels[i * 4 + 0] = frame.pixels[i * 3 + 0];
    out.pixels[i * 4 + 1] = frame.pixels[i * 3 + 1];
    out.pixels[i * 4 + 2] = frame.pixels[i * 3 + 2];
    out.pixels[i * 4 + 3] = 255;
  }
  return true;
}

}  // namespace orv2::desktop::app

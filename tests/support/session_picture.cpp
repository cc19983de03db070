/*
 * Renders the session's current view at the console's 160 x 144 size and keeps only the shade
 * frame.
 */
#include "tests/support/session_picture.hpp"

#include "runtime/session_view/view_frame.hpp"

namespace orv2::test {

video::ShadeFrame session_picture(const session::Session& session) {
  return session_view::render_view_frame(session, video::kScreenWidth, video::kScreenHeight, false, 1, 1.0f).frame;
}

}  // namespace orv2::test

#pragma once

// The fixed scene a session shows (title, file select, a map screen, a level drawn as a fixed
// arena, the ending, the castle, the game over), its 160 x 144 picture, where that picture
// lies in a view, and the scenery paint of its canvas into the view.

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/scenery/scene_scenery.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/frame_helpers.hpp"
#include "runtime/render/scene_scenery_paint.hpp"
#include "runtime/session/session.hpp"

namespace orv2::session_view {

// The scene whose scenery the view shows, or none (the easy-mode card, the loading interlude,
// a scrolling level).
std::optional<scenery::SceneryScene> shown_scene(const session::Session& session);

// The scene's picture at 160 x 144, or "no fixed scenery scene is showing", "ending scene
// required", "arena scene required".
std::expected<video::ShadeFrame, std::string> render_fixed_scene(const session::Session& session, bool token_mode);

// Where the console screen's top-left lies in a width x height view: an arena level's camera
// places it, any other scene is centred.
render::ScreenOffset original_screen_offset(const session::Session& session, int width, int height);

// The screen (0, 0, 160, 144), and in an arena level with the status strip in the picture also
// the strip, in console screen coordinates.
std::vector<render::PixelRect> original_screen_rects(const session::Session& session, int width, int height);

// A view frame with its output scale.
struct ViewFrame {
  video::ShadeFrame frame;  // (width * scale) x (height * scale)
  int scale = 1;
};

// Paints the shown scene's scenery into `view` (composed at width x height in `token_mode`);
// `token_copy` is the same view in token mode when the caller has it (else it is made when
// needed). Skips silently when there is no scene, canvas or fitting picture.
void paint_view_scenery(const session::Session& session, ViewFrame& view, int width, int height, bool token_mode,
                        const ViewFrame* token_copy);

}  // namespace orv2::session_view

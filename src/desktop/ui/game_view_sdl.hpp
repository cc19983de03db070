#pragma once

// The central panel in Dear ImGui: the game view, live while no menu screen is open, and frozen
// and dimmed behind one. The live view is painted from the App's shapes (castle backdrop, game
// picture, debug overlays, debug-pause label) and kept; the frozen view paints the kept shapes
// again, recentred. A click on the file-select picture walks the figure there.

#include <optional>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "desktop/app/gui_textures.hpp"
#include "desktop/app/view_shapes.hpp"
#include "desktop/ui/menu_screens_sdl.hpp"

namespace orv2::desktop::ui {

// The central panel below `top_inset` points, with `frame_texture` holding the game picture.
// Gives the title menu's strip (from the title picture's bottom edge to the bottom of the area)
// when the live view was drawn.
std::optional<ImRect> show_game_view(UiFrame& frame, app::TextureId frame_texture, float top_inset);

// Paints the shapes into the draw list, each within its clip rectangle.
void paint_shapes(ImDrawList& draw, const std::vector<app::ViewShape>& shapes);

}  // namespace orv2::desktop::ui

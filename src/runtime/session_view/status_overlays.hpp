#pragma once

// The status displays of a view whose status line is drawn apart: the overworld's lives and
// coins at the top left of the view, and the mask of the view pixels that a level's outlined
// status groups cover (which the fixed-scene scenery keeps clear of).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/map_sim/map_sim.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/outline.hpp"
#include "runtime/session/session.hpp"

namespace orv2::session_view {

// The overworld status line's ten tiles, in the console screen's status area (row 136 from
// column 80), as one row of a block; shown at (8, 8) of a view whose status line is apart.
std::span<const render::TilePlacement> hub_status_tiles();
inline constexpr render::TileBand kHubStatusArea{80, 136};
inline constexpr int kHubStatusBlockX = 8;
inline constexpr int kHubStatusBlockY = 8;

// Draws the overworld's status line (80 x 8 pixels) of `map` at (8, 8) of `view`, each
// non-background pixel outlined in the background shade.
void render_hub_view(const map_sim::MapSim& map, video::ShadeFrame& view, const session::Session& session,
                     bool token_mode);

// A width x height mask (1 where the level's status groups or their outlines are drawn) for an
// arena level whose status line is drawn apart; empty in every other case. `hud_tiles` replace
// the status bar template when given.
std::vector<std::uint8_t> render_hud_strip(const session::Session& session, int width, int height,
                                           std::optional<std::span<const std::uint8_t>> hud_tiles = std::nullopt);

}  // namespace orv2::session_view

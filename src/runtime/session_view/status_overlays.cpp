/*
 * Draws the status displays of a view whose status line is drawn apart. render_hub_view renders
 * the overworld screen status-only, then outlines the ten tiles of its status area into the view
 * at the block position from the header; render_hud_strip writes a level's counters into a copy of
 * its status strip and outlines its left and right groups into a fresh mask instead of a picture.
 * Both place the left group at the header's block position and keep everything else local.
 */
#include "runtime/session_view/status_overlays.hpp"

#include <array>

#include "runtime/render/level_picture.hpp"
#include "runtime/render/level_view.hpp"
#include "runtime/render/outline.hpp"
#include "runtime/session_view/session_flags.hpp"
#include "runtime/session_view/session_layers.hpp"

namespace orv2::session_view {
namespace {

// The status line's ten tiles in the console screen's status area, shown as one row at (8, 8).
constexpr std::array<render::TilePlacement, 10> kStatusLine = {{
    {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {5, 5, 0}, {6, 6, 0}, {7, 7, 0}, {8, 8, 0}, {9, 9, 0},
}};
constexpr int kGroupTop = kHubStatusBlockY;
constexpr int kLeftGroupX = kHubStatusBlockX;
// The right group's left edge sits 40 pixels in from the view's right edge: at width 320 it starts
// at x 280.
constexpr int kRightGroupFromRight = 40;

}  // namespace

std::span<const render::TilePlacement> hub_status_tiles() { return kStatusLine; }

void render_hub_view(const map_sim::MapSim& map, video::ShadeFrame& view, const session::Session& session,
                     bool token_mode) {
  // The changes go to a copy so the caller's map is left as it was.
  map_sim::MapSim status_only = map.copy_without_scripts();
  status_only.cursor_y = 240;
  // hud_only gives the status line alone on a background-free 160 x 144 frame.
  const video::ShadeFrame line = render_overworld_screen(session, status_only, token_mode, true);
  std::vector<render::OverlayCell> cells;
  // The frame's first pixel lies outside the status area, so it supplies the background shade used
  // for the outlines; at() throws if the frame is empty.
  render::outline_hub_tiles_view(kStatusLine, kStatusLine.size(), kLeftGroupX, kGroupTop, view.width, view.height,
                                 cells, line.pixels, kHubStatusArea, line.pixels.at(0));
  // Only cells marked set overwrite the view, and the loop stops at the shorter of the two
  // buffers.
  for (std::size_t i = 0; i < cells.size() && i < view.pixels.size(); ++i) {
    if (cells[i].set != 0) view.pixels[i] = cells[i].value;
  }
}

std::vector<std::uint8_t> render_hud_strip(const session::Session& session, int width, int height,
                                           std::optional<std::span<const std::uint8_t>> hud_tiles) {
  const level::LevelContext* level = session.live_level();
  // Any of these cases yields an empty mask, which callers read as nothing to keep clear of.
  if (level == nullptr || level->arena == 0 || !hud_apart(session) || width <= 0 || height <= 0) return {};
  // A copy, so replacing the template tiles never touches the level's own strip.
  level_docs::HudStrip strip = level->hud;
  if (hud_tiles) strip.template_tiles.assign(hud_tiles->begin(), hud_tiles->end());
  const std::vector<std::uint8_t> row = render::write_hud_digits(strip, render::level_hud_counters(*level));
  const std::uint8_t palette = level->manifest.header.palettes[0];
  // The size is multiplied in size_t, so a large width x height does not overflow int.
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height, 0);
  render::outline_scenery_tiles(render::hud_apart_left_group(), row, kLeftGroupX, kGroupTop, width, height, mask,
                                level->working_background, palette);
  // The same row and background feed the right group; only its group table and x differ.
  render::outline_scenery_tiles(render::hud_apart_right_group(), row, width - kRightGroupFromRight, kGroupTop, width,
                                height, mask, level->working_background, palette);
  return mask;
}

}  // namespace orv2::session_view

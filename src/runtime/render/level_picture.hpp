#pragma once

// The picture of one frame of a live level, at any view size: the background sampled from the
// level's metatile layout through a wrap ring that folds positions like the console's 256-pixel
// background map, the cells changed during play laid over it, scenery in the margins of wide
// views, the status bar in the window plane, the frame's sprites in their priority order, all
// composed at the output scale with the smoothing offsets.
//
// The picture is a pure function of its inputs. The buffers a frame needs are kept in a
// LevelPictureBuffers that the caller hands in again each frame, so that frames of an
// unchanged size allocate nothing and a scrolling view redraws only what it newly shows.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/camera/camera.hpp"
#include "core/level/level_draw_state.hpp"
#include "core/level_docs/hud_strip.hpp"
#include "core/level_docs/layout_view.hpp"
#include "core/level_docs/metatile_table.hpp"
#include "core/player/player_sim.hpp"
#include "core/scenery/scenery_canvas.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/layers.hpp"
#include "runtime/render/level_picture_kept.hpp"
#include "runtime/render/margin.hpp"
#include "runtime/render/motion.hpp"
#include "runtime/render/shaded_tile_cache.hpp"
#include "runtime/render/tile_spans.hpp"
#include "runtime/render/view.hpp"

namespace orv2::render {

// The window line of the level's status bar.
inline constexpr std::uint8_t kLevelStatusLine = 136;

struct StatusBarInput {
  std::span<const std::uint8_t> row;            // tile numbers, one per 8-pixel column (write_hud_digits)
  std::uint8_t window_line = kLevelStatusLine;  // console screen line of the bar's first row
};

struct LevelPictureInput {
  std::span<const level_docs::Metatile> metatiles;     // the level's metatile table
  std::uint8_t level_palette = 0xE4;                   // background palette register byte (BGP)
  level_docs::LayoutView layout;                       // metatile ids with the dimension word
  std::span<const player::MetatileOverride> overrides;  // in recording order; the first per cell wins
  std::span<const std::uint8_t> background_tiles;      // tile block from console 0x8800
  std::uint16_t camera_x = 0;                          // camera centre, level pixels
  std::uint16_t camera_y = 0;
  camera::CameraBounds bounds;                      // this frame's bounds
  ViewGeometry view;                                // view size, console pixels
  std::optional<StatusBarInput> status_bar;         // none: no status bar
  bool hud_apart = false;                           // status bar as outlined top-corner groups
  const level::LevelDrawState* draw = nullptr;      // none: no sprites, no split
  std::optional<std::uint8_t> palette_override;     // replaces the level palette for drawing
  bool token_mode = false;                          // PaletteTokens instead of shades
  const MotionOffsets* motion = nullptr;            // none: scale 1, no smoothing
  const scenery::SceneryCanvas* scenery = nullptr;  // none: no margin scenery
};

// Working memory of the level picture, reused from frame to frame. It also keeps the drawn
// background and the shaded tiles, with what they were drawn from: a frame that scrolls by a
// few pixels draws only what it newly shows, and one whose inputs differ from the last frame's
// redraws what differs. The picture stays a function of its inputs alone; a level's scenery is
// taken to be unchanged while the same canvas with the same number of cells is handed in.
struct LevelPictureBuffers {
  ShadedTileCache tiles;        // background tiles 0..255, palette applied
  player::ChangedCells changed;  // the overrides, indexed by cell
  KeptLevelPicture kept;        // the background kept between frames
  LayerStack stack;
  ComposedPlanes planes;
  MarginGrid grid;
  std::vector<WindowPixel> status_mask;  // one status group's outline mask
  std::vector<video::OamEntry> entries;  // one sprite group's entries
  std::vector<std::size_t> order;        // drawing order of a group
  std::int32_t window_rows_begin = 0;    // the window rows the status bar wrote
  std::int32_t window_rows_end = 0;
};

// The frame, (scale x width) by (scale x height) pixels, or the error text of a metatile
// outside the table or a missing player metasprite. No partial picture is returned. A caller
// that draws frame after frame hands the same buffers to render_level_frame_into, which then
// redraws only what changed; render_level_frame draws one frame on its own.
std::expected<video::ShadeFrame, std::string> render_level_frame(const LevelPictureInput& input);
std::expected<void, std::string> render_level_frame_into(const LevelPictureInput& input,
                                                         LevelPictureBuffers& buffers,
                                                         video::ShadeFrame& out);

// The status bar row: the strip's template with up to ten digit cells written from the six
// bytes of `value` (byte 0 lowest).
std::vector<std::uint8_t> write_hud_digits(const level_docs::HudStrip& strip, std::uint64_t value);

// A status bar tile shown apart from the strip: the strip cell, and its column and row in the
// group.
struct HudGroupEntry {
  std::uint64_t source;  // position in the status bar row
  std::uint32_t column;
  std::uint32_t row;
};

// The two groups of the status line when drawn apart: left at (8, 8), right at (w - 40, 8).
std::span<const HudGroupEntry> hud_apart_left_group();
std::span<const HudGroupEntry> hud_apart_right_group();

// The first set cell among the eight neighbours of (column, row) of a width x height mask,
// visited row -1, 0, +1 and in each row column -1, 0, +1; cells outside the mask are unset.
// Returns the neighbour's index.
template <class IsSet>
std::optional<std::size_t> outline_neighbour(int width, int height, int column, int row, IsSet is_set) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) {
        continue;
      }
      const int x = column + dx;
      const int y = row + dy;
      if (x < 0 || y < 0 || x >= width || y >= height) {
        continue;
      }
      const std::size_t index =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      if (is_set(index)) {
        return index;
      }
    }
  }
  return std::nullopt;
}

}  // namespace orv2::render

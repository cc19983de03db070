#pragma once

// What the level picture keeps from one frame to the next: the drawn background, what it was
// drawn from, and the maps from output pixels to the kept points.

#include <array>
#include <cstdint>
#include <vector>

#include "core/level_docs/layout_view.hpp"
#include "core/level_docs/metatile_table.hpp"
#include "core/player/changed_cells.hpp"
#include "core/scenery/scenery_canvas.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/kept_background.hpp"

namespace orv2::render {

struct KeptLevelPicture {
  // What the kept points hold.
  enum class Source : std::uint8_t {
    None,     // nothing: the next frame draws the whole window
    Ring,     // the layout folded into the wrap ring (window = the ring)
    Margins,  // the margin picture of a wide view: scenery, the fill outside the level, the level
  };
  // A run of output columns that read consecutive stored columns of one part of the view.
  struct Run {
    std::int32_t output = 0;  // first output column
    std::int32_t stored = 0;  // its stored column
    std::int32_t length = 0;
    std::int32_t part = 0;  // 0 the columns before split_output, 1 those from it on
  };

  // What the status bar in the window plane was drawn from; a frame with the same bar keeps it.
  struct StatusBar {
    bool drawn = false;  // the window plane holds the bar below (or no bar, when `shown` is false)
    bool shown = false;
    std::vector<std::uint8_t> row;  // tile numbers
    std::uint8_t window_line = 0;
    bool apart = false;
    std::uint8_t level_palette = 0;
    video::ShadePalette palette{};
    std::int32_t width = 0;  // view size
    std::int32_t height = 0;
    // The window rows the bar wrote as bytes, for scale 1: each cell's value and a mask byte
    // (0xFF present, 0 absent), view width bytes a row from the band's first row on.
    bool packed = false;
    std::vector<std::uint8_t> values;
    std::vector<std::uint8_t> masks;
  };

  KeptBackground background;
  // The split region's own ring, kept while frames have a split region: the same layout seen
  // from the region's origin.
  KeptBackground split_background;
  Source source = Source::None;
  // What the background was drawn from; a difference redraws it.
  video::ShadePalette palette{};
  std::vector<level_docs::Metatile> metatiles;
  std::vector<std::uint8_t> layout;
  level_docs::LayoutGeometry dims{};
  const scenery::SceneryCanvas* scenery = nullptr;  // with its cell count: a level's scenery is built
  std::uint64_t scenery_cells = 0;                  // once and not changed while it is shown
  std::int32_t level_columns = 0;                   // level size in cells, from the bounds
  std::int32_t level_rows = 0;
  std::vector<player::MetatileOverride> overrides;  // the changed cells as drawn
  StatusBar status_bar;

  // This frame's maps. The view's columns fall into two parts, the output columns before
  // split_output and those from it on; without a split region the second part is empty. Each
  // part reads the ring of its region (split_part[p]: the split region's) at its own offsets.
  std::int32_t split_output = 0;
  std::array<bool, 2> split_part{};
  std::vector<std::int32_t> view_columns;  // the bordered view column of each output column
  std::vector<std::int32_t> view_rows;     // the bordered view row of each output row
  std::vector<std::int32_t> columns;       // the stored column of each output column, in its part's ring
  std::array<std::vector<std::int32_t>, 2> rows;  // the stored row of each output row, by part
  std::vector<Run> runs;                          // runs of consecutive stored columns at scale 1
  // Scenery drawn over the ring in a view no larger than the console's: the cells of the frame's
  // margin grid, and the output columns each grid column covers.
  bool scenery_over = false;
  std::vector<std::array<std::int32_t, 2>> scenery_columns;
};

}  // namespace orv2::render

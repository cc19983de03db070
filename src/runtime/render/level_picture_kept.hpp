#pragma once

// What the level picture keeps from one frame to the next: the drawn background, what it was
// drawn from, and the maps from output pixels to the kept points.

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
  // A run of output columns that read consecutive stored columns.
  struct Run {
    std::int32_t output = 0;  // first output column
    std::int32_t stored = 0;  // its stored column
    std::int32_t length = 0;
  };

  KeptBackground background;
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

  // This frame's maps: the stored column of each output column, the stored row of each output
  // row, and the runs of consecutive columns at scale 1.
  std::vector<std::int32_t> columns;
  std::vector<std::int32_t> rows;
  std::vector<Run> runs;
};

}  // namespace orv2::render

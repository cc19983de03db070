#pragma once

// The background passes of the colour level picture and the frame values they share. Only the
// colour level picture includes this header.

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "core/level/level_context.hpp"
#include "core/level_docs/metatile_table.hpp"
#include "vivid/level_frame.hpp"

namespace orv2::vivid {

struct VividFrameContext {
  const level::LevelContext& level;
  const LevelPresentation& colours;               // the level's colour record
  const AttrMap* entry = nullptr;                 // the arena's attribute map, when one applies
  bool arena = false;                             // the arena is in use
  std::span<const level_docs::Metatile> table;    // the metatile table in use
  std::span<const std::uint8_t> tile_attrs;       // attribute byte per tile number
  VividLevelBuffers& buffers;
  int width = 160;
  int height = 144;
  int border = 0;             // extra background pixels on every side
  bool large = false;         // at least 160 x 144 and not exactly that
  std::int64_t origin_x = 0;  // level pixel at view pixel (0, 0), the status bar shift included
  std::int64_t origin_y = 0;
  std::int64_t level_width = 0;  // level size in pixels, from the camera bounds
  std::int64_t level_height = 0;
  std::int64_t ring_width = 256;
  std::int64_t ring_height = 256;
  bool split = false;
  bool split_second_left = false;  // split mode 1: the second region lies left of the split column
  std::int64_t split_column = 0;
  std::int64_t split_x = 0;
  std::int64_t split_y = 0;
};

std::string invalid_metatile_error(unsigned metatile);

// The layout through the wrap ring, with the changed cells and the split region.
std::expected<void, std::string> draw_vivid_background(const VividFrameContext& frame);
// Scenery cells, and in views larger than the screen every pixel from the level itself or black.
std::expected<void, std::string> draw_vivid_margins(const VividFrameContext& frame, std::int32_t pad);

}  // namespace orv2::vivid

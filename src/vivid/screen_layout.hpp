#pragma once

// Where each pixel of a fixed screen's view comes from, worked out once for a view size and kept
// while the screen's maps and margin rule stay the same: the distinct tile rows the view shows,
// each view row as spans of those tile rows, and the view rows that repeat an earlier one.
// Colouring a frame then touches each distinct tile row once and copies the rest.

#include <cstdint>
#include <span>
#include <vector>

#include "core/front_end/fixed_screen.hpp"

namespace orv2::vivid {

// One tile row the view shows, as the maps name it (the tile data is read when it is coloured).
struct ScreenTileRow {
  std::uint16_t tile_offset = 0;  // byte offset of the tile in its bank (signed addressing)
  std::uint8_t attr = 0;          // the cell's attribute byte (bank, flips, palette, priority)
  std::uint8_t pixel_row = 0;     // row inside the tile before the vertical flip, 0..7

  friend bool operator==(const ScreenTileRow&, const ScreenTileRow&) = default;
};

// Up to eight pixels of one tile row, left to right.
struct ScreenSpan {
  std::uint16_t row = 0;   // index into ScreenLayout::rows
  std::uint8_t first = 0;  // first pixel of the tile row, 0..7
  std::uint8_t count = 0;  // 1..8
};

struct ScreenLayout {
  // What the layout was made for.
  front_end::MarginRule rule = nullptr;
  std::vector<std::uint8_t> tile_map;
  std::vector<std::uint8_t> attr_map;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  int horizontal_offset = 0;

  bool valid = false;  // false: a margin cell named a pixel row outside its tile
  std::vector<ScreenTileRow> rows;
  std::vector<ScreenSpan> spans;
  // Per view row: its spans begin at spans[span_begin[r]] and end at spans[span_begin[r + 1]];
  // same_as[r] < r names an earlier view row with the same spans (same_as[r] == r otherwise).
  std::vector<std::uint32_t> span_begin;
  std::vector<int> same_as;
};

// `layout` for the screen at width x height, its top-left at (left, top), scrolled
// `horizontal_offset` pixels left; pixels outside the 160 x 144 screen follow `rule`. Rebuilt
// only when one of these differs from what `layout` was made for.
const ScreenLayout& screen_layout(ScreenLayout& layout, std::span<const std::uint8_t> tile_map,
                                  std::span<const std::uint8_t> attr_map, front_end::MarginRule rule, int width,
                                  int height, int left, int top, int horizontal_offset);

}  // namespace orv2::vivid

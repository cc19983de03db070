#pragma once

// A level layout as the player, the camera and the objects read it.

#include <cstdint>
#include <span>

#include "core/level_docs/level_layout.hpp"

namespace orv2::level_docs {

// The working layout: one metatile id per cell, row-major, (width x 16) cells per row and
// (height x 16) rows, with its dimension word; a lookup past the bytes finds no cell.
struct LayoutView {
  std::span<const std::uint8_t> cells;
  LayoutGeometry dims;
};

}  // namespace orv2::level_docs

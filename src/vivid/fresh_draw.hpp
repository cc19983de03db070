#pragma once

// The colour pictures' one-off entry points: a drawing's `_into` form called once with buffers
// made for the call, for callers that draw a single picture rather than one a frame.

#include <expected>
#include <string>
#include <utility>

namespace orv2::vivid {

// draw(buffers, picture) with fresh Buffers and Picture: the picture, or draw's error text.
template <class Picture, class Buffers, class Draw>
std::expected<Picture, std::string> draw_fresh(Draw&& draw) {
  Buffers buffers;
  Picture picture;
  if (auto drawn = std::forward<Draw>(draw)(buffers, picture); !drawn) {
    return std::unexpected(std::move(drawn.error()));
  }
  return picture;
}

}  // namespace orv2::vivid

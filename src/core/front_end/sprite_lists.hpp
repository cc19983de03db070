#pragma once

// The fixed screens' sprite lists: list n is a run of 4-byte cells (y offset, x offset, tile,
// attributes) that a screen draws at a sprite position.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/video/picture.hpp"

namespace orv2::front_end {

// A cell of a sprite list: y and x hold the offsets from the list's position.
using SpriteCell = video::OamEntry;

class SpriteLists {
 public:
  SpriteLists() = default;
  explicit SpriteLists(std::vector<std::vector<SpriteCell>> lists) : lists_(std::move(lists)) {}

  // The 242 lists of a bank mapped at console 0x4000 (room_sprites_in_bank); no lists when the
  // bank is too short to hold their addresses.
  static SpriteLists from_bank(std::span<const std::uint8_t> bank);

  std::size_t size() const { return lists_.size(); }
  // List n; no cells at or beyond the number of lists.
  std::span<const SpriteCell> cells(std::size_t n) const;

 private:
  std::vector<std::vector<SpriteCell>> lists_;
};

}  // namespace orv2::front_end

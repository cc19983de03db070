#pragma once

// Pictures of the asset kit drawn as text and cut into console tiles: rows of colour digits
// '0'..'3', each row as wide as the picture, width and height multiples of 8.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv2::test {

using KitPicture = std::initializer_list<std::string_view>;

// Writes `picture` as tiles into `block` from tile `first_slot` on, row by row of tiles (a 16 x 16
// picture gives top-left, top-right, bottom-left, bottom-right); returns the tiles written.
std::size_t put_picture(std::vector<std::uint8_t>& block, std::size_t first_slot, KitPicture picture);
std::size_t put_picture(std::vector<std::uint8_t>& block, std::size_t first_slot, std::span<const std::string> rows);

// A walled castle of 32 x 32 pixels: two towers, a battlement between them and a dark gate.
std::vector<std::string> castle_picture();

// The kit's walking figure, 16 x 16 in colours 2 and 3 (colour 1 for the eyes): facing the
// viewer or away, standing or in mid-step.
std::vector<std::string> figure_picture(bool facing_away, bool mid_step);

// The slot of a background tile number in a 384-tile set (numbers below 128 sit at 256 and up).
constexpr std::size_t background_slot(std::uint8_t tile) {
  return tile < 128 ? 256u + tile : tile;
}

// The ten digits 0..9 as 8 x 8 tiles of colour 3 on colour 0, from `first_slot` on.
void put_digits(std::vector<std::uint8_t>& block, std::size_t first_slot);

}  // namespace orv2::test

#pragma once

// Console tiles drawn as text: eight rows of eight colour digits '0'..'3'.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orv2::test {

using TilePattern = std::array<std::string_view, 8>;

// Sprite shapes that show their flips and palettes: an arrow pointing up-left with all three
// colours, a square with a colour 3 border and a ring of colour 1.
inline constexpr TilePattern kArrowTile = {"33330000", "33000000", "30100000", "30010000",
                                           "00001000", "00000100", "00000010", "00000002"};
inline constexpr TilePattern kSquareTile = {"33333333", "31222223", "32222223", "32222223",
                                            "32222223", "32222223", "32222223", "33333333"};
inline constexpr TilePattern kRingTile = {"00111100", "01000010", "10000001", "10000001",
                                          "10000001", "10000001", "01000010", "00111100"};

// Writes the 16 bytes of a tile at `offset`: row r is byte 2r (low bits) and 2r + 1 (high bits),
// leftmost pixel in bit 7.
void put_tile(std::vector<std::uint8_t>& block, std::size_t offset, const TilePattern& rows);

}  // namespace orv2::test

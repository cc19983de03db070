/*
 * Converts a text tile into the console's two-bitplane bytes, one low and one high byte per row.
 */
#include "tests/support/tile_pattern.hpp"

namespace orv2::test {

void put_tile(std::vector<std::uint8_t>& block, std::size_t offset, const TilePattern& rows) {
  for (std::size_t r = 0; r < 8; ++r) {
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    for (std::size_t c = 0; c < 8; ++c) {
      const int colour = rows[r][c] - '0';
      // Row "30100000" gives low 0xA0 (colours 3 and 1 set bits 7 and 5) and high 0x80.
      low = static_cast<std::uint8_t>(low | ((colour & 1) << (7 - c)));
      high = static_cast<std::uint8_t>(high | (((colour >> 1) & 1) << (7 - c)));
    }
    block[offset + 2 * r] = low;
    block[offset + 2 * r + 1] = high;
  }
}

}  // namespace orv2::test

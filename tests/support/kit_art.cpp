/*
 * Turns text pictures into console tiles in a tile block and supplies the kit's drawn pictures: a
 * walking figure, a castle and the ten digits. Each picture is a list of equal-length rows of
 * colour digits. `put_rows` cuts these rows into 8 x 8 tiles, writes them 16 bytes per slot, and
 * steps through the slots left to right, then top to bottom. Tiles whose slot would lie past the
 * end of the block are left unwritten.
 */
#include "tests/support/kit_art.hpp"

#include <array>
#include <vector>

#include "tests/support/tile_pattern.hpp"

namespace orv2::test {

namespace {

std::size_t put_rows(std::vector<std::uint8_t>& block, std::size_t first_slot, std::span<const std::string_view> rows) {
  // Integer division drops any pixels beyond a multiple of 8, and empty rows give no tiles. For
  // example, a 16 x 16 picture gives 2 columns and 2 tile rows, so 4 slots.
  const std::size_t columns = rows.empty() ? 0 : rows.front().size() / 8;
  const std::size_t tile_rows = rows.size() / 8;
  std::size_t slot = first_slot;
  for (std::size_t tr = 0; tr < tile_rows; ++tr) {
    for (std::size_t tc = 0; tc < columns; ++tc, ++slot) {
      TilePattern tile{};
      for (std::size_t r = 0; r < 8; ++r) tile[r] = rows[tr * 8 + r].substr(tc * 8, 8);
      // A tile is written only if its whole 16 bytes fit in the block. The slot count still
      // advances either way, so the return value counts every tile position walked, whether
      // written or not.
      if ((slot + 1) * 16 <= block.size()) put_tile(block, slot * 16, tile);
    }
  }
  return slot - first_slot;
}

}  // namespace

std::size_t put_picture(std::vector<std::uint8_t>& block, std::size_t first_slot, KitPicture picture) {
  const std::vector<std::string_view> rows(picture);
  return put_rows(block, first_slot, rows);
}

std::size_t put_picture(std::vector<std::uint8_t>& block, std::size_t first_slot, std::span<const std::string> rows) {
  // The views point into `rows`, which outlives the call, so no copies of the strings are made.
  const std::vector<std::string_view> views(rows.begin(), rows.end());
  return put_rows(block, first_slot, views);
}

std::vector<std::string> figure_picture(bool facing_away, bool mid_step) {
  // The figure is 16 rows of 16 pixels: four rows of the top of the head, four rows of face, five
  // of body and three of legs.
  std::vector<std::string> rows{"0000033333300000", "0000322222230000", "0003222222223000", "0003333333333000"};
  if (facing_away) {
    // From behind, the face rows are solid colour 3. The facing rows below carry the colour-1 eyes
    // instead.
    rows.insert(rows.end(), {"0003333333333000", "0003333333333000", "0003333333333000", "0000333333330000"});
  } else {
    rows.insert(rows.end(), {"0003211221123000", "0003211221123000", "0003222222223000", "0000322222230000"});
  }
  rows.insert(rows.end(), {"0000033333300000", "0003322222233000", "0032232222322300", "0032232222322300",
                           "0000322222230000"});
  if (mid_step) {
    rows.insert(rows.end(), {"0000322003230000", "0003230000323000", "0033300000033300"});
  } else {
    rows.insert(rows.end(), {"0000032332300000", "0000032332300000", "0000333003330000"});
  }
  return rows;
}

std::vector<std::string> castle_picture() {
  std::vector<std::string> rows(32, std::string(32, '0'));
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool tower = x < 8 || x >= 24;
      // The towers are notched only in rows 0..2, at x % 8 of 3..4. The wall between them starts
      // at row 8, with merlons where x % 4 < 2, and is solid from row 11 down.
      const bool merlon = tower ? (y >= 3 || x % 8 < 3 || x % 8 > 4) : (y >= 11 || (y >= 8 && x % 4 < 2));
      if (!merlon) continue;
      // A mortar row falls every fourth row. Vertical joints fall every 8 columns, shifted by 4 on
      // alternate courses. For example, at y 5, (y / 4) % 2 is 1, so the joints are at x 4, 12, 20
      // and 28.
      const bool mortar = y % 4 == 3 || (x + (y / 4 % 2) * 4) % 8 == 0;
      char c = mortar ? '3' : '2';
      if (tower && x % 8 >= 3 && x % 8 <= 4 && y >= 9 && y < 14) c = '3';       // a window
      if (x >= 12 && x < 20 && y >= 20) c = '3';                               // the gate
      if (x >= 13 && x < 19 && y >= 18) c = '3';                               // its arch
      // The ground row skips the gate's columns, so the gate stays dark all the way down to the
      // bottom row.
      if (y == 31 && !(x >= 12 && x < 20)) c = '1';                            // the ground
      rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
    }
  }
  return rows;
}

void put_digits(std::vector<std::uint8_t>& block, std::size_t first_slot) {
  constexpr std::array<TilePattern, 10> kDigits = {{
      {"00333300", "03300330", "03300330", "03300330", "03300330", "03300330", "00333300", "00000000"},
      {"00033000", "00333000", "00033000", "00033000", "00033000", "00033000", "00333300", "00000000"},
      {"00333300", "03300330", "00000330", "00033300", "00330000", "03300000", "03333330", "00000000"},
      {"00333300", "03300330", "00000330", "00033300", "00000330", "03300330", "00333300", "00000000"},
      {"00003300", "00033300", "00333300", "03303300", "03333330", "00003300", "00003300", "00000000"},
      {"03333330", "03300000", "03333300", "00000330", "00000330", "03300330", "00333300", "00000000"},
      {"00333300", "03300000", "03333300", "03300330", "03300330", "03300330", "00333300", "00000000"},
      {"03333330", "00000330", "00003300", "00033000", "00330000", "00330000", "00330000", "00000000"},
      {"00333300", "03300330", "03300330", "00333300", "03300330", "03300330", "00333300", "00000000"},
      {"00333300", "03300330", "03300330", "00333330", "00000330", "00000330", "00333300", "00000000"},
  }};
  for (std::size_t d = 0; d < kDigits.size(); ++d) {
    // Digit d goes to slot first_slot + d, under the same rule as `put_rows`: only if the whole
    // tile fits in the block.
    if ((first_slot + d + 1) * 16 <= block.size()) put_tile(block, (first_slot + d) * 16, kDigits[d]);
  }
}

}  // namespace orv2::test

/*
 * Turns level pixels into a layout cell index and reads the metatile there, with changed cells
 * taking priority over the layout's bytes.
 */
#include "core/player/cells.hpp"

namespace orv2::player {
namespace {

constexpr int kWrapStart = 0x300;  // first masked y read from the wrapped copy
constexpr int kWrapLength = 480;   // pixels of y that read 32 rows higher
constexpr int kWrapRows = 32;

}  // namespace

std::optional<std::uint32_t> cell_index(const level_docs::LayoutGeometry& dims, int px, int py, bool wrap) {
  const int mx = px & dims.coord_mask;
  const int my = py & dims.coord_mask;
  const int column = mx >> 4;
  int row = my >> 4;
  // A y below 0x300 makes the difference negative, and & 0xFFFF turns it large, so only
  // 0x300..0x4DF wrap. For example, masked y 0x310 is row 0x31 and is read as 0x11.
  if (wrap && dims.vertical_wrap != 0 && ((my - kWrapStart) & 0xFFFF) < kWrapLength) {
    row -= kWrapRows;
  }
  const int columns = dims.width * 16;
  const int rows = dims.height * 16;
  if (column >= columns || row < 0 || row >= rows) return std::nullopt;
  return static_cast<std::uint32_t>(row * columns + column);
}

std::optional<std::uint8_t> cell_at(const ChangedCells& overrides,
                                    const level_docs::LayoutView& layout,
                                    const level_docs::LayoutGeometry& dims, int px, int py) {
  const auto index = cell_index(dims, px, py, true);
  if (!index) return std::nullopt;
  if (const auto changed = overrides.find(*index)) return changed;
  // An index inside the rows and columns can still pass the end of the layout bytes.
  if (*index >= layout.cells.size()) return std::nullopt;
  return layout.cells[*index];
}

void set_override(ChangedCells& overrides, std::uint32_t cell, std::uint8_t metatile) {
  overrides.set(cell, metatile);
}

}  // namespace orv2::player

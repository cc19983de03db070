#pragma once

// Cell lookups of the player: level pixels to a layout cell, with the changed cells in front
// of the layout bytes.

#include <cstdint>
#include <optional>

#include "core/level_docs/layout_view.hpp"
#include "core/player/player_sim.hpp"

namespace orv2::player {

// Index of the cell under (px, py): the coordinates are masked and cut to cells; with
// `vertical_wrap` set on the layout and `wrap` asked for, y 0x300..0x4DF reads 32 rows higher.
// None when the cell lies outside the layout's columns or rows.
std::optional<std::uint32_t> cell_index(const level_docs::LayoutGeometry& dims, int px, int py, bool wrap);

// The metatile id under (px, py): the override of that cell, else the layout byte; none outside
// the layout or past its bytes.
std::optional<std::uint8_t> cell_at(const ChangedCells& overrides,
                                    const level_docs::LayoutView& layout,
                                    const level_docs::LayoutGeometry& dims, int px, int py);

// Replaces the override of `cell`, or appends one.
void set_override(ChangedCells& overrides, std::uint32_t cell, std::uint8_t metatile);

}  // namespace orv2::player

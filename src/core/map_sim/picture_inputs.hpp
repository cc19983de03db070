#pragma once

// What the map picture reads of the map beyond its figures: cells over the screen's tile map,
// the coin rooms' prize panel and counters, the scroll of each line, the animated tiles.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/bonus_room/castle_room.hpp"
#include "core/map_sim/map_sim.hpp"

namespace orv2::map_sim {

// (index, value) of every (tag, value) pair whose tag is 1, in order.
std::vector<std::pair<std::size_t, std::uint8_t>> collect_present_entries(
    std::span<const std::pair<std::uint8_t, std::uint8_t>> pairs);

// A coin room's cells: its 6 x 9 panel window at column 10, row 4 (left out when the panels are
// too short), its coin and lives counters, and the miss mark. None for any other room.
std::vector<CellPatch> map_panel_cells(const bonus_room::CastleRoom& room, std::uint8_t node,
                                       std::uint8_t coins_low, std::uint8_t coins_high, std::uint8_t lives);

}  // namespace orv2::map_sim

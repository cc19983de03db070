#pragma once

// The overworld's route patches: small groups of tile cells that the patch slots write over a
// screen's tile map, drawing routes, turning figures and opened doors.

#include <cstddef>
#include <cstdint>
#include <span>

namespace orv2::map_sim {

struct PatchCell {
  std::uint8_t column = 0;  // offset from the slot's column
  std::uint8_t row = 0;     // offset from the slot's row
  std::uint8_t tile = 0;
};

inline constexpr std::size_t kRoutePatches = 58;

// The cells of patch `id`, in writing order; none for the empty patches 47..51 and ids above 57.
std::span<const PatchCell> route_patch(std::uint8_t id);

}  // namespace orv2::map_sim

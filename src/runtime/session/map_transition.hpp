#pragma once

// The walk between the hub and a zone: the old screen fades while the cursor walks on, then the
// new screen fades in. The session holds at most one while it is on the overworld.

#include <cstdint>

#include "core/map_sim/map_sim.hpp"

namespace orv2::session {

struct MapTransition {
  map_sim::MapSim snapshot;       // the map before the step that asked for the walk
  std::uint16_t counter = 0;   // frames since the start
  std::uint16_t limit = 48;    // 36 with a colour presentation at the start
  std::uint8_t entering = 0;   // 1: from the hub into a zone; 0: out of a zone to the hub
  std::uint8_t direction = 0;  // 1 right, 2 left, 4 up, 8 down

  // The map the pictures show: the snapshot, except the live map once an entering walk's
  // counter has reached its limit.
  const map_sim::MapSim& shown_map(const map_sim::MapSim& live) const {
    return entering != 0 && counter >= limit ? live : snapshot;
  }
};

}  // namespace orv2::session

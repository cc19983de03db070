#pragma once

// The walk between the hub and a zone: the old screen fades while the cursor walks on, then the
// new screen fades in. The session holds at most one while it is on the overworld.

#include <cstdint>

#include "core/map_sim/map_sim.hpp"

namespace orv2::session {

// Frames of a transition's fade before an entering walk moves: without and with the colour
// presentation.
inline constexpr std::uint16_t kTransitionFade = 48;
inline constexpr std::uint16_t kTransitionFadeColour = 36;

struct MapTransition {
  map_sim::MapSim snapshot;       // the map before the step that asked for the walk
  std::uint16_t counter = 0;   // frames since the start
  std::uint16_t limit = kTransitionFade;  // kTransitionFadeColour with a colour presentation
  std::uint8_t entering = 0;   // 1: from the hub into a zone; 0: out of a zone to the hub
  std::uint8_t direction = 0;  // 1 right, 2 left, 4 up, 8 down

  // The map the pictures show: the snapshot, except the live map once an entering walk's
  // counter has reached its limit.
  const map_sim::MapSim& shown_map(const map_sim::MapSim& live) const {
    return entering != 0 && counter >= limit ? live : snapshot;
  }
  // The map the cursor walks on: the live map when entering, the snapshot when walking out.
  map_sim::MapSim& walking_map(map_sim::MapSim& live) { return entering != 0 ? live : snapshot; }

  // One frame of the walk; true when it has ended. A walk out hands the snapshot's carried
  // bytes to the live map at its end.
  bool step(map_sim::MapSim& live, std::uint8_t divider);
  // The palette registers of this frame: BGP | OBP0 << 8 | OBP1 << 16.
  std::uint32_t palettes(std::uint8_t live_screen) const;
};

}  // namespace orv2::session

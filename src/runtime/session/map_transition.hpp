#pragma once

// The walk between the hub and a zone: the old screen fades while the cursor walks on, then the
// new screen fades in. The session holds at most one while it is on the overworld.

#include <array>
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

  // The palette registers of this walk frame, packed BGP | OBP0 << 8 | OBP1 << 16, for the live
  // map's `screen`: walking out, full shades to counter 84, then three steps of 5 frames to
  // white; entering, the hub whitens every 12 frames until the limit, then the zone comes back
  // in four steps of 5 frames (screen 7 at once, with its own palettes).
  std::uint32_t palettes(std::uint8_t screen) const {
    constexpr std::array<std::uint8_t, 5> kBackground = {0x00, 0x00, 0x40, 0x90, 0xE4};
    constexpr std::array<std::uint8_t, 5> kObjects = {0x00, 0x00, 0x40, 0x80, 0xD0};
    const auto pack = [](unsigned bgp, unsigned obp0, unsigned obp1) {
      return static_cast<std::uint32_t>((bgp & 0xFF) | (obp0 & 0xFF) << 8 | (obp1 & 0xFF) << 16);
    };
    const auto whitening = [&](unsigned k) { return pack(0xE4u << (2 * k), kObjects[4 - k], kObjects[4 - k]); };
    const auto step = [](unsigned frames, unsigned per_step) { return frames / per_step > 4 ? 4u : frames / per_step; };
    if (entering == 0) return whitening(step(counter > 80 ? counter - 80u : 0u, 5));
    if (counter < limit) return whitening(step(counter, 12));
    if (screen == 7) return pack(0xE1, 0xD0, 0x39);
    const unsigned k = (counter - limit) / 5u > 3 ? 3 : (counter - limit) / 5u;
    return pack(kBackground[k + 1], kObjects[k + 1], kObjects[k + 1]);
  }
};

}  // namespace orv2::session

#pragma once

// How the player leaves a level, as the overworld reads it.

#include <array>
#include <cstdint>

namespace orv2::player {

// 10 bytes. The level context holds one with kind 2 while no exit is decided yet.
struct LevelExit {
  std::uint8_t kind = 2;           // +0 0 normal, 1 left by the auto-walk, 2 none decided yet
  std::uint8_t has_zone = 0;       // +1 zone option present
  std::uint8_t zone = 0;           // +2 zone 1..8
  std::uint8_t has_map_value = 0;  // +3 map-value option present
  std::uint8_t map_value = 0;      // +4 map value
  std::uint8_t has_route = 0;      // +5 route option present
  std::uint8_t route = 0;          // +6 route value
  std::uint8_t clear_state = 0;    // +7 0 nothing written, 1 entered, 2 progress written
  std::uint8_t node = 0;           // +8 map node to enter
  std::uint8_t previous_node = 0;  // +9 map node the level was entered from

  static constexpr std::uint8_t kNone = 2;
  bool decided() const { return kind != kNone; }

  std::array<std::uint8_t, 10> to_bytes() const {
    return {kind,      has_zone, zone,        has_map_value, map_value,
            has_route, route,    clear_state, node,          previous_node};
  }
  bool operator==(const LevelExit&) const = default;
};

}  // namespace orv2::player

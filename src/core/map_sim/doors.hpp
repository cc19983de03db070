#pragma once

// The doors of the overworld: hub doors into the zone screens, zone 8's door back into the hub's
// corner, and the paid doors of the four coin rooms.

#include <cstdint>
#include <optional>

namespace orv2::map_sim {

struct DoorEntry {
  std::uint8_t node = 0;       // the node the door stands at
  bool has_cost = false;       // a paid door
  std::uint16_t cost = 0;      // BCD, four digits
  bool enter_screen = false;   // the screen is set up and a transition walks into it
  std::uint8_t direction = 0;  // transition: 1 right, 2 left, 4 up, 8 down
  bool set_command = false;    // the walk command becomes `command`
  std::uint8_t command = 0;
  bool keep_direction = false;  // the walk command keeps only its direction bits
  std::uint8_t cursor_x = 0;    // where the cursor arrives (doors without a cost)
  std::uint8_t cursor_y = 0;
  std::uint8_t destination = 0;  // the node it arrives at
  std::uint8_t screen = 0;       // the screen behind the door
  std::uint8_t music = 0;        // music requested by the door; 255: none

  bool operator==(const DoorEntry&) const = default;
};

inline constexpr std::uint8_t kNoDoorMusic = 255;

// The door at `node`, or none.
std::optional<DoorEntry> door_entry(std::uint8_t node);

}  // namespace orv2::map_sim

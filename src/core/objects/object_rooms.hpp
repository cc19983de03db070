#pragma once

// Boss rooms: the objects each room starts with.

#include <array>
#include <cstdint>
#include <span>

#include "core/level_docs/layout_view.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::objects {

// One room object as the non-zero slot bytes 5..22 that the room layout gives it.
struct RoomObject {
  std::uint8_t anim;      // +5
  std::uint8_t screen_y;  // +9
  std::uint8_t screen_x;  // +10
  std::uint8_t sprite;    // +11
  std::uint8_t state;     // +8  (0 unless the layout names one)
  std::uint8_t flip_a;    // +12
  std::uint8_t flags;     // +18
};

struct RoomLayout {
  RoomObject head;                    // the room's boss, slot 0
  std::array<RoomObject, 3> further;  // the other objects, slots 1.., `further_count` used
  std::uint8_t further_count;
  std::uint8_t health;  // the boss's health
  std::uint8_t sprite;  // room_sprite: the beaten boss's picture
};

// The layout of room 0..7; any other room gets the default layout.
const RoomLayout& room_layout(std::uint8_t room);

}  // namespace orv2::objects

#pragma once

// A boss-room fixture: an ObjectWorld with a room loaded by load_room and object tables for the
// room pass (room handler n runs a chosen key; sprite n draws one cell of tile n; small profile
// tables), stepped through ObjectWorld::step in room mode. Contact with the player is off unless
// asked for, so hit bytes set by a test reach the behaviours as they are.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/level_docs/layout_view.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::test {

// Number of sprites the room tables draw (records, draw_index entries).
inline constexpr std::size_t kRoomSprites = 128;
// The two draw boxes: even sprites get the first, odd sprites the second.
inline constexpr level_docs::ExtentRecord kRoomBoxEven = {-8, 7, -8, 7};
inline constexpr level_docs::ExtentRecord kRoomBoxOdd = {-16, 0, -12, 11};

// Tables in which boss_anim_handlers[n] = handlers[n], sprite n is the record {0, 0, n, 0, 0x80}
// with draw box kRoomBoxEven or kRoomBoxOdd, boss_picker_profile holds 1, 1, 2, 2, 3, ... (32
// entries: 1 + i / 2, at most 4), boss_picker_profile_15 the same, and boss_sweep_profile 105
// entries of 1.
level_docs::ObjectTables boss_room_tables(const std::vector<std::uint32_t>& handlers);

class BossRoom {
 public:
  // load_room(room) with handlers as above; camera at (0x100, 0x100), the player at the camera
  // (player_screen_x 96, player_screen_y 98), frame count 0.
  explicit BossRoom(std::uint8_t room, std::vector<std::uint32_t> handlers);

  // The player at (x, y) in the room's screen space.
  BossRoom& player_screen(std::uint8_t x, std::uint8_t y);
  // Lets the contact pass run (it is off by default).
  BossRoom& contact(bool on);

  // One frame in room mode.
  void step();
  // `frames` frames.
  void steps(int frames);
  // Frames until `done` holds or `limit` frames passed; returns the frames run.
  template <typename Done>
  int step_until(Done done, int limit = 2000) {
    int n = 0;
    while (n < limit && !done(world)) step(), ++n;
    return n;
  }

  objects::ObjectSlot& slot(std::size_t i) { return world.slots.at(i); }
  level_docs::LayoutView view() const;

  objects::ObjectWorld world;
  level_docs::ObjectTables tables;
  objects::PlayerSnapshot player;

 private:
  std::uint16_t camera_x_ = 0x100, camera_y_ = 0x100;
  std::vector<std::uint8_t> cells_;
  level_docs::LayoutGeometry dims_{};
};

// A step_until condition: slot `slot` is in `phase`.
inline auto phase_is(std::size_t slot, std::uint8_t phase) {
  return [=](const objects::ObjectWorld& w) { return w.slots[slot].phase == phase; };
}

}  // namespace orv2::test

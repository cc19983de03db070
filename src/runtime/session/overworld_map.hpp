#pragma once

// The overworld map as the session holds it in its Overworld mode: the node, the screen, the
// counters and the progress copy that the session's ways into play read and write, with the
// operations they call. The map's walking, screen entry, zone animations and bonus rooms step
// inside the map simulation; this record keeps only what starting and resuming play touch.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/bonus_room/castle_room.hpp"
#include "core/castle/castle_scripts.hpp"
#include "core/map/map_blobs.hpp"
#include "core/player/player_sim.hpp"
#include "core/save/progress_block.hpp"
#include "core/save/save_slot.hpp"

namespace orv2::session {

// Overworld screens: the hub 0, the zones 1..8, the coin rooms 9..12 and the bell rooms 13, 14.
inline constexpr std::uint8_t kHubScreen = 0;
inline constexpr std::uint8_t kBellRoomB = 14;

struct OverworldMap {
  std::optional<bonus_room::CastleRoom> room;    // the bonus room of screens 9..14
  std::optional<castle::CastleScripts> scripts;  // installed by the session
  save::ProgressBlock progress{};                // the map's copy of the progress bits
  std::uint16_t scroll_x = 0, scroll_y = 0;      // the hub's scroll position, pixels
  std::uint8_t save_due = 0;                     // the session stores a save after this frame
  std::uint8_t carry_applied = 0;                // the session has written its carry-over block
  std::uint8_t screen = kHubScreen;              // 0..14
  std::uint8_t node = 0;                         // 0..129
  std::uint8_t cursor_x = 0, cursor_y = 0;       // the cursor on screen, pixels
  std::uint8_t walk_command = 0;                 // the walk stream byte being executed
  std::array<std::uint8_t, 8> animation_counters{};  // per-zone counters; 7 is the map frame counter
  std::uint8_t arrival_handled = 0;              // the arrival at a zone node was handled
  std::uint8_t coins_low = 0, coins_high = 0;    // BCD: (tens, ones), (thousands, hundreds)
  std::uint8_t lives = 0;                        // BCD
  std::uint8_t room_index = 0;                   // the player's power-up, as the rooms read it

  // A fresh map: the hub, node 0, no room and no scripts, counters 0.
  static OverworldMap make();
  // A fresh map with the player's node, arrival byte, coins, lives, power-up and progress.
  static OverworldMap from_player(const player::PlayerSim& player);
  // Writes the node, coins, lives, power-up and progress into the player.
  void copy_to_player(player::PlayerSim& player) const;
  // Node, progress and coins from a save slot that SaveSlot::is_valid accepts (then the node is
  // set); false, changing nothing, for any other slot. Lives are not read.
  bool load_progress(std::span<const std::uint8_t> slot, const map::NodeRecords& records);
  // The save slot of the node, progress and coins with the session's three state bytes.
  save::SaveSlot to_save_slot(std::uint8_t lives_bcd, std::uint8_t stages_bcd, std::uint8_t last) const;
  // Scroll and cursor from node record `node` (below 128 and inside the table); the node number
  // itself is not written.
  void set_node(std::uint8_t node_number, const map::NodeRecords& records);
  // Shows `screen`. Returns the screen's music request: none (0), since this record keeps no
  // screen contents of its own.
  std::uint8_t enter_screen(std::uint8_t screen_number, std::uint8_t secret_exit);
  void set_castle_scripts(const castle::CastleScripts& castle_scripts) { scripts = castle_scripts; }
};

}  // namespace orv2::session

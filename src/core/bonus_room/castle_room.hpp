#pragma once

// A bonus room of the overworld: the four coin rooms (screens 9 to 12), a prize machine whose reel
// decides a power-up, lives or coins; bell room A (screen 13), a crane game; bell room B (screen
// 14), a ladder game. The map holds one room, steps it once per frame and forwards its sound
// requests, its counters and its end; the map picture draws its sprites and tile animation.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/bonus_room/divider_queue.hpp"
#include "core/castle/castle_scripts.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/map/room_sprites.hpp"
#include "core/video/decoded_tile.hpp"
#include "core/video/picture.hpp"

namespace orv2::bonus_room {

enum class RoomKind : std::uint8_t { Coin = 0, BellA = 1, BellB = 2 };

// An entry of an object list. Object list 1: a sprite list drawn at (x, y); x 255 or list 255
// hides it. Object list 2 of bell room B: a ladder piece at (column x, row y) in cells, `list`
// its metasprite number (255 none).
struct RoomObject {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  std::uint8_t list = 0;

  bool hidden() const { return x == 0xFF || list == 0xFF; }
  bool operator==(const RoomObject&) const = default;
};
using ObjectList = std::array<RoomObject, 16>;

// One frame's input as the map packs it.
struct RoomInput {
  std::uint8_t pressed = 0;     // joypad byte of the buttons newly pressed
  std::uint8_t held = 0;        // joypad byte of the buttons held
  std::uint8_t frame = 0;       // the map frame counter
  std::uint8_t node = 0;        // the map's node; coin rooms are told apart by it
  std::uint8_t divider = 0;     // the frame's divider byte
  std::uint8_t frame_byte = 0;  // the session's frame counter byte
};

// The five bytes the map lends to a step.
struct RoomRecord {
  std::uint8_t result_flag = 0;  // set by an award: the map saves
  std::uint8_t power_up = 0;     // the player's power-up
  std::uint8_t lives = 0;        // BCD
  std::uint8_t coins_low = 0;    // BCD tens and ones
  std::uint8_t coins_high = 0;   // BCD thousands and hundreds

  bool operator==(const RoomRecord&) const = default;
};

// The two coin room bytes the map keeps between visits.
struct RoomCarry {
  std::uint8_t reel_position = 0;
  std::uint8_t animation_clock = 0;

  bool operator==(const RoomCarry&) const = default;
};

// Copies of the castle script blobs a room reads; a missing blob is an empty copy.
struct RoomBlobs {
  assets::Bytes script;                       // the room's own script
  assets::Bytes shared_script;                // "coin_room_script": sprite lists and prize power-ups
  assets::Bytes tables;                       // "coin_room_tables"
  assets::Bytes items;                        // "coin_room_items": the prizes on the reel
  std::array<assets::Bytes, 3> slot_tables;   // "bell_slots_0..2", console 0x4A1A, 0x4A2F, 0x4A58
  assets::Bytes room_map;                     // bell room B's 32-column tile map; else empty
  std::array<assets::Bytes, 2> object_blobs;  // "bell_room_a_sprites", "bell_room_b_sprites"
  map::RoomSpriteTable room_sprite_table;     // "room_metasprites" from console 0x51B1
  assets::Bytes room_metasprites;             // "room_metasprites" again: ladder pieces
  assets::Bytes player_sprites;               // "sprite_metasprites", mapped at 0x4000
  assets::Bytes panels;                       // "coin_room_panels": the reel's picture rows

  bool operator==(const RoomBlobs&) const;
};

struct RoomPlayer {
  std::uint8_t y = 156;     // sprite y
  std::uint8_t x = 40;      // sprite x
  std::uint8_t sprite = 0;  // list of the player sprites blob

  bool operator==(const RoomPlayer&) const = default;
};

// The game's bytes.
struct RoomGame {
  std::uint8_t tiles_changed = 0;    // set once the tile phase has moved
  std::uint8_t kind = 0;             // RoomKind
  std::uint8_t state = 0;            //
  std::uint8_t counter = 0;          //
  std::uint8_t jump_step = 0;        // position in the coin room's jump table
  std::uint8_t reel_position = 0;    // the reel's panel row is (position >> 2) & 31, at most 29
  std::uint8_t animation_clock = 0;  //
  std::uint8_t prize = 0;            // the prize won (coin room 0..11, bell rooms 0..4)
  std::uint8_t new_power_up = 0;     //
  std::uint8_t old_power_up = 0;     //
  std::uint8_t caught = 0;           // bell room A: an item hangs in the claw
  std::uint8_t miss_marker = 0;      // bit 7: the miss mark shows, at row 4 + (marker & 15)
  std::uint8_t tile_phase = 0;       // 0..2
  std::uint8_t walk_frame = 0;       // 0..2
  std::uint8_t swing_counter = 0;    // 0..79
  std::uint8_t pointer_frame = 0;    //
  std::uint8_t reel_remainder = 0;   //
  std::uint8_t power_up = 0;         // the player's, copied from the step's record each frame

  bool operator==(const RoomGame&) const = default;
};

// Bell room A's five item slots.
struct ItemSlot {
  std::uint8_t kind = 0;       // 0..4 prizes, 5 an empty place
  std::uint8_t y = 0;          // sprite y
  std::uint8_t countdown = 0;  // even frames until the next item rides; 255 never

  bool operator==(const ItemSlot&) const = default;
};
struct ItemSlots {
  std::array<ItemSlot, 5> slots{};
  std::uint8_t index = 0;               // the slot updated first
  std::array<std::uint8_t, 5> state{};  // 0 riding, 1 caught, 2 falling, 3 waiting for the next item
  std::array<std::uint8_t, 5> x{};      // sprite x

  bool operator==(const ItemSlots&) const = default;
};

// Requests the map forwards to the sound driver and clears.
struct RoomSound {
  std::uint8_t effect = 0;      // pulse-channel effect
  std::uint8_t held_sound = 0;  // a prize sound (id 20) kept back, never forwarded
  std::uint8_t music = 0;       // music

  bool operator==(const RoomSound&) const = default;
};

// Bell room B's bells and marker.
struct BellLadder {
  std::uint8_t descent_direction = 0;         // 0 down, 1 right, 2 left
  std::uint8_t descent_counter = 0;           // sideways steps left
  std::array<std::uint8_t, 2> bell_places{};  // 0..8 each
  std::uint8_t move_target = 0;               // player x a column move walks to

  bool operator==(const BellLadder&) const = default;
};

struct CastleRoom {
  RoomBlobs blobs;
  DividerQueue divider_queue;  // the map moves its queue in before a step and back after
  ObjectList objects{};        // object list 1; object 0 is not drawn
  ObjectList extras{};         // object list 2
  RoomPlayer player;
  std::uint16_t slot_pointer = 0x4A1A;  // console address of bell room A's next slot table byte
  std::uint16_t slot_start = 0x4A1A;    // where the slot table restarts
  RoomGame game;
  ItemSlots items;
  RoomSound sound;
  BellLadder ladder;
  std::uint8_t random_sum = 0;  // random accumulator; the map keeps it between rooms
  std::uint8_t panel_row = 0;   // the reel row the map shows, set by the map

  bool operator==(const CastleRoom&) const = default;

  // The part every room shares: blob copies, the player at (40, 156), everything else 0.
  static CastleRoom from_scripts(const castle::CastleScripts& scripts);
  // The coin room of screen 9..12, the player walking in.
  static CastleRoom coin_room(const castle::CastleScripts& scripts, std::uint8_t screen);
  // Bell room A; the low four bits of `variant` choose the slot table (0, 1, any other).
  static CastleRoom bell_room_a(const castle::CastleScripts& scripts, std::uint8_t variant);
  // Bell room B over the screen's 32-column tile map (empty: no rungs).
  static CastleRoom bell_room_b(const castle::CastleScripts& scripts, std::span<const std::uint8_t> room_map);

  // What the door adds to a coin room: the player's power-up and the bytes the last visit left.
  void complete_coin_room(std::uint8_t power_up, RoomCarry carry);

  // Hides both lists, then fills list 1 and list 2 from 3-byte records (x, y, list), each list
  // ending at a record whose first byte is 255 (skipped) or after 16 records.
  void load_object_lists(std::span<const std::uint8_t> bytes);

  // One frame.
  void step(const RoomInput& input, RoomRecord& record);

  RoomKind kind() const { return static_cast<RoomKind>(game.kind); }
  // Coin rooms end in state 3, bell rooms in state 10.
  bool finished() const;
  // The map's rule for left held: bell room A gives up in states 4 to 6, bell room B in state 5.
  void give_up_on_left(std::uint8_t held);
  // The coin room bytes the map keeps: the reel position with its row brought back to 29 or less
  // as the reel's stop does, and the animation clock.
  RoomCarry carry() const;

  // The room's sprites: the player (from `player_lists` when given, else the player sprites blob),
  // then objects 1 to 15 of list 1 through `table`, cells at y 0 left out.
  std::vector<video::OamEntry> sprites(
      const map::RoomSpriteTable& table,
      std::optional<std::span<const level_docs::SpriteMapping>> player_lists) const;
  std::vector<video::OamEntry> own_sprites() const { return sprites(blobs.room_sprite_table, std::nullopt); }

  // A coin room's tile animation over a decoded tile set of at least 342 tiles.
  void patch_tiles(video::TileSet& tiles) const;
};

// The panel row shown for a reel position: (position >> 2) & 31, at most 29.
std::uint8_t coin_panel_row(std::uint8_t reel_position);

// The door node of a coin room screen (9: 113, 10: 112, 11: 111, 12: 110). A coin room is told
// apart by this node, and leaving it enters screen 8 at the node.
std::optional<std::uint8_t> coin_room_door_node(std::uint8_t screen);

}  // namespace orv2::bonus_room

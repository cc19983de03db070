#pragma once

// The per-frame record that the level frame fills and the level picture reads.

#include <cstdint>
#include <vector>

#include "core/level_docs/object_tables.hpp"
#include "core/objects/object_world.hpp"
#include "core/player/player_sim.hpp"

namespace orv2::level {

// One object to draw from the ordinary object pass.
struct ObjectSprite {
  std::uint16_t x = 0;      // level x of the object's origin
  std::uint16_t y = 0;      // level y of the object's origin
  std::uint8_t sprite = 0;  // sprite index
  std::uint8_t flip = 0;    // XOR of the slot's three flip bytes
  std::uint8_t slot = 0;    // slot index 0..15

  bool operator==(const ObjectSprite&) const = default;
};

// split_mode values.
enum : std::uint8_t { kSplitLeft = 0, kSplitRight = 1, kSplitNone = 2 };

struct LevelDrawState {
  std::vector<ObjectSprite> object_sprites;    // objects of the ordinary pass, slot order
  std::vector<std::uint8_t> object_tiles;      // object tile block, console 0x8000 addressing
  level_docs::ObjectTables object_tables;      // copy handed over at build
  std::vector<player::SpriteEntry> effect_sprites;    // copied from the player
  std::vector<player::SpriteEntry> fireball_sprites;  // copied from the player
  std::vector<objects::RoomSpriteCell> raw_sprites;   // boss-room sprite cells (room byte 16 or more)
  std::vector<std::uint32_t> room_draw_words;  // boss-room draw words, for the colour picture
  std::uint16_t player_visible = 0;            // 1 = draw the player
  std::uint16_t player_x = 0, player_y = 0;    // level position of the player
  std::uint8_t player_frame = 0;               // pose
  std::uint16_t shield_visible = 0;            // 1 = draw the shield
  std::uint16_t shield_x = 0, shield_y = 0;
  std::uint8_t shield_frame = 0;
  std::int32_t split_offset_x = 0;  // camera before the scene script minus after
  std::int32_t split_offset_y = 0;
  std::int32_t split_column = 0;         // level x where the split starts
  std::uint8_t split_mode = kSplitNone;  // 1 transition right, 0 left, 2 none
  std::uint8_t marker_visible = 0;       // bit 0: draw the kill-chain marker
  std::uint8_t marker_rise = 0;
  std::uint8_t marker_kind = 0;
  std::uint8_t player_behind = 0;   // 1 while the player travels in a pipe
  std::uint8_t player_palette = 0;  // star flash bit
  std::uint8_t sprite_level = 0;    // the level number
  std::uint8_t obp0 = 0, obp1 = 0;  // object palette bytes
  std::uint8_t sprite_y_bias = 0;   // the camera's shake offset
  std::uint8_t view_y_bias = 0;     // the camera's shake phase
};

}  // namespace orv2::level

#pragma once

// The sprites of a colour level frame: the draw record's groups (fireballs, player, shield, the
// extra player sprite, bumps, objects, boss) as 8x8 colour sprite tiles in drawing order, with
// the colour edition's mappings and tiles, anchored as in the shade picture so that a wider view
// shows every sprite at its level position.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "core/level/level_draw_state.hpp"
#include "core/objects/object_world.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/layers.hpp"
#include "runtime/render/motion.hpp"
#include "vivid/level_tile_banks.hpp"
#include "vivid/sprite_lists.hpp"

namespace orv2::vivid {

// Where a group's entries are emitted from and the view offset added to them.
struct GroupAnchor {
  std::int32_t anchor_x = 0;
  std::int32_t anchor_y = 0;
  std::int32_t offset_x = 0;
  std::int32_t offset_y = 0;
  friend bool operator==(const GroupAnchor&, const GroupAnchor&) = default;
};

// A 160x144 view emits from the camera with no offset (entries carry 8-bit screen positions);
// any other view emits from the group itself and places it by the offset.
GroupAnchor sprite_group_anchor(int width, int height, std::int32_t camera_x, std::int32_t camera_y,
                                std::int32_t group_x, std::int32_t group_y);

// One 8x8 sprite tile at view (x, y): colour 0 empty, others (attribute bit 7, colour, palette).
std::expected<render::SampleObjectTile, std::string> sample_vqx_sprite_tile(DecodedTiles& tiles, std::int32_t x,
                                                                            std::int32_t y, std::uint8_t tile,
                                                                            std::uint8_t attr,
                                                                            render::MotionOffset motion);

// One tile per entry at (entry x + offset x - 8, ((entry y - y adjustment) mod 256) + offset y - 16).
std::expected<void, std::string> draw_oam_list_vivid(DecodedTiles& tiles, std::span<const video::OamEntry> entries,
                                                     std::uint8_t y_adjustment, std::int32_t offset_x,
                                                     std::int32_t offset_y, render::MotionOffset motion,
                                                     std::vector<render::SampleObjectTile>& out);

struct VividSpriteInput {
  const level::LevelDrawState& draw;
  std::int32_t camera_x = 0;
  std::int32_t camera_y = 0;
  int width = 160;
  int height = 144;
  const render::MotionOffsets& motion;
  std::span<const SpriteMapping> player_table;  // fireballs, player, shield, extra sprite, bumps
  std::span<const SpriteMapping> object_table;
  std::span<const Bytes> boss_lists;
  std::uint8_t palette_step_byte = 0;  // bits 1 and 2: added to the player's attributes
};

// Appends the frame's sprite tiles in drawing order (earlier tiles cover later ones), or the first
// error: "missing Vivid fireball frame N", "missing Vivid Vello frame N", "missing Vivid bump frame
// N", "missing Vivid object N", or a tile that leaves its bank. `entries` and `boss` are working
// memory.
std::expected<void, std::string> draw_vivid_level_sprites(const VividSpriteInput& input, DecodedTiles& tiles,
                                                          std::vector<video::OamEntry>& entries,
                                                          std::vector<objects::RoomSpriteCell>& boss,
                                                          std::vector<render::SampleObjectTile>& out);

}  // namespace orv2::vivid

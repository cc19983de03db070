/*
 * Turns a level draw record into 8x8 colour sprite tile samples, appended to out in a fixed group
 * order: fireballs, player, shield, extra marker, bumps, objects, boss cells. Player-table groups
 * are first written as entries into the reused `entries` buffer by emit or emit_extra, relative to
 * a GroupAnchor. draw_oam_list_vivid then moves those entries to view positions and samples each
 * tile through sample_vqx_sprite_tile. Object and boss cells skip the entry buffer and are sampled
 * directly. The first failure returns its message, and out keeps what was appended before it.
 */
#include "vivid/level_sprites.hpp"

#include <fmt/format.h>

#include "core/objects/object_helpers.hpp"
#include "runtime/render/metasprite.hpp"

namespace orv2::vivid {
namespace {

// Groups are emitted as the shade picture emits them (the same bases on the console screen).
using render::kEmitOriginX;
using render::kEmitOriginY;

// Wraps like an 8-bit register, so 300 gives 44. signed_byte then reads the result as two's
// complement, so 0xF8 gives -8.
std::uint8_t byte(int value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}
std::int32_t signed_byte(int value) {
  return static_cast<std::int8_t>(byte(value));
}

// A view at least 160x144 moves down by a quarter of its extra height, so 160 high gives 4 and 150
// gives 1 by integer division. Smaller views get no lift.
int lift_of(int width, int height) {
  return width >= 160 && height >= 144 ? (height - 144) / 4 : 0;
}

// Metasprite n of the table emitted for a group at (x, y) from (anchor x, anchor y), its cells'
// attributes or-ed with the palette bit and the behind flag; false when n is not in the table.
bool emit(std::span<const SpriteMapping> table, std::size_t n, std::int32_t x, std::int32_t y, const GroupAnchor& anchor,
          std::vector<video::OamEntry>& out) {
  // Cleared first, so a false return leaves no stale entries. In a 160x144 view the anchor is the
  // camera, so dy and dx are screen positions wrapped to a byte. In other views the anchor is the
  // group, so they hold only the metasprite's own place.
  out.clear();
  if (n >= table.size()) return false;
  const int dy = y - anchor.anchor_y + kEmitOriginY;
  const int dx = x - anchor.anchor_x + kEmitOriginX;
  for (const video::OamEntry& cell : table[n]) {
    out.push_back({byte(dy + cell.y), byte(dx + cell.x), cell.tile, cell.attr});
  }
  return true;
}

// Kinds up to 4 (or a table without metasprite 190) are one digit tile; larger kinds metasprite 190.
void emit_extra(std::span<const SpriteMapping> table, std::uint8_t rise, std::uint8_t kind, std::int32_t x,
                std::int32_t y, const GroupAnchor& anchor, std::vector<video::OamEntry>& out) {
  out.clear();
  // Half the rise raises the marker. A digit-sized kind, or a table too short to hold the marker
  // metasprite, becomes one tile numbered kMarkerDigitTile + kind with attribute 0; kind 2 gives
  // that tile plus 2.
  const std::uint8_t y0 = byte(y + rise / 2 - anchor.anchor_y + render::kMarkerOriginY);
  const std::uint8_t x0 = byte(x - anchor.anchor_x + render::kMarkerOriginX);
  if (kind <= render::kMarkerLargestDigit || table.size() <= render::kMarkerMetasprite) {
    out.push_back({y0, x0, byte(render::kMarkerDigitTile + kind), 0});
    return;
  }
  for (const video::OamEntry& cell : table[render::kMarkerMetasprite]) {
    out.push_back({byte(cell.y + y0), byte(cell.x + x0), cell.tile, cell.attr});
  }
}

// The position packs x in the low 16 bits and y in the high 16, so (520 << 16) | 1020 gives x 1020
// and y 520.
std::uint16_t placed_x(const player::SpriteEntry& entry) {
  return static_cast<std::uint16_t>(entry.position & 0xFFFF);
}
std::uint16_t placed_y(const player::SpriteEntry& entry) {
  return static_cast<std::uint16_t>(entry.position >> 16);
}

}  // namespace

GroupAnchor sprite_group_anchor(int width, int height, std::int32_t camera_x, std::int32_t camera_y,
                                std::int32_t group_x, std::int32_t group_y) {
  // Only exactly 160x144 takes the camera path. For 256x144 with camera (1000, 500) and group
  // (1020, 530), offset_x is 96 / 2 + 20 = 68 and offset_y is 0 + 0 + 30.
  if (width == 160 && height == 144) return {camera_x, camera_y, 0, 0};
  return {group_x, group_y, (width - 160) / 2 + group_x - camera_x,
          (height - 144) / 2 + lift_of(width, height) + group_y - camera_y};
}

std::expected<render::SampleObjectTile, std::string> sample_vqx_sprite_tile(DecodedTiles& tiles, std::int32_t x,
                                                                            std::int32_t y, std::uint8_t tile,
                                                                            std::uint8_t attr,
                                                                            render::MotionOffset motion) {
  // Each tile is 16 bytes, so the byte offset is tile * 16. The attribute goes along so
  // DecodedTiles can pick the bank, and a tile outside it returns the decoder's error.
  auto decoded = tiles.tile(attr, std::size_t{tile} * 16);
  if (!decoded) return std::unexpected(decoded.error().message());
  render::SampleObjectTile out;
  out.x = x;
  out.y = y;
  out.offset_x = motion.x;
  out.offset_y = motion.y;
  const bool flip_x = video::vqx_attr_flip_x(attr);
  const bool flip_y = video::vqx_attr_flip_y(attr);
  const auto flag = static_cast<std::uint8_t>(video::vqx_attr_priority(attr) ? 1 : 0);
  const std::uint8_t palette = video::vqx_attr_palette(attr);
  // With both flips, output pixel 0 reads source pixel 63. Colour 0 becomes kVqxNoObject, and any
  // other colour carries a priority flag of 1 or 0, the colour and the palette.
  for (int row = 0; row < 8; ++row) {
    const int source_row = flip_y ? 7 - row : row;
    for (int column = 0; column < 8; ++column) {
      const std::uint8_t colour = (**decoded)[static_cast<std::size_t>(8 * source_row + (flip_x ? 7 - column : column))];
      out.pixels[static_cast<std::size_t>(8 * row + column)] =
          colour == 0 ? video::VqxSample{video::kVqxNoObject, 0, 0} : video::VqxSample{flag, colour, palette};
    }
  }
  return out;
}

std::expected<void, std::string> draw_oam_list_vivid(DecodedTiles& tiles, std::span<const video::OamEntry> entries,
                                                     std::uint8_t y_adjustment, std::int32_t offset_x,
                                                     std::int32_t offset_y, render::MotionOffset motion,
                                                     std::vector<render::SampleObjectTile>& out) {
  for (const video::OamEntry& entry : entries) {
    // Entries use the 8/16 origin, so an entry at x 8, y 16 lands on the offset itself. The y
    // adjustment is subtracted before wrapping to a byte, and the offset is added after.
    const std::int32_t x = entry.x + offset_x - 8;
    const std::int32_t y = byte(entry.y - y_adjustment) + offset_y - 16;
    auto tile = sample_vqx_sprite_tile(tiles, x, y, entry.tile, entry.attr, motion);
    if (!tile) return std::unexpected(std::move(tile.error()));
    out.push_back(*tile);
  }
  return {};
}

std::expected<void, std::string> draw_vivid_level_sprites(const VividSpriteInput& input, DecodedTiles& tiles,
                                                          std::vector<video::OamEntry>& entries,
                                                          std::vector<objects::RoomSpriteCell>& boss,
                                                          std::vector<render::SampleObjectTile>& out) {
  const level::LevelDrawState& draw = input.draw;
  const render::MotionOffsets& motion = input.motion;
  const auto anchor_at = [&](std::int32_t x, std::int32_t y) {
    return sprite_group_anchor(input.width, input.height, input.camera_x, input.camera_y, x, y);
  };
  // Fireballs and bumps: one metasprite each, no y adjustment.
  const auto placed_group = [&](std::span<const player::SpriteEntry> list, const char* what, bool fireballs)
      -> std::expected<void, std::string> {
    for (std::size_t i = 0; i < list.size(); ++i) {
      // x is read as int16, so halves from 0x8000 up become negative; y stays unsigned.
      const std::int32_t x = static_cast<std::int16_t>(placed_x(list[i]));
      const std::int32_t y = placed_y(list[i]);
      const GroupAnchor anchor = anchor_at(x, y);
      const std::uint8_t frame = byte(list[i].tile);
      if (!emit(input.player_table, frame, x, y, anchor, entries)) {
        return std::unexpected(fmt::format("missing Vivid {} frame {}", what, frame));
      }
      // Position i in the list picks the fireball or effect motion slot i.
      const render::MotionOffset offset = fireballs ? motion.fireball(i) : motion.effect(i);
      if (auto drawn = draw_oam_list_vivid(tiles, entries, 0, anchor.offset_x, anchor.offset_y, offset, out); !drawn) {
        return drawn;
      }
    }
    return {};
  };

  if (auto drawn = placed_group(draw.fireball_sprites, "fireball", true); !drawn) return drawn;

  // Only a value of exactly 1 draws the player, while the marker test below checks bit 0 alone.
  if (draw.player_visible == 1) {
    const GroupAnchor anchor = anchor_at(draw.player_x, draw.player_y);
    if (!emit(input.player_table, draw.player_frame, draw.player_x, draw.player_y, anchor, entries)) {
      return std::unexpected(fmt::format("missing Vivid Vello frame {}", draw.player_frame));
    }
    // A step byte of 0x06 gives step 3. Palette 2 becomes 5, and palette 6 becomes 9, which sets
    // bit 3 and leaves palette 1.
    const auto step = static_cast<std::uint8_t>((input.palette_step_byte >> 1) & 3);
    for (video::OamEntry& entry : entries) {
      // A plain byte addition: a carry out of the palette bits reaches the bank bit.
      if (draw.player_palette != 0) entry.attr = byte(entry.attr + step);
      // Bit 7 is the priority flag that sample_vqx_sprite_tile turns into the flag 1.
      if (draw.player_behind != 0) entry.attr |= 0x80;
    }
    // The player, shield and marker use sprite_y_bias, while fireballs and bumps pass 0, so a bias
    // of 8 raises only these by 8.
    if (auto drawn = draw_oam_list_vivid(tiles, entries, draw.sprite_y_bias, anchor.offset_x, anchor.offset_y,
                                         motion.player, out);
        !drawn) {
      return drawn;
    }
  }

  if (draw.shield_visible != 0) {
    const GroupAnchor anchor = anchor_at(draw.shield_x, draw.shield_y);
    // A shield frame without a mapping draws nothing.
    if (emit(input.player_table, draw.shield_frame, draw.shield_x, draw.shield_y, anchor, entries)) {
      if (auto drawn = draw_oam_list_vivid(tiles, entries, draw.sprite_y_bias, anchor.offset_x, anchor.offset_y,
                                           motion.shield, out);
          !drawn) {
        return drawn;
      }
    }
  }

  if ((draw.player_visible & 1) != 0 && (draw.marker_visible & 1) != 0) {
    const GroupAnchor anchor = anchor_at(draw.player_x, draw.player_y);
    // The marker reuses the player's anchor and motion. emit_extra has no failure case, so nothing
    // is checked before drawing.
    emit_extra(input.player_table, draw.marker_rise, draw.marker_kind, draw.player_x, draw.player_y, anchor, entries);
    if (auto drawn = draw_oam_list_vivid(tiles, entries, draw.sprite_y_bias, anchor.offset_x, anchor.offset_y,
                                         motion.player, out);
        !drawn) {
      return drawn;
    }
  }

  if (auto drawn = placed_group(draw.effect_sprites, "bump", false); !drawn) return drawn;

  const int lift = lift_of(input.width, input.height);
  // Objects carry level positions: the base is the view centre minus the camera, plus view_y_bias
  // and the lift. In a 160-wide view, a record at the camera x lands at 80.
  const std::int32_t base_x = input.width / 2 - input.camera_x;
  const std::int32_t base_y = draw.view_y_bias + input.height / 2 + lift - input.camera_y;
  for (const level::ObjectSprite& record : draw.object_sprites) {
    if (record.sprite >= input.object_table.size()) {
      return std::unexpected(fmt::format("missing Vivid object {}", record.sprite));
    }
    const render::MotionOffset offset = motion.object(record.slot);
    for (const video::OamEntry& cell : input.object_table[record.sprite]) {
      // A flip bit mirrors the cell offset as 0xF8 - offset, so 0 becomes -8 and 3 becomes -11.
      // XOR-ing the record's flag into the attribute also flips the tile's pixels.
      const int cell_x = video::vqx_attr_flip_x(record.flip) ? 0xF8 - cell.x : cell.x;
      const int cell_y = video::vqx_attr_flip_y(record.flip) ? 0xF8 - cell.y : cell.y;
      auto tile = sample_vqx_sprite_tile(tiles, record.x + base_x + signed_byte(cell_x),
                                         record.y + base_y + signed_byte(cell_y), cell.tile,
                                         static_cast<std::uint8_t>(record.flip ^ cell.attr), offset);
      if (!tile) return std::unexpected(std::move(tile.error()));
      out.push_back(*tile);
    }
  }

  boss.clear();
  for (const std::uint32_t word : draw.room_draw_words) {
    const std::size_t list = word & 0xFF;
    // A word naming a list that does not exist is skipped, where a missing object ends the frame
    // with an error.
    if (list >= input.boss_lists.size()) continue;
    objects::draw_boss_metasprite(input.boss_lists[list], word, boss);
  }
  // Boss cells are placed with no camera term: only half the view's extra size, the lift and the
  // 8/16 origin. A cell at 0x50 in a 160x144 view lands at 0x48.
  const std::int32_t boss_x = (input.width - 160) / 2 - 8;
  const std::int32_t boss_y = (input.height - 144) / 2 + lift - 16;
  for (const objects::RoomSpriteCell& cell : boss) {
    auto tile = sample_vqx_sprite_tile(tiles, cell.x + boss_x, cell.y + boss_y, cell.tile, cell.attr, {});
    if (!tile) return std::unexpected(std::move(tile.error()));
    out.push_back(*tile);
  }
  return {};
}

}  // namespace orv2::vivid

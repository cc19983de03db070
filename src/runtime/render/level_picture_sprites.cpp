// The level picture's sprites: the draw state's sprite groups turned into object tiles in
// priority order (player, shield, marker, fireballs, effects, objects, raw sprites). Earlier
// tiles win where tiles overlap, and no sprite limit applies.

#include <algorithm>

#include <fmt/format.h>

#include "runtime/render/level_picture_parts.hpp"
#include "runtime/render/metasprite.hpp"

namespace orv2::render {
namespace {

std::uint8_t low(std::uint32_t value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// x and y of a placed sprite's position word (y << 16 | x).
std::uint16_t placed_x(const player::SpriteEntry& entry) {
  return static_cast<std::uint16_t>(entry.position & 0xFFFF);
}
std::uint16_t placed_y(const player::SpriteEntry& entry) {
  return static_cast<std::uint16_t>(entry.position >> 16);
}

// A byte read as a signed offset.
std::int32_t signed_byte(int value) {
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF));
}

class SpritePainter {
 public:
  explicit SpritePainter(const PictureFrame& frame)
      : frame_(frame),
        draw_(*frame.input.draw),
        exact_(frame.view.view_class() == ViewClass::Exact),
        margin_x_(frame.view.margin_x()),
        margin_y_(frame.view.margin_y() + frame.view.lift()),
        camera_x_(frame.input.camera_x),
        camera_y_(frame.input.camera_y),
        obp0_(video::palette_output_bytes(frame.input.token_mode, draw_.obp0, video::kObjectPalette0)),
        obp1_(video::palette_output_bytes(frame.input.token_mode, draw_.obp1, video::kObjectPalette1)) {}

  std::expected<void, std::string> run() {
    const MetaspriteTable player_table = draw_.object_tables.player_mappings;
    const MotionOffsets& motion = frame_.motion;
    if (draw_.player_visible == 1) {
      if (!emit_at(player_table, draw_.player_frame, draw_.player_x, draw_.player_y, draw_.player_palette,
                   draw_.player_behind != 0)) {
        return std::unexpected(fmt::format("player frame {} has no mapping", draw_.player_frame));
      }
      sort_by_x();
      paint_biased(draw_.player_x, draw_.player_y, motion.player);
    }
    if (draw_.shield_visible != 0) {
      if (!emit_at(player_table, draw_.shield_frame, draw_.shield_x, draw_.shield_y, 0, false)) {
        return std::unexpected(fmt::format("player shield frame {} has no mapping", draw_.shield_frame));
      }
      paint_in_order();
      paint_biased(draw_.shield_x, draw_.shield_y, motion.shield);
    }
    if (draw_.player_visible != 0 && (draw_.marker_visible & 1) != 0) {
      const std::uint16_t base_x = exact_ ? camera_x_ : draw_.player_x;
      const std::uint16_t base_y = exact_ ? camera_y_ : draw_.player_y;
      emit_metasprite_190_into(player_table, draw_.marker_rise, draw_.marker_kind, low(draw_.player_x),
                               low(draw_.player_y), low(base_x), low(base_y), entries());
      paint_in_order();
      paint_biased(draw_.player_x, draw_.player_y, motion.player);
    }
    for (std::size_t i = 0; i < draw_.fireball_sprites.size(); ++i) {
      const player::SpriteEntry& fireball = draw_.fireball_sprites[i];
      if (!emit_placed(player_table, fireball)) {
        return std::unexpected(fmt::format("fireball mapping {} has no entry", low(fireball.tile)));
      }
      paint_placed(fireball, motion.fireball(i));
    }
    for (std::size_t i = 0; i < draw_.effect_sprites.size(); ++i) {
      const player::SpriteEntry& effect = draw_.effect_sprites[i];
      if (!emit_placed(player_table, effect)) {
        return std::unexpected(fmt::format("bump frame {} has no mapping", low(effect.tile)));
      }
      paint_placed(effect, motion.effect(i));
    }
    paint_objects();
    paint_raw();
    return {};
  }

 private:
  std::vector<video::OamEntry>& entries() const { return frame_.buffers.entries; }
  std::vector<std::size_t>& order() const { return frame_.buffers.order; }

  // Emits metasprite n of the player's table for a sprite at (x, y), seen from the camera in
  // the exact view and from the sprite itself in other views.
  bool emit_at(MetaspriteTable table, std::uint8_t n, std::uint16_t x, std::uint16_t y, std::uint8_t palette,
               bool behind) const {
    const std::uint16_t base_x = exact_ ? camera_x_ : x;
    const std::uint16_t base_y = exact_ ? camera_y_ : y;
    return emit_metasprite_into(table, n, low(x), low(y), low(base_x), low(base_y), palette, behind,
                                entries());
  }

  bool emit_placed(MetaspriteTable table, const player::SpriteEntry& entry) const {
    return emit_at(table, low(entry.tile), placed_x(entry), placed_y(entry), 0, false);
  }

  void paint_in_order() const {
    order().resize(entries().size());
    for (std::size_t i = 0; i < order().size(); ++i) {
      order()[i] = i;
    }
  }

  // By the entries' x byte; equal x keep their emission order.
  void sort_by_x() const {
    paint_in_order();
    const std::vector<video::OamEntry>& list = entries();
    std::sort(order().begin(), order().end(), [&list](std::size_t a, std::size_t b) {
      return list[a].x != list[b].x ? list[a].x < list[b].x : a < b;
    });
  }

  // A tile with the tile number and attributes of one blitted before in this frame is copied
  // from it rather than decoded again: the same enemies and effects show the same tiles.
  void paint(std::int32_t x, std::int32_t y, const video::OamEntry& entry, MotionOffset offset) {
    std::vector<ObjectTile>& objects = frame_.buffers.stack.objects;
    const auto key = static_cast<std::uint16_t>(entry.tile | entry.attr << 8);
    const auto known = std::find(blitted_keys_.begin(), blitted_keys_.begin() + blitted_count_, key);
    if (known != blitted_keys_.begin() + blitted_count_) {
      const std::size_t index = blitted_index_[static_cast<std::size_t>(known - blitted_keys_.begin())];
      objects.push_back(objects[index]);
      ObjectTile& tile = objects.back();
      tile.x = x;
      tile.y = y;
      tile.offset_x = offset.x;
      tile.offset_y = offset.y;
      return;
    }
    const std::size_t slot = blitted_next_;
    blitted_next_ = (blitted_next_ + 1) % blitted_keys_.size();
    blitted_count_ = std::max(blitted_count_, blitted_next_ == 0 ? blitted_keys_.size() : blitted_next_);
    blitted_keys_[slot] = key;
    blitted_index_[slot] = objects.size();
    objects.push_back(
        blit_sprite_tile(draw_.object_tiles, obp0_, obp1_, x, y, entry.tile, entry.attr, offset.x, offset.y));
  }

  // The player, the shield and the marker: the entries in `order`, lifted by the sprite bias.
  void paint_biased(std::uint16_t sprite_x, std::uint16_t sprite_y, MotionOffset offset) {
    for (const std::size_t i : order()) {
      const video::OamEntry& entry = entries()[i];
      const std::int32_t ey = (entry.y - draw_.sprite_y_bias) & 0xFF;
      if (exact_) {
        paint(entry.x - 8, ey - 16, entry, offset);
      } else {
        paint(margin_x_ + sprite_x - camera_x_ - 8 + entry.x, margin_y_ + sprite_y - camera_y_ - 16 + ey,
              entry, offset);
      }
    }
  }

  void paint_placed(const player::SpriteEntry& sprite, MotionOffset offset) {
    for (const video::OamEntry& entry : entries()) {
      if (exact_) {
        paint(entry.x - 8, entry.y - 16, entry, offset);
      } else {
        paint(margin_x_ + placed_x(sprite) - camera_x_ - 8 + entry.x,
              margin_y_ + placed_y(sprite) - camera_y_ - 16 + entry.y, entry, offset);
      }
    }
  }

  void paint_objects() {
    const std::vector<level::ObjectSprite>& records = draw_.object_sprites;
    const MetaspriteTable table = draw_.sprite_level < 10
                                      ? MetaspriteTable(draw_.object_tables.sprite_mappings_a)
                                      : MetaspriteTable(draw_.object_tables.sprite_mappings_b);
    order().resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      order()[i] = i;
    }
    std::sort(order().begin(), order().end(), [&records](std::size_t a, std::size_t b) {
      return records[a].x != records[b].x ? records[a].x < records[b].x : a < b;
    });
    const std::int32_t w = frame_.view.width;
    const std::int32_t h = frame_.view.height;
    const std::int32_t top = draw_.view_y_bias + frame_.view.lift() + h / 2 - camera_y_;
    const std::int32_t left = w / 2 - camera_x_;
    for (const std::size_t i : order()) {
      const level::ObjectSprite& record = records[i];
      if (record.sprite >= table.size()) {
        continue;  // an object without a metasprite is not drawn
      }
      const MotionOffset offset = frame_.motion.object(record.slot);
      const bool flip_x = video::attr_flip_x(record.flip);
      const bool flip_y = video::attr_flip_y(record.flip);
      for (const level_docs::MappingEntry& cell : table[record.sprite]) {
        // A mirrored cell is placed at the mirror image of its 8-pixel span.
        const std::int32_t oy = flip_y ? signed_byte(-cell.y - 8) : cell.y;
        const std::int32_t ox = flip_x ? signed_byte(-cell.x - 8) : cell.x;
        const video::OamEntry entry{0, 0, cell.tile, static_cast<std::uint8_t>(record.flip ^ cell.attr)};
        paint(left + record.x + ox, top + record.y + oy, entry, offset);
      }
    }
  }

  void paint_raw() {
    const std::int32_t dy = exact_ ? 0 : margin_y_;
    for (const objects::RoomSpriteCell& cell : draw_.raw_sprites) {
      const video::OamEntry entry{cell.y, cell.x, cell.tile, cell.attr};
      paint(cell.x - 8 + margin_x_, cell.y - 16 + dy, entry, MotionOffset{});
    }
  }

  const PictureFrame& frame_;
  const level::LevelDrawState& draw_;
  // The last tiles blitted this frame: tile | attr << 8, and their place in the object list.
  std::array<std::uint16_t, 16> blitted_keys_{};
  std::array<std::size_t, 16> blitted_index_{};
  std::size_t blitted_count_ = 0;
  std::size_t blitted_next_ = 0;
  bool exact_;
  std::int32_t margin_x_;  // (w - 160) / 2
  std::int32_t margin_y_;  // (h - 144) / 2 plus the lift
  std::int32_t camera_x_;
  std::int32_t camera_y_;
  video::ShadePalette obp0_;
  video::ShadePalette obp1_;
};

}  // namespace

std::expected<void, std::string> draw_picture_sprites(const PictureFrame& frame) {
  return SpritePainter(frame).run();
}

}  // namespace orv2::render

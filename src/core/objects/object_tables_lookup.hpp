#pragma once

// Lookups of the object tables that come in an _a and a _b form: levels below 10 read the _a
// lists, levels from 10 on the _b lists. A lookup outside a list gives 0 (or nothing).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/level_docs/object_tables.hpp"

namespace orv2::objects {

// Set B (the _b lists) serves levels 10 and above.
inline bool uses_table_set_b(std::uint8_t level_number) {
  return level_number >= 10;
}

// The sprite of animation `anim`, 0 outside the list.
inline std::uint8_t anim_sprite(const level_docs::ObjectTables& t, bool set_b, std::uint8_t anim) {
  const auto& list = set_b ? t.anim_to_sprite_b : t.anim_to_sprite_a;
  return anim < list.size() ? list[anim] : 0;
}

// Whether `anim` has an entry in the sprite list.
inline bool anim_in_sprite_table(const level_docs::ObjectTables& t, bool set_b, std::uint8_t anim) {
  return anim < (set_b ? t.anim_to_sprite_b : t.anim_to_sprite_a).size();
}

// The behaviour key of animation `anim`, 0 (a key without a behaviour) outside the list.
inline std::uint32_t anim_handler(const level_docs::ObjectTables& t, bool set_b, std::uint8_t anim) {
  const auto& list = set_b ? t.anim_profiles_b : t.anim_profiles_a;
  return anim < list.size() ? list[anim].handler : 0;
}

// The hit box of a sprite as four extent bytes (top, bottom, left, right), when both the sprite's
// index entry and the record it names exist.
inline std::optional<std::array<std::uint8_t, 4>> sprite_hitbox(const level_docs::ObjectTables& t, bool set_b,
                                                                std::uint8_t sprite) {
  const auto& index = set_b ? t.hitbox_index_b : t.hitbox_index_a;
  const auto& records = set_b ? t.hitbox_records_b : t.hitbox_records_a;
  if (sprite >= index.size()) return std::nullopt;
  const std::size_t r = index[sprite];
  if (r >= records.size()) return std::nullopt;
  const level_docs::ExtentRecord& e = records[r];
  return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(e[0]), static_cast<std::uint8_t>(e[1]),
                                     static_cast<std::uint8_t>(e[2]), static_cast<std::uint8_t>(e[3])};
}

}  // namespace orv2::objects

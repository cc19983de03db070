#pragma once

// The object system's lookup tables of "objects.json": per animation index the sprite number and
// behaviour profile, per sprite number the collision extents and the sprite mapping, the
// player's mappings and the tables of the boss path. Twins ending in _a and _b serve the two
// object modes (the level manifest's `sprite_map_index` picks one).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/reader.hpp"

namespace orv2::level_docs {

// Collision box edges as offsets from the object's position: top, bottom, left, right.
using ExtentRecord = std::array<std::int8_t, 4>;

inline std::int8_t extent_top(const ExtentRecord& e) {
  return e[0];
}
inline std::int8_t extent_bottom(const ExtentRecord& e) {
  return e[1];
}
inline std::int8_t extent_left(const ExtentRecord& e) {
  return e[2];
}
inline std::int8_t extent_right(const ExtentRecord& e) {
  return e[3];
}

// One hardware sprite of a sprite mapping, relative to a base position.
struct MappingEntry {
  std::int8_t y = 0;      // vertical offset from the base
  std::int8_t x = 0;      // horizontal offset from the base
  std::uint8_t tile = 0;  // tile number
  std::uint8_t attr = 0;  // attributes: 0x10 second object palette, 0x20 x-flip, 0x40 y-flip

  bool operator==(const MappingEntry&) const = default;
};

// A sprite mapping: its entries only, no end marker (at most 16 as imported).
using SpriteMapping = std::vector<MappingEntry>;

struct AnimProfile {
  std::uint32_t handler = 0;            // behaviour key: cartridge offset of the routine
  std::vector<std::uint8_t> type_sets;  // values the routine stores in the type byte
  std::vector<std::uint32_t> states;    // cartridge offsets of its sub-states, ascending

  bool operator==(const AnimProfile&) const = default;
};

// A boss sprite record: 0x80 ends it; 0x88 and a signed byte move the origin (only when drawn
// y-flipped); any other first byte starts a 4-byte cell (y, x signed; tile; attributes).
using BossSpriteRecord = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kBossRecordEnd = 0x80;
inline constexpr std::uint8_t kBossRecordOrigin = 0x88;

// One cell of a boss sprite record after the origin markers are applied.
struct BossSpriteCell {
  std::int16_t y = 0;     // vertical offset from the base, origin shifts included
  std::int8_t x = 0;      // horizontal offset from the base
  std::uint8_t tile = 0;  // tile number
  std::uint8_t attr = 0;  // attribute byte

  bool operator==(const BossSpriteCell&) const = default;
};

// The cells of a record in order, stopping at 0x80 or at the end of the bytes (a cell cut short
// by the end is dropped). `flipped_y` is whether the object is drawn vertically flipped.
std::vector<BossSpriteCell> boss_sprite_cells(std::span<const std::uint8_t> record, bool flipped_y);

struct ObjectTables {
  std::string schema;                                // "orv2-objects/4"; never compared
  std::vector<std::string> notes;                    // explanatory paragraphs, never interpreted
  std::vector<std::uint8_t> anim_to_sprite_a;        // mode A: sprite number per animation index
  std::vector<std::uint8_t> anim_to_sprite_b;        // mode B: the same
  std::vector<ExtentRecord> hitbox_records_a;        // mode A: distinct extent records
  std::vector<ExtentRecord> hitbox_records_b;        // mode B: the same
  std::vector<std::uint16_t> hitbox_index_a;         // mode A: per sprite, position in records
  std::vector<std::uint16_t> hitbox_index_b;         // mode B: the same
  std::vector<ExtentRecord> draw_records;            // boss path: distinct extent records
  std::vector<std::uint16_t> draw_index;             // boss path: per sprite, position in records
  std::vector<SpriteMapping> sprite_mappings_a;      // mode A: per sprite, its mapping
  std::vector<SpriteMapping> sprite_mappings_b;      // mode B: the same
  std::vector<std::uint8_t> boss_picker_profile;     // boss movement table (defaulted: empty)
  std::vector<std::uint8_t> boss_picker_profile_15;  // a second one (defaulted: empty)
  std::vector<std::uint8_t> boss_sweep_profile;      // boss sweep, one entry per step (defaulted)
  std::vector<std::uint32_t> boss_anim_handlers;     // boss path: behaviour key per anim (defaulted)
  std::vector<AnimProfile> anim_profiles_a;          // mode A: profile per animation index
  std::vector<AnimProfile> anim_profiles_b;          // mode B: the same
  std::vector<SpriteMapping> player_mappings;        // per player frame, its mapping
  std::vector<BossSpriteRecord> boss_oam_lists;      // boss path: record per sprite (defaulted)

  bool operator==(const ObjectTables&) const = default;
};

json::JsonResult<void> read_json(const json::Node& node, MappingEntry& out);
json::JsonResult<void> read_json(const json::Node& node, AnimProfile& out);
json::JsonResult<void> read_json(const json::Node& node, ObjectTables& out);
json::Value write_json(const MappingEntry& entry);
json::Value write_json(const AnimProfile& profile);
json::Value write_json(const ObjectTables& tables);

json::JsonResult<ObjectTables> read_object_tables(std::string_view text);
std::string write_object_tables(const ObjectTables& tables);

}  // namespace orv2::level_docs

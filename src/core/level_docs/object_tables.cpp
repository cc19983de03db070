/*
 * Converts the object tables between their structs, JSON trees and text, and decodes boss sprite
 * records into cells. Each read_json uses a RecordReader that skips unknown keys, fills required
 * keys that must be present and defaulted keys that may be absent, then returns the reader's
 * finish() result. Each write_json builds an object with the same keys in field order.
 * read_object_tables and write_object_tables wrap these for whole documents, and the sprite
 * mapping lists are written through write_mappings.
 */
#include "core/level_docs/object_tables.hpp"

namespace orv2::level_docs {
namespace {

// Writes a list of sprite mappings as a list of lists, each mapping handed to json::write_list;
// both mode mapping lists and the player mappings use it.
json::Value write_mappings(const std::vector<SpriteMapping>& mappings) {
  json::Value list = json::Value::array();
  for (const auto& mapping : mappings) list.push_back(json::write_list(mapping));
  return list;
}

}  // namespace

// Walks the record one marker or cell at a time. An origin marker adds its signed byte to the
// running origin only when flipped_y is set, and each later cell's y is that origin plus its own
// signed byte. y is 16-bit because the sum can leave the 8-bit range. Since 0x80 and 0x88 are
// markers, no cell can start with those y bytes. Example, flipped: 88 F8 88 F8 00 08 01 00 gives
// origin -16 and one cell y -16, x 8, tile 1.
std::vector<BossSpriteCell> boss_sprite_cells(std::span<const std::uint8_t> record, bool flipped_y) {
  std::vector<BossSpriteCell> cells;
  std::int16_t origin = 0;
  std::size_t at = 0;
  while (at < record.size() && record[at] != kBossRecordEnd) {
    if (record[at] == kBossRecordOrigin) {
      // A marker whose offset byte is missing ends the walk with the cells gathered so far.
      if (at + 1 >= record.size()) break;
      if (flipped_y) origin = static_cast<std::int16_t>(origin + static_cast<std::int8_t>(record[at + 1]));
      at += 2;
      continue;
    }
    // Fewer than four bytes left: the partial cell is dropped silently and the earlier cells are
    // still returned.
    if (at + 4 > record.size()) break;
    cells.push_back(BossSpriteCell{static_cast<std::int16_t>(origin + static_cast<std::int8_t>(record[at])),
                                   static_cast<std::int8_t>(record[at + 1]), record[at + 2], record[at + 3]});
    at += 4;
  }
  return cells;
}

// Unknown keys in an entry are skipped and all four fields are required. The tests show that a
// value outside its field's type, such as y 128 or tile -1, fails the read.
json::JsonResult<void> read_json(const json::Node& node, MappingEntry& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("y", out.y);
  r.required("x", out.x);
  r.required("tile", out.tile);
  r.required("attr", out.attr);
  return r.finish();
}

// Only handler is required; a missing type_sets or states reads as an empty list, which is what
// lets write_json leave empty ones out.
json::JsonResult<void> read_json(const json::Node& node, AnimProfile& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("handler", out.handler);
  r.defaulted("type_sets", out.type_sets);
  r.defaulted("states", out.states);
  return r.finish();
}

// Keys are read by name, so their order in the text does not matter. The schema string is stored
// but not compared with any value, and no index is checked against the length of its record list.
// The five boss lists are defaulted and every other key is required.
json::JsonResult<void> read_json(const json::Node& node, ObjectTables& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("schema", out.schema);
  r.required("notes", out.notes);
  r.required("anim_to_sprite_a", out.anim_to_sprite_a);
  r.required("anim_to_sprite_b", out.anim_to_sprite_b);
  r.required("hitbox_records_a", out.hitbox_records_a);
  r.required("hitbox_records_b", out.hitbox_records_b);
  r.required("hitbox_index_a", out.hitbox_index_a);
  r.required("hitbox_index_b", out.hitbox_index_b);
  r.required("draw_records", out.draw_records);
  r.required("draw_index", out.draw_index);
  r.required("sprite_mappings_a", out.sprite_mappings_a);
  r.required("sprite_mappings_b", out.sprite_mappings_b);
  r.defaulted("boss_picker_profile", out.boss_picker_profile);
  r.defaulted("boss_picker_profile_15", out.boss_picker_profile_15);
  r.defaulted("boss_sweep_profile", out.boss_sweep_profile);
  r.defaulted("boss_anim_handlers", out.boss_anim_handlers);
  r.required("anim_profiles_a", out.anim_profiles_a);
  r.required("anim_profiles_b", out.anim_profiles_b);
  r.required("player_mappings", out.player_mappings);
  r.defaulted("boss_oam_lists", out.boss_oam_lists);
  return r.finish();
}

json::Value write_json(const MappingEntry& entry) {
  json::Value v = json::Value::object();
  v["y"] = entry.y;
  v["x"] = entry.x;
  v["tile"] = entry.tile;
  v["attr"] = entry.attr;
  return v;
}

// The two lists are left out when empty; the reader takes a missing list as empty.
json::Value write_json(const AnimProfile& profile) {
  json::Value v = json::Value::object();
  v["handler"] = profile.handler;
  if (!profile.type_sets.empty()) v["type_sets"] = profile.type_sets;
  if (!profile.states.empty()) v["states"] = profile.states;
  return v;
}

// Writes every key, including boss lists that are empty. The tests expect the text's keys in the
// order of these assignments.
json::Value write_json(const ObjectTables& tables) {
  json::Value v = json::Value::object();
  v["schema"] = tables.schema;
  v["notes"] = tables.notes;
  v["anim_to_sprite_a"] = tables.anim_to_sprite_a;
  v["anim_to_sprite_b"] = tables.anim_to_sprite_b;
  v["hitbox_records_a"] = tables.hitbox_records_a;
  v["hitbox_records_b"] = tables.hitbox_records_b;
  v["hitbox_index_a"] = tables.hitbox_index_a;
  v["hitbox_index_b"] = tables.hitbox_index_b;
  v["draw_records"] = tables.draw_records;
  v["draw_index"] = tables.draw_index;
  v["sprite_mappings_a"] = write_mappings(tables.sprite_mappings_a);
  v["sprite_mappings_b"] = write_mappings(tables.sprite_mappings_b);
  v["boss_picker_profile"] = tables.boss_picker_profile;
  v["boss_picker_profile_15"] = tables.boss_picker_profile_15;
  v["boss_sweep_profile"] = tables.boss_sweep_profile;
  v["boss_anim_handlers"] = tables.boss_anim_handlers;
  v["anim_profiles_a"] = json::write_list(tables.anim_profiles_a);
  v["anim_profiles_b"] = json::write_list(tables.anim_profiles_b);
  v["player_mappings"] = write_mappings(tables.player_mappings);
  v["boss_oam_lists"] = tables.boss_oam_lists;
  return v;
}

// Parses the text and reads the top object with read_json above; parse and field errors come back
// as the JsonResult error.
json::JsonResult<ObjectTables> read_object_tables(std::string_view text) {
  return json::read_document<ObjectTables>(text);
}

// Serialises the tree from write_json, which always holds every key, so its output reads back
// through read_object_tables.
std::string write_object_tables(const ObjectTables& tables) {
  return json::write_document(write_json(tables));
}

}  // namespace orv2::level_docs

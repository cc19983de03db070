/*
 * Reads and writes a level manifest as JSON, with one read_json and one write_json for each record
 * type. Each reader makes a RecordReader that skips keys it does not know, asks for its fields in
 * declaration order and returns the result of finish(). Nested records are passed to required like
 * any other field. Each writer builds an object with its keys in field order, so a written
 * document lists keys in the order the structs declare them. read_level_manifest and
 * write_level_manifest wrap this reader and writer pair for a whole document.
 */
#include "core/level_docs/level_manifest.hpp"

namespace orv2::level_docs {

// Every header field is required. layout_index is taken as written and is not compared with the
// low four bits of scene_state.
json::JsonResult<void> read_json(const json::Node& node, LevelHeader& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("level_id", out.level_id);
  r.required("vello_spawn_x", out.vello_spawn_x);
  r.required("vello_spawn_y", out.vello_spawn_y);
  r.required("camera_start_x", out.camera_start_x);
  r.required("camera_start_y", out.camera_start_y);
  // unknown and palettes are fixed-size arrays, and the tests show that a list of the wrong length
  // fails the read (three for unknown, two for palettes).
  r.required("unknown", out.unknown);
  r.required("level_data_bank", out.level_data_bank);
  r.required("music_track", out.music_track);
  r.required("palettes", out.palettes);
  r.required("layout_index", out.layout_index);
  r.required("scene_state", out.scene_state);
  r.required("time_limit", out.time_limit);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, TilesetMapRef& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("index", out.index);
  r.required("label", out.label);
  r.required("file", out.file);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, GraphicsRef& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("label", out.label);
  r.required("bank", out.bank);
  r.required("file", out.file);
  return r.finish();
}

// enabled must be a JSON boolean; the tests show that 1 is rejected. The test builder gives a
// level without animation a table_value of 0xFF with enabled false.
json::JsonResult<void> read_json(const json::Node& node, TileAnim& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("table_value", out.table_value);
  r.required("enabled", out.enabled);
  r.required("row", out.row);
  r.required("speed", out.speed);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, MetatileCount& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("id", out.id);
  r.required("count", out.count);
  return r.finish();
}

// most_common is read as one MetatileCount object, and a list in its place fails.
// distinct_metatile_ids is read as given, with no check that it is ascending.
json::JsonResult<void> read_json(const json::Node& node, LayoutSummary& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("file", out.file);
  r.required("width", out.width);
  r.required("height", out.height);
  r.required("size", out.size);
  r.required("distinct_metatile_ids", out.distinct_metatile_ids);
  r.required("most_common", out.most_common);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, LevelProperties& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("unknown", out.unknown);
  r.required("auto_scroll", out.auto_scroll);
  r.required("space_physics", out.space_physics);
  return r.finish();
}

// Unknown keys are skipped at this level too, so added fields do not fail a read. schema is read
// as any text and is not compared with a version.
json::JsonResult<void> read_json(const json::Node& node, LevelManifest& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("schema", out.schema);
  r.required("level_id", out.level_id);
  r.required("header_label", out.header_label);
  r.required("header_raw_hex", out.header_raw_hex);
  r.required("header", out.header);
  // secret_entry is the only optional field here. The tests show that an absent key and a null
  // both read as no value, while a non-object such as 5 fails.
  r.optional("secret_entry", out.secret_entry);
  r.required("level_data_label", out.level_data_label);
  r.required("tileset_map", out.tileset_map);
  r.required("graphics", out.graphics);
  r.required("enemy_graphics", out.enemy_graphics);
  // metatiles must be an object that holds its own "metatiles" list; the tests show that a bare
  // list fails.
  r.required("metatiles", out.metatiles);
  r.required("metatile_classes", out.metatile_classes);
  r.required("sprite_map_index", out.sprite_map_index);
  r.required("tile_anim", out.tile_anim);
  r.required("layout", out.layout);
  r.required("properties", out.properties);
  r.required("spawns", out.spawns);
  return r.finish();
}

// The key order here matches the reader and the struct, and the field-order test relies on it.
json::Value write_json(const LevelHeader& header) {
  json::Value v = json::Value::object();
  v["level_id"] = header.level_id;
  v["vello_spawn_x"] = header.vello_spawn_x;
  v["vello_spawn_y"] = header.vello_spawn_y;
  v["camera_start_x"] = header.camera_start_x;
  v["camera_start_y"] = header.camera_start_y;
  v["unknown"] = header.unknown;
  v["level_data_bank"] = header.level_data_bank;
  v["music_track"] = header.music_track;
  v["palettes"] = header.palettes;
  v["layout_index"] = header.layout_index;
  v["scene_state"] = header.scene_state;
  v["time_limit"] = header.time_limit;
  return v;
}

json::Value write_json(const TilesetMapRef& ref) {
  json::Value v = json::Value::object();
  v["index"] = ref.index;
  v["label"] = ref.label;
  v["file"] = ref.file;
  return v;
}

json::Value write_json(const GraphicsRef& ref) {
  json::Value v = json::Value::object();
  v["label"] = ref.label;
  v["bank"] = ref.bank;
  v["file"] = ref.file;
  return v;
}

json::Value write_json(const TileAnim& anim) {
  json::Value v = json::Value::object();
  v["table_value"] = anim.table_value;
  v["enabled"] = anim.enabled;
  v["row"] = anim.row;
  v["speed"] = anim.speed;
  return v;
}

json::Value write_json(const MetatileCount& count) {
  json::Value v = json::Value::object();
  v["id"] = count.id;
  v["count"] = count.count;
  return v;
}

json::Value write_json(const LayoutSummary& summary) {
  json::Value v = json::Value::object();
  v["file"] = summary.file;
  v["width"] = summary.width;
  v["height"] = summary.height;
  v["size"] = summary.size;
  v["distinct_metatile_ids"] = summary.distinct_metatile_ids;
  // most_common is written through its own writer, so it appears as a nested object.
  v["most_common"] = write_json(summary.most_common);
  return v;
}

json::Value write_json(const LevelProperties& properties) {
  json::Value v = json::Value::object();
  v["unknown"] = properties.unknown;
  v["auto_scroll"] = properties.auto_scroll;
  v["space_physics"] = properties.space_physics;
  return v;
}

json::Value write_json(const LevelManifest& manifest) {
  json::Value v = json::Value::object();
  v["schema"] = manifest.schema;
  v["level_id"] = manifest.level_id;
  v["header_label"] = manifest.header_label;
  v["header_raw_hex"] = manifest.header_raw_hex;
  v["header"] = write_json(manifest.header);
  // An absent secret_entry is written as null rather than left out, so every written document has
  // the same top-level keys. The reader maps null back to no value.
  v["secret_entry"] = manifest.secret_entry ? write_json(*manifest.secret_entry) : json::Value(nullptr);
  v["level_data_label"] = manifest.level_data_label;
  v["tileset_map"] = write_json(manifest.tileset_map);
  v["graphics"] = write_json(manifest.graphics);
  v["enemy_graphics"] = write_json(manifest.enemy_graphics);
  v["metatiles"] = write_json(manifest.metatiles);
  // metatile_classes is written as a list in which entry i is the class of metatile id i.
  v["metatile_classes"] = json::write_list(manifest.metatile_classes);
  v["sprite_map_index"] = manifest.sprite_map_index;
  v["tile_anim"] = write_json(manifest.tile_anim);
  v["layout"] = write_json(manifest.layout);
  v["properties"] = write_json(manifest.properties);
  v["spawns"] = write_json(manifest.spawns);
  return v;
}

json::JsonResult<LevelManifest> read_level_manifest(std::string_view text) {
  return json::read_document<LevelManifest>(text);
}

// write_document turns the tree from write_json into text; the tests show a two-space indent and a
// final newline.
std::string write_level_manifest(const LevelManifest& manifest) {
  return json::write_document(write_json(manifest));
}

}  // namespace orv2::level_docs

/*
 * Reads and writes spawn records and object streams as JSON objects with one key per field. The
 * writers emit keys in the readers' order.
 */
#include "core/level_docs/spawn_record.hpp"

namespace orv2::level_docs {

// Every field is required, including the derived sprite_id and hitbox and the 6-byte raw form.
// Unknown keys are skipped.
json::JsonResult<void> read_json(const json::Node& node, SpawnRecord& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("x", out.x);
  r.required("y", out.y);
  r.required("anim_index", out.anim_index);
  r.required("mode_flag", out.mode_flag);
  r.required("sprite_id", out.sprite_id);
  r.required("hitbox", out.hitbox);
  r.required("raw", out.raw);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, ObjectStream& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("table_label", out.table_label);
  r.required("table_bank", out.table_bank);
  r.required("stream_rom", out.stream_rom);
  r.required("packed_len", out.packed_len);
  r.required("records", out.records);
  return r.finish();
}

json::Value write_json(const SpawnRecord& record) {
  json::Value v = json::Value::object();
  v["x"] = record.x;
  v["y"] = record.y;
  v["anim_index"] = record.anim_index;
  v["mode_flag"] = record.mode_flag;
  v["sprite_id"] = record.sprite_id;
  v["hitbox"] = record.hitbox;
  v["raw"] = record.raw;
  return v;
}

// records is written through json::write_list, keeping stream order.
json::Value write_json(const ObjectStream& stream) {
  json::Value v = json::Value::object();
  v["table_label"] = stream.table_label;
  v["table_bank"] = stream.table_bank;
  v["stream_rom"] = stream.stream_rom;
  v["packed_len"] = stream.packed_len;
  v["records"] = json::write_list(stream.records);
  return v;
}

}  // namespace orv2::level_docs

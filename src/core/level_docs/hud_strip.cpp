/*
 * Reads and writes the HUD strip document. read_json fills a HudStrip from a parsed node through a
 * record reader, and write_json builds an object with the same four keys; read_hud_strip and
 * write_hud_strip wrap these in a whole-document parse or write.
 */
#include "core/level_docs/hud_strip.hpp"

namespace orv2::level_docs {

json::JsonResult<void> read_json(const json::Node& node, HudStrip& out) {
  // Skip lets a document carry keys beyond these four, but each of the four must be present and
  // fit its field for finish to succeed.
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("template", out.template_tiles);
  r.required("window_x", out.window_x);
  r.required("window_y", out.window_y);
  r.required("digit_columns", out.digit_columns);
  return r.finish();
}

json::Value write_json(const HudStrip& strip) {
  json::Value v = json::Value::object();
  v["template"] = strip.template_tiles;
  v["window_x"] = strip.window_x;
  v["window_y"] = strip.window_y;
  v["digit_columns"] = strip.digit_columns;
  return v;
}

json::JsonResult<HudStrip> read_hud_strip(std::string_view text) {
  return json::read_document<HudStrip>(text);
}

std::string write_hud_strip(const HudStrip& strip) {
  return json::write_document(write_json(strip));
}

}  // namespace orv2::level_docs

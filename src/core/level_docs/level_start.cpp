/*
 * Reads and writes a start point as a JSON object with the keys vello_y, vello_x, camera_y and
 * camera_x. On read all four are required and unknown keys are skipped.
 */
#include "core/level_docs/level_start.hpp"

namespace orv2::level_docs {

json::JsonResult<void> read_json(const json::Node& node, LevelStart& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("vello_y", out.vello_y);
  r.required("vello_x", out.vello_x);
  r.required("camera_y", out.camera_y);
  r.required("camera_x", out.camera_x);
  return r.finish();
}

json::Value write_json(const LevelStart& start) {
  json::Value v = json::Value::object();
  v["vello_y"] = start.vello_y;
  v["vello_x"] = start.vello_x;
  v["camera_y"] = start.camera_y;
  v["camera_x"] = start.camera_x;
  return v;
}

}  // namespace orv2::level_docs

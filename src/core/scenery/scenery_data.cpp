/*
 * Decides which of the two forms a read SceneryData uses and converts its records to and from
 * JSON. A present format selects the fills form and an absent one the paints form. Each form
 * forbids the other's list, so a document carrying both lists is refused. Unknown keys are
 * rejected in documents and fills but skipped in paints.
 */
#include "core/scenery/scenery_data.hpp"

#include <fmt/format.h>

namespace orv2::scenery {

std::expected<SceneryForm, std::string> scenery_form(const SceneryData& data) {
  // A document with the format and no fills is a valid fills form with no cells.
  if (data.format) {
    if (*data.format != kSceneryFormat) {
      return std::unexpected(fmt::format("scenery format {} is not {}", *data.format, kSceneryFormat));
    }
    if (!data.paints.empty()) return std::unexpected(std::string("scenery mixes `paints` and `fills`"));
    return SceneryForm::Fills;
  }
  // Without a format, any fills are an error even when paints is empty.
  if (!data.fills.empty()) return std::unexpected(std::string("scenery mixes `paints` and `fills`"));
  return SceneryForm::Paints;
}

json::JsonResult<void> read_json(const json::Node& node, SceneryFill& out) {
  json::RecordReader r(node, json::UnknownKeys::Reject);
  r.required("at", out.at);
  r.required("size", out.size);
  r.required("tiles", out.tiles);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, SceneryPaint& out) {
  // A paint entry with extra keys is still read.
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("x", out.x);
  r.required("y", out.y);
  r.required("metatile", out.metatile);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, SceneryData& out) {
  json::RecordReader r(node, json::UnknownKeys::Reject);
  r.optional("format", out.format);
  // Absent lists read as empty, which makes "{}" the paints form with nothing set.
  r.defaulted("fills", out.fills);
  r.defaulted("paints", out.paints);
  return r.finish();
}

json::Value write_json(const SceneryFill& fill) {
  json::Value v = json::Value::object();
  v["at"] = fill.at;
  v["size"] = fill.size;
  v["tiles"] = fill.tiles;
  return v;
}

json::Value write_json(const SceneryPaint& paint) {
  json::Value v = json::Value::object();
  v["x"] = paint.x;
  v["y"] = paint.y;
  v["metatile"] = paint.metatile;
  return v;
}

json::Value write_json(const SceneryData& data) {
  json::Value v = json::Value::object();
  // An absent format is written as null rather than left out.
  v["format"] = data.format ? json::Value(*data.format) : json::Value(nullptr);
  v["fills"] = json::write_list(data.fills);
  v["paints"] = json::write_list(data.paints);
  return v;
}

}  // namespace orv2::scenery

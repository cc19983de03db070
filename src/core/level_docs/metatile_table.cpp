/*
 * Converts the metatile table between raw bytes, its JSON form and named classes. from_bytes
 * accepts only a block of exactly kMetatileTableBytes and splits it into metatiles of four tile
 * bytes each. The JSON readers skip unknown keys, and the class is read and written through the
 * name table below.
 */
#include "core/level_docs/metatile_table.hpp"

#include <fmt/format.h>

namespace orv2::level_docs {
namespace {

// The class names in order of their values.
constexpr std::array<json::EnumName<MetatileClass>, 8> kClassNames{{
    {MetatileClass::Solid, "solid"},
    {MetatileClass::Slope, "slope"},
    {MetatileClass::Coin, "coin"},
    {MetatileClass::Exit, "exit"},
    {MetatileClass::Water, "water"},
    {MetatileClass::Hazard, "hazard"},
    {MetatileClass::Moon, "moon"},
    {MetatileClass::Decor, "decor"},
}};

}  // namespace

std::expected<MetatileTable, std::string> MetatileTable::from_bytes(std::span<const std::uint8_t> bytes) {
  // Any other length fails, so a short or long block is never partly read.
  if (bytes.size() != kMetatileTableBytes) {
    return std::unexpected(
        fmt::format("metatile table: expected {} bytes, got {}", kMetatileTableBytes, bytes.size()));
  }
  MetatileTable table;
  table.metatiles.resize(kMetatileTableBytes / 4);
  for (std::size_t i = 0; i < table.metatiles.size(); ++i) {
    // Metatile i takes bytes 4i to 4i + 3 in order: metatile 2 gets bytes 8, 9, 10 and 11.
    for (std::size_t q = 0; q < 4; ++q) table.metatiles[i].tiles[q] = bytes[4 * i + q];
  }
  return table;
}

json::JsonResult<void> read_json(const json::Node& node, Metatile& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("tiles", out.tiles);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, MetatileTable& out) {
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("metatiles", out.metatiles);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, MetatileClass& out) {
  return json::read_enum(node, out, kClassNames);
}

json::Value write_json(const Metatile& metatile) {
  json::Value v = json::Value::object();
  v["tiles"] = metatile.tiles;
  return v;
}

json::Value write_json(const MetatileTable& table) {
  json::Value v = json::Value::object();
  v["metatiles"] = json::write_list(table.metatiles);
  return v;
}

// Written as its name from the table, the form that read_json for MetatileClass reads back.
json::Value write_json(MetatileClass value) {
  return std::string(json::enum_name(value, kClassNames));
}

}  // namespace orv2::level_docs

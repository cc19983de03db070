/*
 * Reads level recipes from JSON and derives layout ids. Every reader here rejects keys it does not
 * know, so a misspelt key fails the read instead of being dropped. Paint first reads its "op" tag
 * and then reads only that variant's fields. layout_id produces the text that a recipe's sources
 * list is compared against when the recipe is applied.
 */
#include "core/level_docs/level_recipe.hpp"

#include <fmt/format.h>

namespace orv2::level_docs {

json::JsonResult<void> read_json(const json::Node& node, RegionMove& out) {
  json::RecordReader r(node, json::UnknownKeys::Reject);
  r.required("from", out.from);
  r.required("size", out.size);
  r.required("to", out.to);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, ScreenEdit& out) {
  json::RecordReader r(node, json::UnknownKeys::Reject);
  r.required("at", out.at);
  r.optional("locks", out.locks);
  r.optional("scene", out.scene);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, SpawnPlacement& out) {
  json::RecordReader r(node, json::UnknownKeys::Reject);
  r.required("index", out.index);
  r.required("x", out.x);
  r.required("y", out.y);
  return r.finish();
}

json::JsonResult<void> read_json(const json::Node& node, Paint& out) {
  static constexpr std::array<std::string_view, 2> kOps{"fill", "cells"};
  // read_tag accepts only "fill" or "cells". Any other tag, or a missing one, returns its error
  // before any field is read.
  auto op = json::read_tag(node, "op", kOps);
  if (!op) return std::unexpected(std::move(op.error()));
  json::RecordReader r(node, json::UnknownKeys::Reject);
  // Without this call, finish would report op as an unknown key.
  r.raw("op");  // the tag is a known key of every variant
  if (*op == "fill") {
    Paint::Fill fill;
    r.required("at", fill.at);
    r.required("size", fill.size);
    r.required("id", fill.id);
    // finish runs for each variant, so keys of the other variant, such as ids in a fill, are
    // rejected.
    if (auto done = r.finish(); !done) return done;
    out.op = std::move(fill);
  } else {
    Paint::Cells cells;
    r.required("at", cells.at);
    r.required("width", cells.width);
    r.required("ids", cells.ids);
    if (auto done = r.finish(); !done) return done;
    out.op = std::move(cells);
  }
  return {};
}

json::JsonResult<void> read_json(const json::Node& node, LevelRecipe& out) {
  json::RecordReader r(node, json::UnknownKeys::Reject);
  r.required("schema", out.schema);
  r.required("level_id", out.level_id);
  // schema, level_id, world and fill must be present. Defaulted fields may be absent and then keep
  // their empty or false value, and absent optional start points stay unset.
  r.defaulted("sources", out.sources);
  r.required("world", out.world);
  r.required("fill", out.fill);
  r.defaulted("moves", out.moves);
  r.defaulted("paint", out.paint);
  r.defaulted("screens", out.screens);
  r.defaulted("spawns", out.spawns);
  r.optional("start", out.start);
  r.optional("secret_start", out.secret_start);
  r.defaulted("open_camera", out.open_camera);
  return r.finish();
}

json::JsonResult<LevelRecipe> read_level_recipe(std::string_view text) {
  return json::read_document<LevelRecipe>(text);
}

std::string layout_id(std::span<const std::uint8_t> cells) {
  // The published 64-bit FNV-1a offset basis and prime.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const std::uint8_t cell : cells) {
    hash ^= cell;
    hash *= 0x100000001b3ULL;
  }
  // Zero-padded to sixteen digits, so every id has the same length; for example, a hash of 0xab
  // prints as 00000000000000ab.
  return fmt::format("{:016x}", hash);
}

}  // namespace orv2::level_docs

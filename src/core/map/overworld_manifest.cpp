/*
 * Reads the overworld manifest from JSON text or from a parsed tree through one set of read_json
 * overloads, one per record type. Each overload builds a RecordReader that skips unknown keys,
 * requires every listed field and returns finish's result. find_screen searches the screens in
 * list order.
 */
#include "core/map/overworld_manifest.hpp"

#include <utility>

namespace orv2::map {

using json::Node;
using json::RecordReader;
using json::UnknownKeys;

// Fields are read in declaration order, which is the order in which a missing one is reported.

json::JsonResult<void> read_json(const Node& node, ScreenMeta& out) {
  // UnknownKeys::Skip lets extra keys at this level pass; only the listed fields are checked.
  RecordReader r(node, UnknownKeys::Skip);
  r.required("id", out.id);
  r.required("name", out.name);
  r.required("width", out.width);
  r.required("height", out.height);
  r.required("tilemap_offset", out.tilemap_offset);
  r.required("tilemap_len", out.tilemap_len);
  r.required("gfx", out.gfx);
  r.required("bg_palette", out.bg_palette);
  return r.finish();
}

json::JsonResult<void> read_json(const Node& node, PatchTile& out) {
  RecordReader r(node, UnknownKeys::Skip);
  r.required("dx", out.dx);
  r.required("dy", out.dy);
  r.required("tile", out.tile);
  return r.finish();
}

json::JsonResult<void> read_json(const Node& node, PatchStream& out) {
  RecordReader r(node, UnknownKeys::Skip);
  r.required("id", out.id);
  r.required("ptr", out.ptr);
  r.required("tiles", out.tiles);
  return r.finish();
}

json::JsonResult<void> read_json(const Node& node, CursorTile& out) {
  RecordReader r(node, UnknownKeys::Skip);
  r.required("dx", out.dx);
  r.required("dy", out.dy);
  r.required("tile", out.tile);
  r.required("attr", out.attr);
  return r.finish();
}

json::JsonResult<void> read_json(const Node& node, CursorPoseDef& out) {
  RecordReader r(node, UnknownKeys::Skip);
  r.required("pose", out.pose);
  r.required("direction", out.direction);
  r.required("step", out.step);
  // tiles is a fixed array of four, so a pose with three or five sprites fails to read.
  r.required("tiles", out.tiles);
  return r.finish();
}

json::JsonResult<void> read_json(const Node& node, PatchPlacement& out) {
  RecordReader r(node, UnknownKeys::Skip);
  r.required("x", out.x);
  r.required("y", out.y);
  // patch_ids are not checked against the patches list, so an id past its end still reads.
  r.required("patch_ids", out.patch_ids);
  return r.finish();
}

json::JsonResult<void> read_json(const Node& node, DynamicUnlock& out) {
  RecordReader r(node, UnknownKeys::Skip);
  r.required("name", out.name);
  r.required("screen_id", out.screen_id);
  r.required("progress_offset", out.progress_offset);
  r.required("mask", out.mask);
  r.required("patches", out.patches);
  return r.finish();
}

json::JsonResult<void> read_json(const Node& node, OverworldManifest& out) {
  RecordReader r(node, UnknownKeys::Skip);
  // All four lists are required, though each may be empty.
  r.required("screens", out.screens);
  r.required("patches", out.patches);
  r.required("cursor_poses", out.cursor_poses);
  r.required("dynamic_unlocks", out.dynamic_unlocks);
  return r.finish();
}

json::JsonResult<OverworldManifest> OverworldManifest::from_json(std::string_view text) {
  // Text alone can carry a repeated key or text after the document, and this path rejects both.
  return json::read_document<OverworldManifest>(text);
}

json::JsonResult<OverworldManifest> OverworldManifest::from_value(json::Value tree) {
  // The tree is ours: whatever the record does not take is released when it goes out of scope.
  const json::Value consumed = std::move(tree);
  // A tree whose top is not an object is rejected here.
  return json::read_tree<OverworldManifest>(consumed);
}

const ScreenMeta* OverworldManifest::find_screen(std::uint8_t id) const {
  for (const auto& screen : screens) {
    // Returns the first match, so a later screen with the same id is never found; duplicate ids
    // are not rejected at read time.
    if (screen.id == id) return &screen;
  }
  return nullptr;
}

}  // namespace orv2::map

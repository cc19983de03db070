#pragma once

// "map/route_patches.json": the overworld's screens, route patches, cursor poses and unlocks.
// Read from text when the asset folder loads, and from an already parsed tree by the colour
// edition; both roads go through the same record readers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/document.hpp"
#include "core/json/reader.hpp"

namespace orv2::map {

// One overworld screen.
struct ScreenMeta {
  std::uint8_t id = 0;               // screen number by which the screen is looked up
  std::string name;                  // label
  std::uint64_t width = 0;           // in tiles
  std::uint64_t height = 0;          // in tiles
  std::uint64_t tilemap_offset = 0;  // byte offset of the screen's tile map in "map/tilemaps.bin"
  std::uint64_t tilemap_len = 0;     // length of that tile map data, in bytes
  std::string gfx;                   // relative path naming a picture of the screen's graphics
  std::uint8_t bg_palette = 0;       // background palette byte, colour 0 in the lowest two bits

  bool operator==(const ScreenMeta&) const = default;
};

// One tile of a route patch. Offsets are bytes: 255 is one to the left (or up) after wrapping.
struct PatchTile {
  std::uint8_t dx = 0;    // column offset from the placement's x
  std::uint8_t dy = 0;    // row offset from the placement's y
  std::uint8_t tile = 0;  // tile number written into the tile map

  bool operator==(const PatchTile&) const = default;
};

// One route patch, addressed by its position in OverworldManifest::patches.
struct PatchStream {
  std::uint64_t id = 0;          // the importer writes the position; nothing reads it
  std::string ptr;               // where the tiles came from, "$" and four hex digits
  std::vector<PatchTile> tiles;  // in drawing order

  bool operator==(const PatchStream&) const = default;
};

// One 8x8 sprite of a cursor pose.
struct CursorTile {
  std::uint8_t dx = 0;    // horizontal offset in pixels (not used when drawing)
  std::uint8_t dy = 0;    // vertical offset in pixels (not used when drawing)
  std::uint8_t tile = 0;  // sprite tile number; 0x7F is not drawn
  std::uint8_t attr = 0;  // sprite attribute byte

  bool operator==(const CursorTile&) const = default;
};

// One pose of the map cursor, chosen by its position in OverworldManifest::cursor_poses.
struct CursorPoseDef {
  std::uint8_t pose = 0;              // pose number (descriptive)
  std::string direction;              // "Left", "Right", "Up" or "Down" (descriptive)
  std::uint8_t step = 0;              // animation step within the direction (descriptive)
  std::array<CursorTile, 4> tiles{};  // top-left, top-right, bottom-left, bottom-right

  bool operator==(const CursorPoseDef&) const = default;
};

// Patches drawn at one place of a screen's tile map.
struct PatchPlacement {
  std::uint8_t x = 0;                    // tile column
  std::uint8_t y = 0;                    // tile row
  std::vector<std::uint64_t> patch_ids;  // positions in OverworldManifest::patches, in drawing order

  bool operator==(const PatchPlacement&) const = default;
};

// Which placements are drawn on which screen, under which progress bits.
struct DynamicUnlock {
  std::string name;                     // label
  std::uint8_t screen_id = 0;           // ScreenMeta::id of the screen drawn into
  std::uint64_t progress_offset = 0;    // index of the tested byte of the 42-byte progress block
  std::uint8_t mask = 0;                // bits tested in that byte; 0 is always in force
  std::vector<PatchPlacement> patches;  // drawn while in force

  bool operator==(const DynamicUnlock&) const = default;
};

// The whole document. Every field of every record is required; unknown keys are skipped.
struct OverworldManifest {
  std::vector<ScreenMeta> screens;
  std::vector<PatchStream> patches;
  std::vector<CursorPoseDef> cursor_poses;
  std::vector<DynamicUnlock> dynamic_unlocks;

  bool operator==(const OverworldManifest&) const = default;

  // Reads the document's text by the strict rules of the asset documents.
  static json::JsonResult<OverworldManifest> from_json(std::string_view text);

  // Reads an already parsed tree, which is consumed; the same records and rejections as text.
  static json::JsonResult<OverworldManifest> from_value(json::Value tree);

  // The first screen in list order whose id is `id`, or null.
  const ScreenMeta* find_screen(std::uint8_t id) const;
};

json::JsonResult<void> read_json(const json::Node& node, ScreenMeta& out);
json::JsonResult<void> read_json(const json::Node& node, PatchTile& out);
json::JsonResult<void> read_json(const json::Node& node, PatchStream& out);
json::JsonResult<void> read_json(const json::Node& node, CursorTile& out);
json::JsonResult<void> read_json(const json::Node& node, CursorPoseDef& out);
json::JsonResult<void> read_json(const json::Node& node, PatchPlacement& out);
json::JsonResult<void> read_json(const json::Node& node, DynamicUnlock& out);
json::JsonResult<void> read_json(const json::Node& node, OverworldManifest& out);

}  // namespace orv2::map

#pragma once

// "map/route_patches.json": the overworld's screens, the route patch streams and cursor poses
// read out of the image, and the fixed dynamic unlocks. The builders are pure functions of the
// image bytes; the colour edition runs them on its own image.

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "core/json/document.hpp"

namespace orv2::extract {

// One zone screen of the overworld: its tile map in the image and how it is drawn.
struct ZoneScreenRow {
  std::uint8_t id;          // screen number 1..14
  std::string_view name;    // screen name
  std::string_view gfx;     // picture label (no such file is written)
  std::uint32_t tilemap;    // image offset of its 32 x 18 tile map
  std::uint16_t length;     // tile-map bytes taken
  std::uint8_t bg_palette;  // background palette byte
};

// Columns: id, name, gfx, tile map, length, palette. Not in image order: row 4 lies before row 3.
inline constexpr std::array<ZoneScreenRow, 14> kZoneScreenRows{{
    {1, "gourdin", "gfx/overworld/gourdinzone.png", 0x3B000, 576, 0xE4},
    {2, "arbel", "gfx/overworld/arbelzone.png", 0x3B240, 576, 0xE4},
    {3, "grandel", "gfx/overworld/grandelzone.png", 0x3B6C0, 576, 0xE4},
    {4, "astrel", "gfx/overworld/astrelzone.png", 0x3B480, 576, 0xE4},
    {5, "chelon", "gfx/overworld/arbelzone.png", 0x3B900, 576, 0xE4},
    {6, "vello", "gfx/overworld/vellozone.png", 0x3BB40, 576, 0xE4},
    {7, "vorga_castle", "gfx/overworld/vorgacastle.png", 0x3BD80, 576, 0xE1},
    {8, "castle", "gfx/overworld/vellocastle.png", 0x43000, 576, 0xE4},
    {9, "bonus_30", "gfx/overworld/vellocastle.png", 0x43240, 576, 0xE1},
    {10, "bonus_200", "gfx/overworld/vellocastle.png", 0x43480, 576, 0xE1},
    {11, "bonus_50", "gfx/overworld/vellocastle.png", 0x436C0, 576, 0xE1},
    {12, "bonus_999", "gfx/overworld/vellocastle.png", 0x43900, 576, 0xE1},
    {13, "bell_bonus_a", "gfx/overworld/vellocastle.png", 0x47800, 576, 0xE4},
    {14, "bell_bonus_b", "gfx/overworld/vellocastle.png", 0x47A40, 576, 0xE4},
}};

// The 58 patch stream objects {id, ptr, tiles}. Failures: "patch {}: pointer $xxxx outside bank
// window", "patch {}: stream truncated before $FF at $xxxxx".
std::expected<json::Value, std::string> build_route_patches(std::span<const std::uint8_t> image);

// The 16 cursor pose objects. Failures: "cursor pose {}: pointer $xxxx outside bank window",
// "cursor pose {}: truncated at $xxxxx".
std::expected<json::Value, std::string> build_cursor_poses(std::span<const std::uint8_t> image);

// The whole document, every object's keys in ascending order. Failures are the builders' texts
// after "route patches: " or "cursor poses: ".
std::expected<json::Value, std::string> build_overworld_manifest(std::span<const std::uint8_t> image);

}  // namespace orv2::extract

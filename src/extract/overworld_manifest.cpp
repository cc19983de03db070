/*
 * Builds the overworld manifest JSON from the image. Route patches are read through a banked
 * pointer table as (dx, dy, tile) triplets up to an $FF byte, and cursor poses as four
 * tile/attribute pairs laid out on a 2x2 grid. Screens and unlocks come from fixed data.
 * build_overworld_manifest runs the patches first, then the poses, and adds the section's name to
 * the first failure it meets. Every image read is bounds-checked first, and a failure returns
 * text.
 */
#include "extract/overworld_manifest.hpp"

#include <fmt/format.h>

#include "extract/cartridge_map.hpp"

namespace orv2::extract {
namespace {

// Checked only where a triplet would begin, so an $FF as a dy or tile byte is kept as data.
constexpr std::uint8_t kPatchStreamEnd = 0xFF;
// Four cells of two bytes each: the tile first, then its attribute.
constexpr std::size_t kCursorRecordBytes = 8;
// The hub's 64x64 map occupies the first 4096 tilemap positions. The zone blocks follow it.
constexpr std::uint16_t kHubCells = 4096;
// Each zone row gets a fixed block, e.g. row 2 starts at 4096 + 2 * 1024 = 6144, whatever its own
// length is.
constexpr std::uint16_t kZoneBlockBytes = 1024;

// A table word, or the text of a table that the image does not hold.
std::expected<std::uint16_t, std::string> table_word(std::span<const std::uint8_t> image,
                                                     std::uint32_t offset) {
  // Widening to 64 bits keeps offset + 2 from wrapping. The word is little-endian: bytes 0x34,
  // 0x12 give $1234.
  if (std::uint64_t{offset} + 2 > image.size()) {
    return std::unexpected(fmt::format("pointer table truncated at ${:05X}", offset));
  }
  return static_cast<std::uint16_t>(image[offset] | image[offset + 1] << 8);
}

// Four poses per direction: 0-3 Left, 4-7 Right, 8-11 Up, 12-15 Down. Only poses below 16 index
// the array.
std::string_view direction_of(std::uint8_t pose) {
  constexpr std::array<std::string_view, 4> kDirections{"Left", "Right", "Up", "Down"};
  return kDirections[pose / 4];
}

// The fixed unlocks. Columns: name, screen, progress byte, mask, placements (x, y, patches).
struct Placement {
  std::uint8_t x, y;
  std::vector<std::uint8_t> patch_ids;
};
// Each placement names the patches laid at one x, y on the unlock's screen.
struct Unlock {
  std::string_view name;
  std::uint8_t screen_id, progress_offset, mask;
  std::vector<Placement> placements;
};

// Fixed rows, e.g. "gourdin_path_1" is on screen 1 with progress byte 7 and mask 1, and places
// patches 31 to 38 at (0, 0).
std::vector<Unlock> unlocks() {
  return {
      {"gourdin_path_1", 1, 7, 1, {{0, 0, {31, 32, 33, 34, 35, 36, 37, 38}}}},
      {"gourdin_path_2", 1, 8, 1, {{0, 0, {39, 40, 41, 42, 43, 44, 45, 46}}}},
      {"vello_initial_paths", 6, 0, 0, {{4, 7, {0}}, {14, 7, {3}}, {8, 9, {6}}, {8, 7, {9}}}},
  };
}

// Keys are set in alphabetical order, so the document lists them that way because the tree keeps
// insertion order.
json::Value screen_json(std::uint8_t id, std::string_view name, std::uint16_t width, std::uint16_t height,
                        std::uint32_t offset, std::uint32_t length, std::string_view gfx,
                        std::uint8_t palette) {
  json::Value v = json::Value::object();
  v["bg_palette"] = palette;
  v["gfx"] = gfx;
  v["height"] = height;
  v["id"] = id;
  v["name"] = name;
  v["tilemap_len"] = length;
  v["tilemap_offset"] = offset;
  v["width"] = width;
  return v;
}

json::Value screens_json() {
  json::Value screens = json::Value::array();
  // Screen 0 is the hub: 64x64 cells at tilemap offset 0, 4096 long, with palette 0xE4.
  screens.push_back(screen_json(0, "hub", 64, 64, 0, kHubCells, "gfx/overworld/overworld.png", 0xE4));
  for (std::size_t row = 0; row < kZoneScreenRows.size(); ++row) {
    const ZoneScreenRow& zone = kZoneScreenRows[row];
    // Zone screens are 32x18. The offset comes from the row's position and the length from the
    // row, e.g. row 0 starts at 4096.
    screens.push_back(screen_json(zone.id, zone.name, 32, 18, kHubCells + kZoneBlockBytes * row, zone.length,
                                  zone.gfx, zone.bg_palette));
  }
  return screens;
}

json::Value unlocks_json() {
  json::Value list = json::Value::array();
  for (const Unlock& unlock : unlocks()) {
    json::Value placements = json::Value::array();
    for (const Placement& placement : unlock.placements) {
      json::Value p = json::Value::object();
      p["patch_ids"] = placement.patch_ids;
      p["x"] = placement.x;
      p["y"] = placement.y;
      placements.push_back(std::move(p));
    }
    json::Value v = json::Value::object();
    v["mask"] = unlock.mask;
    v["name"] = unlock.name;
    v["patches"] = std::move(placements);
    v["progress_offset"] = unlock.progress_offset;
    v["screen_id"] = unlock.screen_id;
    list.push_back(std::move(v));
  }
  return list;
}

}  // namespace

std::expected<json::Value, std::string> build_route_patches(std::span<const std::uint8_t> image) {
  json::Value patches = json::Value::array();
  for (std::uint8_t n = 0; n < kRoutePatchPointers.count; ++n) {
    const auto pointer = table_word(image, kRoutePatchPointers.entry_offset(n));
    if (!pointer) return std::unexpected(pointer.error());
    // Only a word inside the bank window goes through banked_offset. Any other word fails with the
    // patch number and its value.
    if (!in_bank_window(*pointer)) {
      return std::unexpected(fmt::format("patch {}: pointer ${:04X} outside bank window", n, *pointer));
    }
    json::Value tiles = json::Value::array();
    // One triplet per step. A pointer that lands straight on $FF gives an empty tile list.
    for (std::uint32_t at = banked_offset(kRoutePatchPointers.bank, *pointer);; at += 3) {
      // The end byte is tested before the bounds check, so $FF on the image's last byte ends the
      // stream. Any triplet that needs bytes past the end fails instead.
      if (at < image.size() && image[at] == kPatchStreamEnd) break;
      if (std::uint64_t{at} + 3 > image.size()) {
        return std::unexpected(fmt::format("patch {}: stream truncated before $FF at ${:05X}", n, at));
      }
      json::Value tile = json::Value::object();
      tile["dx"] = image[at];
      tile["dy"] = image[at + 1];
      tile["tile"] = image[at + 2];
      tiles.push_back(std::move(tile));
    }
    json::Value patch = json::Value::object();
    patch["id"] = n;
    // The raw bank word as "$" plus four upper-case hex digits, not the image offset.
    patch["ptr"] = fmt::format("${:04X}", *pointer);
    patch["tiles"] = std::move(tiles);
    patches.push_back(std::move(patch));
  }
  return patches;
}

std::expected<json::Value, std::string> build_cursor_poses(std::span<const std::uint8_t> image) {
  json::Value poses = json::Value::array();
  for (std::uint8_t n = 0; n < kCursorPosePointers.count; ++n) {
    const auto pointer = table_word(image, kCursorPosePointers.entry_offset(n));
    if (!pointer) return std::unexpected(pointer.error());
    if (!in_bank_window(*pointer)) {
      return std::unexpected(fmt::format("cursor pose {}: pointer ${:04X} outside bank window", n, *pointer));
    }
    const std::uint32_t record = banked_offset(kCursorPosePointers.bank, *pointer);
    // All eight bytes are checked at once, so no cell below reads outside the image.
    if (std::uint64_t{record} + kCursorRecordBytes > image.size()) {
      return std::unexpected(fmt::format("cursor pose {}: truncated at ${:05X}", n, record));
    }
    json::Value tiles = json::Value::array();
    // Cells go row by row: cell 0 at (0,0), 1 at (8,0), 2 at (0,8), 3 at (8,8). Cell 2 reads its
    // tile from byte 4 and its attribute from byte 5.
    for (std::uint32_t cell = 0; cell < 4; ++cell) {
      json::Value tile = json::Value::object();
      tile["attr"] = image[record + 2 * cell + 1];
      tile["dx"] = cell % 2 * 8;
      tile["dy"] = cell / 2 * 8;
      tile["tile"] = image[record + 2 * cell];
      tiles.push_back(std::move(tile));
    }
    json::Value pose = json::Value::object();
    pose["direction"] = direction_of(n);
    pose["pose"] = n;
    // The position within the direction's four poses, e.g. pose 6 is Right, step 2.
    pose["step"] = n % 4;
    pose["tiles"] = std::move(tiles);
    poses.push_back(std::move(pose));
  }
  return poses;
}

std::expected<json::Value, std::string> build_overworld_manifest(std::span<const std::uint8_t> image) {
  auto patches = build_route_patches(image);
  // A failed patch table stops the build before any pose is read, with the message "route patches:
  // " and then the builder's text.
  if (!patches) return std::unexpected("route patches: " + patches.error());
  auto poses = build_cursor_poses(image);
  if (!poses) return std::unexpected("cursor poses: " + poses.error());
  // Keys are inserted in alphabetical order, as in screen_json.
  json::Value manifest = json::Value::object();
  manifest["cursor_poses"] = std::move(*poses);
  manifest["dynamic_unlocks"] = unlocks_json();
  manifest["patches"] = std::move(*patches);
  manifest["screens"] = screens_json();
  return manifest;
}

}  // namespace orv2::extract

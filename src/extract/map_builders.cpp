/*
 * Builds overworld assets from the cartridge image. It returns the zone animation tile bytes, a
 * single blob of screen tile maps, the per-screen tile sets, and a JSON manifest of route patches,
 * cursor poses, fixed unlock rules and screen descriptions. Every read checks its image range with
 * covers first and returns error text rather than partial output. The blob holds the 64x64 hub
 * first, then one 1024-byte block per zone in kZoneScreens order. The offsets that screens()
 * writes mirror this layout, so the two must change together.
 */
#include "extract/map_builders.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "extract/cartridge_map.hpp"

namespace orv2::extract {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ImageRange {
  std::uint32_t offset;
  std::uint32_t length;
};

// Zone animation tiles: bank 0x10 at 0x5300 (48 tiles), bank 0x0E at 0x5800 (16) and 0x5C00 (8).
constexpr std::array<ImageRange, 3> kZoneAnimationRanges = {{{0x41300, 0x300}, {0x39800, 0x100}, {0x39C00, 0x80}}};

// The hub's four 32x32 quarters: top-left, top-right, bottom-left, bottom-right.
constexpr std::array<std::uint32_t, 4> kHubQuarters = {0x37000, 0x37400, 0x37800, 0x37C00};
// These names are used only in error text and follow the same order as kHubQuarters.
constexpr std::array<std::string_view, 4> kHubQuarterNames = {"overworld1x1", "overworld2x1", "overworld1x2",
                                                              "overworld2x2"};
// The hub is 64 x 64 = 4096 bytes and fills the blob's first 4096 bytes.
constexpr std::size_t kHubSide = 64;
constexpr std::size_t kZoneMapBytes = 1024;  // one 32x32 block per zone screen
// 18 x 32 = 576 = 0x240 bytes are copied. The other 448 bytes of each 1024-byte block stay zero,
// apart from astrel's fill.
constexpr std::size_t kZoneRowBytes = 576;   // 18 rows of 32 taken from the image
// The fill covers block offsets 0x300..0x3FE, 255 bytes, all beyond the 0x240 copied bytes, so it
// never overwrites image data.
constexpr std::size_t kAstrelFillStart = 0x300;
constexpr std::size_t kAstrelFillEnd = 0x3FF;  // exclusive: the last byte stays 0
constexpr std::uint8_t kAstrelFill = 0x7E;

struct ZoneScreenRow {
  std::string_view name;
  std::string_view gfx;       // a picture label; no such file is written
  std::uint32_t tilemap;      // image offset of the screen's 576-byte tile map
  std::uint8_t id;            // screen number
  std::uint8_t bg_palette;    // background palette register
};

// Zone screens 1..14, in the order of their blocks in the tile-map blob (not image order).
constexpr std::array<ZoneScreenRow, 14> kZoneScreens = {{
    {"gourdin", "gfx/overworld/gourdinzone.png", 0x3B000, 1, 0xE4},
    {"arbel", "gfx/overworld/arbelzone.png", 0x3B240, 2, 0xE4},
    {"grandel", "gfx/overworld/grandelzone.png", 0x3B6C0, 3, 0xE4},
    {"astrel", "gfx/overworld/astrelzone.png", 0x3B480, 4, 0xE4},
    {"chelon", "gfx/overworld/arbelzone.png", 0x3B900, 5, 0xE4},
    {"vello", "gfx/overworld/vellozone.png", 0x3BB40, 6, 0xE4},
    {"vorga_castle", "gfx/overworld/vorgacastle.png", 0x3BD80, 7, 0xE1},
    {"castle", "gfx/overworld/vellocastle.png", 0x43000, 8, 0xE4},
    {"bonus_30", "gfx/overworld/vellocastle.png", 0x43240, 9, 0xE1},
    {"bonus_200", "gfx/overworld/vellocastle.png", 0x43480, 10, 0xE1},
    {"bonus_50", "gfx/overworld/vellocastle.png", 0x436C0, 11, 0xE1},
    {"bonus_999", "gfx/overworld/vellocastle.png", 0x43900, 12, 0xE1},
    {"bell_bonus_a", "gfx/overworld/vellocastle.png", 0x47800, 13, 0xE4},
    {"bell_bonus_b", "gfx/overworld/vellocastle.png", 0x47A40, 14, 0xE4},
}};

// Overworld tile sets: screen 0 is 0x1800 shared bytes; zones take the first 0x200 shared bytes
// and 0x1600 of their own; the coin rooms (9..12) take 0x800 player bytes and 0x1000 of their own.
constexpr std::uint32_t kSharedOverworldTiles = 0x34000;
// 0x34000 + 0x1800. The single size check against this end covers every shared-byte read and every
// player-byte read, since 0x18000 + 0x800 also lies below it.
constexpr std::uint32_t kSharedOverworldTilesEnd = 0x35800;
constexpr std::uint32_t kCoinRoomBaseTiles = 0x18000;
// Every screen's set is 0x1800 bytes: 0x200 + 0x1600 for zones and 0x800 + 0x1000 for coin rooms,
// so 13 sets take 0x13800 bytes.
constexpr std::size_t kTileSetBytes = 0x1800;
// Indexed by screen number 0..12. Entry 0 is never read. Screens 1 and 8 share 0x38200, screens 2
// and 5 share 0x39A00, and screens 9..12 all use 0x64000.
constexpr std::array<std::uint32_t, 13> kOwnTiles = {0,       0x38200, 0x39A00, 0x35A00, 0x40200, 0x39A00, 0x44200,
                                                     0x45A00, 0x38200, 0x64000, 0x64000, 0x64000, 0x64000};

// One unlock rule for one screen, tied to a progress_offset and a mask. Each placement puts the
// listed route-patch ids at cell x, y.
struct Unlock {
  std::string_view name;
  std::uint8_t screen;
  std::uint8_t progress_offset;
  std::uint8_t mask;
  struct Placement {
    std::uint8_t x, y;
    std::vector<std::uint64_t> patches;
  };
  std::vector<Placement> placements;
};

// Four cells of two bytes each, tile then attribute.
constexpr std::size_t kCursorRecordBytes = 8;
constexpr std::uint32_t kPatchStreamBank = 0x18;

// Checks offset <= size first and then compares length with size - offset, so offset + length is
// never computed and cannot overflow. A zero length at offset == size passes.
bool covers(std::span<const std::uint8_t> image, std::size_t offset, std::size_t length) {
  return offset <= image.size() && length <= image.size() - offset;
}

// Does no bounds check; each caller calls covers for the same range first.
void append(Bytes& out, std::span<const std::uint8_t> image, std::size_t offset, std::size_t length) {
  out.insert(out.end(), image.begin() + static_cast<std::ptrdiff_t>(offset),
             image.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

// Reads a little-endian 16-bit value: bytes 0x34, 0x12 give 0x1234.
std::expected<std::uint16_t, std::string> pointer_at(std::span<const std::uint8_t> image, std::uint32_t offset,
                                                     std::string_view table) {
  if (!covers(image, offset, 2)) return std::unexpected(fmt::format("{} table truncated at ${:05X}", table, offset));
  return static_cast<std::uint16_t>(image[offset] | (image[offset + 1] << 8));
}

// Each patch pointer must lie in the bank window. Its stream in bank 0x18 is then read as 3-byte
// records (dx, dy, tile) up to a record whose first byte is 0xFF. The terminator is tested before
// covers, so a final 0xFF on the image's last byte ends the stream normally. A stream with no
// terminator fails at the first record that runs past the end.
std::expected<json::Value, std::string> route_patches(std::span<const std::uint8_t> image) {
  json::Value patches = json::Value::array();
  for (std::uint16_t n = 0; n < kRoutePatchPointers.count; ++n) {
    auto pointer = pointer_at(image, kRoutePatchPointers.entry_offset(n), "patch");
    if (!pointer) return std::unexpected(pointer.error());
    if (!in_bank_window(*pointer)) {
      return std::unexpected(fmt::format("patch {}: pointer ${:04X} outside bank window", n, *pointer));
    }
    json::Value tiles = json::Value::array();
    for (std::size_t at = banked_offset(kPatchStreamBank, *pointer);; at += 3) {
      if (at < image.size() && image[at] == 0xFF) break;
      if (!covers(image, at, 3)) {
        return std::unexpected(fmt::format("patch {}: stream truncated before $FF at ${:05X}", n, at));
      }
      tiles.push_back({{"dx", image[at]}, {"dy", image[at + 1]}, {"tile", image[at + 2]}});
    }
    patches.push_back({{"id", n}, {"ptr", fmt::format("${:04X}", *pointer)}, {"tiles", std::move(tiles)}});
  }
  return patches;
}

// Pose n reads an 8-byte record through its pointer. n / 4 picks the direction and n % 4 the step,
// so pose 6 is "Right" step 2. kDirections has four names, so the pointer count must stay at most
// 16.
std::expected<json::Value, std::string> cursor_poses(std::span<const std::uint8_t> image) {
  constexpr std::array<std::string_view, 4> kDirections = {"Left", "Right", "Up", "Down"};
  constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 4> kCells = {{{0, 0}, {8, 0}, {0, 8}, {8, 8}}};
  json::Value poses = json::Value::array();
  for (std::uint16_t n = 0; n < kCursorPosePointers.count; ++n) {
    auto pointer = pointer_at(image, kCursorPosePointers.entry_offset(n), "cursor pose");
    if (!pointer) return std::unexpected(pointer.error());
    if (!in_bank_window(*pointer)) {
      return std::unexpected(fmt::format("cursor pose {}: pointer ${:04X} outside bank window", n, *pointer));
    }
    const std::uint32_t record = banked_offset(kCursorPosePointers.bank, *pointer);
    if (!covers(image, record, kCursorRecordBytes)) {
      return std::unexpected(fmt::format("cursor pose {}: truncated at ${:05X}", n, record));
    }
    json::Value tiles = json::Value::array();
    // Cell c reads its tile at record + 2c and its attribute at record + 2c + 1, placed on a 2x2
    // grid of 8-pixel offsets. For example, cell 2 reads bytes 4 and 5 and sits at dx 0, dy 8.
    for (std::size_t cell = 0; cell < kCells.size(); ++cell) {
      tiles.push_back({{"attr", image[record + 2 * cell + 1]},
                       {"dx", kCells[cell].first},
                       {"dy", kCells[cell].second},
                       {"tile", image[record + 2 * cell]}});
    }
    poses.push_back({{"direction", kDirections[n / 4]}, {"pose", n}, {"step", n % 4}, {"tiles", std::move(tiles)}});
  }
  return poses;
}

// Describes the blob that build_map_tilemaps writes. The hub is at offset 0, 4096 bytes. Zone row
// r is at 4096 + 1024r, so astrel in row 3 is at 7168. Each zone reports 576 bytes and 18 rows, so
// a reader never sees its block's padding. Keys are listed alphabetically.
json::Value screens() {
  json::Value list = json::Value::array();
  list.push_back({{"bg_palette", 0xE4},
                  {"gfx", "gfx/overworld/overworld.png"},
                  {"height", kHubSide},
                  {"id", 0},
                  {"name", "hub"},
                  {"tilemap_len", kHubSide * kHubSide},
                  {"tilemap_offset", 0},
                  {"width", kHubSide}});
  for (std::size_t row = 0; row < kZoneScreens.size(); ++row) {
    const ZoneScreenRow& zone = kZoneScreens[row];
    list.push_back({{"bg_palette", zone.bg_palette},
                    {"gfx", zone.gfx},
                    {"height", 18},
                    {"id", zone.id},
                    {"name", zone.name},
                    {"tilemap_len", kZoneRowBytes},
                    {"tilemap_offset", kHubSide * kHubSide + kZoneMapBytes * row},
                    {"width", 32}});
  }
  return list;
}

// A fixed table; nothing here is read from the image. Patch ids refer to the "id" numbers
// route_patches assigns. Each gourdin path places eight patches at 0, 0. The vello rule places one
// patch at each of four cells, with mask 0.
json::Value dynamic_unlocks() {
  const std::array<Unlock, 3> unlocks = {{
      {"gourdin_path_1", 1, 7, 1, {{0, 0, {31, 32, 33, 34, 35, 36, 37, 38}}}},
      {"gourdin_path_2", 1, 8, 1, {{0, 0, {39, 40, 41, 42, 43, 44, 45, 46}}}},
      {"vello_initial_paths", 6, 0, 0, {{4, 7, {0}}, {14, 7, {3}}, {8, 9, {6}}, {8, 7, {9}}}},
  }};
  json::Value list = json::Value::array();
  for (const Unlock& unlock : unlocks) {
    json::Value placements = json::Value::array();
    for (const auto& placement : unlock.placements) {
      placements.push_back({{"patch_ids", placement.patches}, {"x", placement.x}, {"y", placement.y}});
    }
    list.push_back({{"mask", unlock.mask},
                    {"name", unlock.name},
                    {"patches", std::move(placements)},
                    {"progress_offset", unlock.progress_offset},
                    {"screen_id", unlock.screen}});
  }
  return list;
}

}  // namespace

// Concatenates the three ranges in table order, 0x300 + 0x100 + 0x80 = 0x480 bytes. Any short
// range gives an error, never a partial buffer.
std::expected<Bytes, std::string> extract_zone_animations(std::span<const std::uint8_t> image) {
  Bytes out;
  out.reserve(kZoneAnimationBytes);
  for (const ImageRange& range : kZoneAnimationRanges) {
    if (!covers(image, range.offset, range.length)) return std::unexpected("truncated zone animation tiles");
    append(out, image, range.offset, range.length);
  }
  return out;
}

// All four hub quarters are checked before anything is allocated. Zones are checked one at a time,
// so a short zone map fails after the hub is already built but still returns only the error. The
// full blob is 4096 + 14 x 1024 = 18432 bytes.
std::expected<Bytes, std::string> build_map_tilemaps(std::span<const std::uint8_t> image) {
  for (std::size_t quarter = 0; quarter < kHubQuarters.size(); ++quarter) {
    if (!covers(image, kHubQuarters[quarter], 0x400)) {
      return std::unexpected(fmt::format("truncated {}", kHubQuarterNames[quarter]));
    }
  }
  Bytes out(kHubSide * kHubSide);
  for (std::size_t row = 0; row < kHubSide; ++row) {
    for (std::size_t column = 0; column < kHubSide; ++column) {
      // Row below 32 picks top quarters (0, 1) and column below 32 picks left ones (0, 2). For
      // example, row 40, column 5 uses quarter 2 and reads 0x37800 + 8 x 32 + 5 = 0x37905.
      const std::size_t quarter = (row < 32 ? 0 : 2) + (column < 32 ? 0 : 1);
      out[row * kHubSide + column] = image[kHubQuarters[quarter] + (row % 32) * 32 + column % 32];
    }
  }
  for (const ZoneScreenRow& zone : kZoneScreens) {
    if (!covers(image, zone.tilemap, kZoneRowBytes)) {
      return std::unexpected(fmt::format("truncated tilemap at ROM ${:05X}", zone.tilemap));
    }
    // The size before resizing is this block's start offset in the blob.
    const std::size_t block = out.size();
    out.resize(block + kZoneMapBytes, 0);
    std::copy_n(image.begin() + zone.tilemap, kZoneRowBytes, out.begin() + static_cast<std::ptrdiff_t>(block));
    // Only astrel (id 4) gets the fill; its last byte, 0x3FF, stays 0.
    if (zone.id == 4) {
      std::fill(out.begin() + static_cast<std::ptrdiff_t>(block + kAstrelFillStart),
                out.begin() + static_cast<std::ptrdiff_t>(block + kAstrelFillEnd), kAstrelFill);
    }
  }
  return out;
}

// Writes 13 tile sets of 0x1800 bytes in screen order 0..12. Each screen's own bytes are checked
// separately, while the shared and player prefixes rely on the size check at the top.
std::expected<Bytes, std::string> extract_overworld_tiles(std::span<const std::uint8_t> image) {
  if (image.size() < kSharedOverworldTilesEnd) return std::unexpected("truncated overworld gfx");
  Bytes out;
  out.reserve(kOverworldTilesBytes);
  for (std::size_t screen = 0; screen < kOwnTiles.size(); ++screen) {
    const std::uint32_t own = kOwnTiles[screen];
    if (screen == 0) {
      append(out, image, kSharedOverworldTiles, kTileSetBytes);
    } else if (screen >= 9) {
      if (!covers(image, own, 0x1000)) return std::unexpected(fmt::format("screen {}: truncated coin-room gfx", screen));
      append(out, image, kCoinRoomBaseTiles, 0x800);
      append(out, image, own, 0x1000);
    } else {
      if (!covers(image, own, 0x1600)) {
        return std::unexpected(fmt::format("screen {}: truncated zone gfx at ${:05X}", screen, own));
      }
      append(out, image, kSharedOverworldTiles, 0x200);
      append(out, image, own, 0x1600);
    }
  }
  return out;
}

// Route patches are built first, then cursor poses; the first error is returned with its part
// named. Keys are assigned in alphabetical order.
std::expected<json::Value, std::string> build_overworld_manifest(std::span<const std::uint8_t> image) {
  auto patches = route_patches(image);
  if (!patches) return std::unexpected("route patches: " + patches.error());
  auto poses = cursor_poses(image);
  if (!poses) return std::unexpected("cursor poses: " + poses.error());
  json::Value document = json::Value::object();
  document["cursor_poses"] = std::move(*poses);
  document["dynamic_unlocks"] = dynamic_unlocks();
  document["patches"] = std::move(*patches);
  document["screens"] = screens();
  return document;
}

}  // namespace orv2::extract

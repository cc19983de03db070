/*
 * Cuts the map step's binary blobs out of a cartridge image and writes them, with the route-patch
 * document, into the output's map folder. Each of the three builders is a pure function of the
 * image. Each checks every range against the image size before reading it, returns a text instead
 * of partial data, and otherwise produces a blob of fixed size. extract_map creates the folder,
 * then runs the builders in order and stops at the first failure, so files written before a
 * failure stay on disk.
 */
#include "extract/map_step.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include <fmt/format.h>

#include "extract/documents.hpp"
#include "extract/output_files.hpp"
#include "extract/overworld_manifest.hpp"

namespace orv2::extract {
namespace {

// A byte range of the image; wherever offset plus length is checked, the sum is taken in 64 bits.
struct ImageRange {
  std::uint32_t offset;
  std::uint32_t length;
};

// Columns: image offset, length.
constexpr std::array<ImageRange, 3> kZoneAnimationRanges{{
    {0x41300, 0x300},  // bank 0x10, 0x5300: 48 tiles
    {0x39800, 0x100},  // bank 0x0E, 0x5800: 16 tiles
    {0x39C00, 0x080},  // bank 0x0E, 0x5C00: 8 tiles
}};

// The hub's quarters, 32 x 32 each: top-left, top-right, bottom-left, bottom-right.
constexpr std::array<std::uint32_t, 4> kHubQuarters{0x37000, 0x37400, 0x37800, 0x37C00};
// Indexed in step with kHubQuarters, giving each quarter's name for its truncation text.
constexpr std::array<std::string_view, 4> kHubQuarterNames{"overworld1x1", "overworld2x1", "overworld1x2",
                                                           "overworld2x2"};
constexpr std::uint32_t kQuarterBytes = 0x400;
constexpr std::size_t kHubSide = 64;
constexpr std::size_t kZoneBlockBytes = 1024;
constexpr std::uint8_t kAstrelScreen = 4;
constexpr std::size_t kAstrelFillStart = 0x300;  // rows 24..31 but the block's last byte
// The end is exclusive, so the fill covers 0x300..0x3FE and byte 0x3FF keeps whatever the copy
// left there.
constexpr std::size_t kAstrelFillEnd = 0x3FF;
constexpr std::uint8_t kAstrelFill = 0x7E;

// The overworld's tile sets.
constexpr std::uint32_t kSharedTiles = 0x34000;  // the first 32 tiles of every zone set
constexpr std::uint32_t kPlayerTiles = 0x18000;  // the coin rooms' first 128 tiles
constexpr std::size_t kTileSetBytes = 0x1800;
constexpr std::size_t kSharedPart = 0x200;
// kSharedPart + kZonePart and kPlayerPart + kCoinRoomPart each make one kTileSetBytes set of
// 0x1800 bytes.
constexpr std::size_t kZonePart = 0x1600;
constexpr std::size_t kPlayerPart = 0x800;
constexpr std::size_t kCoinRoomPart = 0x1000;

// Columns: screen, image offset of its own tiles (none for the hub).
struct OverworldGfxRow {
  std::uint8_t screen;
  // nullopt marks the screen whose whole set is the shared block; screens 9 to 12 all read their
  // own tiles from 0x64000.
  std::optional<std::uint32_t> own_tiles;
};
constexpr std::array<OverworldGfxRow, 13> kOverworldGfxRows{{
    {0, std::nullopt},
    {1, 0x38200},
    {2, 0x39A00},
    {3, 0x35A00},
    {4, 0x40200},
    {5, 0x39A00},
    {6, 0x44200},
    {7, 0x45A00},
    {8, 0x38200},
    {9, 0x64000},
    {10, 0x64000},
    {11, 0x64000},
    {12, 0x64000},
}};

// Screens 9 to 12 take the player-tile layout in extract_overworld_tiles instead of the
// shared-tile layout.
bool is_coin_room(std::uint8_t screen) {
  return screen >= 9 && screen <= 12;
}

void append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> image, std::uint32_t offset,
            std::size_t length) {
  // Precondition: offset + length fits in the image. Every caller checks this before calling,
  // directly or through an earlier, larger check.
  const auto bytes = image.subspan(offset, length);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> extract_zone_animations(
    std::span<const std::uint8_t> image) {
  std::vector<std::uint8_t> out;
  out.reserve(kZoneAnimationBytes);
  for (const ImageRange& range : kZoneAnimationRanges) {
    // Summing in 64 bits keeps offset + length from wrapping.
    if (std::uint64_t{range.offset} + range.length > image.size()) {
      return std::unexpected("truncated zone animation tiles");
    }
    // The output offsets follow from the table: 0 for 0x300 bytes, 0x300 for 0x100 bytes and 0x400
    // for 0x80 bytes, 0x480 = 1152 in all.
    append(out, image, range.offset, range.length);
  }
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> build_map_tilemaps(
    std::span<const std::uint8_t> image) {
  // All four quarters are checked before any is read, so the first missing quarter in table order
  // names the error.
  for (std::size_t q = 0; q < kHubQuarters.size(); ++q) {
    if (image.size() < kHubQuarters[q] + kQuarterBytes) {
      return std::unexpected(fmt::format("truncated {}", kHubQuarterNames[q]));
    }
  }
  std::vector<std::uint8_t> out(kHubSide * kHubSide, 0);
  for (std::size_t r = 0; r < kHubSide; ++r) {
    for (std::size_t c = 0; c < kHubSide; ++c) {
      // The row picks the top or bottom pair and the column picks left or right. Cell (40, 33)
      // takes quarter index 3 at 0x37C00 and reads 0x37C00 + 8 * 32 + 1.
      const std::uint32_t quarter = kHubQuarters[(r < 32 ? 0 : 2) + (c < 32 ? 0 : 1)];
      out[r * kHubSide + c] = image[quarter + (r % 32) * 32 + c % 32];
    }
  }
  // The hub's 4096 bytes plus 14 blocks of 1024 bytes make 0x4800.
  out.reserve(kMapTilemapsBytes);
  for (const ZoneScreenRow& row : kZoneScreenRows) {
    if (std::uint64_t{row.tilemap} + row.length > image.size()) {
      return std::unexpected(fmt::format("truncated tilemap at ROM ${:05X}", row.tilemap));
    }
    // Value-initialised, so the bytes after the screen's map stay zero.
    std::array<std::uint8_t, kZoneBlockBytes> block{};
    std::ranges::copy(image.subspan(row.tilemap, row.length), block.begin());
    // Screen 4's rows 24..31 get the fill after the copy, overwriting any map bytes there.
    if (row.id == kAstrelScreen) {
      std::fill(block.begin() + kAstrelFillStart, block.begin() + kAstrelFillEnd, kAstrelFill);
    }
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> extract_overworld_tiles(
    std::span<const std::uint8_t> image) {
  // This one check at 0x35800 covers every shared-tile and player-tile read below, since 0x34000 +
  // 0x1800 and 0x18000 + 0x800 both end within it. Only each screen's own tiles need their own
  // checks.
  if (image.size() < kSharedTiles + kTileSetBytes) return std::unexpected("truncated overworld gfx");
  std::vector<std::uint8_t> out;
  out.reserve(kOverworldTileBytes);
  // Each row appends exactly 0x1800 bytes, so screen n's set starts at n * 0x1800.
  for (const OverworldGfxRow& row : kOverworldGfxRows) {
    if (!row.own_tiles) {
      append(out, image, kSharedTiles, kTileSetBytes);
    } else if (is_coin_room(row.screen)) {
      if (std::uint64_t{*row.own_tiles} + kCoinRoomPart > image.size()) {
        return std::unexpected(fmt::format("screen {}: truncated coin-room gfx", row.screen));
      }
      append(out, image, kPlayerTiles, kPlayerPart);
      append(out, image, *row.own_tiles, kCoinRoomPart);
    } else {
      if (std::uint64_t{*row.own_tiles} + kZonePart > image.size()) {
        return std::unexpected(
            fmt::format("screen {}: truncated zone gfx at ${:05X}", row.screen, *row.own_tiles));
      }
      append(out, image, kSharedTiles, kSharedPart);
      append(out, image, *row.own_tiles, kZonePart);
    }
  }
  return out;
}

// Errors from the tilemap and tile builders get a "map tilemaps: " or "map tiles: " prefix; the
// animation and manifest texts pass through unchanged.
std::expected<void, ImportError> extract_map(const ImportContext& context) {
  const auto folder = context.output / "map";
  if (auto made = create_folder_bare(folder); !made) return made;

  const auto animations = extract_zone_animations(context.image);
  if (!animations) return std::unexpected(animations.error());
  if (auto written = write_file_bare(folder / "zone_animations.bin", *animations); !written) return written;

  const auto tilemaps = build_map_tilemaps(context.image);
  if (!tilemaps) return std::unexpected("map tilemaps: " + tilemaps.error());
  if (auto written = write_file_bare(folder / "tilemaps.bin", *tilemaps); !written) return written;
  context.lines(
      fmt::format("wrote map/tilemaps.bin: 64x64 hub + 14 zone screens ({} bytes)", tilemaps->size()));

  const auto manifest = build_overworld_manifest(context.image);
  if (!manifest) return std::unexpected(manifest.error());
  // The text is given kRoutePatchesDocument.end for its ending; the step test expects the written
  // file to end with "}\n".
  const auto text = pretty_json_text(*manifest, kRoutePatchesDocument.end);
  if (!text) return std::unexpected(text.error());
  if (auto written = write_file_bare(folder / "route_patches.json", text_bytes(*text)); !written)
    return written;
  context.lines("wrote map/route_patches.json: 15 screen specs, 58 patch streams, 16 cursor poses");

  const auto tiles = extract_overworld_tiles(context.image);
  if (!tiles) return std::unexpected("map tiles: " + tiles.error());
  if (auto written = write_file_bare(folder / "tiles.bin", *tiles); !written) return written;
  context.lines(fmt::format("wrote map/tiles.bin: 13 screens x 384 tiles ({} bytes)", tiles->size()));
  return {};
}

}  // namespace orv2::extract

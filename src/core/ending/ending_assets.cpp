/*
 * Reads, writes and checks the ending scene document, and finds the cartridge runs that the
 * ending's transfers copy. read_json fills an AssetFile from the JSON tree, and validate then runs
 * the schema check followed by the three size-checking builders in a fixed order, returning the
 * first failure. load_ending_assets parses strictly, but when only trailing text breaks the parse,
 * it reports field and size errors first. ending_transfer_source maps a bank and address to a view
 * into one of the three transfer blocks.
 */
#include "core/ending/ending_assets.hpp"

#include <utility>

#include <fmt/format.h>

namespace orv2::ending {

using json::Node;
using json::RecordReader;
using json::UnknownKeys;

json::JsonResult<void> read_json(const Node& node, AssetFile& out) {
  // Unknown keys are skipped, but each of the six fields is required. A missing one is a read
  // error, reported before any size check.
  RecordReader r(node, UnknownKeys::Skip);
  r.required("schema", out.schema);
  r.required("tiles", out.tiles);
  r.required("tilemap", out.tilemap);
  r.required("transfer_tiles", out.transfer_tiles);
  r.required("transfer_tilemap", out.transfer_tilemap);
  r.required("transfer_background", out.transfer_background);
  return r.finish();
}

// Writes the same six keys that read_json requires, so a written file can be read back.
json::Value write_json(const AssetFile& file) {
  json::Value v = json::Value::object();
  v["schema"] = file.schema;
  v["tiles"] = file.tiles;
  v["tilemap"] = file.tilemap;
  v["transfer_tiles"] = file.transfer_tiles;
  v["transfer_tilemap"] = file.transfer_tilemap;
  v["transfer_background"] = file.transfer_background;
  return v;
}

std::expected<AssetFile, std::string> AssetFile::new_ending(std::vector<std::uint8_t> tiles,
                                                            std::vector<std::uint8_t> tilemap) {
  // Both sizes must be exact. Checking them together means one message reports both lengths.
  if (tiles.size() != kTileBytes || tilemap.size() != kTilemapBytes) {
    return std::unexpected(
        fmt::format("ending assets require 6144 tile bytes and 1024 tile IDs, got {} and {}", tiles.size(),
                    tilemap.size()));
  }
  // The transfer blocks stay empty here, so validate rejects this file until both with_ builders
  // have run.
  AssetFile file;
  file.schema = kEndingSchema;
  file.tiles = std::move(tiles);
  file.tilemap = std::move(tilemap);
  return file;
}

// Rvalue-qualified: the file is consumed, so callers must write
// std::move(file).with_transfer_sources(...).
std::expected<AssetFile, std::string> AssetFile::with_transfer_sources(std::vector<std::uint8_t> tiles,
                                                                       std::vector<std::uint8_t> tilemap) && {
  if (tiles.size() != kTransferTileBytes || tilemap.size() != kTransferTilemapBytes) {
    return std::unexpected(fmt::format("ending transfer sources require 2048 and 1024 bytes, got {} and {}",
                                       tiles.size(), tilemap.size()));
  }
  transfer_tiles = std::move(tiles);
  transfer_tilemap = std::move(tilemap);
  // Moves the updated file out as the result, so no copy of the blocks is made.
  return std::move(*this);
}

std::expected<AssetFile, std::string> AssetFile::with_background_transfer(
    std::vector<std::uint8_t> bytes) && {
  if (bytes.size() != kTransferBackgroundBytes) {
    return std::unexpected(
        fmt::format("ending background transfer requires 4096 bytes, got {}", bytes.size()));
  }
  transfer_background = std::move(bytes);
  return std::move(*this);
}

// The schema is checked first, so a wrong schema is reported even when every block has the wrong
// size.
std::expected<AssetFile, std::string> AssetFile::validate(AssetFile file) {
  if (file.schema != kEndingSchema) return std::unexpected("unsupported ending asset schema: " + file.schema);
  auto built = new_ending(std::move(file.tiles), std::move(file.tilemap));
  // The builders run in the same order as the fields, so the tiles and tilemap error comes before
  // the transfer errors.
  if (!built) return built;
  built = std::move(*built).with_transfer_sources(std::move(file.transfer_tiles),
                                                  std::move(file.transfer_tilemap));
  if (!built) return built;
  return std::move(*built).with_background_transfer(std::move(file.transfer_background));
}

namespace {

// The reader's structured error is reduced to its message text so that all failures share one
// string type.
std::expected<EndingAssets, std::string> read_checked(const json::Value& tree) {
  auto file = json::read_tree<AssetFile>(tree);
  if (!file) return std::unexpected(file.error().message);
  return AssetFile::validate(std::move(*file));
}

}  // namespace

std::expected<EndingAssets, std::string> load_ending_assets(std::string_view text) {
  // Every failure, whether a parse, read or check error, gets the same "ending assets: " prefix.
  auto fail = [](const std::string& message) { return std::unexpected("ending assets: " + message); };
  auto document = json::parse_document(text);
  if (document) {
    auto checked = read_checked(*document);
    if (!checked) return fail(checked.error());
    return std::move(*checked);
  }
  // The strict parse failed. When the top value itself is sound, the fault is the text after it,
  // which is reported only once the fields and their checks have passed.
  auto leading = json::parse_leading_value(text);
  // Not even a leading value parses, so the strict parse error is the one to report.
  if (!leading) return fail(document.error().message);
  // A field or size failure in the leading value takes precedence over the trailing-text error.
  if (auto checked = read_checked(*leading); !checked) return fail(checked.error());
  // The value itself is sound, so the strict error, which is about the trailing text, is the
  // result.
  return fail(document.error().message);
}

namespace {

// Where the three transfer blocks lie in the cartridge.
constexpr std::uint8_t kTransferBank = 0x1A;
// With 2048 bytes the tile block covers 0x4656..0x4E55, so 0x4E56..0x5095 belongs to neither bank
// 0x1A block.
constexpr std::uint16_t kTransferTilesAddress = 0x4656;
// With 1024 bytes the tilemap block covers 0x5096..0x5495.
constexpr std::uint16_t kTransferTilemapAddress = 0x5096;
constexpr std::uint8_t kBackgroundBank = 0x10;
// With 4096 bytes the background block covers 0x6000..0x6FFF.
constexpr std::uint16_t kBackgroundAddress = 0x6000;

// The run at `address` of a block that starts at `block_address`, when it fits (64-bit sums).
std::optional<std::span<const std::uint8_t>> run_in(const std::vector<std::uint8_t>& block,
                                                    std::uint16_t block_address, std::uint16_t address,
                                                    std::uint32_t length) {
  // An address before the block's start is never part of it.
  if (address < block_address) return std::nullopt;
  // In 64 bits, start + length cannot overflow. For example, 0xFFFF - 0x4656 plus a length of
  // 0xFFFFFFFF still fits, so huge lengths are simply rejected.
  const std::uint64_t start = std::uint64_t{address} - block_address;
  if (start + length > block.size()) return std::nullopt;
  // A view into the block's own storage. It is valid only while the assets live and the vector is
  // not resized.
  return std::span<const std::uint8_t>(block).subspan(start, length);
}

}  // namespace

std::optional<std::span<const std::uint8_t>> ending_transfer_source(const EndingAssets& assets,
                                                                    std::uint8_t bank, std::uint16_t address,
                                                                    std::uint32_t length) {
  // Nothing lies below the tile block's start, which is also the lowest address of all three
  // blocks.
  if (address < kTransferTilesAddress) return std::nullopt;
  if (bank == kTransferBank) {
    // Tiles are tried first. A run must fit inside one block, so a run from 0x4E55 with length 2
    // fails both blocks.
    if (auto run = run_in(assets.transfer_tiles, kTransferTilesAddress, address, length)) return run;
    return run_in(assets.transfer_tilemap, kTransferTilemapAddress, address, length);
  }
  // Any bank other than 0x1A and 0x10 has no source.
  if (bank == kBackgroundBank) return run_in(assets.transfer_background, kBackgroundAddress, address, length);
  return std::nullopt;
}

}  // namespace orv2::ending

#pragma once

// "ending/scene.json": the ending scene's tiles and tile map, and three runs of cartridge bytes
// that the ending's video transfers copy while it plays.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/reader.hpp"

namespace orv2::ending {

inline constexpr std::string_view kEndingSchema = "orv2-ending/3";

// The document's record; once checked, the ending assets.
struct AssetFile {
  std::string schema;                             // "orv2-ending/3"
  std::vector<std::uint8_t> tiles;                // 6144 bytes: tile data for 0x8000..0x97FF
  std::vector<std::uint8_t> tilemap;              // 1024 tile ids: 32 x 32 map for 0x9800
  std::vector<std::uint8_t> transfer_tiles;       // 2048 bytes: bank 0x1A from 0x4656
  std::vector<std::uint8_t> transfer_tilemap;     // 1024 bytes: bank 0x1A from 0x5096
  std::vector<std::uint8_t> transfer_background;  // 4096 bytes: bank 0x10 from 0x6000

  bool operator==(const AssetFile&) const = default;

  static constexpr std::size_t kTileBytes = 6144;
  static constexpr std::size_t kTilemapBytes = 1024;
  static constexpr std::size_t kTransferTileBytes = 2048;
  static constexpr std::size_t kTransferTilemapBytes = 1024;
  static constexpr std::size_t kTransferBackgroundBytes = 4096;

  // A file with the schema set and the transfer blocks empty, or "ending assets require 6144
  // tile bytes and 1024 tile IDs, got {} and {}".
  static std::expected<AssetFile, std::string> new_ending(std::vector<std::uint8_t> tiles,
                                                          std::vector<std::uint8_t> tilemap);
  // Sets transfer_tiles and transfer_tilemap, or "ending transfer sources require 2048 and 1024
  // bytes, got {} and {}".
  std::expected<AssetFile, std::string> with_transfer_sources(std::vector<std::uint8_t> tiles,
                                                              std::vector<std::uint8_t> tilemap) &&;
  // Sets transfer_background, or "ending background transfer requires 4096 bytes, got {}".
  std::expected<AssetFile, std::string> with_background_transfer(std::vector<std::uint8_t> bytes) &&;

  // The checks of a file as read, in order: the schema ("unsupported ending asset schema: {}"),
  // then the three builders' rules; the first failure's message is the result.
  static std::expected<AssetFile, std::string> validate(AssetFile file);
};

json::JsonResult<void> read_json(const json::Node& node, AssetFile& out);
json::Value write_json(const AssetFile& file);

// An AssetFile that passed validate: every block has its exact size.
using EndingAssets = AssetFile;

// Reads and checks the document. The checks come before the trailing-text test. Failures are
// "ending assets: " followed by the reader's message or the failed check's.
std::expected<EndingAssets, std::string> load_ending_assets(std::string_view text);

// The `length` cartridge bytes at (bank, address) that the ending's transfer blocks hold, or none.
std::optional<std::span<const std::uint8_t>> ending_transfer_source(const EndingAssets& assets,
                                                                    std::uint8_t bank, std::uint16_t address,
                                                                    std::uint32_t length);

}  // namespace orv2::ending

#pragma once

// "scenes/transfers.json": the cartridge bytes that the tile transfers of scene scripts copy
// into tile memory, kept as blocks by ROM bank and banked address.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/json/reader.hpp"

namespace orv2::scene {

inline constexpr std::string_view kSceneTransfersSchema = "orv2-scene-transfers/1";

// One run of cartridge bytes: file offset bank x 0x4000 + (address - 0x4000).
struct SceneTransferBlock {
  std::uint8_t bank = 0;            // ROM bank, any value
  std::uint16_t address = 0;        // banked address of bytes[0], 0x4000..0x7FFF
  std::vector<std::uint8_t> bytes;  // never past 0x8000, the end of the bank

  bool operator==(const SceneTransferBlock&) const = default;
};

// The document, checked: the schema is the one accepted and no block crosses its bank.
struct SceneTransferAssets {
  std::string schema;                      // "orv2-scene-transfers/1"
  std::vector<SceneTransferBlock> blocks;  // may be empty

  bool operator==(const SceneTransferAssets&) const = default;

  // The `length` bytes at (bank, address), from the first block in list order of that bank
  // which starts at or below the address and reaches address + length; none otherwise.
  std::optional<std::span<const std::uint8_t>> find_source(std::uint8_t bank, std::uint16_t address,
                                                           std::uint32_t length) const;
};

json::JsonResult<void> read_json(const json::Node& node, SceneTransferBlock& out);
json::JsonResult<void> read_json(const json::Node& node, SceneTransferAssets& out);
json::Value write_json(const SceneTransferBlock& block);
json::Value write_json(const SceneTransferAssets& assets);

// Reads and checks the document. Failures: the reader's own message (no prefix), then
// "unsupported scene transfer asset schema", then "scene transfer source crosses its ROM bank".
std::expected<SceneTransferAssets, std::string> parse_scene_transfers(std::string_view text);

// The errors of the ending's video transfers. They report inconsistent assets and carry no text
// for the user.
struct SourceOutOfBounds {
  std::size_t required = 0;   // bytes the transfer needs
  std::size_t available = 0;  // bytes the source holds

  bool operator==(const SourceOutOfBounds&) const = default;
};
struct DestinationOutOfBounds {
  std::uint16_t dest_addr = 0;  // console address of the burst
  std::size_t length = 0;       // bytes of the burst

  bool operator==(const DestinationOutOfBounds&) const = default;
};
struct SceneAssetsMissing {
  bool operator==(const SceneAssetsMissing&) const = default;
};
using SceneTransferError = std::variant<SourceOutOfBounds, DestinationOutOfBounds, SceneAssetsMissing>;

}  // namespace orv2::scene

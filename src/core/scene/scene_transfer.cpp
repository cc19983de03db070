/*
 * Reads and writes the transfer assets as JSON records, and checks each parsed document. It also
 * answers the interpreter's lookups of source bytes by bank and banked address. Parsing rejects
 * any schema other than kSceneTransfersSchema and any block that does not fit inside the
 * switchable window.
 */
#include "core/scene/scene_transfer.hpp"

#include <utility>

namespace orv2::scene {

using json::Node;
using json::RecordReader;
using json::UnknownKeys;

json::JsonResult<void> read_json(const Node& node, SceneTransferBlock& out) {
  // Keys other than these three are skipped.
  RecordReader r(node, UnknownKeys::Skip);
  r.required("bank", out.bank);
  r.required("address", out.address);
  r.required("bytes", out.bytes);
  return r.finish();
}

json::JsonResult<void> read_json(const Node& node, SceneTransferAssets& out) {
  RecordReader r(node, UnknownKeys::Skip);
  r.required("schema", out.schema);
  r.required("blocks", out.blocks);
  return r.finish();
}

json::Value write_json(const SceneTransferBlock& block) {
  json::Value v = json::Value::object();
  v["bank"] = block.bank;
  v["address"] = block.address;
  v["bytes"] = block.bytes;
  return v;
}

json::Value write_json(const SceneTransferAssets& assets) {
  json::Value v = json::Value::object();
  v["schema"] = assets.schema;
  v["blocks"] = json::write_list(assets.blocks);
  return v;
}

namespace {

// A banked address lies in the switchable window 0x4000..0x7FFF.
constexpr std::uint64_t kBankWindowStart = 0x4000;
constexpr std::uint64_t kBankWindowEnd = 0x8000;

}  // namespace

std::expected<SceneTransferAssets, std::string> parse_scene_transfers(std::string_view text) {
  auto read = json::read_document<SceneTransferAssets>(text);
  if (!read) return std::unexpected(read.error().message);
  if (read->schema != kSceneTransfersSchema)
    return std::unexpected("unsupported scene transfer asset schema");
  for (const auto& block : read->blocks) {
    // The sum is taken in 64 bits; a block of 0x400 bytes at 0x7C00 ends exactly at 0x8000 and is
    // accepted.
    if (block.address < kBankWindowStart ||
        block.address + std::uint64_t{block.bytes.size()} > kBankWindowEnd) {
      return std::unexpected("scene transfer source crosses its ROM bank");
    }
  }
  return std::move(*read);
}

std::optional<std::span<const std::uint8_t>> SceneTransferAssets::find_source(std::uint8_t bank,
                                                                              std::uint16_t address,
                                                                              std::uint32_t length) const {
  // The first block of the bank that holds the whole run wins; a block starting after address is
  // passed over.
  for (const auto& block : blocks) {
    if (block.bank != bank || block.address > address) continue;
    // 64-bit sums: an address near the top of the range plus a long run cannot wrap.
    const std::uint64_t start = std::uint64_t{address} - block.address;
    // Example: a bank 3 block at 0x5000 of 2048 bytes, address 0x5040 and length 0x600 give start
    // 0x40, and 0x640 <= 0x800, so bytes 0x40..0x63F of the block are returned.
    if (start + length <= block.bytes.size()) {
      return std::span<const std::uint8_t>(block.bytes).subspan(start, length);
    }
  }
  return std::nullopt;
}

}  // namespace orv2::scene

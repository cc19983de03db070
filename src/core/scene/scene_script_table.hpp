#pragma once

// The scene script blob ("scenes/script_table.bin") with the tile sources of its transfers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "core/assets/asset_source.hpp"
#include "core/scene/scene_transfer.hpp"

namespace orv2::scene {

class SceneScriptTable {
 public:
  // The cartridge bytes at console addresses 0x4125..0x41E4 of their bank.
  static constexpr std::size_t kBytes = 192;
  static constexpr std::uint16_t kBaseAddress = 0x4125;

  // The empty table: no script bytes and no transfer blocks; no script can run.
  SceneScriptTable() = default;

  // A copy of exactly 192 bytes with no transfer blocks; none for any other length.
  static std::optional<SceneScriptTable> from_bytes(std::span<const std::uint8_t> bytes);

  // Replaces the transfer blocks (with their version text) by the given ones.
  void set_transfers(SceneTransferAssets transfers) { transfers_ = std::move(transfers); }

  bool has_blob() const { return !blob_.empty(); }
  std::span<const std::uint8_t> blob() const { return blob_; }
  const SceneTransferAssets& transfers() const { return transfers_; }

  bool operator==(const SceneScriptTable&) const = default;

 private:
  assets::Bytes blob_;             // 192 bytes, or none for the empty table
  SceneTransferAssets transfers_;  // empty until set
};

}  // namespace orv2::scene

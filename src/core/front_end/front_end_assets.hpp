#pragma once

// The title and file-select graphics and the attract-demo tapes: five blocks of the asset
// folder's "frontend" folder, each of an exact size.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "core/assets/asset_source.hpp"

namespace orv2::front_end {

class FrontEndAssets {
 public:
  static constexpr std::size_t kVramBytes = 6144;     // tile data for 0x8000..0x97FF
  static constexpr std::size_t kTilemapBytes = 1024;  // 32 x 32 tile ids, row-major
  static constexpr std::size_t kDemoTapesBytes = 1024;
  static constexpr std::size_t kDemoTapeBytes = 256;

  // Takes the five blocks over, in this order. The first whose length is wrong fails with
  // "{} is {} bytes, expected {}" (its field name, its length, the length it needs).
  static std::expected<FrontEndAssets, std::string> create(assets::Bytes title_vram,
                                                           assets::Bytes title_tilemap,
                                                           assets::Bytes file_select_vram,
                                                           assets::Bytes file_select_tilemap,
                                                           assets::Bytes demo_tapes);

  std::span<const std::uint8_t> title_vram() const { return title_vram_; }
  std::span<const std::uint8_t> title_tilemap() const { return title_tilemap_; }
  std::span<const std::uint8_t> file_select_vram() const { return file_select_vram_; }
  std::span<const std::uint8_t> file_select_tilemap() const { return file_select_tilemap_; }
  std::span<const std::uint8_t> demo_tapes() const { return demo_tapes_; }

  // Tape n (only its low two bits count). The tapes are stored last first: tape 0 is the last
  // 256 bytes of the block, tape 3 the first.
  std::span<const std::uint8_t, kDemoTapeBytes> demo_tape(std::uint8_t n) const;

 private:
  FrontEndAssets() = default;

  assets::Bytes title_vram_;           // "frontend/title_vram.bin"
  assets::Bytes title_tilemap_;        // "frontend/title_tilemap.bin"
  assets::Bytes file_select_vram_;     // "frontend/file_select_vram.bin"
  assets::Bytes file_select_tilemap_;  // "frontend/file_select_tilemap.bin"
  assets::Bytes demo_tapes_;           // "frontend/demo_tapes.bin"
};

}  // namespace orv2::front_end

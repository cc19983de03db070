/*
 * Validates five byte blocks against exact lengths in parameter order, and only once all pass
 * moves them into a new FrontEndAssets. demo_tape() then serves fixed 256-byte views into the
 * stored tape block, counted from its end.
 */
#include "core/front_end/front_end_assets.hpp"

#include <array>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace orv2::front_end {

std::expected<FrontEndAssets, std::string> FrontEndAssets::create(assets::Bytes title_vram,
                                                                  assets::Bytes title_tilemap,
                                                                  assets::Bytes file_select_vram,
                                                                  assets::Bytes file_select_tilemap,
                                                                  assets::Bytes demo_tapes) {
  // Block refers to the parameters instead of copying them, so the checks read the blocks in place
  // and the moves below happen only after every length has passed.
  struct Block {
    std::string_view name;  // field name used in the message
    const assets::Bytes& bytes;
    std::size_t expected;  // exact length
  };
  const std::array<Block, 5> blocks = {{
      {"title_vram", title_vram, kVramBytes},
      {"title_tilemap", title_tilemap, kTilemapBytes},
      {"file_select_vram", file_select_vram, kVramBytes},
      {"file_select_tilemap", file_select_tilemap, kTilemapBytes},
      {"demo_tapes", demo_tapes, kDemoTapesBytes},
  }};
  for (const auto& block : blocks) {
    // The check is for equality, so a longer block fails as well: a 1025-byte tile map reports
    // 1025 against 1024.
    if (block.bytes.size() != block.expected) {
      return std::unexpected(
          fmt::format("{} is {} bytes, expected {}", block.name, block.bytes.size(), block.expected));
    }
  }
  FrontEndAssets out;
  out.title_vram_ = std::move(title_vram);
  out.title_tilemap_ = std::move(title_tilemap);
  out.file_select_vram_ = std::move(file_select_vram);
  out.file_select_tilemap_ = std::move(file_select_tilemap);
  out.demo_tapes_ = std::move(demo_tapes);
  return out;
}

std::span<const std::uint8_t, FrontEndAssets::kDemoTapeBytes> FrontEndAssets::demo_tape(
    std::uint8_t n) const {
  // Only the low two bits pick the slot, counted from the end. For example, n = 0 gives slot 3 at
  // offset 768, and n = 5 gives 5 & 3 = 1, slot 2, at 512. first<256> stays inside the block
  // because create keeps only a 1024-byte block.
  const std::size_t slot = 3 - (n & 3u);
  return std::span<const std::uint8_t>(demo_tapes_).subspan(slot * kDemoTapeBytes).first<kDemoTapeBytes>();
}

}  // namespace orv2::front_end

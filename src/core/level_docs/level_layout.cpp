/*
 * Builds LevelLayout values through two checked factories. from_bytes accepts only the fixed
 * 12288-byte file size and gives it the file geometry; from_cells accepts any geometry whose cell
 * count equals width x height x 256.
 */
#include "core/level_docs/level_layout.hpp"

#include <fmt/format.h>

namespace orv2::level_docs {

std::expected<LevelLayout, std::string> LevelLayout::from_bytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kFileLayoutBytes) {
    return std::unexpected(fmt::format("layout: expected {} bytes, got {}", kFileLayoutBytes, bytes.size()));
  }
  return LevelLayout(kFileLayoutGeometry, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::expected<LevelLayout, std::string> LevelLayout::from_cells(LayoutGeometry geometry,
                                                                std::vector<std::uint8_t> cells) {
  // Widening to size_t before multiplying keeps the product from overflowing int, which the
  // promoted 16-bit operands could do at up to 65535 x 65535 x 256.
  const std::size_t needed = std::size_t{geometry.width} * geometry.height * kCellsPerScreen;
  if (cells.size() != needed) {
    return std::unexpected(fmt::format("layout: {}x{} screens need {} cells, got {}", geometry.width,
                                       geometry.height, needed, cells.size()));
  }
  return LevelLayout(geometry, std::move(cells));
}

}  // namespace orv2::level_docs

/*
 * Keeps the 256 background tiles of a tile block shaded with one palette from call to call. update
 * compares the new block and palette with the copy it holds. The first call, a new palette or a
 * new length rebuilds the quad table and reshades every tile. Otherwise only tiles whose 16 bytes
 * differ are reshaded through shade and flagged in changed_, which each update resets.
 */
#include "runtime/render/shaded_tile_cache.hpp"

#include <algorithm>
#include <cstring>

#include "core/video/decoded_tile.hpp"

namespace orv2::render {
namespace {

using Quad = std::array<LayerPixel, 4>;

// Four shaded pixels for every combination of four low-plane bits (key bits 4-7) and four
// high-plane bits (key bits 0-3), leftmost pixel from the top bit: half a tile row per lookup.
std::array<Quad, 256> quad_table(const video::ShadePalette& palette) {
  std::array<Quad, 256> table{};
  for (unsigned key = 0; key < 256; ++key) {
    for (unsigned x = 0; x < 4; ++x) {
      const unsigned bit = 3 - x;
      // The low-plane bit becomes colour bit 0 and the high-plane bit colour bit 1: key 0x84
      // yields colours 1, 2, 0, 0.
      const auto colour = static_cast<std::uint8_t>((((key >> 4) >> bit) & 1) | (((key & 0xF) >> bit) & 1) << 1);
      table[key][x] = LayerPixel::background(palette[colour], colour);
    }
  }
  return table;
}

std::size_t offset_8800(std::size_t tile) {
  return tile < 0x80 ? 0x800 + 16 * tile : 16 * (tile - 0x80);
}

constexpr std::array<std::uint8_t, video::kTileBytes> kBlankTile{};

}  // namespace

void ShadedTileCache::shade(std::size_t tile, const std::uint8_t* bytes) {
  LayerPixel* const cells = shaded_[tile].cells.data();
  TilePlanes& planes = planes_[tile];
  for (int r = 0; r < 8; ++r) {
    const unsigned low = bytes[2 * r];
    const unsigned high = bytes[2 * r + 1];
    LayerPixel* const row = cells + r * ShadedTile::kRowStride;
    // The top nibbles of both planes key pixels 0..3 and the bottom nibbles pixels 4..7; low 0xFF
    // with high 0x00 keys 0xF0 twice, so the row is all colour 1.
    std::memcpy(row, quads_[(low & 0xF0) | (high >> 4)].data(), sizeof(Quad));
    std::memcpy(row + 4, quads_[((low & 0x0F) << 4) | (high & 0x0F)].data(), sizeof(Quad));
    for (int x = 0; x < 8; ++x) {
      planes.values[static_cast<std::size_t>(r * 8 + x)] = row[x].background_value();
      planes.colours[static_cast<std::size_t>(r * 8 + x)] = row[x].background_colour();
    }
  }
}

void ShadedTileCache::update(std::span<const std::uint8_t> block, const video::ShadePalette& palette) {
  const std::size_t length = std::min(block.size(), kBlockBytes);
  all_changed_ = !valid_ || palette != palette_ || length != length_;
  changed_.reset();
  // With the length still 0, every tile was absent before and is absent now, so there is nothing
  // to compare.
  if (!all_changed_ && (length == 0 || std::memcmp(bytes_.data(), block.data(), length) == 0)) {
    return;
  }
  if (all_changed_) {
    quads_ = quad_table(palette);
    palette_ = palette;
    length_ = length;
    shaded_.resize(kTiles);
    planes_.resize(kTiles);
    valid_ = true;
  }
  for (std::size_t tile = 0; tile < kTiles; ++tile) {
    const std::size_t start = offset_8800(tile);
    const bool inside = start + video::kTileBytes <= length;
    if (!all_changed_ &&
        (!inside || std::memcmp(bytes_.data() + start, block.data() + start, video::kTileBytes) == 0)) {
      continue;  // the same bytes, or absent both times (the length is unchanged)
    }
    shade(tile, inside ? block.data() + start : kBlankTile.data());
    changed_.set(tile);
  }
  // Copied only after the loop, because the loop compares against the previous bytes; bytes past
  // length_ are never read.
  std::copy_n(block.begin(), length, bytes_.begin());
}

}  // namespace orv2::render

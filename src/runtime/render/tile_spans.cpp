/*
 * Turns tiles into ShadedTile rows of background pixels with one palette applied, either from
 * decoded tiles or straight from the bytes of a 0x8800-numbered block. The block path shades half
 * a row per lookup in a 256-entry table of four-pixel quads, which it builds on each call. The
 * decoded path looks each pixel up among the palette's four shades. Both paths write only the
 * eight real columns of each row and leave the padding untouched.
 */
#include "runtime/render/tile_spans.hpp"

namespace orv2::render {
namespace {

using Quad = std::array<LayerPixel, 4>;

// Four shaded pixels for every combination of four low-plane bits (key bits 4-7) and four
// high-plane bits (key bits 0-3), leftmost pixel from the top bit: half a tile row per lookup.
std::array<Quad, 256> quad_table(const video::ShadePalette& palette) {
  std::array<Quad, 256> table{};
  for (unsigned key = 0; key < 256; ++key) {
    const unsigned low = key >> 4;
    const unsigned high = key & 0xF;
    for (unsigned x = 0; x < 4; ++x) {
      const unsigned bit = 3 - x;
      // The low-plane bit becomes colour bit 0 and the high-plane bit colour bit 1: key 0x84
      // yields colours 1, 2, 0, 0.
      const auto colour = static_cast<std::uint8_t>(((low >> bit) & 1) | (((high >> bit) & 1) << 1));
      table[key][x] = LayerPixel::background(palette[colour], colour);
    }
  }
  return table;
}

std::size_t offset_8800(std::size_t tile) { return tile < 0x80 ? 0x800 + 16 * tile : 16 * (tile - 0x80); }

}  // namespace

void shade_tiles(std::span<const video::DecodedTile> tiles, const video::ShadePalette& palette,
                 std::vector<ShadedTile>& out) {
  out.resize(tiles.size());
  // The four possible pixels, so that each pixel is one table load.
  std::array<LayerPixel, 4> shaded{};
  for (std::uint8_t c = 0; c < 4; ++c) {
    shaded[c] = LayerPixel::background(palette[c], c);
  }
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    const video::DecodedTile& source = tiles[t];
    LayerPixel* const cells = out[t].cells.data();
    for (int r = 0; r < 8; ++r) {
      for (int x = 0; x < 8; ++x) {
        // Masking with 3 keeps the index inside the four-entry table whatever the decoded value
        // is.
        cells[r * ShadedTile::kRowStride + x] = shaded[source[static_cast<std::size_t>(r * 8 + x)] & 3];
      }
    }
  }
}

void shade_tiles_8800(std::span<const std::uint8_t> block, std::uint16_t first, std::uint16_t last,
                      const video::ShadePalette& palette, std::vector<ShadedTile>& out) {
  const std::array<Quad, 256> quads = quad_table(palette);
  // Key 0 is all colour 0, the same blank that a missing tile decodes to.
  const Quad blank = quads[0];
  // Guarded because last - first is computed as an int and would become huge when cast if last <
  // first.
  out.resize(last > first ? static_cast<std::size_t>(last - first) : 0);
  for (std::size_t t = first; t < last; ++t) {
    LayerPixel* const cells = out[t - first].cells.data();
    const std::size_t start = offset_8800(t);
    const bool inside = start <= block.size() && block.size() - start >= video::kTileBytes;
    for (int r = 0; r < 8; ++r) {
      LayerPixel* const row = cells + r * ShadedTile::kRowStride;
      if (!inside) {
        std::memcpy(row, blank.data(), sizeof blank);
        std::memcpy(row + 4, blank.data(), sizeof blank);
        continue;
      }
      const unsigned low = block[start + 2 * static_cast<std::size_t>(r)];
      const unsigned high = block[start + 2 * static_cast<std::size_t>(r) + 1];
      // The top nibbles of both plane bytes key pixels 0..3 and the bottom nibbles pixels 4..7;
      // low 0xFF with high 0x00 keys 0xF0 twice, all colour 1.
      std::memcpy(row, quads[(low & 0xF0) | (high >> 4)].data(), sizeof(Quad));
      std::memcpy(row + 4, quads[((low & 0x0F) << 4) | (high & 0x0F)].data(), sizeof(Quad));
    }
  }
}

}  // namespace orv2::render

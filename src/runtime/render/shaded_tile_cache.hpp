#pragma once

// The 256 background tiles of a level's tile block (console 0x8800 addressing) with one palette
// applied, kept from frame to frame: a frame whose block and palette are those of the last one
// shades nothing, and a frame that changed a few tiles (an animation, a scene transfer)
// shades only those and says which they were.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/video/picture.hpp"
#include "runtime/render/tile_spans.hpp"

namespace orv2::render {

// One shaded tile as two 8x8 planes, row-major: what a byte-per-pixel picture copies.
struct TilePlanes {
  std::array<std::uint8_t, 64> values;   // output values
  std::array<std::uint8_t, 64> colours;  // colour indices 0..3
};

class ShadedTileCache {
 public:
  static constexpr std::size_t kTiles = 256;
  static constexpr std::size_t kBlockBytes = 4096;

  // Brings the tiles up to `block` and `palette`. A tile not wholly inside the block is blank
  // (colour 0), as shade_tiles_8800 draws it.
  void update(std::span<const std::uint8_t> block, const video::ShadePalette& palette);

  // The tiles this update shaded again: every tile after a new palette or block length.
  const std::bitset<kTiles>& changed() const { return changed_; }
  bool all_changed() const { return all_changed_; }

  const ShadedTile& operator[](std::size_t tile) const { return shaded_[tile]; }
  std::span<const ShadedTile> shaded() const { return shaded_; }
  std::span<const TilePlanes> planes() const { return planes_; }

 private:
  void shade(std::size_t tile, const std::uint8_t* bytes);

  bool valid_ = false;
  video::ShadePalette palette_{};
  std::size_t length_ = 0;                       // block bytes the tiles were read from, at most 4096
  std::array<std::uint8_t, kBlockBytes> bytes_{};  // those bytes
  std::array<std::array<LayerPixel, 4>, 256> quads_{};
  std::vector<ShadedTile> shaded_;
  std::vector<TilePlanes> planes_;
  std::bitset<kTiles> changed_;
  bool all_changed_ = false;
};

}  // namespace orv2::render

#pragma once

// The overworld's water: eight tiles of its tile set whose rows are rotated one pixel a step,
// two adjacent tiles forming each 16-pixel line.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/video/decoded_tile.hpp"

namespace orv2::render {

class AnimatedTiles {
 public:
  // The animated slots in order; pairs (142, 143), (158, 159), ... are left and right halves.
  static constexpr std::array<std::size_t, 8> kSlots = {142, 143, 158, 159, 206, 207, 222, 223};
  // Bytes a tile set needs to hold every animated slot.
  static constexpr std::size_t kMinTilesetBytes = 224 * video::kTileBytes;

  // None when the tile set is too short.
  static std::optional<AnimatedTiles> make(std::span<const std::uint8_t> tileset);
  // The animation of another tile set showing the same picture as `running`.
  static std::optional<AnimatedTiles> make_like(std::span<const std::uint8_t> tileset, const AnimatedTiles& running);

  // Rotates row (phase + 1) mod 8 of every line and advances the phase.
  void step();
  // Writes the eight decoded tiles over their slots; slots beyond the set are skipped.
  void apply_to(video::TileSet& tiles) const;

  std::uint32_t steps() const { return steps_; }
  std::uint8_t phase() const { return phase_; }
  void set_phase(std::uint8_t phase) { phase_ = phase; }
  bool started() const { return started_; }
  std::uint8_t start_phase() const { return start_phase_; }
  const std::array<std::array<std::uint8_t, video::kTileBytes>, 8>& tiles() const { return tiles_; }

 private:
  std::array<std::array<std::uint8_t, video::kTileBytes>, 8> tiles_{};  // 2bpp data, kSlots order
  std::uint32_t steps_ = 0;       // steps applied
  std::uint8_t phase_ = 0;        // animation counter
  bool started_ = false;          // a step has been applied
  std::uint8_t start_phase_ = 0;  // the phase at the first step
};

}  // namespace orv2::render

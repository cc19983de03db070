/*
 * Animates background tiles. step_tile_anim counts frames and advances a four-phase cycle. On a
 * step, the caller copies the returned row at the state's new phase with copy_tile_anim_frame.
 */
#include "core/level/tile_animation.hpp"

#include <algorithm>

namespace orv2::level {

std::optional<TileAnimStep> step_tile_anim(TileAnimState& state, std::uint8_t value, bool suspended) {
  state.counter = static_cast<std::uint8_t>(state.counter + 1);
  // The counter is raised before the test, so value 0x31 (speed 3) steps when it reaches 6, and
  // speed 0 steps every frame.
  if (suspended || value == 0 || state.counter < (value >> 4) * 2) return std::nullopt;
  state.counter = 0;
  state.phase = (state.phase + 1) & 3;
  const auto index = static_cast<std::uint8_t>(value - 1);
  return TileAnimStep{index, static_cast<std::uint8_t>(index & 0x0F), static_cast<std::uint8_t>(value >> 4)};
}

void copy_tile_anim_frame(std::span<const std::uint8_t> source, std::uint8_t row, std::uint8_t phase,
                          std::span<std::uint8_t> background_block) {
  const std::size_t from = std::size_t{row} * kTileAnimRowBytes + std::size_t{phase} * kTileAnimFrameBytes;
  if (from >= source.size() || kTileAnimTarget >= background_block.size()) return;
  const std::size_t count =
      std::min({kTileAnimFrameBytes, source.size() - from, background_block.size() - kTileAnimTarget});
  std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(from), count,
              background_block.begin() + static_cast<std::ptrdiff_t>(kTileAnimTarget));
}

}  // namespace orv2::level

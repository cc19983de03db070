#pragma once

// The animated background tiles of a level: every few frames 64 bytes of the level's
// tile-animation source replace four tiles of the working background block.

#include <cstdint>
#include <optional>
#include <span>

namespace orv2::level {

struct TileAnimState {
  std::uint8_t counter = 0;  // frames since the last step
  std::uint8_t phase = 0;    // 0..3, the frame of the animation shown

  bool operator==(const TileAnimState&) const = default;
};

// What a step reports, from the player's tile-animation value v.
struct TileAnimStep {
  std::uint8_t index = 0;  // v - 1
  std::uint8_t row = 0;    // (v - 1) & 0x0F: the row of the source
  std::uint8_t speed = 0;  // v >> 4: steps every 2 x speed frames
};

// Offset of the animated tiles in the background block (console 0x9200..0x923F).
inline constexpr std::size_t kTileAnimTarget = 0xA00;
inline constexpr std::size_t kTileAnimFrameBytes = 64;
inline constexpr std::size_t kTileAnimRowBytes = 256;

// Counts one frame. No step while suspended (a camera scene byte is pending), for value 0, or
// while the counter is below (value >> 4) x 2; otherwise the counter restarts and the phase
// advances.
std::optional<TileAnimStep> step_tile_anim(TileAnimState& state, std::uint8_t value, bool suspended);

// Copies the 64 bytes at row x 256 + phase x 64 of the source to background block bytes
// 0xA00..0xA3F. Only bytes inside both the source and the block are copied; the rest of the
// target keeps its bytes.
void copy_tile_anim_frame(std::span<const std::uint8_t> source, std::uint8_t row, std::uint8_t phase,
                          std::span<std::uint8_t> background_block);

}  // namespace orv2::level

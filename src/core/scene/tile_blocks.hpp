#pragma once

// The level's video tile buffers as scene transfers and tileset swaps write them. Block A holds
// console tile memory 0x8800..0x97FF (the level's background tiles); block B, optional, holds
// tile memory from 0x8000 (the object tiles). The object space 0x8000..0x8FFF shares
// 0x8800..0x8FFF with block A, which is why writes there reach both.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

namespace orv2::scene {

// Both blocks are used only with at least this many bytes.
inline constexpr std::size_t kTileBlockBytes = 4096;
inline constexpr std::uint16_t kTileBlockABase = 0x8800;
inline constexpr std::uint16_t kTileBlockBBase = 0x8000;
// Tile memory ends where the tile maps begin.
inline constexpr std::uint32_t kTileMemoryEnd = 0x9800;

// Writes a transfer burst of `bytes` at console address `destination`: the part at or above
// 0x8800 into block A, and with block B the part below 0x8000 + its length into B. Fails with
// "scene transfer destination is outside the tile buffers", writing nothing, when block A is
// short, the range leaves 0x8000..0x97FF, or block B is given but short.
std::expected<void, std::string> apply_scene_transfer(std::span<const std::uint8_t> bytes,
                                                      std::uint16_t destination,
                                                      std::span<std::uint8_t> block_a,
                                                      std::optional<std::span<std::uint8_t>> block_b);

}  // namespace orv2::scene

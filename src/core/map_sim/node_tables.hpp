#pragma once

// Lookups in the overworld's node tables ("map/nodes.bin"), node records ("map/node_records.bin")
// and walk table ("map/walk.bin"). Each gives none where the table does not hold the byte, so a
// short or missing file leaves the cursor standing. Node numbers 130 and above have no level id
// and no progress index: their lookups never reach into the following parts of the table.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orv2::map_sim {

// Node tables: 130 level ids, 130 progress indices, 42 retreat masks.
inline constexpr std::size_t kNodeCount = 130;
inline constexpr std::size_t kProgressIndexOffset = 130;
inline constexpr std::size_t kRetreatMaskOffset = 260;
inline constexpr std::uint8_t kNoLevel = 254;      // level id: no level at the node
inline constexpr std::uint8_t kCastleLevel = 255;  // level id: the castle
inline constexpr std::uint8_t kNoProgress = 254;   // progress indices 254 and 255: none

// Node records: 8 bytes for each node below 128.
inline constexpr std::size_t kNodeRecordBytes = 8;
inline constexpr std::size_t kNodeRecords = 128;

// The walk table holds console memory from this address; its first 1024 bytes are four stream
// pointers (right, left, up, down) for each node below 128.
inline constexpr std::uint16_t kWalkTableAddress = 0x563A;
inline constexpr std::uint16_t kNoPath = 0xFFFF;
inline constexpr std::size_t kWalkPointerNodes = 128;
// The stream of the special walk at nodes 12 and 30.
inline constexpr std::uint16_t kSpecialWalkAddress = 0x5BF6;

// Which of a node's four stream pointers.
enum class WalkDirection : std::uint8_t { kRight = 0, kLeft = 1, kUp = 2, kDown = 3 };

inline std::optional<std::uint8_t> byte_at(std::span<const std::uint8_t> table, std::size_t at) {
  if (at >= table.size()) return std::nullopt;
  return table[at];
}

inline std::optional<std::uint8_t> level_id(std::span<const std::uint8_t> nodes, std::uint8_t node) {
  if (node >= kNodeCount) return std::nullopt;
  return byte_at(nodes, node);
}

inline std::optional<std::uint8_t> progress_index(std::span<const std::uint8_t> nodes, std::uint8_t node) {
  if (node >= kNodeCount) return std::nullopt;
  return byte_at(nodes, kProgressIndexOffset + node);
}

inline std::optional<std::uint8_t> retreat_mask(std::span<const std::uint8_t> nodes, std::uint8_t index) {
  return byte_at(nodes, kRetreatMaskOffset + index);
}

// The walk table byte at a console address.
inline std::optional<std::uint8_t> walk_byte(std::span<const std::uint8_t> walk, std::uint16_t address) {
  if (address < kWalkTableAddress) return std::nullopt;
  return byte_at(walk, address - kWalkTableAddress);
}

// A node's stream pointer for one direction (0xFFFF: no path), or none outside the table.
inline std::optional<std::uint16_t> walk_pointer(std::span<const std::uint8_t> walk, std::uint8_t node,
                                                 WalkDirection direction) {
  if (node >= kWalkPointerNodes) return std::nullopt;
  const std::size_t at = std::size_t{node} * 8 + 2 * static_cast<std::size_t>(direction);
  if (at + 1 >= walk.size()) return std::nullopt;
  return static_cast<std::uint16_t>(walk[at] | walk[at + 1] << 8);
}

}  // namespace orv2::map_sim

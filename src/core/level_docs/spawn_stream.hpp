#pragma once

// The cartridge's packed spawn streams: 3-byte packs [a, b, c], one per object spawn, ended by a
// pack whose first byte is 0xFF. Read by the importer and by the colour edition for its levels.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "core/level_docs/spawn_record.hpp"

namespace orv2::level_docs {

inline constexpr std::uint8_t kSpawnStreamEnd = 0xFF;
inline constexpr std::size_t kSpawnPackBytes = 3;

// The stream starting at image offset `start`, up to and including its end byte, borrowed from
// the image. Failures name `start`: "spawn stream at $xxxxx: ran past the end of the ROM",
// "spawn stream at $xxxxx: truncated pack".
std::expected<std::span<const std::uint8_t>, std::string> read_spawn_stream(
    std::span<const std::uint8_t> image, std::uint32_t start);

// One record per pack, in stream order, until the end byte or the last whole pack: x from a's
// low nibble and b's low five bits (a multiple of 8), y from c's low seven bits, the animation
// index from a's bits 4..7 and b's bits 5..7, the mode flag from c's bit 7; sprite and hit box
// stay zero. A pack cut short fails with "spawn stream: truncated pack at the stream end".
std::expected<std::vector<SpawnRecord>, std::string> unpack_spawn_stream(std::span<const std::uint8_t> raw);

// Whether x never decreases from one record to the next.
bool spawns_sorted_by_x(std::span<const SpawnRecord> records);

}  // namespace orv2::level_docs

/*
 * Finds a level's packed spawn stream in the cartridge image, unpacks its 3-byte packs into spawn
 * records, and checks their x order. read_spawn_stream only measures the stream and returns a view
 * into the image, so the image must outlive the result. unpack_spawn_stream then turns such a view
 * into records.
 */
#include "core/level_docs/spawn_stream.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace orv2::level_docs {
namespace {

// Example a=1F b=E5 c=A3: x is 0x0F<<8 | (0xE5<<3 & 0xFF) = 0xF28, anim 0x40|0|7 = 0x47, mode 1, y
// 0x23<<3 = 0x118. The raw y bytes are (c>>5)&3 = 1 and c<<3 & 0xFF = 0x18, the high and low bytes
// of y.
SpawnRecord unpack(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  const auto x_high = static_cast<std::uint8_t>(a & 0x0F);
  const auto x_low = static_cast<std::uint8_t>(b << 3);
  const auto anim = static_cast<std::uint8_t>(((a >> 4) & 1) << 6 | ((a >> 5) & 7) << 3 | ((b >> 5) & 7));
  const auto mode = static_cast<std::uint8_t>(c >> 7);
  SpawnRecord record;
  record.x = static_cast<std::uint16_t>(x_high << 8 | x_low);
  record.y = static_cast<std::uint16_t>((c & 0x7F) << 3);
  record.anim_index = anim;
  record.mode_flag = mode;
  record.raw = {
      x_high, x_low, mode, static_cast<std::uint8_t>((c >> 5) & 3), static_cast<std::uint8_t>(c << 3), anim};
  return record;
}

}  // namespace

std::expected<std::span<const std::uint8_t>, std::string> read_spawn_stream(
    std::span<const std::uint8_t> image, std::uint32_t start) {
  // Steps from start by whole packs, so 0xFF ends the stream only as a pack's first byte. In an
  // 11-byte image, from 8 the pack 8..10 fits and 11 is past the end; from 9 the pack would need
  // byte 11.
  for (std::size_t at = start;; at += kSpawnPackBytes) {
    if (at >= image.size()) {
      return std::unexpected(fmt::format("spawn stream at ${:05X}: ran past the end of the ROM", start));
    }
    if (image[at] == kSpawnStreamEnd) return image.subspan(start, at + 1 - start);
    if (at + 2 >= image.size())
      return std::unexpected(fmt::format("spawn stream at ${:05X}: truncated pack", start));
  }
}

std::expected<std::vector<SpawnRecord>, std::string> unpack_spawn_stream(std::span<const std::uint8_t> raw) {
  std::vector<SpawnRecord> records;
  // A pack needs bytes at..at+2. A shorter tail fails the whole call rather than returning the
  // records before it.
  for (std::size_t at = 0; at < raw.size() && raw[at] != kSpawnStreamEnd; at += kSpawnPackBytes) {
    if (at + 2 >= raw.size())
      return std::unexpected(std::string("spawn stream: truncated pack at the stream end"));
    records.push_back(unpack(raw[at], raw[at + 1], raw[at + 2]));
  }
  return records;
}

// Equal x values next to each other count as sorted.
bool spawns_sorted_by_x(std::span<const SpawnRecord> records) {
  return std::ranges::is_sorted(records, {}, &SpawnRecord::x);
}

}  // namespace orv2::level_docs

#pragma once

// Sprite lists kept in console banks and in sprite-list tables (castle rooms, map screens, the
// easy-mode card), expanded into packed sprite entries at an origin.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/assets/asset_source.hpp"

namespace orv2::map {

// A packed sprite entry: bits 0-7 x, 8-15 y, 16-23 tile, 24-31 attributes.
using PackedSprite = std::uint32_t;

constexpr PackedSprite pack_sprite(std::uint8_t x, std::uint8_t y, std::uint8_t tile, std::uint8_t attr) {
  return PackedSprite{x} | (PackedSprite{y} << 8) | (PackedSprite{tile} << 16) | (PackedSprite{attr} << 24);
}
constexpr std::uint8_t sprite_x(PackedSprite s) {
  return static_cast<std::uint8_t>(s);
}
constexpr std::uint8_t sprite_y(PackedSprite s) {
  return static_cast<std::uint8_t>(s >> 8);
}
constexpr std::uint8_t sprite_tile(PackedSprite s) {
  return static_cast<std::uint8_t>(s >> 16);
}
constexpr std::uint8_t sprite_attr(PackedSprite s) {
  return static_cast<std::uint8_t>(s >> 24);
}

// The longest list a sprite list yields.
inline constexpr std::size_t kMaxListSprites = 40;

// The entries of one list, held without allocating.
struct SpriteList {
  std::array<PackedSprite, kMaxListSprites> entries{};
  std::size_t count = 0;

  const PackedSprite* begin() const { return entries.data(); }
  const PackedSprite* end() const { return entries.data() + count; }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
};

// A sprite-list table read from the console address `base`: 64 little-endian list addresses,
// then lists of 4-byte entries (y offset, x offset, tile, attributes) ended by tile 0xFF.
class RoomSpriteTable {
 public:
  RoomSpriteTable() = default;
  RoomSpriteTable(std::uint16_t base, std::span<const std::uint8_t> bytes);

  std::uint16_t base() const { return base_; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  // List n (0..63) placed at (x, y), coordinates wrapping at 256. An index, address or entry
  // outside the table gives an empty or shortened list.
  SpriteList sprites(std::uint8_t n, std::uint8_t x, std::uint8_t y) const;

 private:
  std::uint16_t base_ = 0;  // console address of bytes_[0]
  assets::Bytes bytes_;
};

// List n (0..241) of a bank mapped at 0x4000 (byte i at console address 0x4000 + i): 242
// little-endian list addresses, then lists ended by a y offset byte of 0x80.
SpriteList room_sprites_in_bank(std::span<const std::uint8_t> bank, std::uint8_t n, std::uint8_t x,
                                std::uint8_t y);

}  // namespace orv2::map

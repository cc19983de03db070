/*
 * Expands sprite lists into packed sprite entries placed at an origin, from two layouts: a
 * RoomSpriteTable, whose first byte sits at console address base_, and a bank mapped at 0x4000.
 * Both paths check the list index and the size of the address area, read the list's little-endian
 * address at byte 2n, and subtract the base to get a byte offset. They then share read_list and
 * differ only in the end test: tile 0xFF for tables, y offset 0x80 for banks.
 */
#include "core/map/room_sprites.hpp"

namespace orv2::map {
namespace {

constexpr std::size_t kTableLists = 64;
constexpr std::size_t kBankLists = 242;
constexpr std::uint16_t kBankBase = 0x4000;
constexpr std::uint8_t kTableEndTile = 0xFF;
constexpr std::uint8_t kBankEndY = 0x80;
constexpr std::size_t kEntryBytes = 4;

std::uint16_t read_le16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Reads entries (y offset, x offset, tile, attributes) from `p` until `ends` says so, the
// 40-entry cap, or an entry that would run past the block.
template <class EndTest>
SpriteList read_list(std::span<const std::uint8_t> bytes, std::size_t p, std::uint8_t x, std::uint8_t y,
                     EndTest ends) {
  SpriteList out;
  // A partial trailing entry stops the list. For example, with 128 + 8 + 3 bytes, the third entry
  // at offset 136 needs bytes up to 140, which is more than 139, so two entries come back.
  while (out.count < kMaxListSprites && p + kEntryBytes <= bytes.size()) {
    const std::uint8_t dy = bytes[p];
    const std::uint8_t dx = bytes[p + 1];
    const std::uint8_t tile = bytes[p + 2];
    const std::uint8_t attr = bytes[p + 3];
    // The test runs before the entry is stored, so the terminator is never emitted.
    if (ends(dy, tile)) break;
    // The sums wrap at 256 through the uint8 casts: x 250 + dx 10 = 260 gives 4.
    out.entries[out.count++] =
        pack_sprite(static_cast<std::uint8_t>(x + dx), static_cast<std::uint8_t>(y + dy), tile, attr);
    p += kEntryBytes;
  }
  return out;
}

}  // namespace

RoomSpriteTable::RoomSpriteTable(std::uint16_t base, std::span<const std::uint8_t> bytes)
    : base_(base), bytes_(bytes.begin(), bytes.end()) {}

SpriteList RoomSpriteTable::sprites(std::uint8_t n, std::uint8_t x, std::uint8_t y) const {
  // Checking both the index and the 128-byte address area first keeps read_le16 inside bytes_.
  if (n >= kTableLists || bytes_.size() < 2 * kTableLists) return {};
  const std::uint16_t address = read_le16(bytes_, 2 * std::size_t{n});
  // An address below base would make the offset underflow. An address past the end still gives an
  // empty list, because read_list's size guard fails at once.
  if (address < base_) return {};
  return read_list(bytes_, std::size_t{address} - base_, x, y,
                   [](std::uint8_t, std::uint8_t tile) { return tile == kTableEndTile; });
}

SpriteList room_sprites_in_bank(std::span<const std::uint8_t> bank, std::uint8_t n, std::uint8_t x,
                                std::uint8_t y) {
  // 242 addresses of 2 bytes each fill the first 484 bytes of the bank.
  if (n >= kBankLists || bank.size() < 2 * kBankLists) return {};
  const std::uint16_t address = read_le16(bank, 2 * std::size_t{n});
  if (address < kBankBase) return {};
  return read_list(bank, std::size_t{address} - kBankBase, x, y,
                   [](std::uint8_t dy, std::uint8_t) { return dy == kBankEndY; });
}

}  // namespace orv2::map

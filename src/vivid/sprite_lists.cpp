/*
 * Walks tables of 16-bit little-endian pointers in one bank of the bundle and follows each pointer
 * to the list it names. Sprite mappings end at an entry whose first byte is 0x80, and metasprites
 * at one whose tile byte is 0xFF; both step by 4 bytes, and a list that reaches 64 kept entries
 * without its end is refused. Boss lists are kept as raw bytes made of 4-byte cells and 2-byte
 * 0x88 records. An address outside the reader's window, or a bank_read that fails, stops the read
 * with InvalidPointer at that address.
 */
#include "vivid/sprite_lists.hpp"

#include <fmt/format.h>

#include "vivid/bank_read.hpp"

namespace orv2::vivid {
namespace {

constexpr std::uint8_t kMappingEnd = 0x80;
constexpr std::uint8_t kMetaspriteEnd = 0xFF;  // in the tile byte
constexpr std::uint8_t kBossListEnd = 0x80;
constexpr std::uint8_t kBossOriginRecord = 0x88;  // a 2-byte record; every other record is a 4-byte cell
// A boss list whose collected bytes have grown past 1024 with no end byte is refused.
constexpr std::size_t kBossListLimit = 1024;

SpriteEntry entry_of(std::span<const std::uint8_t> bytes) { return {bytes[0], bytes[1], bytes[2], bytes[3]}; }

// The list address stored at entry n of a pointer table; the pointer's own place is reported.
VividResult<std::uint16_t> list_pointer(const Bundle& bundle, std::uint8_t bank, std::uint16_t table, std::uint32_t n) {
  // The place is computed in 32 bits, so table + 2n cannot wrap. 0x7FFF is refused because the
  // word there would end at 0x8000, while 0x7FFE is the last place accepted.
  const std::uint32_t place = table + 2 * n;
  if (place < 0x4000 || place >= 0x7FFF) return invalid_pointer(bank, place);
  auto word = bank_read(bundle, bank, static_cast<std::uint16_t>(place), 2);
  if (!word) return invalid_pointer(bank, place);
  return le_word(*word, 0);
}

}  // namespace

VividResult<SpriteMappingSet> read_sprite_mappings(const Bundle& bundle, std::uint8_t bank, std::uint16_t table,
                                                   std::uint16_t count) {
  SpriteMappingSet set;
  set.reserve(count);
  for (std::uint32_t n = 0; n < count; ++n) {
    auto start = list_pointer(bundle, bank, table, n);
    if (!start) return std::unexpected(start.error());
    SpriteMapping mapping;
    // The address is held in 32 bits, so a start of 0xFFFE is caught by the check below instead of
    // wrapping. Only one byte is read before the end test, so an end byte at 0x7FFD to 0x7FFF is
    // still accepted.
    for (std::uint32_t address = *start;; address += 4) {
      if (address > 0xFFFF || address < 0x4000) return invalid_pointer(bank, address);
      auto first = bank_read(bundle, bank, static_cast<std::uint16_t>(address), 1);
      if (!first) return invalid_pointer(bank, address);
      if ((*first)[0] == kMappingEnd) break;
      // The limit is tested only after a non-end first byte, so 64 entries followed by 0x80 pass,
      // while a 65th entry is refused.
      if (mapping.size() == kMaxSpriteListEntries) {
        return std::unexpected(
            VividError::invalid_bundle(fmt::format("unterminated sprite mapping {} in bank ${:02X}", n, bank)));
      }
      auto entry = bank_read(bundle, bank, static_cast<std::uint16_t>(address), 4);
      // Above 0x7FFC the four bytes would run past 0x7FFF. Both refusals name the entry's own
      // address.
      if (address > 0x7FFC || !entry) return invalid_pointer(bank, address);
      mapping.push_back(entry_of(*entry));
    }
    set.push_back(std::move(mapping));
  }
  return set;
}

VividResult<std::vector<Metasprite>> read_metasprites(const Bundle& bundle, std::uint8_t bank, std::uint16_t table,
                                                      std::uint16_t first, std::uint16_t end) {
  std::vector<Metasprite> list;
  for (std::uint32_t n = first; n < end; ++n) {
    auto start = list_pointer(bundle, bank, table, n);
    if (!start) return std::unexpected(start.error());
    Metasprite metasprite;
    for (std::uint32_t address = *start;; address += 4) {
      // A whole entry is read before the tile byte is tested, so even the closing entry must start
      // no later than 0x7FFC.
      if (address < 0x4000 || address > 0x7FFC) return invalid_pointer(bank, address);
      auto entry = bank_read(bundle, bank, static_cast<std::uint16_t>(address), 4);
      if (!entry) return invalid_pointer(bank, address);
      if ((*entry)[2] == kMetaspriteEnd) break;
      if (metasprite.size() == kMaxSpriteListEntries) {
        return std::unexpected(VividError::invalid_bundle(
            fmt::format("unterminated metasprite {} at ${:02X}:${:04X}", n, bank, table)));
      }
      metasprite.push_back(entry_of(*entry));
    }
    list.push_back(std::move(metasprite));
  }
  return list;
}

VividResult<std::vector<Bytes>> read_boss_oam_lists(const Bundle& bundle) {
  std::vector<Bytes> lists;
  lists.reserve(kBossOamListCount);
  for (std::uint32_t n = 0; n < kBossOamListCount; ++n) {
    const auto place = static_cast<std::uint16_t>(kBossOamTable + 2 * n);
    auto pointer = bank_read(bundle, kBossOamBank, place, 2);
    if (!pointer) return invalid_pointer(kBossOamBank, place);
    Bytes list;
    for (std::uint32_t address = le_word(*pointer, 0);;) {
      if (address < 0x4000 || address > 0x7FFF) return invalid_pointer(kBossOamBank, address);
      auto first = bank_read(bundle, kBossOamBank, static_cast<std::uint16_t>(address), 1);
      if (!first) return invalid_pointer(kBossOamBank, address);
      // The end byte is kept in the list, unlike the end markers of the other two readers.
      if ((*first)[0] == kBossListEnd) {
        list.push_back(kBossListEnd);
        break;
      }
      // The count is tested before each append. With 257 cells the size is 1024 at the last one,
      // which is not over the limit, so the list becomes 1028 bytes and 1029 with its end. With
      // 258 cells the size is 1028 before the 258th cell, and the list is refused.
      if (list.size() > kBossListLimit) {
        return std::unexpected(VividError::invalid_bundle(fmt::format("boss OAM list {} never ends", n)));
      }
      const std::size_t length = (*first)[0] == kBossOriginRecord ? 2 : 4;
      auto record = bank_read(bundle, kBossOamBank, static_cast<std::uint16_t>(address), length);
      if (!record) return invalid_pointer(kBossOamBank, address);
      list.insert(list.end(), record->begin(), record->end());
      // A record that ends at 0x7FFF leaves the address at 0x8000, which the next pass refuses
      // under that address.
      address += static_cast<std::uint32_t>(length);
    }
    lists.push_back(std::move(list));
  }
  return lists;
}

}  // namespace orv2::vivid

/*
 * Builds the objects document from a cartridge image. It holds the anim-to-sprite byte tables, the
 * hitbox and draw extent tables, the sprite mapping tables and player mappings, the boss anim
 * handler list and OAM records, and a profile of each behaviour handler found by scanning its
 * code. Each reader walks one pointer table, checks each word against the bank window and its
 * reads against the image size, and returns a text at the first failure. build_objects_doc calls
 * the readers in a fixed order and stops at the first error, then adds the schema name, the notes
 * and three raw byte profiles.
 */
#include "extract/objects.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "extract/cartridge_map.hpp"
#include "extract/rom_reads.hpp"

namespace orv2::extract {
namespace {

using level_docs::AnimProfile;
using level_docs::ExtentRecord;
using level_docs::MappingEntry;
using level_docs::SpriteMapping;

// The upper bound on groups in one mapping blob; a 17th group without a terminator is an error.
constexpr std::size_t kMappingEntriesMax = 16;
constexpr std::uint8_t kMappingEnd = 0x80;
// Checked before each cell is copied, so a kept record can reach 124 bytes plus its end byte.
constexpr std::size_t kBossRecordReach = 120;  // bytes copied before a record must have ended
constexpr std::uint8_t kRstDispatch = 0xEF;    // rst $28: jump through the inline table after it

constexpr std::uint32_t kAnimTableAEnd = kAnimToSpriteA + kAnimCountA;  // 0x8BC1
constexpr std::uint32_t kAnimTableBEnd = kAnimToSpriteB + kAnimCountB;  // 0x8C31
constexpr std::size_t kBossPickerBytes = 38;
constexpr std::size_t kBossPicker15Bytes = 16;
constexpr std::size_t kBossSweepBytes = 112;

// Built once on first call and returned by reference; build_objects_doc copies it into the
// document.
const std::vector<std::string>& object_notes() {
  static const std::vector<std::string> notes{
      "chain: spawn slot+5 (anim) -> $8240 anim->sprite table ($8B61 mode A / $8BC1 mode B; sSpriteMapIndex "
      "= 1 "
      "when sCurLevel > $0A) -> staged $FFDB; $81CF copies the sprite's 4-byte extents (tables $8737/$8935) "
      "to "
      "slot+19..22; $9048 does the same from $905B on the scene-state path; $C000 (bank 3) draws via "
      "$C0B1/$CF11 "
      "-> gfx/spritemappings*.asm blobs.",
      "extents are 4 signed bytes, most consistent with [x0, x1, y0, y1] offsets from the object position "
      "(sprite "
      "0: -13..-3 x -6..+6).",
      "mapping blobs are [Yoff, Xoff, tile, attr] groups terminated by a first byte of $80; offsets are "
      "signed (the "
      "engine adds them mod 256). The attr byte carries the mapping's own flips ($20 X / $40 Y); the "
      "OBP0/OBP1 "
      "select and runtime flips come from sSpriteFlipFlags (slot+12 ^ slot+13 ^ slot+14, XORed into every "
      "OAM attr "
      "by $C000; bit 4 = palette). The live-verified level-0 walker had flags $10 -> OBP1, so sprite sheets "
      "render "
      "with OBP1.",
      "anim tables: A = 96 entries (a normal level's max anim is <= 95); B = 112 entries, anims 0..111 "
      "(Vorga's "
      "Castle uses 96..111).",
      "behaviors: the bank-$16 update ($58000) reads the anim ($FFD5) and does `rst $28`, an inline-table "
      "dispatch "
      "(handler: A*2, read dw at the return address, jp there). Table A at $58040 (96 dw), table B at $59C07 "
      "(112 "
      "dw) after the $59C04 dispatcher; entries are ROM offsets of per-anim behavior code in bank $16. A "
      "handler "
      "typically sets the type byte ($FFE2) and runs its own `rst $28` sub-state machine (state in $FFDF). "
      "$4100 is "
      "a bare RET (inert anim). Each anim_profiles_* entry carries that handler plus static scans of its "
      "code "
      "region: type_sets (the $FFE2 immediates) and states (sub-state code addresses).",
      "boss OAM: the boss path's render pass is $3A14 -> bank 25 $66000, NOT the level's $C000 draw. It "
      "reads the "
      "staged slot's sprite byte ($FFDB = slot+11), indexes the 118-entry `dw` table at bank-25 $6092, and "
      "walks "
      "the record into the shadow OAM at $A100+[$FF8D] with the slot's $FFD9/$FFDA (slot+9/+10) as the base "
      "position and $FFDC^$FFDD^$FFDE as sSpriteFlipFlags. Records are kept verbatim here: 4-byte [dy, dx, "
      "tile, "
      "attr] cells, an $88 <adj> origin marker (the operand shifts the base Y only while flip bit 6 is set), "
      "$80-terminated.",
  };
  return notes;
}

std::expected<std::uint16_t, std::string> table_entry(std::span<const std::uint8_t> image,
                                                      const PointerTable& table, std::size_t i) {
  // Words are little-endian: bytes 0x34, 0x12 read as $1234.
  const std::uint32_t at = table.entry_offset(i);
  if (std::uint64_t{at} + 2 > image.size())
    return std::unexpected(fmt::format("table read out of bounds at ${:05X}", at));
  return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}

// records holds each distinct 4-byte extent once; index has one entry per pointer-table slot,
// giving that slot's position in records.
struct ExtentTable {
  std::vector<ExtentRecord> records;
  std::vector<std::uint16_t> index;
};

// Records are kept once each by their bytes, in the order of first use.
std::expected<ExtentTable, std::string> read_extent_table(std::span<const std::uint8_t> image,
                                                          const PointerTable& table, std::string_view name) {
  ExtentTable out;
  for (std::size_t i = 0; i < table.count; ++i) {
    const auto w = table_entry(image, table, i);
    if (!w) return std::unexpected(w.error());
    if (!in_bank_window(*w)) {
      return std::unexpected(fmt::format("{}[{}]: bank-2 pointer ${:04X} out of window", name, i, *w));
    }
    const std::uint32_t o = banked_offset(table.bank, *w);
    if (std::uint64_t{o} + 4 > image.size()) {
      return std::unexpected(fmt::format("extent record out of bounds at ${:05X}", o));
    }
    ExtentRecord record;
    for (std::size_t k = 0; k < 4; ++k) record[k] = static_cast<std::int8_t>(image[o + k]);
    // A linear search over the records found so far. If slots 0 and 5 point at equal bytes, both
    // get index 0, even when they sit at different addresses.
    auto found = std::ranges::find(out.records, record);
    if (found == out.records.end()) {
      out.records.push_back(record);
      found = out.records.end() - 1;
    }
    out.index.push_back(static_cast<std::uint16_t>(found - out.records.begin()));
  }
  return out;
}

std::expected<SpriteMapping, std::string> read_mapping_blob(std::span<const std::uint8_t> image,
                                                            std::string_view label, std::uint32_t start) {
  SpriteMapping mapping;
  for (std::uint64_t p = start;; p += 4) {
    // The terminator test needs only the group's first byte, so this bound comes before it and the
    // four-byte bound comes after it.
    if (p >= image.size()) return std::unexpected(fmt::format("{}: mapping blob runs past the ROM", label));
    if (image[p] == kMappingEnd) return mapping;
    // Checked after the terminator test, so a blob of exactly 16 groups followed by $80 is
    // accepted.
    if (mapping.size() == kMappingEntriesMax) {
      return std::unexpected(fmt::format("{}: mapping blob at ${:05X} never terminates", label, start));
    }
    if (p + 4 > image.size()) return std::unexpected(fmt::format("{}: mapping entry past the ROM", label));
    mapping.push_back({static_cast<std::int8_t>(image[p]), static_cast<std::int8_t>(image[p + 1]),
                       image[p + 2], image[p + 3]});
  }
}

std::expected<std::vector<SpriteMapping>, std::string> read_mapping_table(std::span<const std::uint8_t> image,
                                                                          const PointerTable& table,
                                                                          std::string_view name) {
  std::vector<SpriteMapping> mappings;
  for (std::size_t i = 0; i < table.count; ++i) {
    const auto w = table_entry(image, table, i);
    if (!w) return std::unexpected(w.error());
    if (!in_bank_window(*w)) {
      return std::unexpected(fmt::format("{}[{}]: pointer ${:04X} out of bank-3 window", name, i, *w));
    }
    // The label carries the table name and slot into any error from the blob.
    auto mapping = read_mapping_blob(image, fmt::format("{}[{}]", name, i), banked_offset(table.bank, *w));
    if (!mapping) return std::unexpected(mapping.error());
    mappings.push_back(std::move(*mapping));
  }
  return mappings;
}

std::expected<std::vector<SpriteMapping>, std::string> read_player_mappings(
    std::span<const std::uint8_t> image) {
  std::vector<SpriteMapping> mappings;
  for (std::size_t i = 0; i < kPlayerMappingPointers.count; ++i) {
    const auto w = table_entry(image, kPlayerMappingPointers, i);
    if (!w) return std::unexpected(w.error());
    if (!in_bank_window(*w)) {
      return std::unexpected(fmt::format("player mapping[{}]: pointer ${:04X} out of bank-1 window", i, *w));
    }
    // Bank 1 lies at image offsets 0x4000..0x7FFF: the address is the offset.
    auto mapping = read_mapping_blob(image, fmt::format("player mapping[{}]", i), *w);
    if (!mapping) return std::unexpected(mapping.error());
    mappings.push_back(std::move(*mapping));
  }
  return mappings;
}

std::expected<std::vector<std::uint32_t>, std::string> read_boss_anim_handlers(
    std::span<const std::uint8_t> image) {
  std::vector<std::uint32_t> handlers;
  // count is only an upper bound: the result can be shorter, and it is empty when the first word
  // already lies outside the window.
  for (std::size_t i = 0; i < kBossAnimHandlers.count; ++i) {
    const auto w = table_entry(image, kBossAnimHandlers, i);
    if (!w) return std::unexpected(w.error());
    if (!in_bank_window(*w)) break;  // the list ends at its first word outside the window
    handlers.push_back(banked_offset(kBossAnimHandlers.bank, *w));
  }
  return handlers;
}

// The type values and sub-state addresses of the routine in [start, end).
AnimProfile scan_behaviour(std::span<const std::uint8_t> image, std::uint32_t start, std::uint32_t end) {
  // The handler field is the region's start; type values and state addresses are collected by one
  // pass over [start, end).
  AnimProfile profile;
  profile.handler = start;
  std::uint32_t j = start;
  while (j < end) {
    // After an rst $28 byte, consecutive in-window words are taken as its inline table and mapped
    // with table A's bank. The table stops at the first word outside the window or when fewer than
    // two bytes remain before end.
    if (image[j] == kRstDispatch) {
      std::uint32_t k = j + 1;
      bool any = false;
      while (k + 2 <= end) {
        const auto w = static_cast<std::uint16_t>(image[k] | image[k + 1] << 8);
        if (!in_bank_window(w)) break;
        profile.states.push_back(banked_offset(kBehaviourHandlersA.bank, w));
        k += 2;
        any = true;
      }
      // When no word followed, the byte counts as ordinary code and goes on to the type-store test
      // at the same offset.
      if (any) {
        j = k;
        continue;
      }
    }
    // ld a, n ; ldh ($E2), a: a store to the type byte.
    if (image[j] == 0x3E && j + 4 <= end && image[j + 2] == 0xE0 && image[j + 3] == 0xE2) {
      const std::uint8_t n = image[j + 1];
      // Type values keep first-seen order without duplicates, while states are sorted instead.
      if (std::ranges::find(profile.type_sets, n) == profile.type_sets.end()) profile.type_sets.push_back(n);
      j += 4;
      continue;
    }
    ++j;
  }
  // Sorting and then dropping adjacent duplicates leaves each state address once, in ascending
  // order.
  std::ranges::sort(profile.states);
  const auto [first, last] = std::ranges::unique(profile.states);
  profile.states.erase(first, last);
  return profile;
}

// A routine's region reaches the next handler of its table, the end of the bank, or the end of
// the image, whichever comes first.
std::expected<std::vector<AnimProfile>, std::string> read_behaviour_profiles(
    std::span<const std::uint8_t> image, const PointerTable& table, std::string_view name) {
  std::vector<std::uint32_t> handlers;
  for (std::size_t i = 0; i < table.count; ++i) {
    const auto w = table_entry(image, table, i);
    if (!w) return std::unexpected(w.error());
    if (!in_bank_window(*w)) {
      return std::unexpected(fmt::format("{}[{}]: handler ${:04X} out of bank-16 window", name, i, *w));
    }
    handlers.push_back(banked_offset(table.bank, *w));
  }
  // The distinct handler offsets in ascending order, used to find where each routine's region
  // stops.
  std::vector<std::uint32_t> boundaries = handlers;
  std::ranges::sort(boundaries);
  boundaries.erase(std::ranges::unique(boundaries).begin(), boundaries.end());

  // Clamping to the image size keeps scan_behaviour's unchecked byte reads inside the image.
  const auto bank_end = static_cast<std::uint32_t>(std::min<std::size_t>(kBehaviourBankEnd, image.size()));
  std::vector<AnimProfile> profiles;
  for (const std::uint32_t h : handlers) {
    // upper_bound finds the first boundary strictly above h, so duplicate handlers share one
    // region. For example, handlers 0x58100, 0x58200 and 0x58100 give [0x58100, 0x58200) twice,
    // and 0x58200 runs to bank_end.
    const auto next = std::ranges::upper_bound(boundaries, h);
    const std::uint32_t end = std::min(next == boundaries.end() ? kBehaviourBankEnd : *next, bank_end);
    // std::max turns a handler at or past bank_end into an empty region, so scan_behaviour reads
    // nothing for it.
    profiles.push_back(scan_behaviour(image, h, std::max(h, end)));
  }
  return profiles;
}

std::expected<std::vector<level_docs::BossSpriteRecord>, std::string> read_boss_records(
    std::span<const std::uint8_t> image) {
  std::vector<level_docs::BossSpriteRecord> records;
  for (std::size_t i = 0; i < kBossOamPointers.count; ++i) {
    const auto w = table_entry(image, kBossOamPointers, i);
    if (!w) return std::unexpected(w.error());
    if (!in_bank_window(*w)) {
      return std::unexpected(fmt::format("boss OAM[{}]: pointer ${:04X} out of bank-25 window", i, *w));
    }
    const std::uint32_t o = banked_offset(kBossOamPointers.bank, *w);
    // Shared by the two places where a read would pass the image's end.
    const auto past_end = [&] {
      return std::unexpected(fmt::format("boss OAM[{}] at ${:05X} runs past the ROM", i, o));
    };
    level_docs::BossSpriteRecord record;
    for (std::uint64_t at = o;;) {
      if (at >= image.size()) return past_end();
      // The end byte is kept as the record's last byte.
      if (image[at] == level_docs::kBossRecordEnd) {
        record.push_back(level_docs::kBossRecordEnd);
        break;
      }
      if (record.size() > kBossRecordReach) {
        return std::unexpected(fmt::format("boss OAM[{}] at ${:05X} never terminates", i, o));
      }
      // A byte equal to kBossRecordOrigin starts a 2-byte cell; any other byte starts a 4-byte
      // cell.
      const std::size_t cell = image[at] == level_docs::kBossRecordOrigin ? 2 : 4;
      if (at + cell > image.size()) return past_end();
      record.insert(record.end(), image.begin() + static_cast<std::ptrdiff_t>(at),
                    image.begin() + static_cast<std::ptrdiff_t>(at + cell));
      at += cell;
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

std::expected<level_docs::ObjectTables, std::string> build_objects_doc(std::span<const std::uint8_t> image) {
  level_docs::ObjectTables tables;
  // Each anim table is checked against its end before its subspan, so a short image fails here
  // before any pointer table is read.
  if (image.size() < kAnimTableAEnd) return std::unexpected("anim table A out of bounds");
  tables.anim_to_sprite_a = owned_bytes(image.subspan(kAnimToSpriteA, kAnimCountA));
  if (image.size() < kAnimTableBEnd) return std::unexpected("anim table B out of bounds");
  tables.anim_to_sprite_b = owned_bytes(image.subspan(kAnimToSpriteB, kAnimCountB));

  auto hitbox_a = read_extent_table(image, kHitboxPointersA, "hitbox A");
  if (!hitbox_a) return std::unexpected(hitbox_a.error());
  auto hitbox_b = read_extent_table(image, kHitboxPointersB, "hitbox B");
  if (!hitbox_b) return std::unexpected(hitbox_b.error());
  auto draw = read_extent_table(image, kDrawPointers, "draw");
  if (!draw) return std::unexpected(draw.error());
  // Each table's records and index move together, so the index values keep pointing into the
  // matching records list.
  tables.hitbox_records_a = std::move(hitbox_a->records);
  tables.hitbox_index_a = std::move(hitbox_a->index);
  tables.hitbox_records_b = std::move(hitbox_b->records);
  tables.hitbox_index_b = std::move(hitbox_b->index);
  tables.draw_records = std::move(draw->records);
  tables.draw_index = std::move(draw->index);

  auto mappings_a = read_mapping_table(image, kMappingPointersA, "mapping A");
  if (!mappings_a) return std::unexpected(mappings_a.error());
  auto mappings_b = read_mapping_table(image, kMappingPointersB, "mapping B");
  if (!mappings_b) return std::unexpected(mappings_b.error());
  tables.sprite_mappings_a = std::move(*mappings_a);
  tables.sprite_mappings_b = std::move(*mappings_b);

  auto boss_handlers = read_boss_anim_handlers(image);
  if (!boss_handlers) return std::unexpected(boss_handlers.error());
  tables.boss_anim_handlers = std::move(*boss_handlers);

  auto profiles_a = read_behaviour_profiles(image, kBehaviourHandlersA, "behavior A");
  if (!profiles_a) return std::unexpected(profiles_a.error());
  auto profiles_b = read_behaviour_profiles(image, kBehaviourHandlersB, "behavior B");
  if (!profiles_b) return std::unexpected(profiles_b.error());
  tables.anim_profiles_a = std::move(*profiles_a);
  tables.anim_profiles_b = std::move(*profiles_b);

  auto player = read_player_mappings(image);
  if (!player) return std::unexpected(player.error());
  tables.player_mappings = std::move(*player);

  auto boss_records = read_boss_records(image);
  if (!boss_records) return std::unexpected(boss_records.error());
  tables.boss_oam_lists = std::move(*boss_records);

  // The schema, notes and raw profiles are set only after every reader has succeeded.
  tables.schema = "orv2-objects/4";
  tables.notes = object_notes();
  // Fixed-length copies of 38, 16 and 112 bytes from the cartridge_map offsets.
  tables.boss_picker_profile = owned_bytes(image.subspan(kBossPickerProfile, kBossPickerBytes));
  tables.boss_picker_profile_15 = owned_bytes(image.subspan(kBossPickerProfile15, kBossPicker15Bytes));
  tables.boss_sweep_profile = owned_bytes(image.subspan(kBossSweepProfile, kBossSweepBytes));
  return tables;
}

}  // namespace orv2::extract

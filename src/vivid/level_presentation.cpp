/*
 * Builds the colour edition's per-level presentation records from bank data in the bundle. For
 * each level it takes the graphics set from the level config. It then assembles the first tile
 * bank from four pieces at fixed offsets and concatenates the second tile bank. Next it copies and
 * validates the background and object palettes, reads the metatile table and decodes the
 * run-length layout stream. Last it unpacks the spawns and copies the tile and status-row
 * attributes. build_level_presentations does this for every level, reading each sprite mapping set
 * once per bank and kind and sharing it by index. The first failing read aborts with its error.
 */
#include "vivid/level_presentation.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/level_docs/spawn_stream.hpp"
#include "core/video/vqx.hpp"
#include "vivid/bank_read.hpp"

namespace orv2::vivid {
namespace {

// Bytes of a level header the colour edition reads.
constexpr std::size_t kHeaderMetatileAddress = 11;  // +11 LE address of the metatile table, bank 8
constexpr std::size_t kHeaderLayoutBank = 13;       // +13 bank of the layout stream
constexpr std::size_t kHeaderLayoutNumber = 18;     // +18 low nibble: layout number
// Level L's header starts at byte 20 * L of level_headers.
constexpr std::size_t kLevelHeaderBytes = 20;

constexpr std::uint8_t kExtraTileBank = 7;           // per graphics set, at extra_pointers[set]
constexpr std::uint8_t kSetTileBank = 0x1B;          // per graphics set, at 0x7000 + 0x300 * set
constexpr std::uint8_t kMetatileBank = 8;
constexpr std::uint16_t kLayoutPointers = 0x42F0;   // per layout bank: 16 LE stream addresses

// The first tile bank's four pieces (offsets into the 0x8800 block).
constexpr std::size_t kSetPieceOffset = 0x000, kSetPieceBytes = 0x300;
constexpr std::size_t kEnemyPieceOffset = 0x300, kEnemyPieceBytes = 0x380;
constexpr std::size_t kExtraPieceOffset = 0x680, kExtraPieceBytes = 0x380;
// The four pieces are contiguous: 0x000-0x300, 0x300-0x680, 0x680-0xA00 and 0xA00-0x1000.
constexpr std::size_t kTileSetPieceOffset = 0xA00, kTileSetPieceBytes = 0x600;

// The second tile bank: 768 bytes of bank 0x20, then 3328 bytes of bank 0x24 at a per-level place.
constexpr std::uint8_t kBank1CommonBank = 0x20;
constexpr std::uint16_t kBank1CommonAddress = 0x5D00;
constexpr std::size_t kBank1CommonBytes = 768;
constexpr std::uint8_t kBank1LevelBank = 0x24;
// 768 + 3328 bytes make 4096 bytes in the second bank.
constexpr std::size_t kBank1LevelBytes = 3328;

// Levels 9, 12 and 13 have their own place. Every other level reads from 0x4000.
constexpr std::uint16_t bank1_level_address(std::size_t level) {
  switch (level) {
    case 9: return 0x4D00;
    case 12: return 0x5A00;
    case 13: return 0x6700;
    default: return 0x4000;
  }
}

constexpr std::uint8_t kLevelPaletteBank = 0x26;
constexpr std::uint16_t kBgPalettes = 0x4000;   // + 64L
constexpr std::uint16_t kObjPalettes = 0x5000;  // + 64L
constexpr std::uint8_t kTileAttrBank = 0x21;    // at 0x4000 + 256L
constexpr std::uint8_t kStatusRowBank = 0x24;
constexpr std::uint16_t kStatusRowPointers = 0x6000;  // + 2L: LE address of the 20 attributes

// The object mapping sets: bank by level, kind by level, and each kind's table.
constexpr std::uint8_t mapping_bank(std::size_t level) {
  if (level == 11 || level == 15) return 0x28;
  if (level == 13) return 0x3A;
  return 0x23;
}
struct MappingTable {
  std::uint16_t address;
  std::uint16_t count;
};
// Indexed by the mapping kind: kind 0 for levels below 10, kind 1 from level 10 onwards.
constexpr std::array<MappingTable, 2> kMappingTables = {{{0x40B1, 168}, {0x4F11, 228}}};

// A piece of the first tile bank whose address must also leave room for it before 0x8000.
VividResult<void> copy_piece(const Bundle& bundle, std::uint8_t bank, std::uint16_t address, std::uint16_t highest,
                             std::size_t length, Bytes& tiles, std::size_t offset) {
  // Callers pass `highest` as the last address that still fits the piece. For example, 0x7C80 +
  // 0x380 ends exactly at 0x8000. Both this check and a failed read report the piece's own bank
  // and address.
  if (address < 0x4000 || address > highest) return invalid_pointer(bank, address);
  auto bytes = bank_read(bundle, bank, address, length);
  if (!bytes) return invalid_pointer(bank, address);
  // `tiles` must already be sized to hold offset + length bytes. The caller assigns the full block
  // beforehand.
  std::ranges::copy(*bytes, tiles.begin() + static_cast<std::ptrdiff_t>(offset));
  return {};
}

}  // namespace

VividResult<Bytes> decode_level_layout(const Bundle& bundle, std::uint8_t bank, std::uint8_t number) {
  // Each layout bank holds 16 two-byte pointers. `number` is 0..15 because the caller masks it to
  // a nibble.
  const auto place = static_cast<std::uint16_t>(kLayoutPointers + 2 * number);
  auto pointer = bank_read(bundle, bank, place, 2);
  if (!pointer) return invalid_pointer(bank, place);
  Bytes layout;
  layout.reserve(kLevelLayoutBytes);
  // The address is 32 bits wide so that stepping past 0x7FFF is caught by the range check instead
  // of wrapping to a low address.
  std::uint32_t address = le_word(*pointer, 0);
  while (true) {
    if (address < 0x4000 || address > 0x7FFF) return invalid_pointer(bank, static_cast<std::uint16_t>(address));
    auto value = bank_read(bundle, bank, static_cast<std::uint16_t>(address), 1);
    if (!value) return invalid_pointer(bank, static_cast<std::uint16_t>(address));
    const std::uint8_t v = (*value)[0];
    const std::size_t position = layout.size();
    // Bit 7 marks a run. The stored value always has that bit cleared.
    layout.push_back(v & 0x7F);
    if (v < 0x80) {
      if (layout.size() == kLevelLayoutBytes) break;
      address += 1;
      continue;
    }
    const std::uint32_t count_address = address + 1;
    // The count byte would lie just outside the bank window.
    if (count_address == 0x8000) return invalid_pointer(bank, 0x8000);
    auto count = bank_read(bundle, bank, static_cast<std::uint16_t>(count_address), 1);
    if (!count) return invalid_pointer(bank, static_cast<std::uint16_t>(count_address));
    // A count byte of 0 means 256 copies.
    const std::size_t copies = (*count)[0] == 0 ? 256 : (*count)[0];
    // A run emits its value once plus `copies` more. For example, 0x85 followed by count 3 gives
    // four 0x05 bytes. The cap keeps the total from passing kLevelLayoutBytes, so the loop ends
    // exactly at that size.
    layout.insert(layout.end(), std::min(copies, kLevelLayoutBytes - 1 - position), static_cast<std::uint8_t>(v & 0x7F));
    if (layout.size() == kLevelLayoutBytes) break;
    address += 2;
  }
  return layout;
}

VividResult<LevelPresentation> build_level_presentation(const Bundle& bundle, std::size_t level) {
  LevelPresentation record;
  // The graphics set is config / 16. Config values of 0x40 or more would give set 4 or higher and
  // are refused.
  const std::uint8_t config = bundle.level_config[level];
  if (config >= 0x40) {
    return std::unexpected(VividError::invalid_bundle(
        fmt::format("level {} graphics set {} is outside the $0763 table", level, config / 16)));
  }
  const std::size_t set = config / 16;
  record.tiles.assign(kLevelTileBlockBytes, 0);

  // extra_pointers holds one two-byte little-endian address per set.
  const std::uint16_t extra = le_word(bundle.extra_pointers, 2 * set);
  if (auto piece = copy_piece(bundle, kExtraTileBank, extra, 0x7C80, kExtraPieceBytes, record.tiles, kExtraPieceOffset);
      !piece) {
    return std::unexpected(piece.error());
  }
  // Set 3 gives 0x7900, and its 0x300-byte piece ends at 0x7C00.
  const auto set_address = static_cast<std::uint16_t>(0x7000 + 0x300 * set);
  if (auto piece = copy_piece(bundle, kSetTileBank, set_address, 0x7FFF, kSetPieceBytes, record.tiles, kSetPieceOffset);
      !piece) {
    return std::unexpected(piece.error());
  }
  // Each enemy_sets and tile_sets entry is four bytes: the bank at +0 and a little-endian address
  // at +2.
  const std::uint8_t enemy_bank = bundle.enemy_sets[4 * level];
  const std::uint16_t enemy_address = le_word(bundle.enemy_sets, 4 * level + 2);
  if (auto piece =
          copy_piece(bundle, enemy_bank, enemy_address, 0x7C80, kEnemyPieceBytes, record.tiles, kEnemyPieceOffset);
      !piece) {
    return std::unexpected(piece.error());
  }
  const std::uint8_t tile_set_bank = bundle.tile_sets[4 * level];
  const std::uint16_t tile_set_address = le_word(bundle.tile_sets, 4 * level + 2);
  if (auto piece = copy_piece(bundle, tile_set_bank, tile_set_address, 0x7A00, kTileSetPieceBytes, record.tiles,
                              kTileSetPieceOffset);
      !piece) {
    return std::unexpected(piece.error());
  }

  // Unlike copy_piece, these reads pass bank_read's own error through unchanged.
  auto common = bank_read(bundle, kBank1CommonBank, kBank1CommonAddress, kBank1CommonBytes);
  if (!common) return std::unexpected(common.error());
  auto own = bank_read(bundle, kBank1LevelBank, bank1_level_address(level), kBank1LevelBytes);
  if (!own) return std::unexpected(own.error());
  record.tiles_bank1.assign(common->begin(), common->end());
  record.tiles_bank1.insert(record.tiles_bank1.end(), own->begin(), own->end());

  auto bg = bank_copy(bundle, kLevelPaletteBank, static_cast<std::uint16_t>(kBgPalettes + 64 * level), 64);
  if (!bg) return std::unexpected(bg.error());
  auto obj = bank_copy(bundle, kLevelPaletteBank, static_cast<std::uint16_t>(kObjPalettes + 64 * level), 64);
  if (!obj) return std::unexpected(obj.error());
  // The parse only validates the palettes. The raw bytes are what the record stores.
  if (auto parsed = video::VqxPalettes::from_ram(*bg, *obj); !parsed) {
    return std::unexpected(
        VividError::invalid_bundle(fmt::format("level {} palettes: {}", level, parsed.error().message())));
  }
  record.bg_palettes = std::move(*bg);
  record.obj_palettes = std::move(*obj);

  const auto header = std::span<const std::uint8_t>(bundle.level_headers).subspan(kLevelHeaderBytes * level,
                                                                                  kLevelHeaderBytes);
  auto metatile_bytes =
      bundle.bank_slice(kMetatileBank, le_word(header, kHeaderMetatileAddress), level_docs::kMetatileTableBytes);
  if (!metatile_bytes) return std::unexpected(metatile_bytes.error());
  auto metatiles = level_docs::MetatileTable::from_bytes(*metatile_bytes);
  if (!metatiles) return std::unexpected(VividError::invalid_bundle(metatiles.error()));
  record.metatiles = std::move(*metatiles);

  // Only the low nibble of header byte 18 selects the layout, giving 0..15 to match the 16
  // pointers.
  auto layout = decode_level_layout(bundle, header[kHeaderLayoutBank], header[kHeaderLayoutNumber] & 0x0F);
  if (!layout) return std::unexpected(layout.error());
  record.layout = std::move(*layout);

  const Bytes& stream = bundle.spawn_streams[level];
  auto spawns = level_docs::unpack_spawn_stream(stream);
  // Spawn records are three bytes each, so a 30-byte stream must unpack to exactly 10 spawns.
  if (!spawns || spawns->size() != stream.size() / 3) {
    return std::unexpected(VividError::invalid_bundle(fmt::format("level {:02X} spawn stream", level)));
  }
  record.spawns = std::move(*spawns);

  // Each level's status-row pointer is a two-byte little-endian address at 0x6000 + 2L, pointing
  // to kStatusRowTiles attribute bytes in the same bank.
  auto status_pointer = bank_read(bundle, kStatusRowBank, static_cast<std::uint16_t>(kStatusRowPointers + 2 * level), 2);
  if (!status_pointer) return std::unexpected(status_pointer.error());
  auto tile_attrs = bank_copy(bundle, kTileAttrBank, static_cast<std::uint16_t>(0x4000 + 256 * level), 256);
  if (!tile_attrs) return std::unexpected(tile_attrs.error());
  record.tile_attrs = std::move(*tile_attrs);
  auto status_attrs = bank_copy(bundle, kStatusRowBank, le_word(*status_pointer, 0), kStatusRowTiles);
  if (!status_attrs) return std::unexpected(status_attrs.error());
  record.status_row_attrs = std::move(*status_attrs);

  // Bits 1..3 of the config decide the variant; bit 0 and the set nibble are ignored. So 0x12
  // gives true and 0x11 gives false.
  record.player_variant = (config & 0x0E) != 0;
  return record;
}

VividResult<LevelPresentations> build_level_presentations(const Bundle& bundle) {
  LevelPresentations out;
  out.levels.reserve(kLevelCount);
  for (std::size_t level = 0; level < kLevelCount; ++level) {
    auto record = build_level_presentation(bundle, level);
    if (!record) return std::unexpected(record.error());
    const std::uint8_t bank = mapping_bank(level);
    // Levels 10 and above use mapping kind 1.
    const std::uint8_t kind = level >= 10 ? 1 : 0;
    const auto shared = std::ranges::find_if(
        out.mapping_sets, [&](const SharedMappingSet& entry) { return entry.bank == bank && entry.kind == kind; });
    // The index is taken before any push. When no set matches, `shared` equals end and the index
    // equals the current size, which is exactly where push_back puts the new set.
    record->mapping_set = static_cast<std::size_t>(shared - out.mapping_sets.begin());
    if (shared == out.mapping_sets.end()) {
      // Reached only the first time a bank and kind pair appears. Later levels with the same pair
      // reuse the stored set.
      auto set = read_sprite_mappings(bundle, bank, kMappingTables[kind].address, kMappingTables[kind].count);
      if (!set) return std::unexpected(set.error());
      out.mapping_sets.push_back({bank, kind, std::move(*set)});
    }
    out.levels.push_back(std::move(*record));
  }
  return out;
}

}  // namespace orv2::vivid

/*
 * Builds a synthetic 1 MiB colour image and bundles around it. layout() first fills the copy-only
 * banks and the start of bank 1 with an offset-derived pattern, then writes level tables, sprite
 * lists and overworld patches over zeros, and the configuration bytes last; vivid_image lets a
 * test edit those bytes before the digest is taken. vivid_bundle reads the default image into a
 * bundle once per process, zero_bundle assembles a bundle directly, and poke and poke_word write
 * into a bundle's banks by banked address.
 */
#include "tests/support/vivid_image.hpp"

#include <algorithm>
#include <array>

#include "tests/support/cartridge_builder.hpp"
#include "vivid/digest_text.hpp"

namespace orv2::test {
namespace {

constexpr std::size_t kImageSize = 0x100000;
constexpr std::size_t kHeaderPointerTable = 0x55CB;  // 32 LE words, bank 1
constexpr std::size_t kSpawnPointerTable = 0xE037;   // 32 LE words, bank 3 address 0x6037
constexpr std::size_t kLevelConfig = 0x360A;         // 32 bytes
constexpr std::size_t kEnemySets = 0x362A;           // 32 x (bank, -, LE address)
constexpr std::size_t kTileSets = 0x36AA;            // 32 x (bank, -, LE address)
constexpr std::size_t kExtraPointers = 0x0763;       // 4 LE addresses, bank 7
constexpr std::size_t kArenaMaps = 0x26B5;           // 7 LE addresses, bank 8
constexpr std::uint8_t kConfigBank = 0x24;
constexpr std::uint16_t kConfigAddress = 0x7D00;     // 64 x 0xFF, 32 x 0x01

constexpr std::uint8_t kEnemyBank = 0x09;            // enemy tiles, 0x380 bytes a level
constexpr std::uint8_t kTileSetBank = 0x0A;          // tile sets, 0x600 bytes a level
constexpr std::uint16_t kStatusRowPointers = 0x6000;  // bank 0x24: per level a LE address
constexpr std::uint16_t kStatusRowAttrs = 0x6100;     // bank 0x24: 20 bytes a level
constexpr std::uint16_t kLayoutPointers = 0x42F0;     // in the layout bank: 16 LE addresses
constexpr std::uint16_t kLayoutStreams = 0x4400;      // 0x100 bytes a layout

// Sprite pointer tables and the tiny lists they lead to, in each table's bank.
struct PointerTableSpot {
  std::uint8_t bank;
  std::uint16_t table;
  std::uint16_t count;
};
// Several tables share a bank (0x23, 0x2C and 0x2D each hold two), and write_sprite_lists writes
// the bodies only once per bank.
constexpr std::array<PointerTableSpot, 8> kMappingTables = {{
    {0x23, 0x40B1, 168}, {0x23, 0x4F11, 228}, {0x28, 0x4F11, 228}, {0x3A, 0x4F11, 228},
    {0x2C, 0x4000, 242}, {0x2C, 0x6000, 242}, {0x2D, 0x4000, 242}, {0x2D, 0x6000, 242},
}};
constexpr std::uint16_t kMappingBodies = 0x7000;  // body k (k entries, then 0x80) at + 0x10 k

// Metasprites: bank 0x0F's 17 and bank 0x18's 188. Entries 130..187 of bank 0x18's table are
// the route-patch pointers, whose streams must end as metasprites too: an entry with tile 0xFF
// follows the last stream.
constexpr PointerTableSpot kExtraMetasprites = {0x0F, 0x4C4D, 17};
constexpr PointerTableSpot kMetasprites = {0x18, 0x62E6, 130};
constexpr std::uint16_t kMetaspriteBody = 0x6800;  // in both banks: one sprite, then the end entry

constexpr PointerTableSpot kBossLists = {0x19, 0x6092, 118};
constexpr std::uint16_t kBossListBodies = 0x6200;  // list n % 2: an origin record and a cell, or empty

// Banks whose bytes are only ever copied: a pattern there shows a copy taken from the wrong place.
constexpr std::array<std::uint8_t, 21> kPatternBanks = {0x06, 0x07, 0x08, 0x09, 0x0A, 0x0C, 0x0D,
                                                        0x0E, 0x10, 0x11, 0x1B, 0x1D, 0x20, 0x21,
                                                        0x25, 0x26, 0x29, 0x2A, 0x2B, 0x36, 0x37};
constexpr std::size_t kMovementEnd = 0x45C8;  // bank 1: the movement curves' ranges end here

// Little-endian: 0x6100 is stored as 0x00, 0x61.
void put_word(std::vector<std::uint8_t>& image, std::size_t offset, std::uint16_t word) {
  image[offset] = static_cast<std::uint8_t>(word & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

void put(std::vector<std::uint8_t>& image, std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
  std::ranges::copy(bytes, image.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Bytes step by 131 within a bank, plus 7 per bank number (offset >> 14), so equal addresses in
// different banks differ: offset 0x4000 gives 0x07, offset 0x8000 gives 0x0E.
std::uint8_t pattern_byte(std::size_t offset) { return static_cast<std::uint8_t>(offset * 131 + (offset >> 14) * 7); }

// Entry n sits at table + 2n in the spot's bank and holds target(n), little-endian.
void fill_pointer_table(std::vector<std::uint8_t>& image, const PointerTableSpot& spot,
                        const std::function<std::uint16_t(std::size_t)>& target) {
  for (std::size_t n = 0; n < spot.count; ++n) {
    put_word(image, vivid_offset(spot.bank, static_cast<std::uint16_t>(spot.table + 2 * n)), target(n));
  }
}

// For each level, fills its slot in the fixed tables, its header, its spawn stream and its
// status-row attributes, then writes the level-independent extra pointers, arena maps and layout
// streams.
void write_levels(std::vector<std::uint8_t>& image) {
  for (std::size_t level = 0; level < vivid::kLevelCount; ++level) {
    image[kLevelConfig + level] = vivid_level_config(level);
    image[kEnemySets + 4 * level] = kEnemyBank;
    // Enemy sets cycle every 16 levels, 0x380 apart: level 15 points at 0x4000 + 0x3480 = 0x7480,
    // inside bank 0x09's window.
    put_word(image, kEnemySets + 4 * level + 2, static_cast<std::uint16_t>(0x4000 + 0x380 * (level % 16)));
    image[kTileSets + 4 * level] = kTileSetBank;
    put_word(image, kTileSets + 4 * level + 2, static_cast<std::uint16_t>(0x4000 + 0x600 * (level % 8)));

    const std::size_t header = vivid_level_header_offset(level);
    // Bank 1 addresses equal file offsets, so the header's offset doubles as its pointer: level
    // 31's header is at 0x5800 + 620 = 0x5A6C.
    put_word(image, kHeaderPointerTable + 2 * level, static_cast<std::uint16_t>(header));
    image[header + 10] = static_cast<std::uint8_t>(level);
    put_word(image, header + 11, static_cast<std::uint16_t>(0x4000 + 0x200 * (level % 16)));  // metatiles, bank 8
    image[header + 13] = kVividLayoutBank;
    image[header + 18] = static_cast<std::uint8_t>(0x10 | (level % 16));  // scene nibble, layout number

    const std::uint16_t stream = vivid_spawn_stream_address(level);
    put_word(image, kSpawnPointerTable + 2 * level, stream);
    // Bank 3 maps address A to offset A + 0x8000; a stream is at most 4 records plus the end mark,
    // 13 bytes, inside its 0x40 slot.
    std::size_t at = std::size_t{stream} + 0x8000;
    for (std::size_t record = 0; record < vivid_spawn_record_count(level); ++record) {
      image[at++] = static_cast<std::uint8_t>(level);  // never 0xFF, the end mark
      image[at++] = static_cast<std::uint8_t>(record);
      image[at++] = static_cast<std::uint8_t>(0x10 + record);
    }
    // Level 3's stream reads 03 00 10, 03 01 11, 03 02 12, FF; level 0's is FF alone.
    image[at] = 0xFF;

    const auto attrs = static_cast<std::uint16_t>(kStatusRowAttrs + 20 * level);
    // Bank 0x24's pointer table at 0x6000 leads each level to its own 20 attribute bytes from
    // 0x6100 on, whose values are level + column.
    put_word(image, vivid_offset(kConfigBank, static_cast<std::uint16_t>(kStatusRowPointers + 2 * level)), attrs);
    for (std::size_t column = 0; column < 20; ++column) {
      image[vivid_offset(kConfigBank, attrs) + column] = static_cast<std::uint8_t>(level + column);
    }
  }
  for (std::size_t set = 0; set < 4; ++set) {
    put_word(image, kExtraPointers + 2 * set, static_cast<std::uint16_t>(0x4000 + 0x380 * set));
  }
  for (std::size_t arena = 0; arena < 7; ++arena) {
    put_word(image, kArenaMaps + 2 * arena, static_cast<std::uint16_t>(0x6000 + 0x200 * arena));
  }
  // Each of the 16 layouts gets a pointer and a 97-byte stream (one byte, then 48 two-byte runs)
  // in a 0x100 slot; value is layout + 1, so never zero, and layout 0 writes 01, then 81 00
  // repeated. The runs total 1 + 48 x 257 = 12,337 bytes, 49 past 0x3000 = 12,288.
  for (std::uint8_t layout = 0; layout < 16; ++layout) {
    const auto stream = static_cast<std::uint16_t>(kLayoutStreams + 0x100 * layout);
    put_word(image, vivid_offset(kVividLayoutBank, static_cast<std::uint16_t>(kLayoutPointers + 2 * layout)), stream);
    const auto value = static_cast<std::uint8_t>(layout + 1);
    std::size_t at = vivid_offset(kVividLayoutBank, stream);
    image[at++] = value;
    for (std::size_t run = 0; run < 48; ++run) {  // 1 + 48 x 257 bytes: the last run is clipped
      image[at++] = static_cast<std::uint8_t>(0x80 | value);
      image[at++] = 0x00;
    }
  }
}

// Mapping tables point entry n at body n % 3; body k holds k four-byte entries, then 0x80.
void write_sprite_lists(std::vector<std::uint8_t>& image) {
  std::vector<std::uint8_t> mapping_banks;
  for (const PointerTableSpot& spot : kMappingTables) {
    fill_pointer_table(image, spot, [](std::size_t n) {
      return static_cast<std::uint16_t>(kMappingBodies + 0x10 * (n % kVividMappingKinds));
    });
    // Tables sharing a bank share its bodies, so a bank already in mapping_banks is skipped once
    // its own table is filled.
    if (std::ranges::find(mapping_banks, spot.bank) != mapping_banks.end()) continue;
    mapping_banks.push_back(spot.bank);
    for (std::size_t kind = 0; kind < kVividMappingKinds; ++kind) {
      std::size_t at = vivid_offset(spot.bank, static_cast<std::uint16_t>(kMappingBodies + 0x10 * kind));
      for (std::size_t entry = 0; entry < kind; ++entry) {
        // Entry e's second byte is 0xF8 + 8e in 8 bits, so kind 2 writes F0 F8 00 00, F0 00 02 00,
        // 80: nine bytes, inside the 0x10 stride.
        put(image, at, {0xF0, static_cast<std::uint8_t>(0xF8 + 8 * entry), static_cast<std::uint8_t>(2 * entry), 0});
        at += 4;
      }
      image[at] = 0x80;
    }
  }

  for (const PointerTableSpot& spot : {kExtraMetasprites, kMetasprites}) {
    // Every entry of both tables leads to the same body at 0x6800 in that table's own bank.
    fill_pointer_table(image, spot, [](std::size_t) { return kMetaspriteBody; });
    put(image, vivid_offset(spot.bank, kMetaspriteBody), {0xF8, 0xF8, 0x10, 0x00, 0x00, 0x00, 0xFF, 0x00});
  }

  // Even lists lead to 0x6200, odd lists to 0x6210, which holds only 0x80.
  fill_pointer_table(image, kBossLists,
                     [](std::size_t n) { return static_cast<std::uint16_t>(kBossListBodies + 0x10 * (n % 2)); });
  put(image, vivid_offset(kBossLists.bank, kBossListBodies), {0x88, 0x10, 0xF0, 0xF8, 0x20, 0x00, 0x80});
  image[vivid_offset(kBossLists.bank, kBossListBodies + 0x10)] = 0x80;
}

void write_overworld(std::vector<std::uint8_t>& image) {
  // The returned value is used as the image offset where the closing entry goes.
  const std::uint32_t streams_end = write_map_patches(image);
  // The streams read as metasprites end at the entry after the last one.
  put(image, streams_end, {0x00, 0x00, 0xFF, 0x00});
}

std::vector<std::uint8_t> layout() {
  std::vector<std::uint8_t> image(kImageSize);
  // Every byte of each copy-only bank's 0x4000..0x7FFF window gets the pattern; bank 1 gets it
  // only from 0x4000 up to 0x45C8, 1,480 bytes, leaving its tables and headers to write_levels.
  for (const std::uint8_t bank : kPatternBanks) {
    for (std::size_t i = vivid_offset(bank, 0x4000); i < vivid_offset(bank, 0x4000) + 0x4000; ++i) {
      image[i] = pattern_byte(i);
    }
  }
  for (std::size_t i = 0x4000; i < kMovementEnd; ++i) image[i] = pattern_byte(i);
  write_levels(image);
  write_sprite_lists(image);
  write_overworld(image);
  std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(vivid_offset(kConfigBank, kConfigAddress)), 64,
              std::uint8_t{0xFF});
  std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(vivid_offset(kConfigBank, kConfigAddress) + 64), 32,
              std::uint8_t{0x01});
  return image;
}

}  // namespace

std::size_t vivid_level_header_offset(std::size_t level) { return 0x5800 + 20 * level; }

std::uint16_t vivid_spawn_stream_address(std::size_t level) {
  return static_cast<std::uint16_t>(0x6100 + 0x40 * level);
}

std::size_t vivid_spawn_record_count(std::size_t level) { return level % 5; }

// Level 7 gives 3 << 4 | 0x02 = 0x32, level 6 gives 0x20, level 4 gives 0x02.
std::uint8_t vivid_level_config(std::size_t level) {
  return static_cast<std::uint8_t>((level % 4) << 4 | (level % 3 == 1 ? 0x02 : 0x00));
}

VividImage vivid_image(const std::function<void(std::vector<std::uint8_t>&)>& edit) {
  VividImage image{layout(), {}};
  // The digest is taken after the edit, so it always matches the returned bytes.
  if (edit) edit(image.bytes);
  image.sha256 = vivid::sha256_hex(image.bytes);
  return image;
}

const VividBundle& vivid_bundle() {
  // A function-local static: the image is built and read on the first call only, and C++ makes
  // that first initialization thread-safe.
  static const VividBundle made = [] {
    VividImage image = vivid_image();
    auto bundle = vivid::Bundle::from_vivid_rom(image.bytes, image.sha256);
    return VividBundle{std::move(image), std::move(*bundle)};
  }();
  return made;
}

vivid::Bundle zero_bundle() {
  vivid::Bundle bundle;
  bundle.schema = vivid::kBundleSchema;
  bundle.source_sha256 = std::string(vivid::SUPPORTED_VIVID_SHA256);
  // Table lengths match the image's: 32 config bytes, 32 x 4 enemy and tile set bytes, 4 and 7
  // two-byte pointers, 32 x 20 header bytes.
  bundle.level_config.assign(32, 0);
  bundle.enemy_sets.assign(128, 0);
  bundle.tile_sets.assign(128, 0);
  bundle.extra_pointers.assign(8, 0);
  bundle.arena_maps.assign(14, 0);
  bundle.level_headers.assign(640, 0);
  bundle.movement.assign(968, 0);
  bundle.spawn_streams.assign(vivid::kLevelCount, vivid::Bytes{0xFF});
  for (const std::uint8_t bank : vivid::PRESENTATION_BANKS) bundle.banks[bank].assign(vivid::kBankSize, 0);
  // The same 96 configuration bytes that layout() writes: 64 x 0xFF, then resize pads with 32 x
  // 0x01.
  std::vector<std::uint8_t> config(64, 0xFF);
  config.resize(96, 0x01);
  poke(bundle, kConfigBank, kConfigAddress, config);
  return bundle;
}

void poke(vivid::Bundle& bundle, std::uint8_t bank, std::uint16_t address, std::span<const std::uint8_t> bytes) {
  // The offset into a carried bank is address - 0x4000: 0x7D00 lands at index 0x3D00.
  std::ranges::copy(bytes, bundle.banks.at(bank).begin() + (address - 0x4000));
}

void poke(vivid::Bundle& bundle, std::uint8_t bank, std::uint16_t address, std::initializer_list<std::uint8_t> bytes) {
  poke(bundle, bank, address, std::span(bytes.begin(), bytes.size()));
}

void poke_word(vivid::Bundle& bundle, std::uint8_t bank, std::uint16_t address, std::uint16_t word) {
  poke(bundle, bank, address, {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)});
}

}  // namespace orv2::test

/*
 * Reads the colour bundle out of the supported image and answers bounded reads of its carried
 * banks. from_vivid_rom first matches the image's size and digest. It then fills the movement
 * curves, the fixed tables, one spawn stream per level, the level headers and the banks, each
 * through image_range so that no read leaves the image. The first failure is returned as it
 * stands. Banked addresses become file offsets through file_offset, except in bank 1, where the
 * two agree.
 */
#include "vivid/bundle.hpp"

#include "vivid/digest_text.hpp"

namespace orv2::vivid {
namespace {

constexpr std::uint16_t kBankWindowStart = 0x4000;
constexpr std::uint32_t kBankWindowEnd = 0x8000;  // one past the last banked address

// A table copied whole from a fixed file offset.
struct FixedTable {
  std::size_t offset;
  std::size_t length;
  // A member pointer, so from_vivid_rom can fill every table in one loop.
  Bytes Bundle::*field;
};

constexpr std::array<FixedTable, 5> kFixedTables = {{
    // offset  length  field
    {0x360A, 32, &Bundle::level_config},
    {0x362A, 128, &Bundle::enemy_sets},
    {0x36AA, 128, &Bundle::tile_sets},
    {0x0763, 8, &Bundle::extra_pointers},
    {0x26B5, 14, &Bundle::arena_maps},
}};

// file_offset(1, a) is 0x4000 + (a - 0x4000), which is just a, so the movement and header reads
// use bank-1 addresses directly as file offsets.
constexpr std::uint8_t kMovementBank = 1;  // where the file offset equals the address

struct BankRange {
  std::uint16_t address;
  std::uint16_t length;
};

// The movement curves: character 0's half, then character 1's, each a 256-byte table and three
// 76-byte ones.
constexpr std::array<BankRange, 8> kMovementRanges = {{
    {0x4000, 256},
    {0x4200, 76},
    {0x424C, 76},
    {0x4298, 76},
    {0x42E4, 256},
    {0x44E4, 76},
    {0x4530, 76},
    {0x457C, 76},
}};

constexpr std::uint8_t kSpawnBank = 3;
constexpr std::uint16_t kSpawnPointerTable = 0x6037;  // bank 3: one 16-bit LE pointer per level
constexpr std::uint8_t kSpawnStreamEnd = 0xFF;
constexpr std::size_t kSpawnRecordSize = 3;

constexpr std::uint8_t kHeaderBank = 1;
constexpr std::size_t kHeaderPointerTable = 0x55CB;  // file offset: one 16-bit LE pointer per level
constexpr std::size_t kLevelHeaderSize = 20;

// Callers check that the address lies inside the window first. For example, bank 3 at 0x6037 gives
// 0xC000 + 0x2037 = 0xE037.
constexpr std::size_t file_offset(std::uint8_t bank, std::uint16_t address) {
  return std::size_t{bank} * kBankSize + (address - kBankWindowStart);
}

// `length` bytes of the image from a file offset.
VividResult<std::span<const std::uint8_t>> image_range(std::span<const std::uint8_t> image, std::size_t start,
                                                       std::size_t length) {
  // start is compared before image.size() - start is taken, so the subtraction never wraps. A
  // start equal to the size with length 0 gives an empty span.
  if (start > image.size() || length > image.size() - start) {
    return std::unexpected(VividError::RangeOutsideRom{start, length});
  }
  return image.subspan(start, length);
}

std::uint16_t little_endian_word(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Concatenates the 8 ranges in table order: 256 + 3 × 76 = 484 bytes per character, 968 in all.
VividResult<Bytes> read_movement_curves(std::span<const std::uint8_t> image) {
  Bytes curves;
  for (const BankRange& range : kMovementRanges) {
    if (range.address < kBankWindowStart || std::uint32_t{range.address} + range.length > kBankWindowEnd) {
      return std::unexpected(VividError::InvalidPointer{range.address, kMovementBank});
    }
    auto bytes = image_range(image, range.address, range.length);
    if (!bytes) return std::unexpected(bytes.error());
    curves.insert(curves.end(), bytes->begin(), bytes->end());
  }
  return curves;
}

VividResult<Bytes> read_spawn_stream(std::span<const std::uint8_t> image, std::size_t level) {
  // Level 31's pointer sits at 0x6037 + 62 = 0x6075, which is file offset 0xE075.
  const auto pointer_address = static_cast<std::uint16_t>(kSpawnPointerTable + 2 * level);
  if (pointer_address < kBankWindowStart || pointer_address > kBankWindowEnd - 2) {
    return std::unexpected(VividError::InvalidPointer{pointer_address, kSpawnBank});
  }
  auto pointer = image_range(image, file_offset(kSpawnBank, pointer_address), 2);
  if (!pointer) return std::unexpected(pointer.error());

  Bytes stream;
  // Walks 3-byte records from the level's pointer until a record whose first byte is 0xFF. The
  // address grows by 3 each pass, so a stream that never ends is refused at the window's end
  // instead of looping on.
  for (std::uint16_t address = little_endian_word(*pointer);;
       address = static_cast<std::uint16_t>(address + 3)) {
    if (address < kBankWindowStart || address >= kBankWindowEnd) {
      return std::unexpected(VividError::InvalidPointer{address, kSpawnBank});
    }
    const std::size_t offset = file_offset(kSpawnBank, address);
    auto first = image_range(image, offset, 1);
    if (!first) return std::unexpected(first.error());
    // This 0xFF is not copied here; one is appended after the loop, so a level with no records
    // gives {0xFF}.
    if ((*first)[0] == kSpawnStreamEnd) break;
    // The whole record must stay in the bank.
    if (address > kBankWindowEnd - kSpawnRecordSize) {
      return std::unexpected(VividError::InvalidPointer{address, kSpawnBank});
    }
    auto record = image_range(image, offset, kSpawnRecordSize);
    if (!record) return std::unexpected(record.error());
    stream.insert(stream.end(), record->begin(), record->end());
  }
  stream.push_back(kSpawnStreamEnd);
  return stream;
}

VividResult<Bytes> read_level_headers(std::span<const std::uint8_t> image) {
  Bytes headers;
  // 32 headers of 20 bytes, 640 in all, level 0 first.
  headers.reserve(kLevelCount * kLevelHeaderSize);
  for (std::size_t level = 0; level < kLevelCount; ++level) {
    auto pointer_bytes = image_range(image, kHeaderPointerTable + 2 * level, 2);
    if (!pointer_bytes) return std::unexpected(pointer_bytes.error());
    const std::uint16_t pointer = little_endian_word(*pointer_bytes);
    // 0x7FEC is the last start whose 20 bytes end by 0x8000. The pointer doubles as the file
    // offset because the headers lie in bank 1.
    if (pointer < kBankWindowStart || pointer > kBankWindowEnd - kLevelHeaderSize) {
      return std::unexpected(VividError::InvalidPointer{pointer, kHeaderBank});
    }
    auto header = image_range(image, pointer, kLevelHeaderSize);
    if (!header) return std::unexpected(header.error());
    headers.insert(headers.end(), header->begin(), header->end());
  }
  return headers;
}

VividResult<std::map<std::uint8_t, Bytes>> read_banks(std::span<const std::uint8_t> image) {
  std::map<std::uint8_t, Bytes> banks;
  for (const std::uint8_t bank : PRESENTATION_BANKS) {
    // Bank 0 and anything past 63 are refused, reported at address 0x4000. Bank 63 ends exactly at
    // 0x100000.
    if (bank < 1 || bank > 63) return std::unexpected(VividError::InvalidPointer{kBankWindowStart, bank});
    // Bank n occupies file offsets from n × 0x4000, so bank 5 starts at 0x14000.
    auto bytes = image_range(image, std::size_t{bank} * kBankSize, kBankSize);
    if (!bytes) return std::unexpected(bytes.error());
    banks.emplace(bank, Bytes(bytes->begin(), bytes->end()));
  }
  return banks;
}

}  // namespace

VividResult<Bundle> Bundle::from_vivid_rom(std::span<const std::uint8_t> image,
                                           std::string_view supported_sha256) {
  // The digest is computed before the size test, so a refusal reports both the digest found and
  // the image's length.
  std::string digest = sha256_hex(image);
  if (image.size() != kVividRomSize || digest != supported_sha256) {
    return std::unexpected(VividError::UnsupportedRom{std::move(digest), image.size()});
  }

  Bundle bundle;
  bundle.schema = kBundleSchema;
  bundle.source_sha256 = std::string(supported_sha256);

  auto movement = read_movement_curves(image);
  if (!movement) return std::unexpected(movement.error());
  bundle.movement = std::move(*movement);

  for (const FixedTable& table : kFixedTables) {
    auto bytes = image_range(image, table.offset, table.length);
    if (!bytes) return std::unexpected(bytes.error());
    bundle.*table.field = Bytes(bytes->begin(), bytes->end());
  }

  bundle.spawn_streams.reserve(kLevelCount);
  for (std::size_t level = 0; level < kLevelCount; ++level) {
    auto stream = read_spawn_stream(image, level);
    if (!stream) return std::unexpected(stream.error());
    bundle.spawn_streams.push_back(std::move(*stream));
  }

  auto headers = read_level_headers(image);
  if (!headers) return std::unexpected(headers.error());
  bundle.level_headers = std::move(*headers);

  auto banks = read_banks(image);
  if (!banks) return std::unexpected(banks.error());
  bundle.banks = std::move(*banks);

  // Even a bundle read from the right image must pass check before it is returned.
  if (auto checked = bundle.check(supported_sha256); !checked) return std::unexpected(checked.error());
  return bundle;
}

VividResult<std::span<const std::uint8_t>> Bundle::bank_slice(std::uint8_t bank, std::uint16_t address,
                                                              std::size_t length) const {
  // Every refusal names the requested bank and address, not which test failed.
  const VividError refused = VividError::InvalidPointer{address, bank};
  // Here the address must be below 0x8000. The length test runs after it so that 0x8000 - address
  // stays positive; for example, 0x7F00 allows at most 256 bytes.
  if (address < kBankWindowStart || address >= kBankWindowEnd || length > kBankWindowEnd - address) {
    return std::unexpected(refused);
  }
  const auto found = banks.find(bank);
  if (found == banks.end()) return std::unexpected(refused);
  const std::size_t offset = address - kBankWindowStart;
  // Bank bytes shorter than the requested range are refused by this size test rather than read
  // past.
  if (found->second.size() < offset + length) return std::unexpected(refused);
  return std::span(found->second).subspan(offset, length);
}

}  // namespace orv2::vivid

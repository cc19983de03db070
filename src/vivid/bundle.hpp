#pragma once

// The colour data read once from the supported colour image: a few fixed tables, the level
// headers, the spawn streams, the movement curves and whole banks of graphics and palettes. Kept
// in the cache as "bundle.json" and turned into the colour presentation.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vivid/supported_image.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

using Bytes = std::vector<std::uint8_t>;

// The banks a bundle carries, ascending: 0x05-0x15, 0x17-0x21, 0x23-0x2D, 0x36, 0x37, 0x3A.
inline constexpr std::array<std::uint8_t, 42> PRESENTATION_BANKS = {
    0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12,
    0x13, 0x14, 0x15, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21,
    0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x36, 0x37, 0x3A,
};

inline constexpr std::size_t kBankSize = 0x4000;
inline constexpr std::size_t kLevelCount = 32;
// The longest "bundle.json" read; a valid bundle makes about 1.4 MB.
inline constexpr std::size_t kBundleJsonLimit = 0x800000;

// Fields in declaration order, which is also the order of the JSON keys.
struct Bundle {
  std::uint32_t schema = 0;             // the bundle format's version, kBundleSchema
  std::string source_sha256;            // digest of the image it was read from
  Bytes level_config;                   // 32: one configuration byte per level (file offset 0x360A)
  Bytes enemy_sets;                     // 128: per level a bank, one more byte, a 16-bit LE address (0x362A)
  Bytes tile_sets;                      // 128: per level, laid out like enemy_sets (0x36AA)
  Bytes extra_pointers;                 // 8: four 16-bit LE pointers, one per graphics set (0x0763)
  Bytes arena_maps;                     // 14: seven 16-bit LE addresses, one per arena (0x26B5)
  Bytes level_headers;                  // 640: 32 level headers of 20 bytes, level 0 first
  std::map<std::uint8_t, Bytes> banks;  // bank number -> its 0x4000 bytes, the PRESENTATION_BANKS
  Bytes movement;                       // 968: the movement curves, two halves of 484 bytes
  std::vector<Bytes> spawn_streams;     // 32: per level 3-byte spawn records and a closing 0xFF

  // Reads the bundle out of the supported colour image (0x100000 bytes with that digest), every
  // read bounded, and checks it.
  static VividResult<Bundle> from_vivid_rom(std::span<const std::uint8_t> image,
                                            std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256);

  // `length` bytes of a carried bank from a banked address 0x4000-0x7FFF, without copying.
  VividResult<std::span<const std::uint8_t>> bank_slice(std::uint8_t bank, std::uint16_t address,
                                                        std::size_t length) const;

  // The bundle's own invariants: schema and source, field lengths, the bank set, and the one
  // supported character/friction/autoscroll configuration.
  VividResult<void> validate(std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256) const;

  // validate, then a trial build of the colour presentation, so a bundle that passes can be drawn.
  VividResult<void> check(std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256) const;

  // The compact JSON text of "bundle.json", after check: the same bundle always gives the same bytes.
  VividResult<Bytes> to_json(std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256) const;

  // The bundle a JSON text holds, once it passes check. Texts over 0x800000 bytes are refused unread.
  static VividResult<Bundle> from_json(std::span<const std::uint8_t> text,
                                       std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256);

  friend bool operator==(const Bundle&, const Bundle&) = default;
};

// The reading half of from_json: the size limit, the parse and the fields, without the check.
VividResult<Bundle> parse_bundle_json(std::span<const std::uint8_t> text);

}  // namespace orv2::vivid

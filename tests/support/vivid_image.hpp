#pragma once

// A synthetic colour image: 0x100000 bytes, zero but for what a successful bundle read and
// presentation build need (none of the edition's data): the fixed tables, the level header and
// spawn pointers, the supported configuration bytes, every sprite pointer table aimed at tiny
// terminated lists, layout streams, the status-row pointers, and the overworld's route patches and
// cursor poses shared with the synthetic cartridge. Banks read only as raw bytes (tiles, palettes,
// attribute maps, metatiles, movement curves) carry a pattern, so a copy from the wrong place shows.
// Any byte can be poked through `edit`; the image's digest is taken afterwards and stands in for
// the supported one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "vivid/bundle.hpp"

namespace orv2::test {

struct VividImage {
  std::vector<std::uint8_t> bytes;
  std::string sha256;  // the digest of `bytes`, handed to the code wherever the supported one is asked for
};

// The image offset of a banked address (bank 1's addresses are their own offsets).
constexpr std::size_t vivid_offset(std::uint8_t bank, std::uint16_t address) {
  return std::size_t{bank} * 0x4000 + (std::size_t{address} - 0x4000);
}

// The file offset of each level's 20-byte header (bank 1, so also its address).
std::size_t vivid_level_header_offset(std::size_t level);
// The bank-3 address of each level's spawn stream; its file offset is the address + 0x8000.
std::uint16_t vivid_spawn_stream_address(std::size_t level);
// The number of 3-byte spawn records of a level's stream: level % 5 (level 0 has none).
std::size_t vivid_spawn_record_count(std::size_t level);

// Facts of the default content that tests refer to.
// Level L's configuration byte: graphics set L % 4, and bit 1 (player variant 1) when L % 3 == 1.
std::uint8_t vivid_level_config(std::size_t level);
// Every level's layout lies in this bank, layout number L % 16; layout i is one byte i + 1, then
// runs of i + 1, clipped at 0x3000 bytes.
inline constexpr std::uint8_t kVividLayoutBank = 0x0B;
// Sprite mapping n of every mapping table has n % 3 entries.
inline constexpr std::size_t kVividMappingKinds = 3;

// The image, after `edit` (when given) has changed its bytes; the digest is taken afterwards.
VividImage vivid_image(const std::function<void(std::vector<std::uint8_t>&)>& edit = {});

// The default image and the bundle read from it, made once per process.
struct VividBundle {
  VividImage image;
  vivid::Bundle bundle;
};
const VividBundle& vivid_bundle();

// A bundle whose 42 banks are all zero but for the supported configuration bytes, with zeroed
// tables of the right lengths and well-formed empty spawn streams: the base on which reader tests
// poke the few bytes they need. Its source digest is the supported one.
vivid::Bundle zero_bundle();
// Writes bytes into a carried bank of a bundle at a banked address.
void poke(vivid::Bundle& bundle, std::uint8_t bank, std::uint16_t address, std::span<const std::uint8_t> bytes);
void poke(vivid::Bundle& bundle, std::uint8_t bank, std::uint16_t address, std::initializer_list<std::uint8_t> bytes);
void poke_word(vivid::Bundle& bundle, std::uint8_t bank, std::uint16_t address, std::uint16_t word);

}  // namespace orv2::test

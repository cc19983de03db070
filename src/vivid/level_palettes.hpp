#pragma once

// The palettes of a colour level: the live level's palette slots name which 64-byte palette RAM
// images the colour game would have loaded (a block of the colour image, or the level's own
// defaults), a few poked bytes change the object block, and a fade darkens the background.

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "core/level/vivid_palette_state.hpp"
#include "vivid/bundle.hpp"
#include "vivid/presentation.hpp"

namespace orv2::vivid {

// A slot of kind 1 names the 64 bytes at banked address `id` of this bank of the colour image.
inline constexpr std::uint16_t kImagePaletteKind = 1;
inline constexpr std::uint8_t kLevelPaletteBank = 0x26;

struct VividPaletteSlot {
  std::uint16_t kind = 0;  // 1: a palette of the colour image; anything else: the defaults
  std::uint16_t id = 0;    // banked address of that palette
};

struct VividPaletteSlots {
  VividPaletteSlot background;
  VividPaletteSlot objects;
  std::span<const level::PaletteByte> overrides;  // (index, value) pairs into the object block, in order
};

// The live level's slots: a chosen set is kind 1 at its address.
VividPaletteSlots palette_slots_of(const level::VividPaletteState& state);

struct VividPaletteBlocks {
  Bytes background;
  Bytes objects;
};

// The 64 image bytes of a kind-1 slot, else a copy of `defaults` (whatever its length). A
// palette missing from the image is "Vivid palette $XXXX missing; re-import the Vivid ROM".
std::expected<Bytes, std::string> vivid_palette_bytes(const Presentation& presentation, std::uint16_t kind,
                                                      std::uint16_t id, std::span<const std::uint8_t> defaults);

// Both blocks, background first (its error wins), then the override pairs written into the object
// block where they fit; a later pair for one index wins.
std::expected<VividPaletteBlocks, std::string> vivid_level_palettes(const VividPaletteSlots& slots,
                                                                    std::span<const std::uint8_t> background_defaults,
                                                                    std::span<const std::uint8_t> object_defaults,
                                                                    const Presentation& presentation);

// Every little-endian BGR555 word with each channel lowered by its amount (not below 0); an odd
// last byte is dropped and bit 15 comes out clear.
Bytes darken_rgb555_channels(std::span<const std::uint8_t> bytes, std::uint8_t red, std::uint8_t green,
                             std::uint8_t blue);

// The level's fade: with `fade` non-zero the background block is darkened, more strongly when bit
// 4 of `strength` is set; otherwise it is returned unchanged.
Bytes fade_level_background(std::span<const std::uint8_t> background, std::uint8_t fade, std::uint8_t strength);

}  // namespace orv2::vivid

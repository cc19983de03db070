/*
 * Turns a level's palette slots into byte blocks. vivid_level_palettes resolves the background
 * slot, then the object slot, through vivid_palette_bytes: a kind-1 slot reads 64 bytes from bank
 * 0x26 of the colour image, and any other kind copies the caller's defaults. Override pairs are
 * then written into the object block. Separately, fade_level_background chooses one of two amount
 * tables and hands them to darken_rgb555_channels, which lowers each channel of every colour word.
 */
#include "vivid/level_palettes.hpp"

#include <fmt/format.h>

namespace orv2::vivid {
namespace {

// 64 bytes hold 8 palettes of 4 two-byte colours, so colour c of palette p starts at byte 2 * (4 *
// p + c).
constexpr std::size_t kPaletteRamBytes = 64;

// Channel amounts of the two fade strengths: red, green, blue.
constexpr std::uint8_t kStrongFade[3] = {18, 8, 4};
constexpr std::uint8_t kMildFade[3] = {8, 4, 4};
constexpr std::uint8_t kStrongFadeBit = 0x10;

}  // namespace

VividPaletteSlots palette_slots_of(const level::VividPaletteState& state) {
  return {{state.background.present, state.background.address},
          {state.object.present, state.object.address},
          state.entries};
}

std::expected<Bytes, std::string> vivid_palette_bytes(const Presentation& presentation, std::uint16_t kind,
                                                      std::uint16_t id, std::span<const std::uint8_t> defaults) {
  // Defaults are copied without any bank lookup, so they cannot fail and may have any length.
  if (kind != kImagePaletteKind) return Bytes(defaults.begin(), defaults.end());
  const auto bytes = presentation.bank_slice(kLevelPaletteBank, id, kPaletteRamBytes);
  if (!bytes) return std::unexpected(fmt::format("Vivid palette ${:04X} missing; re-import the Vivid ROM", id));
  return Bytes(bytes->begin(), bytes->end());
}

std::expected<VividPaletteBlocks, std::string> vivid_level_palettes(const VividPaletteSlots& slots,
                                                                    std::span<const std::uint8_t> background_defaults,
                                                                    std::span<const std::uint8_t> object_defaults,
                                                                    const Presentation& presentation) {
  auto background = vivid_palette_bytes(presentation, slots.background.kind, slots.background.id, background_defaults);
  if (!background) return std::unexpected(std::move(background.error()));
  auto objects = vivid_palette_bytes(presentation, slots.objects.kind, slots.objects.id, object_defaults);
  if (!objects) return std::unexpected(std::move(objects.error()));
  for (const level::PaletteByte& pair : slots.overrides) {
    // Indices past the object block are skipped without error, even when the defaults block is
    // short.
    if (pair.index < objects->size()) (*objects)[pair.index] = pair.value;
  }
  return VividPaletteBlocks{std::move(*background), std::move(*objects)};
}

Bytes darken_rgb555_channels(std::span<const std::uint8_t> bytes, std::uint8_t red, std::uint8_t green,
                             std::uint8_t blue) {
  // Saturating subtraction: channel 20 less 8 gives 12, and channel 5 less 8 gives 0, not a
  // wrapped value.
  const auto lower = [](unsigned channel, unsigned amount) { return channel > amount ? channel - amount : 0u; };
  Bytes out;
  out.reserve(bytes.size() & ~std::size_t{1});
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned word = bytes[i] | (bytes[i + 1] << 8);
    const unsigned r = lower(word & 0x1F, red);
    const unsigned g = lower((word >> 5) & 0x1F, green);
    const unsigned b = lower((word >> 10) & 0x1F, blue);
    // Strong fade on 0x7FFF: r 31-18=13, g 31-8=23, b 31-4=27, giving 0x6EED.
    const unsigned darkened = r | (g << 5) | (b << 10);
    out.push_back(static_cast<std::uint8_t>(darkened & 0xFF));
    out.push_back(static_cast<std::uint8_t>(darkened >> 8));
  }
  return out;
}

Bytes fade_level_background(std::span<const std::uint8_t> background, std::uint8_t fade, std::uint8_t strength) {
  if (fade == 0) return Bytes(background.begin(), background.end());
  // Only bit 4 of strength chooses the table; its other bits have no effect.
  const std::uint8_t* amounts = (strength & kStrongFadeBit) != 0 ? kStrongFade : kMildFade;
  return darken_rgb555_channels(background, amounts[0], amounts[1], amounts[2]);
}

}  // namespace orv2::vivid

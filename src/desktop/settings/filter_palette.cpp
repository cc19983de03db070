/*
 * Builds each filter's colours as three layers of four RGB shades, maps the 37 filter choices to
 * and from a single index for stepping, and turns palette tokens into RGBA pixels. Fixed kinds
 * come from 0xRRGGBB tables and repeat one layer in all three slots. Vqt presets and the Vqc set
 * picked from the cartridge header are colour words converted by bgr555_to_rgb888. colorize first
 * builds a 256-entry lookup from the layers, then writes four bytes per token from it.
 */
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/video/vqx.hpp"
#include "desktop/settings/filter.hpp"

namespace orv2::desktop::settings {
namespace {

// Four colour words per preset (red bits 0-4, green 5-9, blue 10-14), lightest first; preset n
// is VQT (n / 8 + 1)-(A + n % 8).
constexpr std::array<std::array<std::uint16_t, 4>, kVqtPresetCount> kVqtPresets = {{
    {0x67BF, 0x265B, 0x10B5, 0x2866},  // 1-A
    {0x637B, 0x3AD9, 0x0956, 0x0000},  // 1-B
    {0x7F1F, 0x2A7D, 0x30F3, 0x4CE7},  // 1-C
    {0x57FF, 0x2618, 0x001F, 0x006A},  // 1-D
    {0x5B7F, 0x3F0F, 0x222D, 0x10EB},  // 1-E
    {0x7FBB, 0x2A3C, 0x0015, 0x0900},  // 1-F
    {0x2800, 0x7680, 0x01EF, 0x2FFF},  // 1-G
    {0x73BF, 0x46FF, 0x0110, 0x0066},  // 1-H
    {0x533E, 0x2638, 0x01E5, 0x0000},  // 2-A
    {0x7FFF, 0x2BBF, 0x00DF, 0x2C0A},  // 2-B
    {0x7F1F, 0x463D, 0x74CF, 0x4CA5},  // 2-C
    {0x53FF, 0x03E0, 0x00DF, 0x2800},  // 2-D
    {0x433F, 0x72D2, 0x3045, 0x0822},  // 2-E
    {0x7FFA, 0x2A5F, 0x0014, 0x0003},  // 2-F
    {0x1EED, 0x215C, 0x42FC, 0x0060},  // 2-G
    {0x7FFF, 0x5EF7, 0x39CE, 0x0000},  // 2-H
    {0x4F5F, 0x630E, 0x159F, 0x3126},  // 3-A
    {0x637B, 0x121C, 0x0140, 0x0840},  // 3-B
    {0x66BC, 0x3FFF, 0x7EE0, 0x2C84},  // 3-C
    {0x5FFE, 0x3EBC, 0x0321, 0x0000},  // 3-D
    {0x63FF, 0x36DC, 0x11F6, 0x392A},  // 3-E
    {0x65EF, 0x7DBF, 0x035F, 0x2108},  // 3-F
    {0x2B6C, 0x7FFF, 0x1CD9, 0x0007},  // 3-G
    {0x53FC, 0x1F2F, 0x0E29, 0x0061},  // 3-H
    {0x36BE, 0x7EAF, 0x681A, 0x3C00},  // 4-A
    {0x7BBE, 0x329D, 0x1DE8, 0x0423},  // 4-B
    {0x739F, 0x6A9B, 0x7293, 0x0001},  // 4-C
    {0x5FFF, 0x6732, 0x3DA9, 0x2481},  // 4-D
    {0x577F, 0x3EBC, 0x456F, 0x1880},  // 4-E
    {0x6B57, 0x6E1B, 0x5010, 0x0007},  // 4-F
    {0x0F96, 0x2C97, 0x0045, 0x3200},  // 4-G
    {0x67FF, 0x2F17, 0x2230, 0x1548},  // 4-H
}};

// The fixed four-colour kinds as 0xRRGGBB, lightest first.
constexpr std::array<std::uint32_t, 4> kGray = {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000};
constexpr std::array<std::uint32_t, 4> kVqa = {0x9BBC0F, 0x8BAC0F, 0x306230, 0x0F380F};
constexpr std::array<std::uint32_t, 4> kVqb = {0xFFFFFF, 0xC0C0C0, 0x606060, 0x000000};
constexpr std::array<std::uint32_t, 4> kAmber = {0xFFEBB4, 0xE6AA50, 0x8C5014, 0x1E0F00};

using Layer = std::array<std::array<std::uint8_t, 3>, 4>;

Layer layer_of_rgb(const std::array<std::uint32_t, 4>& colours) {
  Layer layer{};
  for (std::size_t i = 0; i < 4; ++i) {
    // The casts keep only the low byte of each shift: 0xE6AA50 gives E6, AA, 50.
    layer[i] = {static_cast<std::uint8_t>(colours[i] >> 16), static_cast<std::uint8_t>(colours[i] >> 8),
                static_cast<std::uint8_t>(colours[i])};
  }
  return layer;
}

Layer layer_of_words(const std::array<std::uint16_t, 4>& words) {
  Layer layer{};
  for (std::size_t i = 0; i < 4; ++i) {
    const video::Rgb rgb = video::bgr555_to_rgb888(words[i]);
    layer[i] = {rgb.r, rgb.g, rgb.b};
  }
  return layer;
}

// The same layer fills background and both object palettes.
FilterPalette uniform(const Layer& layer) { return FilterPalette{{layer, layer, layer}}; }

// Choices 0 to 3 equal the first four FilterKind values, which stepped relies on when it casts an
// index back to a kind.
constexpr std::size_t kFirstVqtChoice = 4;
// 4 + 32 = 36, the last choice.
constexpr std::size_t kAmberChoice = kFirstVqtChoice + kVqtPresetCount;
// Ties the choice layout to the header's kFilterChoiceCount.
static_assert(kAmberChoice + 1 == kFilterChoiceCount);

}  // namespace

FilterPalette Filter::palette(std::span<const std::uint8_t, video::kCartridgeHeaderBytes> header) const {
  switch (kind) {
    case FilterKind::Gray:
      return uniform(layer_of_rgb(kGray));
    case FilterKind::Vqa:
      return uniform(layer_of_rgb(kVqa));
    case FilterKind::Vqb:
      return uniform(layer_of_rgb(kVqb));
    case FilterKind::Vqc: {
      const video::CompatPaletteSet set = video::compat_palette_for_header(header);
      return FilterPalette{{layer_of_words(set.background), layer_of_words(set.object0), layer_of_words(set.object1)}};
    }
    case FilterKind::Vqt:
      // The modulo keeps an out-of-range preset inside the table: preset 40 shows preset 8.
      return uniform(layer_of_words(kVqtPresets[preset % kVqtPresetCount]));
    case FilterKind::Amber:
      return uniform(layer_of_rgb(kAmber));
  }
  // Reached only for a kind value outside the enumerators.
  return uniform(layer_of_rgb(kGray));
}

void FilterPalette::colorize(std::span<const std::uint8_t> tokens, std::vector<std::uint8_t>& rgba) const {
  // One RGBA entry per possible token byte, built once per picture: palette numbers above 2
  // take layer 2.
  std::array<std::array<std::uint8_t, 4>, 256> table{};
  for (std::size_t token = 0; token < table.size(); ++token) {
    // Example: token 29 gives 29 / 4 = 7, limited to layer 2, and shade 29 % 4 = 1.
    const std::size_t layer = std::min<std::size_t>(token / 4, 2);
    const auto& rgb = layers[layer][token % 4];
    table[token] = {rgb[0], rgb[1], rgb[2], 0xFF};
  }
  // Sized once to four bytes per token, overwriting earlier contents; no tokens leaves it empty.
  rgba.resize(tokens.size() * 4);
  std::uint8_t* out = rgba.data();
  for (const std::uint8_t token : tokens) {
    const auto& px = table[token];
    out[0] = px[0];
    out[1] = px[1];
    out[2] = px[2];
    out[3] = px[3];
    out += 4;
  }
}

std::size_t Filter::choice_index() const {
  switch (kind) {
    case FilterKind::Gray:
      return 0;
    case FilterKind::Vqa:
      return 1;
    case FilterKind::Vqb:
      return 2;
    case FilterKind::Vqc:
      return 3;
    case FilterKind::Vqt:
      // A preset above 31 falls back to 0, the position of Gray.
      return preset < kVqtPresetCount ? kFirstVqtChoice + preset : 0;
    case FilterKind::Amber:
      return kAmberChoice;
  }
  return 0;
}

Filter Filter::stepped(int delta) const {
  constexpr auto count = static_cast<long long>(kFilterChoiceCount);
  // The second modulo makes negative sums wrap: Gray at 0 stepped by -1 gives ((0 - 1) % 37 + 37)
  // % 37 = 36, Amber.
  const long long index = ((static_cast<long long>(choice_index()) + delta) % count + count) % count;
  // Indices 0 to 3 cast straight to Gray, Vqa, Vqb and Vqc, with the preset cleared.
  if (index < static_cast<long long>(kFirstVqtChoice)) return Filter{static_cast<FilterKind>(index), 0};
  if (index < static_cast<long long>(kAmberChoice)) {
    // Example: index 14 gives vqt(10).
    return Filter::vqt(static_cast<std::uint8_t>(index - static_cast<long long>(kFirstVqtChoice)));
  }
  return Filter{FilterKind::Amber, 0};
}

}  // namespace orv2::desktop::settings

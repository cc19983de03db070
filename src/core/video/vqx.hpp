#pragma once

// The colour handheld's colour model: palette RAM of BGR555 words, attribute-driven tile
// sampling and the background/object priority of one pixel.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace orv2::video {

// The error of the colour model. It carries only its variant and fields; message() gives the
// text shown to the user.
struct VqxError {
  enum class Kind {
    PaletteLength,  // a palette RAM image is not 64 bytes
    InvalidIndex,   // a colour index above 3 or a palette above 7
    TileBounds,     // a sample outside its 8x8 tile or its VRAM bank
    FrameLength,    // background and object rows of different lengths
  };

  Kind kind = Kind::TileBounds;
  std::size_t actual = 0;      // PaletteLength: the length given
  std::uint8_t color = 0;      // InvalidIndex
  std::uint8_t palette = 0;    // InvalidIndex
  std::size_t background = 0;  // FrameLength: length of the background row
  std::size_t objects = 0;     // FrameLength: length of the object row

  static VqxError palette_length(std::size_t actual);
  static VqxError invalid_index(std::uint8_t color, std::uint8_t palette);
  static VqxError tile_bounds();
  static VqxError frame_length(std::size_t background, std::size_t objects);

  std::string message() const;
  friend bool operator==(const VqxError&, const VqxError&) = default;
};

struct Rgb {
  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::size_t kVqxPaletteRamBytes = 64;
inline constexpr std::uint8_t kVqxPalettes = 8;

// Widens a BGR555 word (red bits 0-4, green 5-9, blue 10-14, bit 15 ignored) to 8 bits per
// channel: c -> (c << 3) | (c >> 2), so 0 stays 0 and 31 becomes 255.
constexpr Rgb bgr555_to_rgb888(std::uint16_t word) {
  const auto widen = [](unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); };
  return {widen(word & 0x1F), widen((word >> 5) & 0x1F), widen((word >> 10) & 0x1F)};
}

// The 32 colours of one palette RAM image: palette p, colour c is entry 4p + c.
struct VqxPalette {
  std::array<std::uint16_t, 32> colors{};  // BGR555 words, bit 15 clear

  // Exactly 64 bytes of little-endian words; any other length is PaletteLength.
  static std::expected<VqxPalette, VqxError> from_ram(std::span<const std::uint8_t> bytes);

  std::uint16_t color(std::uint8_t palette, std::uint8_t index) const { return colors[palette * 4u + index]; }
};

// The background palettes and the object palettes of the colour handheld.
struct VqxPalettes {
  VqxPalette background;
  VqxPalette objects;

  // The background image is parsed first, so its error wins.
  static std::expected<VqxPalettes, VqxError> from_ram(std::span<const std::uint8_t> background_ram,
                                                       std::span<const std::uint8_t> object_ram);
};

// Tile attribute byte of the colour model.
constexpr std::uint8_t vqx_attr_palette(std::uint8_t attr) { return attr & 7; }
constexpr std::uint8_t vqx_attr_bank(std::uint8_t attr) { return (attr >> 3) & 1; }
constexpr bool vqx_attr_flip_x(std::uint8_t attr) { return (attr & 0x20) != 0; }
constexpr bool vqx_attr_flip_y(std::uint8_t attr) { return (attr & 0x40) != 0; }
constexpr bool vqx_attr_priority(std::uint8_t attr) { return (attr & 0x80) != 0; }

// One sample of a colour layer, 3 bytes.
struct VqxSample {
  // Background: the tile attribute's priority bit (0 or 1). Object: 0 in front of the
  // background, 1 behind background colours 1..3, kVqxNoObject for no object pixel.
  std::uint8_t flag;
  std::uint8_t color;    // colour index 0..3
  std::uint8_t palette;  // palette 0..7
  friend bool operator==(const VqxSample&, const VqxSample&) = default;
};
inline constexpr std::uint8_t kVqxNoObject = 2;

// The two VRAM banks a tile is sampled from.
struct VqxBanks {
  std::span<const std::uint8_t> bank0;
  std::span<const std::uint8_t> bank1;
};

struct VqxTexel {
  std::uint8_t color;    // colour index 0..3
  std::uint8_t palette;  // attr bits 0-2
  friend bool operator==(const VqxTexel&, const VqxTexel&) = default;
};

// Pixel (x, y) of the tile at byte `tile_offset` of the bank chosen by `attr`, with the
// attribute's flips applied.
std::expected<VqxTexel, VqxError> vqx_tile_sample(const VqxBanks& banks, std::size_t tile_offset, std::uint8_t attr,
                                                  std::uint8_t x, std::uint8_t y);

// The colour shown for a background sample and an object sample. `master_priority` is the
// display's background-priority enable. A palette above 7 or a colour above 3 is InvalidIndex.
std::expected<Rgb, VqxError> vqx_compose_pixel(VqxSample background, VqxSample object, bool master_priority,
                                               const VqxPalettes& palettes);

// Composes pair by pair into `out` (as long as the inputs, which the caller has checked are of
// equal length); stops at the first invalid sample.
std::expected<void, VqxError> compose_vqx_pixels(std::span<const VqxSample> background,
                                                 std::span<const VqxSample> objects, bool master_priority,
                                                 const VqxPalettes& palettes, std::span<Rgb> out);

// One colour per pair of samples; FrameLength when the two rows differ in length.
std::expected<std::vector<Rgb>, VqxError> collect_vqx_layer(std::span<const VqxSample> background,
                                                            std::span<const VqxSample> objects,
                                                            bool master_priority, const VqxPalettes& palettes);

}  // namespace orv2::video

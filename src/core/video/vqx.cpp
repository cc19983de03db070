/*
 * Implements the colour model: errors as plain values, palette RAM parsing into BGR555 words, tile
 * sampling and per-pixel priority. collect_vqx_layer checks that the two rows match in length,
 * compose_vqx_pixels walks them pair by pair, and vqx_compose_pixel picks background or object,
 * checks only the shown sample and widens its palette word to RGB. Errors travel outward through
 * std::expected, and the first failing pixel ends the whole row. vqx_tile_sample is separate and
 * turns an attribute byte plus coordinates into the colour index and palette that a sample
 * carries.
 */
#include "core/video/vqx.hpp"

#include <fmt/format.h>

namespace orv2::video {

VqxError VqxError::palette_length(std::size_t actual) {
  VqxError e;
  e.kind = Kind::PaletteLength;
  e.actual = actual;
  return e;
}

VqxError VqxError::invalid_index(std::uint8_t color, std::uint8_t palette) {
  VqxError e;
  e.kind = Kind::InvalidIndex;
  e.color = color;
  e.palette = palette;
  return e;
}

VqxError VqxError::tile_bounds() {
  VqxError e;
  e.kind = Kind::TileBounds;
  return e;
}

VqxError VqxError::frame_length(std::size_t background, std::size_t objects) {
  VqxError e;
  e.kind = Kind::FrameLength;
  e.background = background;
  e.objects = objects;
  return e;
}

// Each kind formats only its own fields; the other fields keep their defaults and are ignored.
std::string VqxError::message() const {
  switch (kind) {
    case Kind::PaletteLength:
      return fmt::format("VQX palette RAM needs 64 bytes; got {}", actual);
    case Kind::InvalidIndex:
      return fmt::format("invalid VQX color {} or palette {}", color, palette);
    case Kind::TileBounds:
      return "VQX tile sample exceeds bank or 8x8 tile bounds";
    case Kind::FrameLength:
      return fmt::format("VQX layer lengths differ: {} and {}", background, objects);
  }
  // Reached only for a kind value outside the four enumerators, giving an empty message.
  return {};
}

std::expected<VqxPalette, VqxError> VqxPalette::from_ram(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kVqxPaletteRamBytes) {
    return std::unexpected(VqxError::palette_length(bytes.size()));
  }
  VqxPalette palette;
  for (std::size_t k = 0; k < palette.colors.size(); ++k) {
    // Words are little-endian and the 0x7F mask drops bit 15, so bytes FF FF give 0x7FFF.
    palette.colors[k] = static_cast<std::uint16_t>(bytes[2 * k] | (bytes[2 * k + 1] & 0x7F) << 8);
  }
  return palette;
}

std::expected<VqxPalettes, VqxError> VqxPalettes::from_ram(std::span<const std::uint8_t> background_ram,
                                                           std::span<const std::uint8_t> object_ram) {
  // The object image is parsed only after the background one succeeds, so when both are wrong the
  // background length is the one reported.
  auto background = VqxPalette::from_ram(background_ram);
  if (!background) {
    return std::unexpected(background.error());
  }
  auto objects = VqxPalette::from_ram(object_ram);
  if (!objects) {
    return std::unexpected(objects.error());
  }
  return VqxPalettes{*background, *objects};
}

std::expected<VqxTexel, VqxError> vqx_tile_sample(const VqxBanks& banks, std::size_t tile_offset, std::uint8_t attr,
                                                  std::uint8_t x, std::uint8_t y) {
  // Attribute bit 3 chooses bank 1; the two banks may differ in length.
  const std::span<const std::uint8_t> bank = vqx_attr_bank(attr) ? banks.bank1 : banks.bank0;
  // Compared so that a huge offset cannot wrap around the address space.
  if (x >= 8 || y >= 8 || bank.size() < 16 || tile_offset > bank.size() - 16) {
    // A tile is 16 bytes, two per row; a bank shorter than 16 is refused before bank.size() - 16
    // is formed, so that subtraction cannot wrap.
    return std::unexpected(VqxError::tile_bounds());
  }
  // A vertical flip reads row 7 - y, so y 0 reads the tile's bottom row.
  const std::size_t row = vqx_attr_flip_y(attr) ? 7u - y : y;
  // Bit 7 holds the leftmost pixel, so an unflipped x reads bit 7 - x and a flipped x reads bit x.
  const int bit = vqx_attr_flip_x(attr) ? x : 7 - x;
  // Each row is a low-plane byte followed by a high-plane byte at offset + 2 * row.
  const std::uint8_t low = bank[tile_offset + row * 2];
  const std::uint8_t high = bank[tile_offset + row * 2 + 1];
  // The high plane gives bit 1 of the index and the low plane bit 0; low 0x80, high 0x00 at x 0
  // gives colour 1.
  const auto color = static_cast<std::uint8_t>(((high >> bit) & 1) << 1 | ((low >> bit) & 1));
  return VqxTexel{color, vqx_attr_palette(attr)};
}

std::expected<Rgb, VqxError> vqx_compose_pixel(VqxSample background, VqxSample object, bool master_priority,
                                               const VqxPalettes& palettes) {
  // The object loses when it is transparent (colour 0) or absent, or when priority is enabled, the
  // background is opaque and either the tile's priority bit or the object's behind bit is set.
  // kVqxNoObject is 2, with bit 0 clear, so it never counts as behind; with master_priority clear,
  // any opaque object is shown.
  const bool background_wins = object.color == 0 || object.flag == kVqxNoObject ||
                               (master_priority && background.color != 0 && ((background.flag | object.flag) & 1));
  const VqxSample& shown = background_wins ? background : object;
  // Only the shown sample is checked, so a hidden sample with bad indices is no error.
  if (shown.color > 3 || shown.palette >= kVqxPalettes) {
    return std::unexpected(VqxError::invalid_index(shown.color, shown.palette));
  }
  // The palette set follows the winner, so an object pixel reads object palettes even for a
  // palette number valid in both sets.
  const VqxPalette& palette = background_wins ? palettes.background : palettes.objects;
  return bgr555_to_rgb888(palette.color(shown.palette, shown.color));
}

std::expected<void, VqxError> compose_vqx_pixels(std::span<const VqxSample> background,
                                                 std::span<const VqxSample> objects, bool master_priority,
                                                 const VqxPalettes& palettes, std::span<Rgb> out) {
  // Stopping at the shortest span keeps every index in range; pixels before a failing one are
  // already written into out.
  for (std::size_t i = 0; i < out.size() && i < background.size() && i < objects.size(); ++i) {
    auto pixel = vqx_compose_pixel(background[i], objects[i], master_priority, palettes);
    if (!pixel) {
      return std::unexpected(pixel.error());
    }
    out[i] = *pixel;
  }
  return {};
}

std::expected<std::vector<Rgb>, VqxError> collect_vqx_layer(std::span<const VqxSample> background,
                                                            std::span<const VqxSample> objects,
                                                            bool master_priority, const VqxPalettes& palettes) {
  // The length rule lives here, so compose_vqx_pixels never sees rows of unequal length from this
  // path.
  if (background.size() != objects.size()) {
    return std::unexpected(VqxError::frame_length(background.size(), objects.size()));
  }
  // Pre-sized so that compose_vqx_pixels writes exactly one colour per pair; on error the vector
  // is dropped.
  std::vector<Rgb> out(background.size(), Rgb{0, 0, 0});
  if (auto composed = compose_vqx_pixels(background, objects, master_priority, palettes, out); !composed) {
    return std::unexpected(composed.error());
  }
  return out;
}

}  // namespace orv2::video

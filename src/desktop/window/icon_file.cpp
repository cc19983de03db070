/*
 * Builds the bytes of a Windows .ico file from square RGBA pictures, and builds the program's icon
 * group at each side in kIconGroupSides. windows_icon_file first writes the directory and one
 * entry per image, with offsets computed from image_bytes. It then appends each image through
 * put_image in the same order. All numbers are written little-endian through put16 and put32.
 */
#include "desktop/window/icon_file.hpp"

#include "desktop/window/app_icon.hpp"

namespace orv2::desktop::window {
namespace {

// These sizes are fixed by the format: the 6-byte directory, one 16-byte entry per image, and the
// 40-byte bitmap header that opens each image.
constexpr std::uint32_t kDirectoryBytes = 6;
constexpr std::uint32_t kEntryBytes = 16;
constexpr std::uint32_t kBitmapHeaderBytes = 40;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// One bit per pixel, rows padded to whole 32-bit words.
std::uint32_t mask_row_bytes(std::uint32_t side) { return (side + 31) / 32 * 4; }

// For example, side 16 gives 40 + 16 * 16 * 4 + 4 * 16 = 1128 bytes.
std::uint32_t image_bytes(std::uint32_t side) {
  return kBitmapHeaderBytes + side * side * 4 + mask_row_bytes(side) * side;
}

void put_image(std::vector<std::uint8_t>& out, const IconImage& image) {
  const auto side = static_cast<std::uint32_t>(image.side);
  const std::uint32_t mask_row = mask_row_bytes(side);
  // The bitmap header: its height counts the colour rows and the mask rows.
  put32(out, kBitmapHeaderBytes);
  put32(out, side);
  // The header's height is twice the side, because it counts the colour rows and the mask rows.
  put32(out, side * 2);
  put16(out, 1);
  put16(out, 32);
  put32(out, 0);  // uncompressed
  put32(out, side * side * 4 + mask_row * side);
  for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and palette counts
  // The loop counts row down from side - 1 to 0, writing the picture bottom-up as the bitmap
  // expects.
  for (std::uint32_t row = side; row-- > 0;) {
    for (std::uint32_t x = 0; x < side; ++x) {
      const std::size_t at = (std::size_t{row} * side + x) * 4;
      // Each pixel is written in blue, green, red, alpha order from the red-first input.
      out.insert(out.end(), {image.rgba[at + 2], image.rgba[at + 1], image.rgba[at], image.rgba[at + 3]});
    }
  }
  // The mask: a set bit is a transparent pixel.
  for (std::uint32_t row = side; row-- > 0;) {
    std::vector<std::uint8_t> bits(mask_row, 0);
    for (std::uint32_t x = 0; x < side; ++x) {
      // The most significant bit holds the leftmost pixel, so x = 9 sets 0x40 in byte 1. Only a
      // fully transparent pixel is masked.
      if (image.rgba[(std::size_t{row} * side + x) * 4 + 3] == 0) bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), bits.begin(), bits.end());
  }
}

}  // namespace

std::vector<std::uint8_t> windows_icon_file(const std::vector<IconImage>& images) {
  std::vector<std::uint8_t> out;
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<std::uint32_t>(images.size()));
  // The first image starts right after the directory and all the entries. For the six-image group
  // that is 6 + 16 * 6 = 102.
  std::uint32_t offset = kDirectoryBytes + kEntryBytes * static_cast<std::uint32_t>(images.size());
  for (const IconImage& image : images) {
    const auto side = static_cast<std::uint32_t>(image.side);
    out.push_back(static_cast<std::uint8_t>(side & 0xFF));  // 256 is written as 0
    out.push_back(static_cast<std::uint8_t>(side & 0xFF));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, image_bytes(side));
    put32(out, offset);
    // Each image's size is added once it is written, so the offsets follow the same order in which
    // put_image appends the images.
    offset += image_bytes(side);
  }
  for (const IconImage& image : images) put_image(out, image);
  return out;
}

std::vector<IconImage> app_icon_group() {
  std::vector<IconImage> group;
  for (const int side : kIconGroupSides) group.push_back({side, draw_app_icon(side)});
  return group;
}

}  // namespace orv2::desktop::window

// Writes the program's icon as a Windows .ico file for its resources: the same 32x32 picture the
// window shows, as one 32-bit image (a bottom-up BGRA bitmap and its transparency mask).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/window/app_icon.hpp"
#include "platform/arguments.hpp"
#include "platform/file.hpp"
#include "platform/utf8_path.hpp"

namespace {

using orv2::desktop::window::kIconSide;

void put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

std::vector<std::uint8_t> icon_file(const std::array<std::uint8_t, orv2::desktop::window::kIconBytes>& rgba) {
  constexpr std::uint32_t kMaskRowBytes = 4;  // 32 one-bit pixels
  constexpr std::uint32_t kPixelBytes = kIconSide * kIconSide * 4;
  constexpr std::uint32_t kImageBytes = 40 + kPixelBytes + kMaskRowBytes * kIconSide;
  std::vector<std::uint8_t> out;
  // The directory: reserved, type 1 (icon), one image.
  put16(out, 0);
  put16(out, 1);
  put16(out, 1);
  // Its entry: width, height, no palette, reserved, one plane, 32 bits, size, offset.
  out.push_back(kIconSide);
  out.push_back(kIconSide);
  out.push_back(0);
  out.push_back(0);
  put16(out, 1);
  put16(out, 32);
  put32(out, kImageBytes);
  put32(out, 6 + 16);
  // The bitmap header: its height counts the colour rows and the mask rows.
  put32(out, 40);
  put32(out, kIconSide);
  put32(out, kIconSide * 2);
  put16(out, 1);
  put16(out, 32);
  put32(out, 0);  // uncompressed
  put32(out, kPixelBytes + kMaskRowBytes * kIconSide);
  for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and palette counts
  for (int y = kIconSide - 1; y >= 0; --y) {
    for (int x = 0; x < kIconSide; ++x) {
      const auto at = static_cast<std::size_t>((y * kIconSide + x) * 4);
      out.insert(out.end(), {rgba[at + 2], rgba[at + 1], rgba[at], rgba[at + 3]});
    }
  }
  // The mask: a set bit is a transparent pixel.
  for (int y = kIconSide - 1; y >= 0; --y) {
    std::uint32_t bits = 0;
    for (int x = 0; x < kIconSide; ++x) {
      if (rgba[static_cast<std::size_t>((y * kIconSide + x) * 4 + 3)] == 0) bits |= 0x80000000u >> x;
    }
    out.insert(out.end(), {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                           static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = orv2::platform::command_line_arguments(argc, argv);
  if (args.size() != 1) {
    std::fputs("usage: orv2_write_windows_icon FILE.ico\n", stderr);
    return 2;
  }
  const std::vector<std::uint8_t> bytes = icon_file(orv2::desktop::window::app_icon_rgba());
  if (const std::error_code error = orv2::platform::write_whole_file(orv2::platform::path_from_utf8(args[0]), bytes)) {
    std::fprintf(stderr, "Cannot write %s: %s\n", args[0].c_str(), error.message().c_str());
    return 1;
  }
  return 0;
}

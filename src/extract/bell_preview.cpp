/*
 * Renders a bell-room screen from the image into a 256 x 144 gray picture by decoding its 32 x 18
 * tile map against a fixed 256-tile set, then encodes it as PNG in memory and writes it in chunks.
 * draw_bell_room yields the pixels, render_bell_room_preview joins it with write_gray_png, and
 * every failure comes back as text.
 */
#include "extract/bell_preview.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "extract/output_files.hpp"
#include "platform/file.hpp"

// The PNG coder is compiled into this file only, with internal linkage, so that it never clashes
// with another copy linked into the program.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace orv2::extract {
namespace {

// 0x65000 + 256 tiles x 16 bytes = 0x66000, the end constant below.
constexpr std::uint32_t kBellRoomTiles = 0x65000;  // 256 tiles for 0x8800..0x97FF
constexpr std::uint32_t kBellRoomTilesEnd = 0x66000;
constexpr std::size_t kTilemapBytes = 0x240;  // 32 columns x 18 rows
constexpr std::size_t kTileBytes = 16;
constexpr std::size_t kColumns = 32;
constexpr std::size_t kRows = 18;
// Largest piece handed to one write_all call.
constexpr std::size_t kWriteChunk = 8192;

// Gray of each shade 0..3.
constexpr std::array<std::uint8_t, 4> kShadeGray{0xFF, 0xAA, 0x55, 0x00};

// Two bits per colour, colour 0 lowest: for palette 0xE4 colour 1 takes bits 2-3, which hold 1,
// giving 0xAA.
std::uint8_t gray_of(std::uint8_t palette, std::uint8_t colour) {
  return kShadeGray[(palette >> (2 * colour)) & 3];
}

// Callback for the PNG encoder: appends each piece it emits to the vector passed as context.
void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> draw_bell_room(std::span<const std::uint8_t> image,
                                                                     std::uint8_t screen) {
  const auto row = std::ranges::find(kBellRoomScreens, screen, &BellRoomScreen::screen);
  if (row == kBellRoomScreens.end())
    return std::unexpected(fmt::format("no tilemap spec for screen {}", screen));
  // Widened before adding so an offset near the type's limit cannot wrap past the size check.
  if (std::uint64_t{row->tilemap} + kTilemapBytes > image.size()) {
    return std::unexpected(fmt::format("truncated tilemap at ROM ${:05X}", row->tilemap));
  }
  if (image.size() < kBellRoomTilesEnd) return std::unexpected("truncated bell-room tileset");

  const auto tiles = image.subspan(kBellRoomTiles, kBellRoomTilesEnd - kBellRoomTiles);
  // Starts filled with colour 0's gray; the loops then overwrite every pixel, as 32 x 8 = 256 and
  // 18 x 8 = 144.
  std::vector<std::uint8_t> picture(std::size_t{kBellPreviewWidth} * kBellPreviewHeight,
                                    gray_of(row->palette, 0));
  for (std::size_t r = 0; r < kRows; ++r) {
    for (std::size_t c = 0; c < kColumns; ++c) {
      const std::uint8_t t = image[row->tilemap + r * kColumns + c];
      // Signed tile numbers: 0x80..0xFF at 0x8800, the bank's first tiles; 0x00..0x7F at 0x9000.
      const std::size_t tile = t < 0x80 ? std::size_t{t} + 0x80 : std::size_t{t} - 0x80;
      const auto bytes = tiles.subspan(tile * kTileBytes, kTileBytes);
      for (std::size_t y = 0; y < 8; ++y) {
        // Each tile row is two bytes: the low bits, then the high bits, of its 8 pixels.
        const std::uint8_t low = bytes[2 * y];
        const std::uint8_t high = bytes[2 * y + 1];
        std::uint8_t* out = picture.data() + (r * 8 + y) * kBellPreviewWidth + c * 8;
        for (std::size_t x = 0; x < 8; ++x) {
          // Bit 7 is the leftmost pixel; low 0x80 with high 0x00 makes pixel 0 colour 1.
          const int bit = 7 - static_cast<int>(x);
          const auto colour = static_cast<std::uint8_t>(((low >> bit) & 1) | ((high >> bit) & 1) << 1);
          out[x] = gray_of(row->palette, colour);
        }
      }
    }
  }
  return picture;
}

std::expected<void, std::string> render_bell_room_preview(std::span<const std::uint8_t> image,
                                                          std::uint8_t screen,
                                                          const std::filesystem::path& path) {
  const auto picture = draw_bell_room(image, screen);
  if (!picture) return std::unexpected(picture.error());
  return write_gray_png(path, kBellPreviewWidth, kBellPreviewHeight, *picture);
}

std::expected<void, std::string> write_gray_png(const std::filesystem::path& path, int width, int height,
                                                std::span<const std::uint8_t> gray) {
  const auto failure = [&](std::string_view text) {
    return std::unexpected(fmt::format("{}: {}", display_path(path), text));
  };
  auto file = platform::NewFile::overwrite(path);
  if (!file) return failure(file.error().message());
  // Checked before encoding so the encoder never reads past the span.
  if (width <= 0 || height <= 0 ||
      gray.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return failure("picture size does not match its pixels");
  }
  std::vector<std::uint8_t> png;
  // One channel with a row stride of width bytes; a zero return means failure.
  if (stbi_write_png_to_func(append_bytes, &png, width, height, 1, gray.data(), width) == 0) {
    return failure("the PNG encoder failed");
  }
  // A 20000-byte PNG goes out as 8192, 8192 and 3616 bytes.
  for (std::size_t at = 0; at < png.size(); at += kWriteChunk) {
    const auto chunk = std::span(png).subspan(at, std::min(kWriteChunk, png.size() - at));
    if (const auto error = file->write_all(chunk)) return failure(error.message());
  }
  // Closing can fail too and is reported like a write failure.
  if (const auto error = file->close()) return failure(error.message());
  return {};
}

}  // namespace orv2::extract

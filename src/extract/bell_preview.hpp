#pragma once

// Gray preview pictures of the two bell rooms (bonus-room screens 13 and 14), drawn from the
// image alone. Nothing reads them back: the import run removes every picture at its end, but a
// preview that cannot be drawn or written still fails the import.

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv2::extract {

struct BellRoomScreen {
  std::uint8_t screen;    // bonus-room screen number
  std::string_view name;  // file name without ".png"
  std::uint32_t tilemap;  // image offset of its 32 x 18 tile map
  std::uint8_t palette;   // background palette byte
};

// Columns: screen, name, tile map, palette.
inline constexpr std::array<BellRoomScreen, 2> kBellRoomScreens{{
    {13, "bell_bonus_a", 0x47800, 0xE4},  // bank 0x11, 0x7800
    {14, "bell_bonus_b", 0x47A40, 0xE4},  // bank 0x11, 0x7A40
}};

inline constexpr int kBellPreviewWidth = 256;
inline constexpr int kBellPreviewHeight = 144;

// The 256 x 144 gray picture, one byte per pixel. Failures: "no tilemap spec for screen {}",
// "truncated tilemap at ROM $xxxxx", "truncated bell-room tileset".
std::expected<std::vector<std::uint8_t>, std::string> draw_bell_room(std::span<const std::uint8_t> image,
                                                                     std::uint8_t screen);

// Draws the picture and writes it as a PNG file.
std::expected<void, std::string> render_bell_room_preview(std::span<const std::uint8_t> image,
                                                          std::uint8_t screen,
                                                          const std::filesystem::path& path);

// An 8-bit grayscale PNG, encoded in memory and then written. Every failure, the closing ones
// included, gives "{path}: {text}".
std::expected<void, std::string> write_gray_png(const std::filesystem::path& path, int width, int height,
                                                std::span<const std::uint8_t> gray);

}  // namespace orv2::extract

#pragma once

// Reading a cartridge image the user picked.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv2::desktop::install {

// One byte more than the only accepted image size: a longer file is read this far, and
// identification then calls it too long.
inline constexpr std::uint64_t kRomReadLimit = 0x80001;

// The name of the installation folder's copy of the imported image, which a colour patch applies to.
inline constexpr std::string_view kSourceImageName = "source.vq";

// The file's first bytes, at most kRomReadLimit of them, or the system's text for the failed
// open or read (a folder or device is refused before any read).
std::expected<std::vector<std::uint8_t>, std::string> read_rom_file(const std::filesystem::path& path);

}  // namespace orv2::desktop::install

/*
 * Reads the start of a user-picked image, up to kRomReadLimit bytes, and turns a failed read into
 * the platform's error text.
 */
#include "desktop/install/rom_file.hpp"

#include "platform/file.hpp"

namespace orv2::desktop::install {

std::expected<std::vector<std::uint8_t>, std::string> read_rom_file(const std::filesystem::path& path) {
  auto bytes = platform::read_file_start(path, kRomReadLimit);
  if (!bytes) return std::unexpected(platform::read_error_message(bytes.error(), kRomReadLimit));
  return std::move(*bytes);
}

}  // namespace orv2::desktop::install

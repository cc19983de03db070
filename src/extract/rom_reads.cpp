/*
 * Bounds-checked reads of the cartridge image. Every failure carries the text that
 * truncated_at_rom builds.
 */
#include "extract/rom_reads.hpp"

#include <fmt/format.h>

namespace orv2::extract {

std::vector<std::uint8_t> owned_bytes(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

std::string truncated_at_rom(std::string_view label, std::uint32_t offset) {
  // {:05X} pads to at least five upper-case hex digits: offset 3 gives "$00003", and 0xFFFFFFFF
  // gives "$FFFFFFFF".
  return fmt::format("{} truncated at ROM ${:05X}", label, offset);
}

std::expected<std::uint16_t, std::string> read_rom_word(std::span<const std::uint8_t> image,
                                                        std::uint32_t offset) {
  // The offset is widened to 64 bits so offset + 2 cannot wrap for offsets near 0xFFFFFFFF.
  if (std::uint64_t{offset} + 2 > image.size()) return std::unexpected(truncated_at_rom("word", offset));
  return static_cast<std::uint16_t>(image[offset] | (image[offset + 1] << 8));
}

std::expected<std::span<const std::uint8_t>, std::string> rom_slice(std::span<const std::uint8_t> image,
                                                                    std::uint32_t offset, std::size_t length,
                                                                    std::string_view label) {
  // Testing offset first keeps size - offset from wrapping. An offset equal to the size with
  // length 0 yields an empty span.
  if (offset > image.size() || length > image.size() - offset) {
    return std::unexpected(truncated_at_rom(label, offset));
  }
  return image.subspan(offset, length);
}

}  // namespace orv2::extract

#pragma once

// Reads of the cartridge image that refuse to go past its end and then name what they were
// reading: "{label} truncated at ROM ${offset:05X}".

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv2::extract {

// The little-endian word at `offset`; past the end: "word truncated at ROM $xxxxx".
std::expected<std::uint16_t, std::string> read_rom_word(std::span<const std::uint8_t> image,
                                                        std::uint32_t offset);

// The bytes [offset, offset + length), borrowed from the image.
std::expected<std::span<const std::uint8_t>, std::string> rom_slice(std::span<const std::uint8_t> image,
                                                                    std::uint32_t offset, std::size_t length,
                                                                    std::string_view label);

// A copy of bytes borrowed from the image.
std::vector<std::uint8_t> owned_bytes(std::span<const std::uint8_t> bytes);

// The text of a read that ran past the image's end.
std::string truncated_at_rom(std::string_view label, std::uint32_t offset);

}  // namespace orv2::extract

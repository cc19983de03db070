#pragma once

// The one rule by which the presentation's builders read the bundle's banks.

#include <cstddef>
#include <cstdint>
#include <span>

#include "vivid/bundle.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

// `length` bytes of bank `bank` at banked address `address`: the bank must be carried, the
// address at least 0x4000 and address + length at most 0x8000. Any other read is InvalidPointer
// for that bank and address.
VividResult<std::span<const std::uint8_t>> bank_read(const Bundle& bundle, std::uint8_t bank, std::uint16_t address,
                                                     std::size_t length);

// The same read, copied.
VividResult<Bytes> bank_copy(const Bundle& bundle, std::uint8_t bank, std::uint16_t address, std::size_t length);

// The error of a read refused at (bank, address).
inline std::unexpected<VividError> invalid_pointer(std::uint8_t bank, std::uint32_t address) {
  return std::unexpected(VividError(VividError::InvalidPointer{static_cast<std::uint16_t>(address), bank}));
}

// The little-endian word at byte `index` of a table.
constexpr std::uint16_t le_word(std::span<const std::uint8_t> bytes, std::size_t index) {
  return static_cast<std::uint16_t>(bytes[index] | (bytes[index + 1] << 8));
}

}  // namespace orv2::vivid

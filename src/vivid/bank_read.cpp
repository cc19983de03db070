/*
 * Bounds-checked reads of a carried bank through the banked window 0x4000-0x8000, either as a view
 * into the bundle or as a copy.
 */
#include "vivid/bank_read.hpp"

namespace orv2::vivid {

VividResult<std::span<const std::uint8_t>> bank_read(const Bundle& bundle, std::uint8_t bank, std::uint16_t address,
                                                     std::size_t length) {
  const auto found = bundle.banks.find(bank);
  // The address test runs first, so 0x8000u - address cannot wrap. For example, 0x7FF0 with length
  // 16 passes. An address of 0x8000 passes only with length 0.
  if (found == bundle.banks.end() || address < 0x4000 || address > 0x8000 ||
      length > 0x8000u - address) return invalid_pointer(bank, address);
  const Bytes& bytes = found->second;
  const std::size_t offset = address - 0x4000u;
  if (offset + length > bytes.size()) return invalid_pointer(bank, address);
  return std::span<const std::uint8_t>(bytes).subspan(offset, length);
}

VividResult<Bytes> bank_copy(const Bundle& bundle, std::uint8_t bank, std::uint16_t address, std::size_t length) {
  auto view = bank_read(bundle, bank, address, length);
  if (!view) return std::unexpected(view.error());
  return Bytes(view->begin(), view->end());
}

}  // namespace orv2::vivid

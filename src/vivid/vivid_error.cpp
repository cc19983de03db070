/*
 * Builds the display text of a VividError by visiting its variant with MessageOf, which has one
 * overload for each alternative, so an alternative with no overload fails to compile at
 * std::visit. Addresses and counts are shown in upper-case hexadecimal after a dollar sign.
 */
#include "vivid/vivid_error.hpp"

#include <fmt/format.h>

#include "vivid/supported_image.hpp"

namespace orv2::vivid {
namespace {

struct MessageOf {
  std::string operator()(const VividError::UnsupportedRom& e) const {
    return fmt::format("Unsupported Vivid ROM ({} bytes, SHA-256 {}). Expected {}.", e.len, e.sha256,
                       kSupportedVividName);
  }
  std::string operator()(const VividError::RangeOutsideRom& e) const {
    // Unpadded hexadecimal: start 0 and length 1 read "$0 + $1", and 0x360A with 32 reads "$360A +
    // $20".
    return fmt::format("Vivid data range ${:X} + ${:X} is outside the ROM", e.start, e.len);
  }
  // The bank comes first, as banked addresses are written bank:address.
  std::string operator()(const VividError::InvalidPointer& e) const {
    // For example, bank 3 and address 0x6037 give "03:$6037": the bank is two digits with no
    // dollar sign.
    return fmt::format("Invalid Vivid ROM pointer {:02X}:${:04X}", e.bank, e.addr);
  }
  std::string operator()(const VividError::InvalidBundle& e) const {
    return "Invalid Vivid presentation bundle: " + e.message;
  }
  std::string operator()(const VividError::InvalidPatch& e) const {
    return "Invalid Vivid IPS patch: " + e.message;
  }
  std::string operator()(const VividError::Cancelled&) const { return "Vivid import cancelled"; }
  std::string operator()(const VividError::Io& e) const { return "Vivid import: " + e.message; }
};

}  // namespace

std::string VividError::message() const { return std::visit(MessageOf{}, value_); }

}  // namespace orv2::vivid

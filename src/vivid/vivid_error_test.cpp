/*
 * Pins the exact display text of every VividError alternative, including edge values such as zero,
 * a high bank and an empty message. It also checks that from_io keeps the error_code's own text.
 */
#include "vivid/vivid_error.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::vivid {
namespace {

TEST(VividError, DisplayTexts) {
  // A digest of 64 characters is shown exactly as given, with no reformatting.
  const std::string digest(64, 'a');
  struct Case {
    const char* name;
    VividError error;
    std::string text;
  };
  // 1048577 is one byte more than kVividRomSize, 0x100000. The range and pointer cases cover
  // unpadded zero, a whole bank and an address below the window, all formatted with the same rule.
  const std::vector<Case> cases = {
      {"unsupported image", VividError::UnsupportedRom{digest, 1048577},
       "Unsupported Vivid ROM (1048577 bytes, SHA-256 " + digest + "). Expected ORV2Vivid v1.8.1 (UE v1.0)."},
      {"range", VividError::RangeOutsideRom{0x360A, 32}, "Vivid data range $360A + $20 is outside the ROM"},
      {"range of a bank", VividError::RangeOutsideRom{0x4000, 0x4000},
       "Vivid data range $4000 + $4000 is outside the ROM"},
      {"range at zero", VividError::RangeOutsideRom{0, 1}, "Vivid data range $0 + $1 is outside the ROM"},
      {"pointer: bank first", VividError::InvalidPointer{0x6037, 3}, "Invalid Vivid ROM pointer 03:$6037"},
      {"pointer of a high bank", VividError::InvalidPointer{0x4000, 0x40},
       "Invalid Vivid ROM pointer 40:$4000"},
      {"pointer below the window", VividError::InvalidPointer{0x00AB, 0x0C},
       "Invalid Vivid ROM pointer 0C:$00AB"},
      {"bundle", VividError::invalid_bundle("bundle exceeds size limit"),
       "Invalid Vivid presentation bundle: bundle exceeds size limit"},
      {"bundle with an empty text", VividError::invalid_bundle(""), "Invalid Vivid presentation bundle: "},
      {"patch", VividError::invalid_patch("the patch is incomplete"),
       "Invalid Vivid IPS patch: the patch is incomplete"},
      {"cancelled", VividError::Cancelled{}, "Vivid import cancelled"},
      {"io", VividError::Io{"No such file or directory"}, "Vivid import: No such file or directory"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.text) << c.name;
}

TEST(VividError, FileErrorsKeepTheFileLayersText) {
  // The expected text comes from the same code.message() call, so the test holds whatever wording
  // the platform's library gives permission_denied.
  const auto code = std::make_error_code(std::errc::permission_denied);
  const VividError error = VividError::from_io(code);
  EXPECT_EQ(error, VividError(VividError::Io{code.message()}));
  EXPECT_EQ(error.message(), "Vivid import: " + code.message());
}

}  // namespace
}  // namespace orv2::vivid

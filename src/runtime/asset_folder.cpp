/*
 * Probes fixed relative candidates in order for a "levels" subfolder and returns the first match.
 */
#include "runtime/asset_folder.hpp"

#include <array>
#include <system_error>

namespace orv2::runtime {

std::filesystem::path locate_extracted_dir() {
  static constexpr std::array<const char*, 4> kCandidates = {"extracted", "../extracted", "../../extracted",
                                                             "orv2-port/extracted"};
  for (const char* candidate : kCandidates) {
    std::error_code error;  // an error while asking counts as no
    if (std::filesystem::is_directory(std::filesystem::path(candidate) / "levels", error)) {
      // Returned exactly as written, relative to the working folder, not made absolute.
      return candidate;
    }
  }
  // Used when nothing matches, even though it has no "levels" folder.
  return "extracted";
}

}  // namespace orv2::runtime

#pragma once

// IPS patches, the form in which the colour edition may come instead of a patched image:
//   "PATCH"
//   records: offset (3 bytes, big-endian), size (2 bytes); size > 0: that many data bytes;
//            size 0: a run of run-length (2 bytes) copies of one fill byte
//   "EOF", optionally followed by the output's length (3 bytes)
// bounded by the size of the supported colour image.

#include <cstdint>
#include <span>
#include <vector>

#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

// The original image with the patch applied, as a new image; the inputs are not changed.
VividResult<std::vector<std::uint8_t>> apply_ips(std::span<const std::uint8_t> original,
                                                 std::span<const std::uint8_t> patch);

}  // namespace orv2::vivid

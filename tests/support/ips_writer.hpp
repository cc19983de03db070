#pragma once

// IPS patches written for tests: the patch that turns one image into another, so that the colour
// edition's patch route can start from the synthetic cartridge and end at the synthetic colour image.

#include <cstdint>
#include <span>
#include <vector>

namespace orv2::test {

// "PATCH", one record per stretch of differing bytes (a run of one byte as a run-length record,
// anything else as data, at most 0xFFFF bytes a record), then "EOF", followed by the target's
// length when the target is shorter than the original. The target must stay within 0x454F46
// bytes, the offset whose three bytes spell "EOF".
std::vector<std::uint8_t> ips_patch(std::span<const std::uint8_t> original,
                                    std::span<const std::uint8_t> target);

// The synthetic colour image as a patch of the default synthetic cartridge.
std::vector<std::uint8_t> vivid_image_patch();

}  // namespace orv2::test

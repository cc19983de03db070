#pragma once

// Golden pictures: a shade frame compared byte for byte with a greyscale PNG kept under
// tests/golden/. A mismatch writes the actual picture and a difference image (mismatching
// pixels red, matching ones faded) into golden-output/ of the working directory, which is the
// build folder when ctest runs the tests.
//
// After an intended change, re-create the expected pictures by running the tests with
// ORV2_UPDATE_GOLDEN=1 in the environment (see tests/golden/README.md); the comparison then
// writes the golden file and passes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/video/picture.hpp"

namespace orv2::test {

// The folder of the golden pictures in the source tree.
std::filesystem::path golden_dir();
// Where a failed comparison leaves its pictures.
std::filesystem::path golden_output_dir();

// Empty when `frame` equals tests/golden/<name>.png, else what differs (and where the actual
// picture and the difference image were written).
std::string compare_golden(const video::ShadeFrame& frame, std::string_view name);

// Empty when `text` equals tests/golden/<name>, else what differs (the actual text is written
// into golden-output/). ORV2_UPDATE_GOLDEN=1 re-creates the file instead.
std::string compare_golden_text(std::string_view text, std::string_view name);

// A frame as an 8-bit greyscale PNG, and back; an unreadable image gives a 0 x 0 frame.
std::vector<std::uint8_t> encode_grey_png(const video::ShadeFrame& frame);
video::ShadeFrame decode_grey_png(const std::vector<std::uint8_t>& bytes);

// The same for a colour frame, kept as an 8-bit RGB PNG; the difference image marks every pixel
// whose three bytes differ.
std::string compare_golden_rgb(const video::RgbFrame& frame, std::string_view name);
std::vector<std::uint8_t> encode_rgb_png(const video::RgbFrame& frame);
video::RgbFrame decode_rgb_png(const std::vector<std::uint8_t>& bytes);

}  // namespace orv2::test

/*
 * Encodes and decodes PNGs in memory through stb and compares frames or text with golden files
 * kept in the source tree. When ORV2_UPDATE_GOLDEN is "1", each comparison writes the golden file
 * and passes. Otherwise, a mismatch writes the actual output, and for pictures a difference image,
 * under golden-output/. It then returns a message, where an empty string means a match. Grey
 * frames, colour frames and text each have their own comparison.
 */
#include "tests/support/golden.hpp"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

// The image coders are compiled into this file only, with internal linkage, so that they never
// clash with another copy linked into the program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include "tests/support/temp_dir.hpp"

namespace orv2::test {
namespace {

// stb's write callback: `context` is the output vector, and each chunk of encoded bytes is
// appended to it.
void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

bool update_requested() {
  // Only the exact value "1" enables update mode; any other value, or none, compares.
  const char* value = std::getenv("ORV2_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

// Mismatching pixels red, the others the expected grey faded toward white.
std::vector<std::uint8_t> difference_png(const video::ShadeFrame& expected, const video::ShadeFrame& actual) {
  // The image takes the actual frame's size, and pixels outside the expected frame count as
  // mismatching. The faded grey `0xC0 + want / 4` stays in 192..255: want 0 gives 192, and want
  // 255 gives 255.
  const int w = actual.width;
  const int h = actual.height;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      const bool inside = x < expected.width && y < expected.height;
      const std::uint8_t want =
          inside ? expected.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(expected.width) +
                                   static_cast<std::size_t>(x)]
                 : 0;
      if (!inside || want != actual.pixels[i]) {
        rgb[3 * i] = 0xFF;
        rgb[3 * i + 1] = 0x00;
        rgb[3 * i + 2] = 0x00;
      } else {
        const auto faded = static_cast<std::uint8_t>(0xC0 + want / 4);
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = faded;
      }
    }
  }
  std::vector<std::uint8_t> png;
  stbi_write_png_to_func(append_bytes, &png, w, h, 3, rgb.data(), w * 3);
  return png;
}

}  // namespace

// Two `parent_path` steps climb from this source file's path up to tests/, and "golden" is
// appended there.
std::filesystem::path golden_dir() {
  // This file lies in tests/support; the pictures in tests/golden.
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "golden";
}

// Resolved against the working directory at the time of the call.
std::filesystem::path golden_output_dir() {
  return std::filesystem::current_path() / "golden-output";
}

// An empty frame gives an empty byte vector. Decoding that gives a 0 x 0 frame. Rows are `width`
// bytes because each pixel is one byte.
std::vector<std::uint8_t> encode_grey_png(const video::ShadeFrame& frame) {
  std::vector<std::uint8_t> png;
  if (frame.width > 0 && frame.height > 0) {
    stbi_write_png_to_func(append_bytes, &png, frame.width, frame.height, 1, frame.pixels.data(),
                           frame.width);
  }
  return png;
}

video::ShadeFrame decode_grey_png(const std::vector<std::uint8_t>& bytes) {
  video::ShadeFrame frame;
  if (bytes.empty()) {
    return frame;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  // Asking for one channel makes stb convert any PNG to grey. `channels` receives the file's own
  // count and is not used.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 1);
  if (pixels == nullptr) {
    return frame;
  }
  frame.width = w;
  frame.height = h;
  frame.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  stbi_image_free(pixels);
  return frame;
}

// In update mode the golden file is written and the result is empty, whether the frame matched or
// not. An empty or undecodable golden file decodes to width 0, which the message reports as
// missing. Pixels are counted only when the sizes agree; otherwise the count stays 0 and the
// message gives both sizes. Failures to write the actual picture or the difference image are
// ignored.
std::string compare_golden(const video::ShadeFrame& frame, std::string_view name) {
  const std::filesystem::path golden = golden_dir() / fmt::format("{}.png", name);
  if (update_requested()) {
    return write_bytes(golden, encode_grey_png(frame)) ? std::string()
                                                       : fmt::format("cannot write {}", golden.string());
  }
  const video::ShadeFrame expected = decode_grey_png(read_bytes(golden));
  if (expected.width == frame.width && expected.height == frame.height && expected.pixels == frame.pixels) {
    return {};
  }
  const std::filesystem::path actual_path = golden_output_dir() / fmt::format("{}.actual.png", name);
  const std::filesystem::path diff_path = golden_output_dir() / fmt::format("{}.diff.png", name);
  write_bytes(actual_path, encode_grey_png(frame));
  write_bytes(diff_path, difference_png(expected, frame));
  std::size_t differing = 0;
  if (expected.width == frame.width && expected.height == frame.height) {
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
      differing += expected.pixels[i] != frame.pixels[i] ? 1 : 0;
    }
  }
  const std::string what = expected.width == 0
                               ? fmt::format("{} is missing or unreadable", golden.string())
                               : fmt::format("{} pixels differ (expected {}x{}, got {}x{})", differing,
                                             expected.width, expected.height, frame.width, frame.height);
  return fmt::format("{}: {}; actual picture {}, difference {}", name, what, actual_path.string(),
                     diff_path.string());
}

// Text is compared byte for byte. `name` is used as the file name as given, with no extension
// added, both in the golden folder and in golden-output/.
std::string compare_golden_text(std::string_view text, std::string_view name) {
  const std::filesystem::path golden = golden_dir() / name;
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (update_requested()) {
    return write_bytes(golden, bytes) ? std::string() : fmt::format("cannot write {}", golden.string());
  }
  if (read_bytes(golden) == bytes) return {};
  const std::filesystem::path actual = golden_output_dir() / name;
  write_bytes(actual, bytes);
  return fmt::format("{} differs from {} (actual text in {})", name, golden.string(), actual.string());
}

std::vector<std::uint8_t> encode_rgb_png(const video::RgbFrame& frame) {
  std::vector<std::uint8_t> png;
  if (frame.width > 0 && frame.height > 0) {
    stbi_write_png_to_func(append_bytes, &png, frame.width, frame.height, 3, frame.pixels.data(), frame.width * 3);
  }
  return png;
}

video::RgbFrame decode_rgb_png(const std::vector<std::uint8_t>& bytes) {
  video::RgbFrame frame;
  if (bytes.empty()) return frame;
  int w = 0;
  int h = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 3);
  if (pixels == nullptr) return frame;
  frame.width = w;
  frame.height = h;
  frame.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  stbi_image_free(pixels);
  return frame;
}

// Unlike `compare_golden`, a size mismatch marks every pixel as differing and counts it. The
// `!same_size` test comes first, so `expected.pixels` is never indexed when the sizes differ.
// Matching pixels are drawn from the actual frame's average: 0xC0 plus the sum over 12. For
// example, (90, 120, 150) sums to 360 and gives 0xC0 + 30 = 222, and the maximum sum of 765 gives
// 255.
std::string compare_golden_rgb(const video::RgbFrame& frame, std::string_view name) {
  const std::filesystem::path golden = golden_dir() / fmt::format("{}.png", name);
  if (update_requested()) {
    return write_bytes(golden, encode_rgb_png(frame)) ? std::string() : fmt::format("cannot write {}", golden.string());
  }
  const video::RgbFrame expected = decode_rgb_png(read_bytes(golden));
  if (expected.width == frame.width && expected.height == frame.height && expected.pixels == frame.pixels) return {};
  std::size_t differing = 0;
  const bool same_size = expected.width == frame.width && expected.height == frame.height;
  std::vector<std::uint8_t> diff(frame.pixels.size(), 0);
  // `i + 2 < size` steps through whole three-byte pixels only.
  for (std::size_t i = 0; i + 2 < frame.pixels.size(); i += 3) {
    const bool differs = !same_size || expected.pixels[i] != frame.pixels[i] ||
                         expected.pixels[i + 1] != frame.pixels[i + 1] || expected.pixels[i + 2] != frame.pixels[i + 2];
    differing += differs ? 1 : 0;
    const auto grey = static_cast<std::uint8_t>(0xC0 + (frame.pixels[i] + frame.pixels[i + 1] + frame.pixels[i + 2]) / 12);
    diff[i] = differs ? 0xFF : grey;
    diff[i + 1] = differs ? 0x00 : grey;
    diff[i + 2] = differs ? 0x00 : grey;
  }
  const std::filesystem::path actual_path = golden_output_dir() / fmt::format("{}.actual.png", name);
  const std::filesystem::path diff_path = golden_output_dir() / fmt::format("{}.diff.png", name);
  write_bytes(actual_path, encode_rgb_png(frame));
  write_bytes(diff_path, encode_rgb_png(video::RgbFrame{frame.width, frame.height, diff}));
  const std::string what = expected.width == 0
                               ? fmt::format("{} is missing or unreadable", golden.string())
                               : fmt::format("{} pixels differ (expected {}x{}, got {}x{})", differing,
                                             expected.width, expected.height, frame.width, frame.height);
  return fmt::format("{}: {}; actual picture {}, difference {}", name, what, actual_path.string(), diff_path.string());
}

}  // namespace orv2::test

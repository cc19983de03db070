// The PNG writer of screenshots. The encoder is compiled into this file only, with internal
// linkage, so that it never clashes with another copy linked into the program.

#include <cstdint>
#include <system_error>
#include <vector>

#include "desktop/app/frame_check.hpp"
#include "platform/file.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace orv2::desktop::app {
namespace {

void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::expected<void, std::string> save_png(const std::filesystem::path& path, const RgbaPicture& picture) {
  const std::uint64_t expected = std::uint64_t{picture.width} * picture.height * 4;
  if (picture.width == 0 || picture.height == 0 || picture.pixels.size() != expected ||
      picture.width > 0x7FFFFFFF / 4 || picture.height > 0x7FFFFFFF) {
    return std::unexpected("the PNG encoder cannot write an empty or mis-sized picture");
  }
  std::vector<std::uint8_t> png;
  const int width = static_cast<int>(picture.width);
  if (stbi_write_png_to_func(append_bytes, &png, width, static_cast<int>(picture.height), 4,
                             picture.pixels.data(), width * 4) == 0) {
    return std::unexpected("the PNG encoder failed");
  }
  if (const std::error_code error = platform::write_whole_file(path, png)) return std::unexpected(error.message());
  return {};
}

}  // namespace orv2::desktop::app

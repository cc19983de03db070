#include "platform/file.hpp"

namespace orv2::platform {

InputFile::InputFile(InputFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

InputFile::~InputFile() { close(); }

std::error_code write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  auto file = NewFile::overwrite(path);
  if (!file) return file.error();
  if (const auto error = file->write_all(bytes)) return error;
  return file->close();
}

}  // namespace orv2::platform

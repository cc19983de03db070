/*
 * The platform-neutral part of file access. An error category turns ReadError values into
 * std::error_code and user text. read_file is built on read_file_start with one byte to spare.
 * InputFile's moves and destructor keep one owner per handle, with -1 meaning none.
 * write_whole_file chains NewFile's overwrite, write_all and close.
 */
#include "platform/file.hpp"

namespace orv2::platform {
namespace {

class ReadErrorCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "orv2 read"; }
  std::string message(int value) const override {
    switch (static_cast<ReadError>(value)) {
      case ReadError::NotARegularFile:
        return "not a regular file";
      case ReadError::TooLarge:
        return "file too large";
    }
    // A value outside ReadError falls through the switch and gets this text.
    return "unknown read failure";
  }
};

}  // namespace

const std::error_category& read_error_category() {
  static const ReadErrorCategory category;
  return category;
}

std::error_code make_error_code(ReadError error) { return {static_cast<int>(error), read_error_category()}; }

std::expected<std::vector<std::uint8_t>, std::error_code> read_file(const std::filesystem::path& path,
                                                                    std::uint64_t max_bytes) {
  // One byte past the limit tells a file of exactly `max_bytes` from a longer one.
  auto bytes = read_file_start(path, max_bytes + 1);
  // With a limit of 100, up to 101 bytes are read: 101 gives TooLarge and 100 is returned whole. A
  // failed read passes its own error through unchanged.
  if (bytes && bytes->size() > max_bytes) return std::unexpected(make_error_code(ReadError::TooLarge));
  return bytes;
}

std::string read_error_message(std::error_code error, std::uint64_t max_bytes) {
  if (error == ReadError::TooLarge) return "file is larger than " + std::to_string(max_bytes) + " bytes";
  return error.message();
}

// The source is left holding -1, the empty value, so exactly one object owns the handle.
InputFile::InputFile(InputFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  // Without this guard a self-move would close the handle and then keep the closed handle.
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
  // Each step stops at the first failure; after a failed write the file is closed by NewFile's
  // destructor, and the write's error is what returns.
  if (const auto error = file->write_all(bytes)) return error;
  return file->close();
}

}  // namespace orv2::platform

/*
 * Reads asset files from a folder through a bounded platform read and turns failures into asset
 * I/O errors whose messages say what they are about. Refusals from the platform's read category
 * carry the requested relative name. System errors carry the full file path, or the root when the
 * folder itself is missing.
 */
#include "runtime/dir_source.hpp"

#include "platform/file.hpp"
#include "platform/utf8_path.hpp"

namespace orv2::runtime {

assets::IoError io_error_from_system(std::error_code code) {
  const auto kind =
      platform::is_not_found(code) ? assets::IoError::Kind::NotFound : assets::IoError::Kind::Other;
  return assets::IoError{kind, code, code.message()};
}

assets::IoError io_error_from_read(std::error_code code, std::uint64_t max_bytes, std::string_view name) {
  // Codes outside the read category are plain system errors and get no name prefix here.
  if (code.category() != platform::read_error_category()) return io_error_from_system(code);
  return assets::IoError{assets::IoError::Kind::Other, code,
                         std::string(name) + ": " + platform::read_error_message(code, max_bytes)};
}

std::expected<assets::Bytes, assets::IoError> DirSource::read(std::string_view path) const {
  const std::filesystem::path file = root_ / platform::path_from_utf8(path);
  auto bytes = platform::read_file(file, kAssetFileLimit);
  if (bytes) return std::move(*bytes);
  if (bytes.error().category() == platform::read_error_category()) {
    return std::unexpected(io_error_from_read(bytes.error(), kAssetFileLimit, path));
  }
  // The system's text says what went wrong but not where: name the file, or the folder itself
  // when it is the folder that is missing.
  assets::IoError error = io_error_from_system(bytes.error());
  std::error_code ignored;
  // exists with an error_code returns false on failure, so a root that cannot be checked is also
  // named as the missing folder.
  const bool folder_missing = error.is_not_found() && !std::filesystem::exists(root_, ignored);
  error.message = platform::path_to_utf8(folder_missing ? root_ : file) + ": " + error.message;
  return std::unexpected(std::move(error));
}

std::expected<std::string, assets::IoError> DirSource::read_to_string(std::string_view path) const {
  auto bytes = read(path);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  // Bytes that are not valid UTF-8 fail here as invalid data, while read of the same file
  // succeeds.
  return assets::utf8_text(std::move(*bytes));
}

}  // namespace orv2::runtime

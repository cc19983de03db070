#include "runtime/dir_source.hpp"

#include "platform/file.hpp"
#include "platform/utf8_path.hpp"

namespace orv2::runtime {

assets::IoError io_error_from_system(std::error_code code) {
  const auto kind =
      platform::is_not_found(code) ? assets::IoError::Kind::NotFound : assets::IoError::Kind::Other;
  return assets::IoError{kind, code, code.message()};
}

std::expected<assets::Bytes, assets::IoError> DirSource::read(std::string_view path) const {
  auto bytes = platform::read_file(root_ / platform::path_from_utf8(path));
  if (!bytes) return std::unexpected(io_error_from_system(bytes.error()));
  return std::move(*bytes);
}

std::expected<std::string, assets::IoError> DirSource::read_to_string(std::string_view path) const {
  auto bytes = read(path);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return assets::utf8_text(std::move(*bytes));
}

}  // namespace orv2::runtime

#include "runtime/dir_source.hpp"

#include "platform/file.hpp"
#include "platform/utf8_path.hpp"

namespace orv2 {

IoError io_error_from_system(std::error_code code) {
  const auto kind = platform::is_not_found(code) ? IoError::Kind::NotFound : IoError::Kind::Other;
  return IoError{kind, code, code.message()};
}

std::expected<Bytes, IoError> DirSource::read(std::string_view path) const {
  auto bytes = platform::read_file(root_ / platform::path_from_utf8(path));
  if (!bytes) return std::unexpected(io_error_from_system(bytes.error()));
  return std::move(*bytes);
}

std::expected<std::string, IoError> DirSource::read_to_string(std::string_view path) const {
  auto bytes = read(path);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return utf8_text(std::move(*bytes));
}

}  // namespace orv2

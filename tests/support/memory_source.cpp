/*
 * Serves reads from the in-memory path map. A missing path fails as NotFound with the
 * no_such_file_or_directory code. read_to_string reuses read(), passes its error through unchanged
 * and converts the bytes with assets::utf8_text. The map's std::less<> comparator lets find take a
 * string_view without building a string.
 */
#include "tests/support/memory_source.hpp"

namespace orv2::test {

std::expected<assets::Bytes, assets::IoError> MemorySource::read(std::string_view path) const {
  const auto found = files.find(path);
  if (found == files.end()) {
    return std::unexpected(assets::IoError{assets::IoError::Kind::NotFound,
                                           std::make_error_code(std::errc::no_such_file_or_directory),
                                           "No such file or directory"});
  }
  return found->second;
}

std::expected<std::string, assets::IoError> MemorySource::read_to_string(std::string_view path) const {
  auto bytes = read(path);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return assets::utf8_text(std::move(*bytes));
}

}  // namespace orv2::test

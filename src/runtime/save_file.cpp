/*
 * Reads at most kSaveFileLimit bytes of the save file and turns any read failure into an IoError
 * labelled as the save file.
 */
#include "runtime/save_file.hpp"

#include "platform/file.hpp"
#include "runtime/dir_source.hpp"

namespace orv2::runtime {

std::expected<assets::Bytes, assets::IoError> read_save_file(const std::filesystem::path& path) {
  auto bytes = platform::read_file(path, kSaveFileLimit);
  if (!bytes) return std::unexpected(io_error_from_read(bytes.error(), kSaveFileLimit, "save file"));
  return std::move(*bytes);
}

}  // namespace orv2::runtime

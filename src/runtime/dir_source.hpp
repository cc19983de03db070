#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/assets/asset_source.hpp"

namespace orv2::runtime {

// The asset source over a folder on disk. It holds no open files, and reads only regular files of
// at most kAssetFileLimit bytes.
class DirSource final : public assets::AssetSource {
 public:
  explicit DirSource(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  std::expected<assets::Bytes, assets::IoError> read(std::string_view path) const override;
  std::expected<std::string, assets::IoError> read_to_string(std::string_view path) const override;

 private:
  std::filesystem::path root_;
};

// The largest file of an asset folder that is read. The largest the importer writes are well
// under 1 MiB; a file far past that is not one of them.
inline constexpr std::uint64_t kAssetFileLimit = 16u << 20;

// An I/O error of the system, with its kind told apart.
assets::IoError io_error_from_system(std::error_code code);

// The error of a failed bounded read (platform::read_file): the system's, or a refusal of a file
// that is not a regular one or is longer than `max_bytes`, whose message begins with `name`.
assets::IoError io_error_from_read(std::error_code code, std::uint64_t max_bytes, std::string_view name);

}  // namespace orv2::runtime

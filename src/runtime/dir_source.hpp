#pragma once

#include <filesystem>

#include "core/assets/asset_source.hpp"

namespace orv2::runtime {

// The asset source over a folder on disk. It holds no open files.
class DirSource final : public assets::AssetSource {
 public:
  explicit DirSource(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  std::expected<assets::Bytes, assets::IoError> read(std::string_view path) const override;
  std::expected<std::string, assets::IoError> read_to_string(std::string_view path) const override;

 private:
  std::filesystem::path root_;
};

// An I/O error of the system, with its kind told apart.
assets::IoError io_error_from_system(std::error_code code);

}  // namespace orv2::runtime

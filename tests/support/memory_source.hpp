#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/assets/asset_source.hpp"

namespace orv2::test {

// An asset source over files held in memory, path -> bytes. A missing path reads as not found.
class MemorySource final : public assets::AssetSource {
 public:
  std::map<std::string, assets::Bytes, std::less<>> files;

  void put(std::string_view path, assets::Bytes bytes) { files[std::string(path)] = std::move(bytes); }
  void put(std::string_view path, std::string_view text) {
    files[std::string(path)] = assets::Bytes(text.begin(), text.end());
  }

  std::expected<assets::Bytes, assets::IoError> read(std::string_view path) const override;
  std::expected<std::string, assets::IoError> read_to_string(std::string_view path) const override;
};

}  // namespace orv2::test

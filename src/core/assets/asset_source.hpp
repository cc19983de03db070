#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/asset_error.hpp"

namespace orv2::assets {

using Bytes = std::vector<std::uint8_t>;

// A store of named byte blocks. Paths are relative, with "/" between components
// ("levels/level01.manifest.json"). The loader never opens files itself.
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  virtual std::expected<Bytes, IoError> read(std::string_view path) const = 0;
  // The content as text; it must be valid UTF-8.
  virtual std::expected<std::string, IoError> read_to_string(std::string_view path) const = 0;
};

// Checks that bytes are UTF-8 and makes them text; the failure names the first bad sequence.
std::expected<std::string, IoError> utf8_text(Bytes bytes);

}  // namespace orv2::assets

#include "core/level_docs/level_assets.hpp"

#include <fmt/format.h>

#include "core/text/format.hpp"

namespace orv2::level_docs {
namespace {

// The manifest's layout file is joined to "levels/" as written, so only a plain file name in
// that folder is accepted: no separator of either kind, no drive or stream colon, no NUL, and
// neither "." nor "..".
bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

// A per-screen table is kept only at its exact size; anything else leaves it absent.
std::optional<assets::Bytes> screen_table(const assets::AssetSource& source, const std::string& path) {
  auto bytes = source.read(path);
  if (!bytes || bytes->size() != kScreenTableBytes) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace

std::string level_file_path(std::uint8_t index, std::string_view ending) {
  return fmt::format("levels/level{:02}{}", index + 1, ending);
}

std::expected<LevelAssets, assets::AssetError> LevelAssets::load(const assets::AssetSource& source,
                                                                 std::uint8_t index) {
  auto manifest_text = source.read_to_string(level_file_path(index, ".manifest.json"));
  if (!manifest_text) return std::unexpected(assets::AssetError(std::move(manifest_text.error())));
  auto manifest = read_level_manifest(*manifest_text);
  if (!manifest) return std::unexpected(assets::AssetError(std::move(manifest.error())));

  const std::string& layout_name = manifest->layout.file;
  if (!is_plain_file_name(layout_name)) {
    return std::unexpected(assets::AssetError(
        fmt::format("layout file {} is not a plain file name", text::quoted(layout_name))));
  }
  auto layout_bytes = source.read("levels/" + layout_name);
  if (!layout_bytes) return std::unexpected(assets::AssetError(std::move(layout_bytes.error())));
  auto layout = LevelLayout::from_bytes(*layout_bytes);
  if (!layout) return std::unexpected(assets::AssetError(std::move(layout.error())));

  auto bgblock = source.read(level_file_path(index, ".bgblock.bin"));
  if (!bgblock) return std::unexpected(assets::AssetError(std::move(bgblock.error())));
  auto objblock = source.read(level_file_path(index, ".objblock.bin"));
  if (!objblock) return std::unexpected(assets::AssetError(std::move(objblock.error())));

  LevelAssets level;
  level.manifest = std::move(*manifest);
  level.layout = std::move(*layout);
  level.bgblock = std::move(*bgblock);
  level.objblock = std::move(*objblock);
  level.edge_map = screen_table(source, level_file_path(index, ".edge.bin"));
  level.scene_map = screen_table(source, level_file_path(index, ".scene.bin"));
  return level;
}

}  // namespace orv2::level_docs

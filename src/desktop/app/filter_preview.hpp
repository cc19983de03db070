#pragma once

// The settings page's filter preview: one game picture kept from the loaded game (the first
// level after two seconds of play), shown through the filter selected on the page. The picture
// is coloured and uploaded only when the shown filter changes.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/video/hardware_palettes.hpp"
#include "desktop/app/gui_textures.hpp"
#include "desktop/settings/filter.hpp"
#include "runtime/asset_store/asset_store.hpp"

namespace orv2::desktop::app {

inline constexpr std::uint32_t kPreviewWidth = 160;
inline constexpr std::uint32_t kPreviewHeight = 144;

class FilterPreview {
 public:
  // The picture of `store`: a fresh session warped to level 0, 120 ticks without buttons (divider
  // 0), then its 160 x 144 picture. The failure's reason otherwise.
  static std::expected<FilterPreview, std::string> make(const asset_store::AssetStore& store);

  FilterPreview(std::vector<std::uint8_t> tokens,
                std::array<std::uint8_t, video::kCartridgeHeaderBytes> header);
  FilterPreview(FilterPreview&& other) noexcept;
  FilterPreview& operator=(FilterPreview&& other) noexcept;
  FilterPreview(const FilterPreview&) = delete;
  FilterPreview& operator=(const FilterPreview&) = delete;
  ~FilterPreview();

  // Whether showing `filter` needs a new texture: none yet, another kind, or another Vqt preset
  // (the preset byte of other kinds means nothing).
  bool needs_rebuild(const settings::Filter& filter) const;
  // The texture showing the picture through `filter`, rebuilt (the old one released) when needed.
  TextureId update_texture(GuiTextures& textures, const settings::Filter& filter);

  const std::vector<std::uint8_t>& tokens() const { return tokens_; }
  const std::array<std::uint8_t, video::kCartridgeHeaderBytes>& header() const { return header_; }
  std::optional<settings::Filter> shown() const { return shown_; }

 private:
  void release();

  std::vector<std::uint8_t> tokens_;  // 160 x 144 palette tokens (palette x 4 + shade), rows
  std::array<std::uint8_t, video::kCartridgeHeaderBytes> header_{};  // for the Vqc palette
  GuiTextures* textures_ = nullptr;   // the store that made `texture_`
  std::optional<TextureId> texture_;  // absent until the first draw
  std::optional<settings::Filter> shown_;  // the filter the texture was built with
};

}  // namespace orv2::desktop::app

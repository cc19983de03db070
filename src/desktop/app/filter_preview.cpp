/*
 * Builds a fixed sample picture for previewing display filters. make starts a session from the
 * asset store, warps to one level, runs a set number of empty ticks and renders a single view
 * frame, keeping its pixel tokens and the cartridge header. update_texture colours those tokens
 * with the filter's palette and uploads the result as a GUI texture, reusing the last one while
 * neither the filter nor the texture owner has changed. The object owns that texture: a move hands
 * it over and leaves the source empty, and release returns it to the GuiTextures it came from.
 */
#include "desktop/app/filter_preview.hpp"

#include <utility>

#include "runtime/session/session.hpp"
#include "runtime/session_view/view_frame.hpp"

namespace orv2::desktop::app {
namespace {

constexpr std::uint8_t kPreviewLevel = 0;
constexpr int kPreviewTicks = 120;  // two seconds into the level: the player has landed

}  // namespace

std::expected<FilterPreview, std::string> FilterPreview::make(const asset_store::AssetStore& store) {
  session::Session session = session::Session::create(store);
  // A failed warp passes on the session's own error text.
  if (auto warped = session.warp_to_level(kPreviewLevel); !warped) return std::unexpected(warped.error());
  for (int i = 0; i < kPreviewTicks; ++i) session.tick(session::TickInput{});
  constexpr int w = static_cast<int>(kPreviewWidth);
  constexpr int h = static_cast<int>(kPreviewHeight);
  session_view::ViewScratch scratch;
  session_view::ViewFrame view = session_view::render_view(session, w, h, true, 1, 1.0f, scratch);
  // update_texture colours these tokens into a picture of kPreviewWidth by kPreviewHeight, so a
  // frame of any other size is refused here.
  if (view.frame.width != w || view.frame.height != h || view.frame.pixels.size() != std::size_t{w} * h) {
    return std::unexpected("the preview picture does not have the screen's size");
  }
  return FilterPreview(std::move(view.frame.pixels), store.cartridge_header);
}

FilterPreview::FilterPreview(std::vector<std::uint8_t> tokens,
                             std::array<std::uint8_t, video::kCartridgeHeaderBytes> header)
    : tokens_(std::move(tokens)), header_(header) {}

// The source is left with textures_ null and no texture, so its destructor releases nothing.
FilterPreview::FilterPreview(FilterPreview&& other) noexcept
    : tokens_(std::move(other.tokens_)),
      header_(other.header_),
      textures_(std::exchange(other.textures_, nullptr)),
      texture_(std::exchange(other.texture_, std::nullopt)),
      shown_(std::exchange(other.shown_, std::nullopt)) {}

FilterPreview& FilterPreview::operator=(FilterPreview&& other) noexcept {
  if (this != &other) {
    // The texture this object already holds goes back to its owner before the other's texture is
    // taken over.
    release();
    tokens_ = std::move(other.tokens_);
    header_ = other.header_;
    textures_ = std::exchange(other.textures_, nullptr);
    texture_ = std::exchange(other.texture_, std::nullopt);
    shown_ = std::exchange(other.shown_, std::nullopt);
  }
  return *this;
}

FilterPreview::~FilterPreview() { release(); }

void FilterPreview::release() {
  // A texture is returned only when its owner is known. The state is then cleared, so a second
  // release does nothing.
  if (texture_ && textures_ != nullptr) textures_->release(*texture_);
  texture_.reset();
  shown_.reset();
}

bool FilterPreview::needs_rebuild(const settings::Filter& filter) const {
  if (!texture_ || !shown_) return true;
  if (filter.kind != shown_->kind) return true;
  // The preset counts only for Vqt. For any other kind, two filters that differ only in preset
  // reuse the same texture.
  return filter.kind == settings::FilterKind::Vqt && filter.preset != shown_->preset;
}

TextureId FilterPreview::update_texture(GuiTextures& textures, const settings::Filter& filter) {
  // A different GuiTextures also forces a rebuild, because the stored id belongs to the previous
  // owner.
  if (!needs_rebuild(filter) && textures_ == &textures) return *texture_;
  RgbaPicture picture{kPreviewWidth, kPreviewHeight, {}};
  filter.palette(header_).colorize(tokens_, picture.pixels);
  // The old texture is released only after the new picture is coloured, and just before the new
  // texture is created.
  release();
  textures_ = &textures;
  texture_ = textures.create("orv2-filter-preview", picture);
  shown_ = filter;
  return *texture_;
}

}  // namespace orv2::desktop::app

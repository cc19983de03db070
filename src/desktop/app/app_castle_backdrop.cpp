// The App's castle backdrop: the wider picture of the castle screens behind the game picture.

#include "desktop/app/app_core.hpp"

namespace orv2::desktop::app {

std::optional<ViewShape> AppCore::castle_backdrop_shape(GuiTextures& textures, const PointRect& area,
                                                        const PointRect& region_clip, const PointRect& game) {
  // Without a game there is no session to ask, so the cached texture is released just as when the
  // session wants no backdrop.
  const std::optional<BackdropWant> want = game_ ? backdrop_wanted(game_->session()) : std::nullopt;
  if (!want) {
    castle_backdrop_.release();
    return std::nullopt;
  }
  const auto [view_width, view_height] = view_size();
  const auto layout = backdrop_layout(area, region_clip, game, view_width, view_height);
  if (!layout) {
    // Only a missing margin releases the texture; any other skip keeps it cached for a later
    // frame.
    if (layout.error() == BackdropSkip::NoMargin) castle_backdrop_.release();
    return std::nullopt;
  }
  // Any change in size, filter, colour drawing, wanted backdrop or colour installation gives a
  // different key for the cache.
  const BackdropKey key{layout->width, layout->height, settings_.filter, vivid_drawing_active(), *want,
                        settings_.vivid_installation};
  const auto texture = castle_backdrop_.texture_for(
      textures, key, [this](std::uint32_t width, std::uint32_t height, RgbaPicture& out) {
        return render_picture(width, height, out);
      });
  // Without a texture no shape is returned for this frame.
  if (!texture) return std::nullopt;
  ViewShape shape;
  shape.kind = ViewShape::Kind::Image;
  shape.rect = layout->rect;
  shape.clip = layout->clip;
  shape.texture = *texture;
  return shape;
}

}  // namespace orv2::desktop::app

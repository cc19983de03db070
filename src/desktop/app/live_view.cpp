/*
 * Builds the shapes of one live draw of the game view in painting order. The backdrop comes first
 * when present. The game picture and its overlay outlines follow only when the game rectangle has
 * an area, and the debug-pause label comes last. Each outline is clipped to the part of the
 * picture inside the region's clip.
 */
#include "desktop/app/live_view.hpp"

#include <string>

namespace orv2::desktop::app {
namespace {

constexpr float kLabelInset = 12.0f;
constexpr float kLabelFontSize = 15.0f;
constexpr Rgba kLabelColour{144, 238, 144, 255};

}  // namespace

std::vector<ViewShape> live_view_shapes(const LiveViewParts& parts) {
  std::vector<ViewShape> shapes;
  if (parts.backdrop) shapes.push_back(*parts.backdrop);
  // A game rectangle with zero or negative width or height draws neither the picture nor any
  // overlay.
  if (parts.game.width() > 0.0f && parts.game.height() > 0.0f) {
    ViewShape picture;
    picture.kind = ViewShape::Kind::Image;
    picture.rect = parts.game;
    picture.clip = parts.clip;
    picture.texture = parts.frame_texture;
    shapes.push_back(std::move(picture));
    // Overlays stay inside the picture.
    const PointRect inside = parts.game.intersected(parts.clip);
    for (const OverlayOutline& box : parts.overlays) {
      ViewShape outline;
      outline.kind = ViewShape::Kind::Outline;
      // Overlay boxes come as position and size and become corner pairs: x = 10 with width 20
      // spans 10 to 30.
      outline.rect = {box.x, box.y, box.x + box.width, box.y + box.height};
      outline.clip = inside;
      // Every outline is fully opaque, whatever the overlay's colour.
      outline.colour = {box.colour[0], box.colour[1], box.colour[2], 255};
      shapes.push_back(std::move(outline));
    }
  }
  if (parts.debug_paused) {
    ViewShape label;
    label.kind = ViewShape::Kind::Text;
    // The label's rectangle is a zero-size point 12 points in from the area's top-left corner.
    label.rect = {parts.area.left + kLabelInset, parts.area.top + kLabelInset, parts.area.left + kLabelInset,
                  parts.area.top + kLabelInset};
    label.clip = parts.clip;
    label.colour = kLabelColour;
    label.font_size = kLabelFontSize;
    label.text = kDebugPausedLabel;
    shapes.push_back(std::move(label));
  }
  return shapes;
}

}  // namespace orv2::desktop::app

/*
 * Turns the session's debug rectangles, given in view pixels, into outlines in window points for
 * the game view. One scale, the placed width over the view width, serves both axes, and each
 * rectangle is offset by the placement's left and top. Hit boxes come first, coloured by their
 * tag, then the console screen border when the session supplies one.
 */
#include "desktop/app/debug_overlays.hpp"

namespace orv2::desktop::app {
namespace {

// Hit-box colours by kind: the player, an object, an object far from the reference point.
constexpr std::array<std::array<std::uint8_t, 3>, 3> kHitboxColours{{{0, 255, 0}, {255, 255, 0}, {160, 160, 160}}};
constexpr std::array<std::uint8_t, 3> kScreenBorderColour{255, 0, 255};

}  // namespace

std::vector<OverlayOutline> debug_overlay_outlines(const session::Session& session, const DebugPanelFields& fields,
                                                   const GameViewPlacement& placement) {
  std::vector<OverlayOutline> outlines;
  // A zero-sized view or a non-positive width yields no outlines, and the check also keeps the
  // scale from dividing by zero.
  if (placement.view_width == 0 || placement.view_height == 0 || placement.width <= 0.0f) return outlines;
  // Example: 480 points over a 160-pixel view gives 3, so a box at x 10 appears at left + 30.
  const float scale = placement.width / static_cast<float>(placement.view_width);
  const auto place = [&](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                         std::array<std::uint8_t, 3> colour) {
    outlines.push_back({placement.left + static_cast<float>(x) * scale, placement.top + static_cast<float>(y) * scale,
                        static_cast<float>(w) * scale, static_cast<float>(h) * scale, colour});
  };
  // The session works out its rectangles in the view's own pixel size.
  const int w = static_cast<int>(placement.view_width), h = static_cast<int>(placement.view_height);
  if (fields.show_hitboxes) {
    for (const session::HitBox& box : session.hitbox_rects(w, h)) {
      // Tag 0 is green and tag 1 yellow; any other tag takes the grey entry at index 2.
      place(box.x, box.y, box.width, box.height, kHitboxColours[box.tag < kHitboxColours.size() ? box.tag : 2]);
    }
  }
  if (fields.show_original_screen) {
    // The session gives no border when the view is exactly the console's size.
    if (const auto screen = session.original_screen_rect(w, h)) {
      place(screen->x, screen->y, screen->width, screen->height, kScreenBorderColour);
    }
  }
  return outlines;
}

}  // namespace orv2::desktop::app

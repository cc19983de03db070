// The debug overlays: where the console's own 160 x 144 screen lies in a wider view, and the
// hit boxes of the player and the objects in view pixels.

#include "runtime/render/view.hpp"
#include "runtime/session/session.hpp"

namespace orv2::session {
namespace {

constexpr int kConsoleWidth = 160;
constexpr int kConsoleHeight = 144;
constexpr std::size_t kObjectSlots = 16;
// Hit box tags: the player, an object, an object outside the window around the player.
constexpr std::uint8_t kTagPlayer = 0;
constexpr std::uint8_t kTagObject = 1;
constexpr std::uint8_t kTagObjectOutsideWindow = 2;

bool wider_than_console(int w, int h) {
  return w >= kConsoleWidth && h >= kConsoleHeight && !(w == kConsoleWidth && h == kConsoleHeight);
}

}  // namespace

std::optional<ScreenRect> Session::original_screen_rect(int w, int h) const {
  const SessionMode now = mode();
  if (now != SessionMode::AttractDemo && now != SessionMode::Overworld && now != SessionMode::Level) return std::nullopt;
  if (!wider_than_console(w, h)) return std::nullopt;
  if (now == SessionMode::Overworld) {
    return ScreenRect{(w - kConsoleWidth) / 2, (h - kConsoleHeight) / 2, kConsoleWidth, kConsoleHeight};
  }
  const ViewPixel origin = level_screen_origin(w, h);
  return ScreenRect{origin.x, origin.y, kConsoleWidth, kConsoleHeight};
}

ViewPixel Session::level_screen_origin(int w, int h) const {
  const int lift = wider_than_console(w, h) ? (h - kConsoleHeight) / 4 : 0;
  const int x0 = (w - kConsoleWidth) / 2;
  const int y0 = lift + (h - kConsoleHeight) / 2;
  const level::LevelContext* level = live_level();
  if (level == nullptr) return {x0, y0};
  const int cx = level->camera.x, cy = level->camera.y;
  const int s = level->draw ? level->draw->view_y_bias : 0;
  const render::ViewPoint o = render::camera_origin({w, h}, level->camera.x, level->camera.y, s, level->camera.bounds());
  return {x0 + cx - w / 2 - o.x, y0 - lift + cy - h / 2 - s - o.y};
}

std::vector<HitBox> Session::hitbox_rects(int w, int h) const {
  std::vector<HitBox> boxes;
  const level::LevelContext* level = live_level();
  if (level == nullptr) return boxes;
  ViewPixel origin = level_screen_origin(w, h);
  origin.y += 8 * settings.hud_style;
  const objects::ObjectWorld& world = level->objects;
  const std::int32_t ex = world.view.camera_x, ey = world.view.camera_y;
  const objects::PlayerSnapshot& player = world.snapshot;
  // The player has no box while a pipe turns contact off.
  if ((player.pipe_flag & 1) == 0) {
    // A large form's box reaches 8 pixels higher; crouching takes 8 off the top.
    const int a = (player.power == 0 ? 8 : 0) - (player.crouch == 0 ? 8 : 0);
    boxes.push_back({origin.x + player.player_x - ex + 84, origin.y + player.player_y - ey + a + 82, 10, 21 - a,
                     kTagPlayer});
  }
  for (std::size_t slot = 0; slot < kObjectSlots; ++slot) {
    const auto box = world.slot_hitbox(slot, ex, ey);
    if (!box) continue;
    const auto [left, top, right, bottom] = *box;
    boxes.push_back({left + origin.x - 8, top + origin.y - 16, right - left, bottom - top,
                     world.slot_outside_window(slot) ? kTagObjectOutsideWindow : kTagObject});
  }
  return boxes;
}

}  // namespace orv2::session

#include "desktop/app/session_picture.hpp"

#include <variant>

#include "core/front_end/file_select_picture.hpp"
#include "core/front_end/fixed_screen.hpp"
#include "core/front_end/title_picture.hpp"

namespace orv2::desktop::app {
namespace {

std::expected<void, std::string> compose_level(const level::LevelContext& level, int width, int height,
                                               SessionPictureBuffers& buffers, video::ShadeFrame& out) {
  // The status bar shows the level's template with its counters at zero.
  buffers.status_row = render::write_hud_digits(level.hud, 0);
  render::LevelPictureInput in;
  in.metatiles = level.manifest.metatiles.metatiles;
  in.level_palette = level.manifest.header.palettes[0];
  in.layout = level.layout_view();
  in.overrides = level.player.overrides;
  in.background_tiles = level.working_background;
  in.camera_x = level.camera.x;
  in.camera_y = level.camera.y;
  in.bounds = level.camera.bounds();
  in.view = {width, height};
  in.status_bar = render::StatusBarInput{buffers.status_row, level.hud_line};
  in.draw = level.draw ? &*level.draw : nullptr;
  in.scenery = &level.scenery;
  in.token_mode = true;
  return render::render_level_frame_into(in, buffers.level, out);
}

}  // namespace

std::expected<void, std::string> compose_session_picture(const session::Session& session, int width, int height,
                                                         SessionPictureBuffers& buffers, video::ShadeFrame& out) {
  const auto& front = session.assets.front_end;
  switch (session.mode()) {
    case session::SessionMode::Title:
      out = front_end::render_title_view(front, width, height, true);
      return {};
    case session::SessionMode::FileSelect:
      out = front_end::render_file_select_view(std::get<front_end::FileSelect>(session.state), session.save_image,
                                               front, session.fixed_screen_sprites, width, height, true);
      return {};
    case session::SessionMode::Level:
    case session::SessionMode::AttractDemo:
      if (const level::LevelContext* level = session.live_level()) return compose_level(*level, width, height, buffers, out);
      break;
    default:
      break;
  }
  out = front_end::darkest_picture(width, height, true);
  return {};
}

}  // namespace orv2::desktop::app

/*
 * Works out which fixed scenery scene the session is showing, renders that scene at native screen
 * size, and paints it with its scenery into a view of any size. shown_scene maps the session's
 * mode and live level to a scene or to none. render_fixed_scene draws the picture for that scene.
 * original_screen_offset and original_screen_rects place the native screen inside a larger view,
 * following the camera for arenas and centring otherwise. paint_view_scenery ties these together:
 * it looks up the scene's canvas in the scenery registry and renders the fixed picture. It then
 * paints scenery over the screen using a token-mode copy of the frame, and over the margins when
 * the view is large.
 */
#include "runtime/session_view/fixed_scene.hpp"

#include "core/castle/castle_door.hpp"
#include "core/castle/castle_screen.hpp"
#include "core/ending/ending_render.hpp"
#include "core/front_end/fixed_screen.hpp"
#include "core/front_end/title_picture.hpp"
#include "core/level/level_phase.hpp"
#include "runtime/render/level_view.hpp"
#include "runtime/render/view.hpp"
#include "runtime/session_view/session_flags.hpp"
#include "runtime/session_view/session_layers.hpp"
#include "runtime/session_view/status_overlays.hpp"
#include "runtime/session_view/view_frame.hpp"

namespace orv2::session_view {
namespace {

using scenery::SceneryScene;

// A live level shown as a fixed scene: the ending, or an arena.
bool is_ending(const level::LevelContext& level) { return level.phase.kind == level::kPhaseEndingRunning; }

const level::LevelContext* arena_level(const session::Session& session) {
  const level::LevelContext* level = session.live_level();
  // Only a live level that is not running its ending and whose arena byte is nonzero counts as an
  // arena.
  if (level == nullptr || is_ending(*level) || level->arena == 0) return nullptr;
  return level;
}

render::ViewPoint level_origin(const level::LevelContext& level, int width, int height) {
  // The draw state's vertical bias is used when the level has one, and 0 otherwise.
  const std::int32_t bias = level.draw ? level.draw->view_y_bias : 0;
  return render::camera_origin({width, height}, level.camera.x, level.camera.y, bias, level.camera.bounds());
}

std::expected<video::ShadeFrame, std::string> castle_tile_map_screen(const session::Session& session,
                                                                     const castle::CastleDoor& door,
                                                                     std::uint8_t palette, bool token_mode) {
  // The screen is built from the door, and its tile map is drawn with the given palette applied as
  // the background palette.
  const castle::CastleScreen screen =
      castle::build_castle_screen(session.assets.castle_reveal, session.assets.castle_scripts, door);
  return render::render_tile_map_screen(screen.tilemap, screen.tiles,
                                        video::palette_output_bytes(token_mode, palette, video::kBackgroundPalette));
}

}  // namespace

std::optional<SceneryScene> shown_scene(const session::Session& session) {
  // While the easy-mode card is showing, no fixed scene is shown at all.
  if (easy_mode_card_showing(session)) return std::nullopt;
  switch (session.mode()) {
    case session::SessionMode::LoadingFileSelect:
      // The loading interlude shows the title picture until its started byte becomes nonzero.
      if (std::get<session::LoadingInterlude>(session.state).started != 0) return std::nullopt;
      return SceneryScene::title();
    case session::SessionMode::FileSelect:
      return SceneryScene::file_select();
    case session::SessionMode::AttractDemo:
    case session::SessionMode::Level: {
      const level::LevelContext* level = session.live_level();
      if (level == nullptr) return std::nullopt;
      // A level shows a fixed scene only while it runs the ending or is an arena. Ordinary play
      // returns none.
      if (is_ending(*level)) return SceneryScene::ending();
      if (level->arena != 0) return SceneryScene::arena(level->manifest.header.level_id, level->player.tileset);
      return std::nullopt;
    }
    case session::SessionMode::Overworld: {
      const auto& live = std::get<std::unique_ptr<map_sim::MapSim>>(session.state);
      if (!live) return std::nullopt;
      // The scene follows the screen of the map as it is shown, which may differ from the live
      // map's own screen.
      return SceneryScene::map(shown_map(session, *live).screen);
    }
    case session::SessionMode::CastleReveal:
      return SceneryScene::castle();
    case session::SessionMode::GameOver:
      return SceneryScene::game_over();
    case session::SessionMode::Title:
    default:
      // The title, and any mode not listed, show the title scene.
      return SceneryScene::title();
  }
}

std::expected<video::ShadeFrame, std::string> render_fixed_scene(const session::Session& session, bool token_mode) {
  const std::optional<SceneryScene> scene = shown_scene(session);
  if (!scene) return std::unexpected(std::string("no fixed scenery scene is showing"));
  const asset_store::AssetStore& store = session.assets;
  switch (scene->kind) {
    case SceneryScene::Kind::Title:
      return front_end::render_title(store.front_end, video::kScreenWidth, video::kScreenHeight, token_mode);
    case SceneryScene::Kind::FileSelect:
      return front_end::compose_screen(store.front_end.file_select_vram(), store.front_end.file_select_tilemap(),
                                       front_end::kFixedScreenPalette, 0, 0, video::kScreenWidth,
                                       video::kScreenHeight, front_end::TileAddressing::Signed, token_mode);
    case SceneryScene::Kind::Ending: {
      const level::LevelContext* level = session.live_level();
      if (level == nullptr) return std::unexpected(std::string("ending scene required"));
      return ending::render_ending(level->ending_display, level->ending_scene, video::kScreenWidth,
                                   video::kScreenHeight, token_mode);
    }
    case SceneryScene::Kind::Arena: {
      const level::LevelContext* level = session.live_level();
      if (level == nullptr) return std::unexpected(std::string("arena scene required"));
      std::vector<std::uint8_t> row;
      render::LevelPictureInput in = render::level_picture_input(*level, video::kScreenWidth, video::kScreenHeight,
                                                                 token_mode, nullptr, false, row);
      // The draw state and the status bar are dropped, so only the arena's own picture is
      // rendered.
      in.draw = nullptr;
      in.status_bar.reset();
      return render::render_level_frame(in);
    }
    case SceneryScene::Kind::Map: {
      const auto& live = std::get<std::unique_ptr<map_sim::MapSim>>(session.state);
      return render_overworld_screen(session, shown_map(session, *live), token_mode, false);
    }
    case SceneryScene::Kind::Castle: {
      const auto& door = std::get<castle::CastleDoor>(session.state);
      return castle_tile_map_screen(session, door, door.background_palette, token_mode);
    }
    case SceneryScene::Kind::GameOver:
      return castle_tile_map_screen(session, castle::game_over_backdrop_door(), front_end::kFixedScreenPalette,
                                    token_mode);
  }
  // Reached only for a scene kind outside the switch.
  return std::unexpected(std::string("no fixed scenery scene is showing"));
}

render::ScreenOffset original_screen_offset(const session::Session& session, int width, int height) {
  if (const level::LevelContext* level = arena_level(session)) {
    // For an arena, the offset is how far the native-size camera origin sits from the view-size
    // origin. It moves down 8 more when the HUD is drawn apart.
    const render::ViewPoint screen = level_origin(*level, video::kScreenWidth, video::kScreenHeight);
    const render::ViewPoint view = level_origin(*level, width, height);
    return {screen.x - view.x, screen.y + (hud_apart(session) ? 8 : 0) - view.y};
  }
  // Other scenes are centred. For example, a view 80 wider and 16 taller than the screen gets an
  // offset of (40, 8).
  return {(width - video::kScreenWidth) / 2, (height - video::kScreenHeight) / 2};
}

std::vector<render::PixelRect> original_screen_rects(const session::Session& session, int width, int height) {
  std::vector<render::PixelRect> rects = {{0, 0, video::kScreenWidth, video::kScreenHeight}};
  if (const level::LevelContext* level = arena_level(session); level != nullptr && !hud_apart(session)) {
    const render::ScreenOffset offset = original_screen_offset(session, width, height);
    // For an arena with the HUD in place, an 8-pixel-high strip one screen wide is added at the
    // level's HUD line, in native screen coordinates.
    rects.push_back({(width - video::kScreenWidth) / 2 - offset.x,
                     height + level->hud_line - offset.y - video::kScreenHeight, video::kScreenWidth, 8});
  }
  return rects;
}

void paint_view_scenery(const session::Session& session, ViewFrame& view, int width, int height, bool token_mode,
                        const ViewFrame* token_copy) {
  const std::optional<SceneryScene> scene = shown_scene(session);
  if (!scene) return;
  const scenery::SceneryCanvas& canvas = scenery::search_scenery_scene(session.assets.scenery_registry, *scene);
  if (canvas.empty()) return;
  bool inside = false;
  for (const scenery::SceneryPaint& p : canvas.paints()) {
    // A scene counts as painting inside the screen if any paint lies within x 0 to 9 and y 0 to 8.
    if (p.x >= 0 && p.x <= 9 && p.y >= 0 && p.y <= 8) {
      inside = true;
      break;
    }
  }
  const bool larger = render::ViewGeometry{width, height}.is_large();
  // Nothing is done when no paint falls inside and the view is not large. A failed render also
  // ends the call quietly.
  if (!inside && !larger) return;
  const std::expected<video::ShadeFrame, std::string> fixed = render_fixed_scene(session, token_mode);
  if (!fixed) return;
  const std::vector<render::PixelRect> rects = original_screen_rects(session, width, height);
  const std::vector<std::uint8_t> mask = render_hud_strip(session, width, height);
  const render::ScenerySource source{canvas, fixed->pixels, original_screen_offset(session, width, height), rects,
                                     mask};
  const render::SceneryTarget target{view.frame.pixels, view.scale, width, height};
  if (inside) {
    ViewFrame made;
    // The inside paint needs token pixels. In token mode the view's own frame supplies them;
    // otherwise a token frame is rendered here at the view's scale unless the caller passed one.
    if (token_copy == nullptr && !token_mode) {
      made = render_view_frame(session, width, height, true, view.scale, 1.0f);
      token_copy = &made;
    }
    const std::vector<std::uint8_t>& tokens = token_copy != nullptr ? token_copy->frame.pixels : view.frame.pixels;
    // The copy is read while the frame is painted: keep it apart when it is the frame itself.
    const std::vector<std::uint8_t> token_pixels = tokens;
    render::paint_fixed_scene_scenery_shade(target, token_pixels, source);
  }
  // Margin scenery is painted only for large views, after any inside paint.
  if (larger) render::paint_margin_scenery_shade(target, source);
}

}  // namespace orv2::session_view

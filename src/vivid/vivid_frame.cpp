/*
 * Draws one colour frame of the running session. render_vivid_frame_into first has mode_picture
 * draw the mode's picture (title, file select, level or ending, overworld or castle), then
 * paint_scenery lays the scene's scenery over it. Scenery needs a 160 x 144 reference picture of
 * the fixed scene in buffers.reference. reference_drawn, cleared at the start of each frame, says
 * whether the mode's picture already filled it; when it did not, render_vivid_fixed_scene draws
 * it. render_vivid_frame runs the same steps through draw_fresh, and both paths use the first
 * character during attract demos.
 */
#include "vivid/vivid_frame.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/front_end/file_select_picture.hpp"
#include "core/level/level_phase.hpp"
#include "runtime/render/scene_scenery_paint.hpp"
#include "runtime/session_view/fixed_scene.hpp"
#include "runtime/session_view/session_flags.hpp"
#include "runtime/session_view/session_layers.hpp"
#include "runtime/session_view/status_overlays.hpp"
#include "runtime/session_view/view_frame.hpp"
#include "vivid/castle_picture.hpp"
#include "vivid/ending_picture.hpp"
#include "vivid/fresh_draw.hpp"
#include "vivid/level_picture_seam.hpp"
#include "vivid/overworld_picture.hpp"

namespace orv2::vivid {
namespace {

using session::SessionMode;

// For example, a figure at x 160 scrolls the screen by 8, while any x below 152 scrolls it by 0.
constexpr int kFileSelectScrollStart = 152;  // the figure's x from which the screen scrolls

bool ending_runs(const level::LevelContext& level) { return level.phase.kind == level::kPhaseEndingRunning; }

// Demo tapes were recorded with the first character.
std::uint8_t effective_character(const session::Session& session, std::uint8_t character) {
  // Applied in both the frame path and the fixed-scene path, so a demo's frame and its reference
  // show the same character.
  return session.mode() == SessionMode::AttractDemo ? 0 : character;
}

// Null when no overworld sim is live; otherwise the map that session_view chooses to show for the
// live one.
const map_sim::MapSim* shown_map(const session::Session& session) {
  const map_sim::MapSim* live = session.overworld();
  if (live == nullptr) return nullptr;
  return &session_view::shown_map(session, *live);
}

// The 160 x 144 part of a fixed screen drawn with view_has_margins' rule at its view's size.
void screen_part(const video::RgbFrame& picture, video::RgbFrame& part) {
  // With margins the 160 x 144 part is taken from the centre: for example, a 200 x 160 picture
  // with margins gives left 20 and top 8. Without margins it is the top-left corner. The picture
  // must be at least 160 x 144, and each row copies 480 bytes.
  const bool margins = view_has_margins(picture.width, picture.height);
  const int left = margins ? (picture.width - video::kScreenWidth) / 2 : 0;
  const int top = margins ? (picture.height - video::kScreenHeight) / 2 : 0;
  part.width = video::kScreenWidth;
  part.height = video::kScreenHeight;
  // resize leaves the vector's storage in place when the size already matches, so a part reused
  // across frames is not reallocated.
  part.pixels.resize(static_cast<std::size_t>(video::kScreenPixels) * 3);
  const auto row_bytes = static_cast<std::size_t>(video::kScreenWidth) * 3;
  for (int y = 0; y < video::kScreenHeight; ++y) {
    const std::size_t from = (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(picture.width) +
                              static_cast<std::size_t>(left)) * 3;
    std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(from), row_bytes,
                part.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row_bytes));
  }
}

// A picture drawn whole at scale 1 into the frame.
std::expected<void, std::string> take(PictureResult picture, VividFrame& out) {
  // The picture's error text is passed on unchanged. A whole picture is always at scale 1, so take
  // sets scale to 1.
  if (!picture) return std::unexpected(std::move(picture.error()));
  out.frame = std::move(*picture);
  out.scale = 1;
  return {};
}

// The mode's picture into `out`; buffers.reference receives render_vivid_fixed_scene's picture
// where drawing the mode's picture gives it for free.
std::expected<void, std::string> mode_picture(const session::Session& session, const Presentation& presentation,
                                              std::uint8_t character, int width, int height, unsigned supersample,
                                              float frame_fraction, VividFrameBuffers& buffers, VividFrame& out) {
  // Only the level branch sets another scale; every other branch leaves it at 1.
  out.scale = 1;
  switch (session.mode()) {
    case SessionMode::Title:
    case SessionMode::LoadingFileSelect: {
      // The title has no sprites: its screen part is the fixed scene.
      auto drawn = render_vivid_screen_into(presentation.title, {}, nullptr, width, height,
                                            front_end::title_margin_rule, 0, buffers.title, out.frame, nullptr);
      if (!drawn) return drawn;
      screen_part(out.frame, buffers.reference);
      buffers.reference_drawn = true;
      return {};
    }
    case SessionMode::FileSelect: {
      const auto& state = std::get<front_end::FileSelect>(session.state);
      // The file-select figure's sprites come from the chosen character's mappings. The drawn
      // picture holds those sprites, so reference_drawn stays false, and paint_scenery draws a
      // sprite-free reference if it needs one.
      const PlayerGraphics& player = presentation.player_graphics(character, 0);
      const std::vector<video::OamEntry> sprites = vivid_file_select_sprites(session, state, player);
      const int scroll = state.x >= kFileSelectScrollStart ? state.x - kFileSelectScrollStart : 0;
      return render_vivid_screen_into(presentation.file_select, sprites, &player, width, height,
                                      front_end::file_select_margin_rule, scroll, buffers.file_select, out.frame,
                                      nullptr);
    }
    case SessionMode::AttractDemo:
    case SessionMode::Level: {
      const level::LevelContext* level = session.live_level();
      if (level == nullptr) return std::unexpected(std::string("no live level to draw"));
      // While the ending runs, the ending picture replaces the level and goes through take at
      // scale 1; it gives no reference.
      if (ending_runs(*level)) {
        const ending::EndingAssets* pristine = session.assets.ending ? &*session.assets.ending : nullptr;
        return take(render_vivid_ending(*level, pristine, presentation,
                                        presentation.player_graphics(character, 0).mappings, width, height, false),
                    out);
      }
      // The last flag is false here and true in render_vivid_fixed_scene's request. Supersample
      // and frame_fraction pass straight through.
      LevelPictureRequest request{width, height, supersample, frame_fraction, false};
      auto scale = draw_vivid_level_into(session, *level, presentation, character, request, buffers.level, out.frame);
      if (!scale) return std::unexpected(std::move(scale.error()));
      // paint_scenery divides the frame's size by this scale to work in screen pixels.
      out.scale = *scale;
      return {};
    }
    case SessionMode::Overworld: {
      const map_sim::MapSim* map = shown_map(session);
      if (map == nullptr) return std::unexpected(std::string(kOverworldScreensOnly));
      // The overworld drawer gets &buffers.reference and reports whether it filled it, so
      // reference_drawn takes its answer rather than true.
      auto drawn = render_vivid_view_into(session, *map, presentation, character, width, height, false,
                                          buffers.overworld, out.frame, &buffers.reference);
      if (!drawn) return std::unexpected(std::move(drawn.error()));
      buffers.reference_drawn = *drawn;
      return {};
    }
    case SessionMode::CastleReveal:
    case SessionMode::GameOver: {
      auto drawn = render_vivid_castle_into(session, presentation, character, width, height, true, buffers.castle,
                                            out.frame, &buffers.reference);
      // The castle drawer fills the reference whenever it succeeds.
      if (drawn) buffers.reference_drawn = true;
      return drawn;
    }
  }
  // Reached only for a mode value outside the cases listed.
  return std::unexpected(std::string("unknown session mode"));
}

// The scene's scenery painted into the picture, unless the scene has none to show here.
std::expected<void, std::string> paint_scenery(const session::Session& session, const Presentation& presentation,
                                               std::uint8_t character, int width, int height, VividFrame& picture,
                                               VividFrameBuffers& buffers) {
  // Nothing is painted while the easy-mode card shows, or when the session has no scene or an
  // empty canvas for it.
  if (session_view::easy_mode_card_showing(session)) return {};
  const std::optional<scenery::SceneryScene> scene = session_view::shown_scene(session);
  if (!scene) return {};
  const scenery::SceneryCanvas& canvas = scenery::search_scenery_scene(session.assets.scenery_registry, *scene);
  if (canvas.empty()) return {};
  bool inside = false;
  for (const scenery::SceneryPaint& p : canvas.paints()) {
    // A paint counts as inside when its cell lies on the 10 x 9 grid, x 0 to 9 and y 0 to 8. One
    // is enough to stop the search.
    if (p.x >= 0 && p.x < 10 && p.y >= 0 && p.y < 9) {
      inside = true;
      break;
    }
  }
  const bool margins = view_is_large(width, height);
  // With no paint inside and no large view there is nothing to show, so the reference is never
  // drawn.
  if (!inside && !margins) return {};
  // Paint over the picture as drawn: a fixed screen keeps 160 x 144 in views only taller than it.
  width = picture.frame.width / picture.scale;
  height = picture.frame.height / picture.scale;

  const render::ScreenOffset offset = session_view::original_screen_offset(session, width, height);
  const std::vector<render::PixelRect> rects = session_view::original_screen_rects(session, width, height);
  const std::vector<std::uint8_t> strip = session_view::render_hud_strip(session, width, height);
  // The reference is drawn only when the mode's picture did not supply it this frame.
  if (!buffers.reference_drawn) {
    auto reference = render_vivid_fixed_scene(session, presentation, character);
    if (!reference) return std::unexpected(reference.error());
    buffers.reference = std::move(*reference);
    buffers.reference_drawn = true;
  }
  // The source refers to buffers.reference's pixels, so the reference must not change until
  // painting ends.
  const render::ScenerySource source{canvas, buffers.reference.pixels, offset, rects, strip};
  const render::SceneryTarget target{picture.frame.pixels, picture.scale, width, height};
  if (inside) {
    // The view's pairs are drawn into buffers.view only when some paint lies inside the screen
    // grid.
    const session_view::PairFrame pairs = session_view::render_view_pairs(session, width, height, buffers.view);
    render::paint_fixed_scene_scenery_rgb(target, pairs.pairs, source);
  }
  // Margin painting is independent of the inside test; one frame can receive both.
  if (margins) render::paint_margin_scenery_rgb(target, source);
  return {};
}

}  // namespace

std::vector<video::OamEntry> vivid_file_select_sprites(const session::Session& session,
                                                       const front_end::FileSelect& state,
                                                       const PlayerGraphics& player) {
  // The sprite lists are built over the given player's mappings, so the figure is drawn with that
  // character's pictures.
  const front_end::SpriteLists lists(player.mappings);
  return front_end::file_select_sprites(state, session.save_image, lists);
}

PictureResult render_vivid_fixed_scene(const session::Session& session, const Presentation& presentation,
                                       std::uint8_t character) {
  // The fixed scene is always drawn at the screen's own size, whatever the view size.
  constexpr int kW = video::kScreenWidth;
  constexpr int kH = video::kScreenHeight;
  character = effective_character(session, character);
  switch (session.mode()) {
    case SessionMode::Title:
    case SessionMode::LoadingFileSelect:
      // Neither title screen draws sprites here, so the reference shows the screen alone.
      return render_vivid_screen(presentation.title, {}, nullptr, kW, kH, front_end::title_margin_rule, 0);
    case SessionMode::FileSelect:
      return render_vivid_screen(presentation.file_select, {}, nullptr, kW, kH, front_end::file_select_margin_rule, 0);
    case SessionMode::Overworld: {
      const map_sim::MapSim* map = shown_map(session);
      if (map == nullptr) return std::unexpected(std::string(kOverworldScreensOnly));
      // Drawn with true, where the frame path passes false.
      return render_vivid_view(session, *map, presentation, character, kW, kH, true);
    }
    case SessionMode::AttractDemo:
    case SessionMode::Level: {
      const level::LevelContext* level = session.live_level();
      if (level == nullptr) return std::unexpected(std::string("no live level to draw"));
      if (ending_runs(*level)) {
        const ending::EndingAssets* pristine = session.assets.ending ? &*session.assets.ending : nullptr;
        return render_vivid_ending(*level, pristine, presentation, presentation.player_graphics(character, 0).mappings,
                                   kW, kH, true);
      }
      // Supersample 1, frame fraction 1.0, and the last flag true; only the frame of the result is
      // kept.
      auto picture = draw_vivid_level(session, *level, presentation, character, {kW, kH, 1, 1.0f, true});
      if (!picture) return std::unexpected(picture.error());
      return std::move(picture->frame);
    }
    case SessionMode::CastleReveal:
    case SessionMode::GameOver:
      // Drawn with false, where the frame path passes true.
      return render_vivid_castle(session, presentation, character, kW, kH, false);
  }
  return std::unexpected(std::string("unknown session mode"));
}

std::expected<void, std::string> render_vivid_frame_into(const session::Session& session,
                                                         const Presentation& presentation, std::uint8_t character,
                                                         int width, int height, unsigned supersample,
                                                         float frame_fraction, VividFrameBuffers& buffers,
                                                         VividFrame& out) {
  character = effective_character(session, character);
  // Clearing this keeps an earlier frame's reference from being taken as this frame's.
  buffers.reference_drawn = false;
  // Once the loading interlude has started, the frame is plain white at scale 1, and no scenery is
  // painted.
  if (session.mode() == SessionMode::LoadingFileSelect &&
      std::get<session::LoadingInterlude>(session.state).started != 0) {
    out = {white_picture(width, height), 1};
    return {};
  }
  // A failed mode picture returns its error before any scenery is painted.
  if (auto drawn = mode_picture(session, presentation, character, width, height, supersample, frame_fraction, buffers,
                                out);
      !drawn) {
    return drawn;
  }
  return paint_scenery(session, presentation, character, width, height, out, buffers);
}

std::expected<VividFrame, std::string> render_vivid_frame(const session::Session& session,
                                                          const Presentation& presentation, std::uint8_t character,
                                                          int width, int height, unsigned supersample,
                                                          float frame_fraction) {
  // draw_fresh supplies the buffers and the frame for this one call, so the caller needs no
  // VividFrameBuffers of its own.
  return draw_fresh<VividFrame, VividFrameBuffers>([&](VividFrameBuffers& buffers, VividFrame& frame) {
    return render_vivid_frame_into(session, presentation, character, width, height, supersample, frame_fraction,
                                   buffers, frame);
  });
}

}  // namespace orv2::vivid

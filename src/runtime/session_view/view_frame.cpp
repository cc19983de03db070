/*
 * Picks the picture for the session's current mode and renders it at the view's size.
 * render_view_frame checks the easy-mode card first, then dispatches on the mode; fixed 160 x 144
 * pictures go through in_view, which centres them in a large view, while the title and file select
 * have wide variants drawn over the whole view. render_view adds the scenery, and
 * render_view_pairs_scaled splits each token pixel into a palette and shade byte pair. ViewScratch
 * carries the level frame's buffer from one frame to the next: the frame moves out to the caller
 * and comes back through recycle.
 */
#include "runtime/session_view/view_frame.hpp"

#include <functional>
#include <utility>

#include "core/castle/castle_screen.hpp"
#include "core/ending/ending_render.hpp"
#include "core/front_end/easy_mode_card.hpp"
#include "core/front_end/file_select_picture.hpp"
#include "core/front_end/title_picture.hpp"
#include "runtime/render/frame_helpers.hpp"
#include "runtime/render/level_picture_motion.hpp"
#include "runtime/render/level_view.hpp"
#include "runtime/render/view.hpp"
#include "runtime/session_view/session_flags.hpp"
#include "runtime/session_view/session_layers.hpp"

namespace orv2::session_view {
namespace {

bool larger(int width, int height) { return render::ViewGeometry{width, height}.is_large(); }

// For width 320 this gives (320 - 160) / 2 = 80; smaller views give a negative value, but these
// are only called for large views.
int centred_left(int width) { return (width - video::kScreenWidth) / 2; }
int centred_top(int height) { return (height - video::kScreenHeight) / 2; }

// A renderer's picture at the view's size, or at 160 x 144 centred in a larger view.
video::ShadeFrame in_view(int width, int height, std::uint8_t fill,
                          const std::function<video::ShadeFrame(int, int)>& render) {
  // Views that are not large draw at their own size with no centring.
  if (!larger(width, height)) return render(width, height);
  const video::ShadeFrame screen = render(video::kScreenWidth, video::kScreenHeight);
  return render::centre_shade_frame(screen.pixels, screen.width, screen.height, width, height, fill);
}

// The wide variant draws across the whole view with the 160 x 144 picture's origin at the centred
// offsets, instead of centring a finished frame.
video::ShadeFrame title_view(const session::Session& session, int width, int height, bool token_mode) {
  if (!larger(width, height)) return front_end::render_title(session.assets.front_end, width, height, token_mode);
  return front_end::render_title_wide(session.assets.front_end, width, height, centred_left(width),
                                      centred_top(height), token_mode);
}

ViewFrame live_level_view(const session::Session& session, const level::LevelContext& level, int width, int height,
                          bool token_mode, int scale, float frame_fraction, render::LevelViewScratch& scratch) {
  // The supersample factor feeds the motion offsets, so sub-frame motion is measured at the drawn
  // resolution.
  const int factor = render::best_supersample_factor(width, height, scale);
  const render::MotionOffsets offsets =
      render::motion_offsets(session.motion, render::motion_snapshot(level), static_cast<std::uint64_t>(factor),
                             frame_fraction);
  // When the level picture cannot be drawn the view falls back to a solid dark frame at scale 1.
  if (!render::render_level_view_into(level, width, height, token_mode, &offsets, hud_apart(session), scratch)) {
    return {render::solid_shade_frame(width, height, dark_fill(token_mode)), 1};
  }
  // The frame leaves the scratch without a copy (the level picture keeps nothing in it); the
  // caller may hand its last frame back for the next one to reuse (ViewScratch::recycle).
  const int drawn_scale = width > 0 && scratch.frame.width % width == 0 ? scratch.frame.width / width : 1;
  // drawn_scale is the frame width over the view width: a 960-wide frame in a 320 view gives 3; a
  // width that does not divide evenly, or a zero view width, gives 1.
  return {std::move(scratch.frame), drawn_scale};
}

}  // namespace

video::ShadeFrame render_ending_in_view(const level::LevelContext& level, int width, int height, bool token_mode,
                                        std::uint8_t fill) {
  return in_view(width, height, fill, [&](int w, int h) {
    return ending::render_ending(level.ending_display, level.ending_scene, w, h, token_mode);
  });
}

video::ShadeFrame render_easy_mode_card_in_view(const session::Session& session, int width, int height,
                                                bool token_mode, std::uint8_t fill) {
  const asset_store::AssetStore& store = session.assets;
  // The ending assets are passed when the store has them, else null.
  const std::span<const std::uint8_t> tiles =
      front_end::easy_mode_card_tiles(store.ending ? &*store.ending : nullptr);
  return in_view(width, height, fill, [&](int w, int h) {
    return front_end::render_easy_mode_card(tiles, store.metasprites, w, h, token_mode);
  });
}

video::ShadeFrame render_castle_screen_in_view(const session::Session& session, const castle::CastleDoor& door,
                                               int width, int height, bool token_mode, std::uint8_t fill) {
  const asset_store::AssetStore& store = session.assets;
  return in_view(width, height, fill, [&](int w, int h) {
    return castle::render_castle_screen(store.castle_reveal, store.castle_scripts, store.metasprites, door, w, h,
                                        token_mode);
  });
}

ViewFrame render_view_frame(const session::Session& session, int width, int height, bool token_mode, int scale,
                            float frame_fraction, ViewScratch& scratch) {
  // Negative sizes are clamped to 0 before any renderer sees them.
  width = std::max(width, 0);
  height = std::max(height, 0);
  const std::uint8_t dark = dark_fill(token_mode);
  // Checked before the mode, so the card covers whatever mode the session is in.
  if (easy_mode_card_showing(session)) {
    return {render_easy_mode_card_in_view(session, width, height, token_mode, dark), 1};
  }
  const asset_store::AssetStore& store = session.assets;
  switch (session.mode()) {
    case session::SessionMode::Title:
      return {title_view(session, width, height, token_mode), 1};
    case session::SessionMode::FileSelect: {
      // std::get throws if the state does not hold a FileSelect, so the mode and state must agree.
      const auto& state = std::get<front_end::FileSelect>(session.state);
      if (!larger(width, height)) {
        return {front_end::render_file_select(state, session.save_image, store.front_end, session.fixed_screen_sprites,
                                              width, height, token_mode),
                1};
      }
      return {front_end::render_file_select_wide(state, session.save_image, store.front_end,
                                                 session.fixed_screen_sprites, width, height, centred_left(width),
                                                 centred_top(height), token_mode),
              1};
    }
    case session::SessionMode::AttractDemo:
    case session::SessionMode::Level: {
      const level::LevelContext* level = session.live_level();
      // No live level yields a dark frame rather than a null dereference.
      if (level == nullptr) return {render::solid_shade_frame(width, height, dark), 1};
      return live_level_view(session, *level, width, height, token_mode, scale, frame_fraction, scratch.level);
    }
    case session::SessionMode::Overworld: {
      const auto& live = std::get<std::unique_ptr<map_sim::MapSim>>(session.state);
      if (!live) return {render::solid_shade_frame(width, height, dark), 1};
      // shown_map returns the running walk's map until it finishes, else the live one.
      return {render_overworld_view(session, shown_map(session, *live), width, height, token_mode,
                                    scratch.overworld),
              1};
    }
    case session::SessionMode::CastleReveal: {
      const auto& door = std::get<castle::CastleDoor>(session.state);
      // These two door states draw at 160 x 144 centred; every other state renders straight at the
      // view's size.
      if (door.state == 0x20 || door.state == 0x21) {
        return {render_castle_screen_in_view(session, door, width, height, token_mode, dark), 1};
      }
      return {castle::render_castle_screen(store.castle_reveal, store.castle_scripts, store.metasprites, door, width,
                                           height, token_mode),
              1};
    }
    case session::SessionMode::GameOver: {
      const auto& screen = std::get<std::unique_ptr<session::GameOverScreen>>(session.state);
      // A null screen gives a default word, since game_over_word skips the copy.
      return {castle::render_game_over(store.castle_reveal, store.metasprites, game_over_word(screen.get()).pack(),
                                       width, height, token_mode),
              1};
    }
    case session::SessionMode::LoadingFileSelect:
    default:
      // Reached by any mode not handled above; std::get throws unless the state is a
      // LoadingInterlude.
      if (std::get<session::LoadingInterlude>(session.state).started != 0) {
        return {render::solid_shade_frame(width, height, light_fill(token_mode)), 1};
      }
      return {title_view(session, width, height, token_mode), 1};
  }
}

void ViewScratch::recycle(video::ShadeFrame&& frame) {
  // Keeps whichever buffer has more capacity, so the scratch grows toward the largest frame seen
  // and smaller returned frames are dropped.
  if (level.frame.pixels.capacity() < frame.pixels.capacity()) {
    level.frame = std::move(frame);
  }
}

ViewFrame render_view_frame(const session::Session& session, int width, int height, bool token_mode, int scale,
                            float frame_fraction) {
  // A fresh scratch each call, so nothing is reused between frames.
  ViewScratch scratch;
  return render_view_frame(session, width, height, token_mode, scale, frame_fraction, scratch);
}

ViewFrame render_view(const session::Session& session, int width, int height, bool token_mode, int scale,
                      float frame_fraction, ViewScratch& scratch) {
  ViewFrame view = render_view_frame(session, width, height, token_mode, scale, frame_fraction, scratch);
  // Scenery is painted only when no card is showing, with the sizes clamped the same way as in
  // render_view_frame.
  if (!easy_mode_card_showing(session)) {
    paint_view_scenery(session, view, std::max(width, 0), std::max(height, 0), token_mode, nullptr);
  }
  return view;
}

PairFrame render_view_pairs_scaled(const session::Session& session, int width, int height, int scale,
                                   float frame_fraction, ViewScratch& scratch) {
  ViewFrame view = render_view(session, width, height, true, scale, frame_fraction, scratch);
  // Two bytes per pixel, palette first then shade.
  PairFrame out{std::vector<std::uint8_t>(view.frame.pixels.size() * 2), view.scale};
  for (std::size_t i = 0; i < view.frame.pixels.size(); ++i) {
    // Pixels that do not split into a pair become 0, 0.
    const auto pair = video::palette_token_split(view.frame.pixels[i]);
    out.pairs[2 * i] = pair ? pair->palette : 0;
    out.pairs[2 * i + 1] = pair ? pair->shade : 0;
  }
  // The frame goes back to the scratch so the next level frame can reuse its buffer.
  scratch.recycle(std::move(view.frame));
  return out;
}

PairFrame render_view_pairs(const session::Session& session, int width, int height, ViewScratch& scratch) {
  // Scale 1 and fraction 1.0 draw the frame without supersampling, at the tick's end.
  return render_view_pairs_scaled(session, width, height, 1, 1.0f, scratch);
}

castle::GameOverWord game_over_word(const session::GameOverScreen* screen) {
  // With no screen the word keeps its defaults.
  castle::GameOverWord word;
  if (screen != nullptr) {
    word.countdown = screen->player.timer;
    word.sprite_palette_0 = screen->sprite_palette_0;
    word.sprite_palette_1 = screen->sprite_palette_1;
    word.frame = screen->player.frame_counter;
    word.shard_bits = screen->player.shard_mask;
  }
  return word;
}

}  // namespace orv2::session_view

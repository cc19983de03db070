#pragma once

// The session's picture for the desktop, once per displayed frame, at the size of the game view
// in console pixels: what the running mode shows, a fixed 160 x 144 screen placed in a larger
// view, and the scenery of fixed scenes in its margins.

#include <cstdint>
#include <vector>

#include "core/castle/castle_screen.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/level_view.hpp"
#include "runtime/session/session.hpp"
#include "runtime/session_view/fixed_scene.hpp"
#include "runtime/session_view/overworld_view.hpp"

namespace orv2::session_view {

// Buffers kept by the caller between frames.
struct ViewScratch {
  OverworldViewScratch overworld;
  render::LevelViewScratch level;  // a live level redraws only what changed since the last frame

  // Takes back a frame the caller no longer needs, so that the next level picture is drawn into
  // its storage rather than a new one.
  void recycle(video::ShadeFrame&& frame);
};

// The mode's picture at width x height without scenery. `scale` (the level's supersampling
// factor wish) and `frame_fraction` (0..1, the position between two console frames, for motion
// smoothing) are read by the live level only; every other mode draws at scale 1.
ViewFrame render_view_frame(const session::Session& session, int width, int height, bool token_mode, int scale,
                            float frame_fraction, ViewScratch& scratch);
ViewFrame render_view_frame(const session::Session& session, int width, int height, bool token_mode, int scale,
                            float frame_fraction);

// The desktop's picture of the session: render_view_frame, then the fixed scene's scenery
// (except while the easy-mode card shows). Shades, or PaletteTokens in token mode.
ViewFrame render_view(const session::Session& session, int width, int height, bool token_mode, int scale,
                      float frame_fraction, ViewScratch& scratch);

// The token picture as (palette, shade) byte pairs, two bytes a pixel.
struct PairFrame {
  std::vector<std::uint8_t> pairs;
  int scale = 1;
};
PairFrame render_view_pairs(const session::Session& session, int width, int height, ViewScratch& scratch);
PairFrame render_view_pairs_scaled(const session::Session& session, int width, int height, int scale,
                                   float frame_fraction, ViewScratch& scratch);

// A fixed scene's renderer at width x height, or, in a larger view, at 160 x 144 centred on
// `fill`.
video::ShadeFrame render_ending_in_view(const level::LevelContext& level, int width, int height, bool token_mode,
                                        std::uint8_t fill);
video::ShadeFrame render_easy_mode_card_in_view(const session::Session& session, int width, int height,
                                                bool token_mode, std::uint8_t fill);
video::ShadeFrame render_castle_screen_in_view(const session::Session& session, const castle::CastleDoor& door,
                                               int width, int height, bool token_mode, std::uint8_t fill);

// The word the game-over screen is drawn from: the countdown, kept palettes, frame counter and
// shard bits of `screen`, all zero without one.
castle::GameOverWord game_over_word(const session::GameOverScreen* screen);

}  // namespace orv2::session_view

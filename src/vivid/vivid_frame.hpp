#pragma once

// The session's picture in the colour edition's colours, by session mode, with the built-in
// scenery painted around and over the fixed scenes; the desktop asks for it once per window frame
// while Vivid Mode is on, and falls back to the shade picture on an error.

#include <cstdint>
#include <expected>
#include <string>

#include "core/video/picture.hpp"
#include "runtime/session/session.hpp"
#include "runtime/session_view/view_frame.hpp"
#include "vivid/castle_picture.hpp"
#include "vivid/level_frame.hpp"
#include "vivid/overworld_picture.hpp"
#include "vivid/presentation.hpp"
#include "vivid/screen_picture.hpp"

namespace orv2::vivid {

struct VividFrame {
  video::RgbFrame frame;  // (width x scale) by (height x scale) pixels
  int scale = 1;          // the supersample factor for a live level picture, 1 otherwise
};

// The picture of the session's mode at width x height, with its scenery pass; the error text of
// the drawing that failed otherwise.
std::expected<VividFrame, std::string> render_vivid_frame(const session::Session& session,
                                                          const Presentation& presentation, std::uint8_t character,
                                                          int width, int height, unsigned supersample,
                                                          float frame_fraction);

// Buffers render_vivid_frame_into keeps between frames: the fixed screens' layouts are worked out
// once for a view size, and the pictures grow once.
struct VividFrameBuffers {
  ScreenBuffers title;
  ScreenBuffers file_select;
  CastleBuffers castle;
  OverworldBuffers overworld;
  VividLevelBuffers level;
  video::RgbFrame reference;  // the sprite-free picture the scenery pass paints around
  bool reference_drawn = false;
  session_view::ViewScratch view;
};

// render_vivid_frame into `out` with buffers kept from an earlier frame; the same picture.
std::expected<void, std::string> render_vivid_frame_into(const session::Session& session,
                                                         const Presentation& presentation, std::uint8_t character,
                                                         int width, int height, unsigned supersample,
                                                         float frame_fraction, VividFrameBuffers& buffers,
                                                         VividFrame& out);

// The 160 x 144 picture of the fixed scene the scenery pass paints around: the mode's screen
// without sprites.
PictureResult render_vivid_fixed_scene(const session::Session& session, const Presentation& presentation,
                                       std::uint8_t character);

// The file select's sprite entries as the colour screen draws them, from the player's mappings.
std::vector<video::OamEntry> vivid_file_select_sprites(const session::Session& session,
                                                       const front_end::FileSelect& state,
                                                       const PlayerGraphics& player);

}  // namespace orv2::vivid

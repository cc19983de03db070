#pragma once

// The colour level picture as the frame by mode asks for it.

#include <cstdint>
#include <expected>
#include <string>

#include "core/video/picture.hpp"
#include "runtime/session/session.hpp"
#include "vivid/level_frame.hpp"
#include "vivid/presentation.hpp"

namespace orv2::vivid {

struct LevelPictureRequest {
  int width = 160;
  int height = 144;
  unsigned supersample = 1;     // 0 counts as 1
  float frame_fraction = 1.0f;  // motion smoothing between two ticks
  bool background_only = false;  // the reference picture of the scenery pass: no motion, no sprites, style 0
};

struct LevelPicture {
  video::RgbFrame frame;  // (width x scale) by (height x scale)
  int scale = 1;
};

// The live level of `session` with the presentation and the character.
std::expected<LevelPicture, std::string> draw_vivid_level(const session::Session& session,
                                                          const level::LevelContext& level,
                                                          const Presentation& presentation, std::uint8_t character,
                                                          const LevelPictureRequest& request);

// draw_vivid_level into `frame` with buffers kept from an earlier frame; the supersample factor
// the picture was drawn at.
std::expected<int, std::string> draw_vivid_level_into(const session::Session& session, const level::LevelContext& level,
                                                      const Presentation& presentation, std::uint8_t character,
                                                      const LevelPictureRequest& request, VividLevelBuffers& buffers,
                                                      video::RgbFrame& frame);

}  // namespace orv2::vivid

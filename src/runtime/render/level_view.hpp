#pragma once

// A live level as the session's view shows it: the level picture of the level's current
// state with its status bar, or, once the ending runs inside the level, the ending centred.

#include <expected>
#include <string>
#include <vector>

#include "core/level/level_context.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/level_picture.hpp"
#include "runtime/render/motion.hpp"

namespace orv2::render {

// The six counter bytes of the status bar, byte 0 lowest: lives, coins high, coins low,
// defeats, time high, time low.
std::uint64_t level_hud_counters(const level::LevelContext& level);

// The level's picture inputs at width x height (the status bar row is written into `row`, which
// must outlive the input).
LevelPictureInput level_picture_input(const level::LevelContext& level, int width, int height, bool token_mode,
                                      const MotionOffsets* motion, bool hud_apart, std::vector<std::uint8_t>& row);

// What a caller that draws a level frame after frame keeps: the level picture's buffers (so a
// frame redraws only what changed since the last), the status bar row and the drawn frame.
struct LevelViewScratch {
  LevelPictureBuffers buffers;
  std::vector<std::uint8_t> row;
  video::ShadeFrame frame;
};

// The level's picture at width x height, or the level picture's error text. The form with
// scratch draws through the kept buffers; the frame is left in `scratch.frame`, whose earlier
// pixels are never read (every pixel is drawn again).
std::expected<video::ShadeFrame, std::string> render_level_view(const level::LevelContext& level, int width,
                                                                int height, bool token_mode,
                                                                const MotionOffsets* motion, bool hud_apart);
std::expected<void, std::string> render_level_view_into(const level::LevelContext& level, int width, int height,
                                                        bool token_mode, const MotionOffsets* motion, bool hud_apart,
                                                        LevelViewScratch& scratch);

}  // namespace orv2::render

#pragma once

// The passes of the level picture, each in its own file, and the frame values they share.
// Only the level picture itself includes this header.

#include <algorithm>
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "core/video/picture.hpp"
#include "runtime/render/level_picture.hpp"
#include "runtime/render/view.hpp"

namespace orv2::render {

// The values of one frame that every pass reads, worked out once by the driver.
struct PictureFrame {
  const LevelPictureInput& input;
  LevelPictureBuffers& buffers;
  const MotionOffsets& motion;
  ViewGeometry view;
  camera::CameraBounds bounds;
  ViewOffsets offsets;
  video::ShadePalette palette{};  // background output bytes by colour index
  std::int32_t scale = 1;         // output scale
  std::int32_t border = 0;        // extra background pixels on every side
  std::int32_t shift = 0;         // status bar shift: 8 when drawn apart, else 0
  std::int32_t origin_x = 0;      // background origin: level pixel at view pixel (0, 0)
  std::int32_t origin_y = 0;
  std::int32_t ring_width = 256;  // wrap ring, level pixels
  std::int32_t ring_height = 256;
  std::int32_t ring_max_x = 0;  // largest ring origin on each axis (0 when the level is smaller)
  std::int32_t ring_max_y = 0;
  std::int32_t ring_x = 0;  // ring origin outside a split region
  std::int32_t ring_y = 0;
  bool split = false;  // a draw state with a split region
};

// "metatile id {} out of table" and "scenery metatile {} is not in the level".
std::string metatile_error(unsigned id);
std::string scenery_metatile_error(unsigned id);

// Metatile override 24 shows tile 255 in all four quarters.
inline constexpr std::uint8_t kBlankOverrideMetatile = 24;
inline constexpr std::uint8_t kBlankOverrideTile = 255;
inline constexpr std::array<std::uint8_t, 4> kBlankOverrideQuarters = {
    kBlankOverrideTile, kBlankOverrideTile, kBlankOverrideTile, kBlankOverrideTile};

// The tile number of quarter q (top-left, top-right, bottom-left, bottom-right) of a cell at
// level point (x, y).
constexpr unsigned quarter_of(std::int32_t x, std::int32_t y) {
  return static_cast<unsigned>(((y >> 3) & 1) * 2 + ((x >> 3) & 1));
}

// Indexes the frame's overrides by cell (the first record of a cell wins); a list equal to the
// last frame's keeps its index.
inline void index_changed_cells(std::span<const player::MetatileOverride> overrides, player::ChangedCells& index) {
  if (!std::ranges::equal(overrides, index.records())) {
    index.assign(overrides);
  }
}

// Widens the band of window rows the status bar wrote this frame to [begin, end).
inline void note_window_rows(LevelPictureBuffers& buffers, std::int32_t begin, std::int32_t end) {
  if (buffers.window_rows_begin >= buffers.window_rows_end) {
    buffers.window_rows_begin = begin;
    buffers.window_rows_end = end;
    return;
  }
  buffers.window_rows_begin = std::min(buffers.window_rows_begin, begin);
  buffers.window_rows_end = std::max(buffers.window_rows_end, end);
}

// The whole frame from the background kept between frames, or none when this frame's
// background cannot be kept; then the passes below draw it directly.
std::optional<std::expected<void, std::string>> draw_kept_picture(const PictureFrame& frame, video::ShadeFrame& out);
// The next kept picture draws its status bar afresh: the window plane was drawn over.
void forget_kept_status_bar(LevelPictureBuffers& buffers);
// The window plane cleared of last frame's status bar, and no sprites, for a kept picture.
void reset_kept_window(const PictureFrame& frame);
// The kept picture's output rows (the kept points of each part of the view, scenery over small
// views, the window), then its sprites.
void compose_kept_background(const PictureFrame& frame, video::ShadeFrame& out);
void paint_kept_sprites(const PictureFrame& frame, video::ShadeFrame& out);
// render_level_frame_into drawing every pixel afresh, never from the kept background: the
// slow twin the kept picture is proved against.
std::expected<void, std::string> render_level_frame_directly(const LevelPictureInput& input,
                                                             LevelPictureBuffers& buffers, video::ShadeFrame& out);
// Moves every object tile down by the status bar shift and by the view's sprite offsets.
void move_sprites(const PictureFrame& frame);

// Background from the layout through the wrap ring, with the overrides and the split region.
std::expected<void, std::string> draw_picture_background(const PictureFrame& frame);
// Scenery and the fill in the margins; only with scenery and without a split.
std::expected<void, std::string> draw_picture_margins(const PictureFrame& frame);
// The status bar into the window plane.
void draw_picture_status_bar(const PictureFrame& frame);
// The draw state's sprite groups as object tiles, in priority order.
std::expected<void, std::string> draw_picture_sprites(const PictureFrame& frame);

}  // namespace orv2::render

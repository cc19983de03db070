/*
 * Draws one frame of a level into a shade frame. render_frame gathers the input, the reused
 * buffers and the motion offsets into a PictureFrame, derives the scale, palette, view offsets and
 * wrap-ring placement, and hands that frame to the pass functions. When keeping is allowed and
 * draw_kept_picture yields a result, that result ends the frame. Otherwise the passes run in a
 * fixed order: background, margins, status bar, sprites, sprite shifting, then composing and
 * flattening into the output. The public entry points differ only in whether the kept picture may
 * be used.
 */
#include "runtime/render/level_picture.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "runtime/render/level_picture_parts.hpp"

namespace orv2::render {
namespace {

constexpr std::int32_t kMinRing = 256;  // the console's background map
// Extra pixels drawn on each side of the view while the camera has a smoothing offset, so that
// shifting the picture shows no unset edge.
constexpr std::int32_t kSmoothingBorder = 8;
// Pixels the picture moves down when the status bar is drawn apart: the origin rises by this much
// and every object tile's y grows by it.
constexpr std::int32_t kApartShift = 8;

// Ring size on one axis: the view extent plus 15, rounded down to whole cells, at least 256.
std::int32_t ring_extent(std::int32_t view_extent) {
  // For example, a width of 160 gives 160 and then 256; a width of 320 gives 335 / 16 * 16 = 320.
  return std::max((view_extent + 15) / 16 * 16, kMinRing);
}

const MotionOffsets& neutral_motion() {
  // A function-local static, so the returned reference stays valid across calls and frames.
  static const MotionOffsets neutral;
  return neutral;
}

}  // namespace

std::string metatile_error(unsigned id) {
  return fmt::format("metatile id {} out of table", id);
}
std::string scenery_metatile_error(unsigned id) {
  return fmt::format("scenery metatile {} is not in the level", id);
}

void move_sprites(const PictureFrame& frame) {
  for (ObjectTile& tile : frame.buffers.stack.objects) {
    // This runs after the sprite pass and before composing, so the shift and smoothing offsets
    // reach every object tile.
    tile.y += frame.shift;
    tile.offset_x += frame.offsets.sprite_offset_x;
    tile.offset_y += frame.offsets.sprite_offset_y;
  }
}

namespace {

std::expected<void, std::string> render_frame(const LevelPictureInput& input, LevelPictureBuffers& buffers,
                                              video::ShadeFrame& out, bool keep) {
  const ViewGeometry view = input.view;
  // An empty view gives an empty frame and no error, before any buffer is touched.
  if (view.width < 1 || view.height < 1) {
    out = video::ShadeFrame{};
    return {};
  }
  const MotionOffsets& motion = input.motion != nullptr ? *input.motion : neutral_motion();
  PictureFrame frame{input, buffers, motion, view, input.bounds, ViewOffsets{}};
  // A scale of 0 becomes 1 and one of 100 becomes 64.
  frame.scale = static_cast<std::int32_t>(std::clamp<std::uint64_t>(motion.scale, 1, 64));

  const std::uint8_t palette_byte = input.palette_override.value_or(input.level_palette);
  frame.palette = video::palette_output_bytes(input.token_mode, palette_byte, video::kBackgroundPalette);
  // The shaded tiles and the changed-cell index are brought up to date before any pass samples
  // them.
  buffers.tiles.update(input.background_tiles, frame.palette);
  index_changed_cells(input.overrides, buffers.changed);

  const std::int32_t view_y_bias = input.draw != nullptr ? input.draw->view_y_bias : 0;
  frame.offsets = view_offsets(view, input.camera_x, input.camera_y, view_y_bias, frame.bounds, frame.scale,
                               motion.camera.x, motion.camera.y);

  frame.ring_width = ring_extent(view.width);
  frame.ring_height = ring_extent(view.height);
  // A level smaller than the ring anchors the ring at 0; positions beyond the level then find
  // no layout cell and keep the fill.
  frame.ring_max_x = std::max(frame.bounds.level_width - frame.ring_width, 0);
  frame.ring_max_y = std::max(frame.bounds.level_height - frame.ring_height, 0);

  frame.shift = input.status_bar && input.hud_apart ? kApartShift : 0;
  frame.origin_x = frame.offsets.origin_x;
  frame.origin_y = frame.offsets.origin_y - frame.shift;
  // For example, a level 512 pixels wide with a 256-pixel ring gives ring_max_x 256, so an origin
  // of -5 puts the ring at 0.
  frame.ring_x = std::clamp(frame.origin_x, 0, frame.ring_max_x);
  frame.ring_y = std::clamp(frame.origin_y, 0, frame.ring_max_y);
  frame.border = motion.camera.x != 0 || motion.camera.y != 0 ? kSmoothingBorder : 0;
  frame.split = input.draw != nullptr && input.draw->split_mode != level::kSplitNone;

  if (keep) {
    if (auto kept = draw_kept_picture(frame, out)) {
      return *kept;
    }
  }

  // The direct passes: every pixel sampled afresh.
  forget_kept_status_bar(buffers);
  // The direct passes redraw the status bar, so the window rows it wrote before are reset.
  buffers.window_rows_begin = 0;
  buffers.window_rows_end = 0;
  reset_shade_layer(buffers.stack, view.width, view.height, frame.border, frame.palette[0], 0);
  if (auto drawn = draw_picture_background(frame); !drawn) {
    return drawn;
  }
  // Margin scenery is not drawn while the view is split.
  if (input.scenery != nullptr && !frame.split) {
    if (auto drawn = draw_picture_margins(frame); !drawn) {
      return drawn;
    }
  }
  if (input.status_bar) {
    draw_picture_status_bar(frame);
  }
  if (input.draw != nullptr) {
    if (auto drawn = draw_picture_sprites(frame); !drawn) {
      return drawn;
    }
  }
  move_sprites(frame);
  compose_layers_shade_into(buffers.stack, frame.scale, frame.offsets.background_offset_x,
                            frame.offsets.background_offset_y, buffers.planes);
  flatten_layers_into(buffers.planes, out);
  return {};
}

}  // namespace

std::expected<void, std::string> render_level_frame_into(const LevelPictureInput& input,
                                                         LevelPictureBuffers& buffers, video::ShadeFrame& out) {
  return render_frame(input, buffers, out, true);
}

std::expected<void, std::string> render_level_frame_directly(const LevelPictureInput& input,
                                                             LevelPictureBuffers& buffers, video::ShadeFrame& out) {
  return render_frame(input, buffers, out, false);
}

std::expected<video::ShadeFrame, std::string> render_level_frame(const LevelPictureInput& input) {
  // Nothing is kept for a next frame: drawing the view directly does the least work.
  LevelPictureBuffers buffers;
  video::ShadeFrame frame;
  // The error text is moved out, and no partial frame is returned.
  if (auto drawn = render_level_frame_directly(input, buffers, frame); !drawn) {
    return std::unexpected(std::move(drawn.error()));
  }
  return frame;
}

}  // namespace orv2::render

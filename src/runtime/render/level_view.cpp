/*
 * Turns a live level context into a shaded frame. While the ending phase runs, the result is the
 * ending picture, centred when the view is large. Otherwise it is the level picture, built from
 * the LevelPictureInput that level_picture_input gathers from the context. Both render functions
 * choose the same way. The `_into` form draws through a caller-kept LevelViewScratch, whose row
 * holds the status bar digits that the input's status bar refers to.
 */
#include "runtime/render/level_view.hpp"

#include "core/ending/ending_render.hpp"
#include "runtime/render/frame_helpers.hpp"

namespace orv2::render {

// Packs the six bytes little-endian, so byte i lands in bits 8i..8i+7. For example, lives 3, coins
// high 1 and coins low 2 give 0x020103 in the low 24 bits.
std::uint64_t level_hud_counters(const level::LevelContext& level) {
  const player::PlayerSim& p = level.player;
  const std::array<std::uint8_t, 6> bytes = {p.lives,         p.coins_high, p.coins_low, level.objects.defeat_count,
                                             p.time_high,     p.time_low};
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  return value;
}

LevelPictureInput level_picture_input(const level::LevelContext& level, int width, int height, bool token_mode,
                                      const MotionOffsets* motion, bool hud_apart, std::vector<std::uint8_t>& row) {
  // The digits go into the caller's row first because the header requires row to outlive the
  // input, and status_bar below is built from it.
  row = write_hud_digits(level.hud, level_hud_counters(level));
  LevelPictureInput in;
  in.metatiles = level.manifest.metatiles.metatiles;
  in.level_palette = level.manifest.header.palettes[0];
  in.layout = level.layout_view();
  in.overrides = level.player.overrides;
  in.background_tiles = level.working_background;
  in.camera_x = level.camera.x;
  in.camera_y = level.camera.y;
  in.bounds = level.camera.bounds();
  in.view = {width, height};
  in.status_bar = StatusBarInput{row, level.hud_line};
  in.hud_apart = hud_apart;
  in.draw = level.draw ? &*level.draw : nullptr;
  // Blank wins over pause, and pause wins over fade. With none of them set, palette_override keeps
  // LevelPictureInput's default.
  if (level.blank != 0) {
    in.palette_override = 0;
  } else if (level.player.paused != 0) {
    // Bit 4 of the frame counter switches the pause palette every 16 frames: counters 0x10..0x1F
    // are lit, 0x20..0x2F dim.
    in.palette_override = (level.player.frame_counter & 0x10) ? level::kPausePaletteLit : level::kPausePaletteDim;
  } else if (level.phase.fade != 0) {
    in.palette_override = level.phase.fade_bg;
  }
  in.token_mode = token_mode;
  in.motion = motion;
  // Scenery is withheld (null) whenever arena is nonzero.
  in.scenery = level.arena != 0 ? nullptr : &level.scenery;
  return in;
}

namespace {

// Once the ending runs inside the level, its picture, centred in a larger view.
video::ShadeFrame ending_view(const level::LevelContext& level, int width, int height, bool token_mode) {
  // Small views get the ending at their own size. Large ones draw it at console screen size and
  // centre it on shade index 3.
  if (!ViewGeometry{width, height}.is_large()) {
    return ending::render_ending(level.ending_display, level.ending_scene, width, height, token_mode);
  }
  const std::uint8_t fill = video::shade_of_index(token_mode, 3);
  const video::ShadeFrame screen = ending::render_ending(level.ending_display, level.ending_scene,
                                                         video::kScreenWidth, video::kScreenHeight, token_mode);
  return centre_shade_frame(screen.pixels, screen.width, screen.height, width, height, fill);
}

}  // namespace

std::expected<video::ShadeFrame, std::string> render_level_view(const level::LevelContext& level, int width,
                                                                int height, bool token_mode,
                                                                const MotionOffsets* motion, bool hud_apart) {
  // The ending phase never reaches the level picture, so this branch never yields an error.
  if (level.phase.kind == level::kPhaseEndingRunning) return ending_view(level, width, height, token_mode);
  std::vector<std::uint8_t> row;
  return render_level_frame(level_picture_input(level, width, height, token_mode, motion, hud_apart, row));
}

std::expected<void, std::string> render_level_view_into(const level::LevelContext& level, int width, int height,
                                                        bool token_mode, const MotionOffsets* motion, bool hud_apart,
                                                        LevelViewScratch& scratch) {
  if (level.phase.kind == level::kPhaseEndingRunning) {
    scratch.frame = ending_view(level, width, height, token_mode);
    return {};
  }
  // scratch.row receives the digits and lives as long as scratch, so the status bar reference
  // stays valid through the draw.
  return render_level_frame_into(level_picture_input(level, width, height, token_mode, motion, hud_apart, scratch.row),
                                 scratch.buffers, scratch.frame);
}

}  // namespace orv2::render

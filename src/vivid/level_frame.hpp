#pragma once

// The colour picture of a live level: the level's layout, changed cells, scenery, status bar and
// sprites, drawn with the colour edition's tiles, palettes and sprite mappings in the colour
// handheld's picture model, at any view size and integer scale.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "core/level/level_context.hpp"
#include "core/objects/object_world.hpp"
#include "core/video/picture.hpp"
#include "core/video/vqx.hpp"
#include "runtime/render/layers.hpp"
#include "runtime/render/margin.hpp"
#include "runtime/render/motion.hpp"
#include "vivid/level_tile_banks.hpp"
#include "vivid/presentation.hpp"

namespace orv2::vivid {

// The status-bar style: the console's strip, two outlined groups in the top corners (the picture
// moves 8 lines down), or none.
enum class HudStyle : std::uint8_t { Classic = 0, Corner = 1, Modern = 2 };

// A run of background pixels inside one tile row, resolved once for the 8 rows of a tile band.
struct TileRun {
  std::int32_t start = 0;   // first view column
  std::int32_t length = 0;  // pixels, at most 8
  const DecodedTiles::Samples* tile = nullptr;  // none: the pixels keep their value or turn black
  bool black = false;
  std::uint8_t region = 0;  // which split region's rows it follows
  std::uint8_t column = 0;  // first tile column
};

// Working memory of the colour level picture, kept by a caller that draws frame after frame so
// that frames of one size allocate nothing. The picture depends on its inputs alone.
struct VividLevelBuffers {
  VividTileBanks banks;
  DecodedTiles decoded;
  render::SampleLayerStack stack;
  render::SampleComposedPlanes planes;
  render::MarginGrid grid;
  std::vector<std::uint8_t> hud_row;
  std::vector<video::VqxSample> mask;
  std::vector<video::OamEntry> entries;
  std::vector<objects::RoomSpriteCell> boss;
  std::vector<std::uint8_t> span;  // split-palette composition output
  std::vector<TileRun> runs;       // the background runs of the current tile band
  int window_begin = 0;            // the window rows the status bar wrote; all others are absent
  int window_end = 0;
};

// The frame of `level` at width x height console pixels, scaled by the motion offsets' scale:
// (width x scale) x (height x scale) RGB pixels, or the first error text. `character` is 0 or 1;
// `reference` leaves out the status bar and the sprites. The inputs are only read.
std::expected<video::RgbFrame, std::string> render_vivid_level_frame(const level::LevelContext& level,
                                                                     const Presentation& presentation,
                                                                     std::uint8_t character, int width, int height,
                                                                     const render::MotionOffsets& motion,
                                                                     bool reference, HudStyle style);
std::expected<void, std::string> render_vivid_level_frame_into(const level::LevelContext& level,
                                                               const Presentation& presentation,
                                                               std::uint8_t character, int width, int height,
                                                               const render::MotionOffsets& motion, bool reference,
                                                               HudStyle style, VividLevelBuffers& buffers,
                                                               video::RgbFrame& out);

}  // namespace orv2::vivid

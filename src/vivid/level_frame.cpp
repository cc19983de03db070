/*
 * Builds one RGB frame of the colour level picture. render_vivid_level_frame_into first resolves
 * the level's presentation, arena, entry and palettes, then fills the tile banks and the
 * decoded-tile cache. It derives the view geometry into a VividFrameContext and draws into the
 * layer stack in `buffers`: the background by the ring pass and/or the margin pass, then the
 * status bar into the window rows, then sprites into the object list. It then composes RGB by one
 * of three paths: direct, planes then colours, or split-palette spans. `buffers` carries the
 * window-row range from frame to frame, so prepare_layers can clear exactly those rows at the
 * start of the next frame.
 */
#include "vivid/level_frame.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "runtime/render/level_picture.hpp"
#include "runtime/render/level_view.hpp"
#include "runtime/render/view.hpp"
#include "vivid/fresh_draw.hpp"
#include "vivid/level_frame_parts.hpp"
#include "vivid/level_palettes.hpp"
#include "vivid/level_picture_steps.hpp"
#include "vivid/level_sprites.hpp"
#include "vivid/level_status.hpp"

namespace orv2::vivid {
namespace {

// Extra pixels drawn on every side when the camera has a motion offset, so the background can move
// by up to this many pixels without showing gaps; compose_direct is only taken when both
// background offsets fit inside it.
constexpr int kMotionBorder = 8;
// Corner style lowers the level picture by this many lines: the background origin moves up by it
// and every object tile moves down by it.
constexpr int kCornerShift = 8;
// Smallest ring side, one full 256-pixel background map.
constexpr std::int64_t kMinRing = 256;
// Together with the next constant, this is one of the conditions that selects split-palette
// composition.
constexpr std::uint8_t kSplitPaletteLevel = 3;
constexpr std::uint16_t kSplitPaletteId = 0x5A40;
constexpr std::int64_t kSplitPaletteColumns = 256;  // the level columns that keep the level's own colours
// Written to every RGB byte of a frame while the level is blanked.
constexpr std::uint8_t kBlankByte = 0xFF;
constexpr std::uint8_t kArenaEntrySelected = 1;  // the arena selector byte that takes the arena's entry

// Rounds the view side up to a multiple of 16 and keeps at least kMinRing: 160 gives 160 and then
// 256, while 300 gives 304.
std::int64_t ring_extent(int view_extent) {
  return std::max<std::int64_t>((std::int64_t{view_extent} + 15) / 16 * 16, kMinRing);
}

// The background palette register byte the monochrome game shows this frame.
std::uint8_t palette_register(const level::LevelContext& level) {
  // While paused, the colour alternates every 16 frames by bit 4 of the frame counter. During a
  // fade it takes the fade's byte, and otherwise palette byte 0 of the manifest header.
  if (level.player.paused != 0) {
    return (level.player.frame_counter & 0x10) != 0 ? level::kPausePaletteLit : level::kPausePaletteDim;
  }
  if (level.phase.fade != 0) return level.phase.fade_bg;
  return level.manifest.header.palettes[0];
}

// The console's strip at its window line: opaque, coloured through the background palettes.
std::expected<void, std::string> draw_classic_status(const VividFrameContext& frame, std::span<const std::uint8_t> row,
                                                     std::uint8_t hud_line) {
  // The strip is 160 pixels wide and centred horizontally, and its 8 lines sit at hud_line inside
  // a bottom-anchored 144-line screen. With height 144 and hud_line 136 it covers rows 136..143.
  // Pixels outside the view are skipped.
  render::SampleLayerStack& stack = frame.buffers.stack;
  const int left = (frame.width - 160) / 2;
  const std::size_t cells = std::min<std::size_t>(row.size(), kStatusRowTiles);
  for (int i = 0; i < 8; ++i) {
    const int y = (frame.height - 144) + hud_line + i;
    if (y < 0 || y >= frame.height) continue;
    const std::span<video::VqxSample> window = stack.window_row(y);
    for (std::size_t k = 0; k < cells; ++k) {
      // Tiles beyond the attribute list take attribute 0.
      const std::uint8_t attr = k < frame.colours.status_row_attrs.size() ? frame.colours.status_row_attrs[k] : 0;
      const std::uint8_t tile = row[k];
      // Tiles 0..127 sit 0x1000 bytes into the bank and 128..255 from its start, 16 bytes each:
      // tile 5 reads 0x1050, tile 130 reads 0x820.
      const std::size_t offset = tile < 128 ? 0x1000 + std::size_t{tile} * 16 : std::size_t{tile} * 16;
      auto decoded = frame.buffers.decoded.tile(attr, offset);
      if (!decoded) return std::unexpected(decoded.error().message());
      const int source_row = video::vqx_attr_flip_y(attr) ? 7 - i : i;
      // Flag 1 carries the priority bit, which lets this window pixel cover sprites when its
      // colour is non-zero.
      const auto flag = static_cast<std::uint8_t>(video::vqx_attr_priority(attr) ? 1 : 0);
      for (int p = 0; p < 8; ++p) {
        const int x = left + 8 * static_cast<int>(k) + p;
        if (x < 0 || x >= frame.width) continue;
        const int column = video::vqx_attr_flip_x(attr) ? 7 - p : p;
        window[static_cast<std::size_t>(x)] = {flag, (**decoded)[static_cast<std::size_t>(8 * source_row + column)],
                                               video::vqx_attr_palette(attr)};
      }
    }
  }
  return {};
}

// The 64 colours of both planes' samples in RGB: the background palettes, then the object palettes.
std::array<video::Rgb, 64> both_palettes_rgb(const video::VqxPalettes& palettes) {
  // Index palette*4 + colour for background samples and 32 + palette*4 + colour for object
  // samples: background palette 3 colour 2 is entry 14, object palette 3 colour 2 is entry 46.
  std::array<video::Rgb, 64> colours{};
  for (std::size_t i = 0; i < 32; ++i) {
    colours[i] = video::bgr555_to_rgb888(palettes.background.colors[i]);
    colours[32 + i] = video::bgr555_to_rgb888(palettes.objects.colors[i]);
  }
  return colours;
}

// The fast twin of collect_vqx_layer for samples the picture made itself (colours 0..3, palettes
// 0..7): the 64 colours are widened once per frame. The loop works on raw pointers held in
// locals: a byte store may alias anything, so going through the vectors would reload them.
void compose_rgb(const render::SampleComposedPlanes& planes, const video::VqxPalettes& palettes,
                 std::vector<std::uint8_t>& out) {
  const std::array<video::Rgb, 64> colours = both_palettes_rgb(palettes);
  // Only the overlap of the two planes is coloured; out holds three bytes per pixel.
  const std::size_t n = std::min(planes.background.size(), planes.objects.size());
  out.resize(3 * n);
  const video::VqxSample* const background = planes.background.data();
  const video::VqxSample* const objects = planes.objects.data();
  const video::Rgb* const table = colours.data();
  std::uint8_t* const pixels = out.data();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned bg_flag = background[i].flag;
    const unsigned bg_colour = background[i].color & 3u;
    const unsigned bg_palette = background[i].palette & 7u;
    const unsigned obj_flag = objects[i].flag;
    const unsigned obj_colour = objects[i].color & 3u;
    const unsigned obj_palette = objects[i].palette & 7u;
    // An object pixel loses if it is colour 0 or absent, or if the background is non-zero and
    // either sample has its priority bit set. Object colour 2 with flag 0 over background colour 1
    // with flag 0 shows the object; the same pixel with background flag 1 shows the background;
    // background colour 0 never hides an object.
    const bool background_wins = obj_colour == 0 || obj_flag == video::kVqxNoObject ||
                                 (bg_colour != 0 && ((bg_flag | obj_flag) & 1u) != 0);
    const video::Rgb colour =
        table[background_wins ? bg_palette * 4 + bg_colour : 32 + obj_palette * 4 + obj_colour];
    pixels[3 * i] = colour.r;
    pixels[3 * i + 1] = colour.g;
    pixels[3 * i + 2] = colour.b;
  }
}

// The rows the corner groups cover: from line 7, two tile rows and the outline.
constexpr std::pair<int, int> kCornerRows = {7, 7 + 2 * 8 + 2};

// Readies the layers for a frame of this size: the background filled with (0, 0, 0) unless every
// pixel of it is drawn anyway, the window rows written last frame made absent again, no sprites.
void prepare_layers(VividLevelBuffers& buffers, int width, int height, int border, bool fill_background) {
  render::SampleLayerStack& stack = buffers.stack;
  const std::size_t window_cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // A change of size, border or window size rebuilds the stack and returns, forgetting the window
  // range, so the fill and clears below run only on a stack kept from a same-sized frame.
  if (stack.width != width || stack.height != height || stack.border != border || stack.window.size() != window_cells) {
    render::reset_rgb_layer(stack, width, height, border, {0, 0, 0});
    buffers.window_begin = buffers.window_end = 0;
    return;
  }
  if (fill_background) std::fill(stack.background.begin(), stack.background.end(), video::VqxSample{0, 0, 0});
  // Only the rows the status bar wrote last frame are reset, which relies on window_begin and
  // window_end still holding last frame's range here.
  for (int y = buffers.window_begin; y < buffers.window_end; ++y) {
    const std::span<video::VqxSample> row = stack.window_row(y);
    std::fill(row.begin(), row.end(), render::kAbsentSample);
  }
  buffers.window_begin = buffers.window_end = 0;
  // Sprites are collected again each frame.
  stack.objects.clear();
}

// Composition at scale 1 with the background moved by at most the border: straight from the
// layers into RGB, the window rows only where the status bar wrote, and the sprites painted last
// to first so that earlier tiles cover later ones; an object pixel shows unless it is empty or
// the background claims it (colour 1..3 with either priority bit). Same result as composing the
// planes and colouring them.
void compose_direct(const VividLevelBuffers& buffers, int offset_x, int offset_y, const video::VqxPalettes& palettes,
                    std::vector<std::uint8_t>& out) {
  const render::SampleLayerStack& stack = buffers.stack;
  const std::array<video::Rgb, 64> colours = both_palettes_rgb(palettes);
  const video::Rgb* const table = colours.data();
  const int width = stack.width;
  const int height = stack.height;
  const std::size_t stride = static_cast<std::size_t>(stack.background_stride());
  // One byte beyond three per pixel, because every pixel is written as a 4-byte word; it is
  // removed again once the rows are done.
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3 + 1);
  std::uint8_t* const pixels = out.data();
  const video::VqxSample* const background = stack.background.data();
  const video::VqxSample* const window = stack.window.data();
  // View pixel (x, y) shows background pixel (x - offset_x, y - offset_y).
  const auto background_at = [&](int x, int y) {
    // The background rows carry `border` extra pixels on each side. With border 8 and offset_x 3,
    // view column 0 reads stored column 5.
    return background + static_cast<std::size_t>(y - offset_y + stack.border) * stride +
           static_cast<std::size_t>(x - offset_x + stack.border);
  };
  const auto in_window_rows = [&](int y) { return y >= buffers.window_begin && y < buffers.window_end; };
  // Each colour as a 4-byte word: a pixel is stored as 4 bytes, the fourth overwritten by the
  // next pixel (the buffer has one byte to spare for the last).
  std::array<std::uint32_t, 32> words{};
  // Packs red in the low byte, then green, then blue, so the first three bytes copied are the
  // pixel's RGB.
  for (std::size_t i = 0; i < 32; ++i) words[i] = table[i].r | (table[i].g << 8) | (table[i].b << 16);
  for (int y = 0; y < height; ++y) {
    const video::VqxSample* source = background_at(0, y);
    std::uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    const video::VqxSample* const window_row = window + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // Inside the status bar rows a present window sample covers the background; outside them the
    // window layer is not read at all.
    if (in_window_rows(y)) {
      for (int x = 0; x < width; ++x, row += 3) {
        const video::VqxSample& sample = window_row[x].flag != video::kVqxNoObject ? window_row[x] : source[x];
        std::memcpy(row, &words[(sample.palette & 7u) * 4 + (sample.color & 3u)], 4);
      }
      continue;
    }
    for (int x = 0; x < width; ++x, row += 3) {
      std::memcpy(row, &words[(source[x].palette & 7u) * 4 + (source[x].color & 3u)], 4);
    }
  }
  out.pop_back();
  // Tiles are walked last to first, so an earlier tile's pixels overwrite a later one's where they
  // overlap.
  for (auto tile = stack.objects.rbegin(); tile != stack.objects.rend(); ++tile) {
    const int left = tile->x + tile->offset_x;
    const int top = tile->y + tile->offset_y;
    for (int r = 0; r < 8; ++r) {
      const int y = top + r;
      if (y < 0 || y >= height) continue;
      for (int c = 0; c < 8; ++c) {
        const int x = left + c;
        if (x < 0 || x >= width) continue;
        const video::VqxSample& object = tile->pixels[static_cast<std::size_t>(8 * r + c)];
        if (object.flag == video::kVqxNoObject || object.color == 0) continue;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        // The pixel under a sprite is the window sample where the status bar wrote one, otherwise
        // the shifted background; this is the same rule as compose_rgb.
        const video::VqxSample& under =
            in_window_rows(y) && window[at].flag != video::kVqxNoObject ? window[at] : *background_at(x, y);
        if (under.color != 0 && ((under.flag | object.flag) & 1u) != 0) continue;
        const video::Rgb colour = table[32 + (object.palette & 7u) * 4 + (object.color & 3u)];
        pixels[3 * at] = colour.r;
        pixels[3 * at + 1] = colour.g;
        pixels[3 * at + 2] = colour.b;
      }
    }
  }
}

}  // namespace

std::expected<void, std::string> render_vivid_level_frame_into(const level::LevelContext& level,
                                                               const Presentation& presentation,
                                                               std::uint8_t character, int width, int height,
                                                               const render::MotionOffsets& motion, bool reference,
                                                               HudStyle style, VividLevelBuffers& buffers,
                                                               video::RgbFrame& out) {
  // The scale is clamped to 1..64, and the output size is set before any check: width 160 at scale
  // 3 gives 480. A negative size gives 0.
  const int scale = static_cast<int>(std::clamp<std::uint64_t>(motion.scale, 1, 64));
  out.width = std::max(width, 0) * scale;
  out.height = std::max(height, 0) * scale;

  // Level and player records.
  const std::uint8_t index = level.manifest.level_id;
  // The level id indexes the presentation's per-level records directly.
  if (index >= presentation.levels.size()) return std::unexpected(fmt::format("no Vivid graphics for level {}", index));
  const LevelPresentation& colours = presentation.levels[index];
  const std::uint8_t variant = colours.player_variant ? 1 : 0;
  const PlayerGraphics& tile_player = presentation.player_graphics(character, variant);
  // An arena record is looked up only when the level is in an arena.
  const ArenaRecord* arena = level.arena != 0 ? presentation.arena_by_key(index) : nullptr;
  // The arena's own colours apply only when the level selects them; the entry is keyed by the
  // tileset swap that built the arena.
  const AttrMap* entry = arena != nullptr && level.arena_selector == kArenaEntrySelected
                             ? arena->entry_for(level.player.tileset)
                             : nullptr;
  // Sprites add the arena's player variant, while the tile banks keep the base variant.
  const PlayerGraphics& sprite_player = presentation.player_graphics(
      character, static_cast<std::uint8_t>(variant + (arena != nullptr ? arena->player_variant : 0)));

  // Palettes.
  const Bytes& background_defaults = entry != nullptr ? entry->bg_palettes : colours.bg_palettes;
  const Bytes& object_defaults = entry != nullptr ? entry->obj_palettes : colours.obj_palettes;
  auto blocks = vivid_level_palettes(palette_slots_of(level.vivid), background_defaults, object_defaults, presentation);
  if (!blocks) return std::unexpected(std::move(blocks.error()));
  // Only the background palettes follow the fade; the object palettes are used as they are.
  const Bytes faded = fade_level_background(blocks->background, level.phase.fade, level.phase.fade_bg);
  auto palettes = video::VqxPalettes::from_ram(faded, blocks->objects);
  if (!palettes) return std::unexpected(palettes.error().message());

  // Palette errors are still reported for an empty view; an empty view gives no pixels.
  if (width < 1 || height < 1) {
    out.pixels.clear();
    return {};
  }

  // Tile banks.
  vivid_level_tile_banks(level_tile_state(level), presentation, colours, tile_player, arena, entry, buffers.banks);
  // The decoded-tile cache follows the banks, so it is reset right after they are filled for this
  // frame.
  buffers.decoded.reset(buffers.banks);

  // Geometry.
  const render::ViewGeometry view{width, height};
  const camera::CameraBounds bounds = level.camera.bounds();
  const std::int32_t scroll = level.draw ? level.draw->view_y_bias : 0;
  const render::ViewOffsets offsets =
      render::view_offsets(view, level.camera.x, level.camera.y, scroll, bounds, scale, motion.camera.x, motion.camera.y);
  // Without camera motion there is no border.
  const int border = motion.camera.x != 0 || motion.camera.y != 0 ? kMotionBorder : 0;
  const int shift = style == HudStyle::Corner && !reference ? kCornerShift : 0;

  // In an arena, the metatile table follows the player's tileset when it is in range; otherwise
  // the level's own table is used.
  std::span<const level_docs::Metatile> table = colours.metatiles.metatiles;
  if (arena != nullptr && level.player.tileset < presentation.arena_metatiles.size()) {
    table = presentation.arena_metatiles[level.player.tileset].metatiles;
  }
  // Tile attributes come from the arena entry when it has its own, otherwise from the level.
  VividFrameContext frame{level, colours, entry, arena != nullptr, table,
                          entry != nullptr && entry->tile_attrs ? std::span<const std::uint8_t>(*entry->tile_attrs)
                                                                : std::span<const std::uint8_t>(colours.tile_attrs),
                          buffers};
  frame.width = width;
  frame.height = height;
  frame.border = border;
  frame.large = view.is_large();
  frame.origin_x = offsets.origin_x;
  // Subtracting the Corner shift starts the view 8 level lines earlier, which moves the picture
  // down.
  frame.origin_y = std::int64_t{offsets.origin_y} - shift;
  frame.level_width = bounds.level_width;
  frame.level_height = bounds.level_height;
  frame.ring_width = ring_extent(width);
  frame.ring_height = ring_extent(height);
  // With a split the frame samples two regions: the second is offset by the split offsets and lies
  // left or right of the split column.
  if (level.draw && level.draw->split_mode != level::kSplitNone) {
    frame.split = true;
    frame.split_second_left = level.draw->split_mode == level::kSplitRight;
    frame.split_column = level.draw->split_column;
    frame.split_x = level.draw->split_offset_x;
    frame.split_y = level.draw->split_offset_y;
  }

  // Background and margins. In a large view the margin pass redraws every pixel of a simple,
  // arena-free frame, so the ring pass only runs where its pixels can show.
  const bool margins = !frame.split && !frame.arena;
  // Without split and arena, a large view's margin pass covers every pixel, so neither the
  // background fill nor the ring pass is needed. In every other case the ring pass draws first and
  // margins, when they run, draw over it.
  prepare_layers(buffers, width, height, border, !(margins && frame.large));
  if (!(margins && frame.large)) {
    if (auto drawn = draw_vivid_background(frame); !drawn) return drawn;
  }
  if (margins) {
    // The margin grid is padded by the corner shift and the border, so the extra rows and columns
    // are covered too.
    if (auto drawn = draw_vivid_margins(frame, shift + border); !drawn) return drawn;
  }

  // Status bar.
  if (!reference && style != HudStyle::Modern) {
    buffers.hud_row = render::write_hud_digits(level.hud, render::level_hud_counters(level));
    if (style == HudStyle::Classic) {
      // The classic strip's rows are recorded so the next frame's prepare_layers clears them; rows
      // outside the view are clamped away.
      buffers.window_begin = std::clamp(height - 144 + level.hud_line, 0, height);
      buffers.window_end = std::clamp(height - 144 + level.hud_line + 8, 0, height);
      if (auto drawn = draw_classic_status(frame, buffers.hud_row, level.hud_line); !drawn) return drawn;
    } else {
      // Corner groups cover view rows 7 to 25, clamped to the view.
      buffers.window_begin = std::clamp(kCornerRows.first, 0, height);
      buffers.window_end = std::clamp(kCornerRows.second, 0, height);
      outline_vivid_tiles(buffers.hud_row, width, height, buffers.stack.window, level.working_background,
                          palette_register(level), colours, buffers.mask);
    }
  }

  // Sprites.
  if (!reference && level.draw) {
    const VividSpriteInput sprites{*level.draw,
                                   level.camera.x,
                                   level.camera.y,
                                   width,
                                   height,
                                   motion,
                                   sprite_player.mappings,
                                   level_sprite_mappings(presentation, colours),
                                   presentation.boss_oam_lists,
                                   level.player.frame_counter};
    if (auto drawn = draw_vivid_level_sprites(sprites, buffers.decoded, buffers.entries, buffers.boss,
                                                    buffers.stack.objects);
        !drawn) {
      return drawn;
    }
  }

  // A blanked level still draws its layers first, so the window range recorded above is cleared
  // next frame.
  if (level.blank != 0) {
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3, kBlankByte);
    return {};
  }

  // Composition.
  for (render::SampleObjectTile& tile : buffers.stack.objects) {
    tile.y += shift;
    tile.offset_x += offsets.sprite_offset_x;
    tile.offset_y += offsets.sprite_offset_y;
  }

  // Split palettes apply to level 3 only: outside an arena, in a large view, with the given
  // background slot present, and while the view starts left of level column 256.
  const bool split_palette = index == kSplitPaletteLevel && arena == nullptr && frame.large &&
                             level.vivid.background.present != 0 && level.vivid.background.address == kSplitPaletteId &&
                             offsets.origin_x <= kSplitPaletteColumns - 1;
  // The direct path needs scale 1 and a background offset inside the drawn border.
  if (!split_palette && scale == 1 && std::abs(offsets.background_offset_x) <= border &&
      std::abs(offsets.background_offset_y) <= border) {
    compose_direct(buffers, offsets.background_offset_x, offsets.background_offset_y, *palettes, out.pixels);
    return {};
  }
  // The general path scales the layers into planes, which are then coloured by compose_rgb or by
  // span composition.
  render::compose_layers_rgb_into(buffers.stack, scale, offsets.background_offset_x, offsets.background_offset_y,
                                  buffers.planes);
  if (!split_palette) {
    compose_rgb(buffers.planes, *palettes, out.pixels);
    return {};
  }
  // The level's own colours left of level column 256, outside the status bar.
  auto own = video::VqxPalettes::from_ram(fade_level_background(colours.bg_palettes, level.phase.fade, level.phase.fade_bg),
                                          blocks->objects);
  if (!own) return std::unexpected(own.error().message());
  const VividSpanLayout layout{0,
                               static_cast<std::size_t>(out.width),
                               static_cast<std::size_t>(scale),
                               offsets.background_offset_x,
                               offsets.origin_x,
                               static_cast<std::size_t>(width)};
  buffers.span.clear();
  if (auto composed = compose_vivid_span(buffers.planes.background, buffers.planes.objects, 0,
                                         buffers.planes.background.size(), layout, buffers.stack.window, *own,
                                         *palettes, buffers.span);
      !composed) {
    return std::unexpected(composed.error().message());
  }
  // Swapping hands the composed bytes to `out` without copying; the previous pixels land in
  // buffers.span, which is cleared before its next use.
  std::swap(out.pixels, buffers.span);
  return {};
}

std::expected<video::RgbFrame, std::string> render_vivid_level_frame(const level::LevelContext& level,
                                                                     const Presentation& presentation,
                                                                     std::uint8_t character, int width, int height,
                                                                     const render::MotionOffsets& motion,
                                                                     bool reference, HudStyle style) {
  // Runs the _into form with a VividLevelBuffers and RgbFrame that draw_fresh supplies, returning
  // the frame or the first error text.
  return draw_fresh<video::RgbFrame, VividLevelBuffers>([&](VividLevelBuffers& buffers, video::RgbFrame& frame) {
    return render_vivid_level_frame_into(level, presentation, character, width, height, motion, reference, style,
                                         buffers, frame);
  });
}

}  // namespace orv2::vivid

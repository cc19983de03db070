/*
 * Draws one ending frame from an EndingDisplay and the EndingScene's step and frame counter. If
 * the ending is not shown, the frame is a single flat shade. Otherwise each of up to 144 lines
 * draws the background first, with scroll, a wave offset and credits tile addressing, and keeps
 * each column's raw colour. It then draws up to ten sprites on top, sorted by x and painted from
 * last to first, and uses the kept colours for behind-background priority.
 */
#include "core/ending/ending_render.hpp"

#include <algorithm>

#include "core/video/decoded_tile.hpp"

namespace orv2::ending {
namespace {

// Steps 0..4 show only the blank frame.
constexpr std::uint8_t kFirstShownStep = 5;
// The wave starts at this line.
constexpr int kWaveTop = 17;
// From step 18 the lines from 111 down read their tiles from 0x8000 (the credits' font).
constexpr std::uint8_t kCreditsStep = 18;
constexpr int kCreditsTop = 111;
constexpr std::size_t kMapColumns = 32;
// Signed addressing: ids below 128 lie at 0x9000, 0x1000 bytes into the tile data.
constexpr std::size_t kSignedLowTiles = 0x1000;

// With signed addressing, id 5 lies at 0x1000 + 5 * kTileBytes, while ids 0x80 and up lie at id *
// kTileBytes in either mode.
std::size_t background_tile_offset(std::uint8_t id, bool unsigned_tiles) {
  if (unsigned_tiles || id >= 0x80) return id * video::kTileBytes;
  return kSignedLowTiles + id * video::kTileBytes;
}

// All four conditions must hold. Any one of them failing gives the blank frame.
bool ending_shown(const EndingDisplay& display, const EndingScene& scene) {
  return display.assets && (display.display_on & 1) != 0 && scene.current_step >= kFirstShownStep &&
         display.background_on != 0;
}

}  // namespace

LineSprites sprites_on_line(std::span<const video::OamEntry, kEndingSprites> entries, int line) {
  LineSprites out;
  for (std::size_t i = 0; i < entries.size() && out.count < kSpritesPerLine; ++i) {
    const int top = entries[i].y - 16;
    if (top >= 0 && line >= top && line < top + 8) out.index[out.count++] = static_cast<std::uint8_t>(i);
  }
  return out;
}

video::ShadeFrame render_ending(const EndingDisplay& display, const EndingScene& scene, int width, int height,
                                bool token_mode) {
  video::ShadeFrame frame{width, height, {}};
  // Negative sizes count as zero, so the pixel count never goes negative.
  const std::size_t pixels =
      static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  if (!ending_shown(display, scene)) {
    // The blank frame uses shade index 0 directly, not the background palette.
    frame.pixels.assign(pixels, video::shade_of_index(token_mode, 0));
    return frame;
  }
  const video::ShadePalette bgp =
      video::palette_output_bytes(token_mode, display.bgp, video::kBackgroundPalette);
  const video::ShadePalette obp0 =
      video::palette_output_bytes(token_mode, display.obp0, video::kObjectPalette0);
  const video::ShadePalette obp1 =
      video::palette_output_bytes(token_mode, display.obp1, video::kObjectPalette1);
  // Filling with background colour 0 makes pixels outside the 160 x 144 area keep that shade.
  frame.pixels.assign(pixels, bgp[0]);

  const std::span<const std::uint8_t> tiles = display.assets->tiles;
  const std::span<const std::uint8_t> tilemap = display.assets->tilemap;
  // Drawing is clamped to the screen even when the frame is larger.
  const int lines = std::min(height, video::kScreenHeight);
  const int columns = std::min(width, video::kScreenWidth);
  // On the final step the wave reaches kWaveLimitRest, whatever the scene's own limit is.
  const int wave_limit = scene.current_step == kFinalStep ? kWaveLimitRest : scene.wave_limit;
  // Raw colour indices of the current line's background. They stay 0 when the layer is off, so
  // behind-background sprites then show.
  std::array<std::uint8_t, video::kScreenWidth> background_colour{};

  for (int y = 0; y < lines; ++y) {
    std::uint8_t* row = frame.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    background_colour.fill(0);
    if (display.background_layer != 0) {
      const int wave = (y >= kWaveTop && y <= wave_limit) ? kWaveTable[(scene.frame / 4 + y) & 15] : 0;
      // After step 18 the lower lines switch to 0x8000 addressing even when the display's flag is
      // off.
      const bool unsigned_tiles =
          display.unsigned_tiles != 0 || (scene.current_step >= kCreditsStep && y >= kCreditsTop);
      // The map is 256 pixels square, so scrolled coordinates wrap at 0xFF.
      const int by = (display.scroll_y + y) & 0xFF;
      for (int x = 0; x < columns; ++x) {
        const int bx = (x + display.scroll_x + wave) & 0xFF;
        // 32 cells per map row. For example, by = 20 and bx = 100 give cell 2 * 32 + 12 = 76.
        const std::size_t cell =
            static_cast<std::size_t>(by / 8) * kMapColumns + static_cast<std::size_t>(bx / 8);
        // A short tilemap reads as tile 0 instead of out of range.
        const std::uint8_t id = cell < tilemap.size() ? tilemap[cell] : 0;
        const std::uint8_t colour =
            video::tile_pixel(tiles, background_tile_offset(id, unsigned_tiles), by % 8, bx % 8);
        background_colour[static_cast<std::size_t>(x)] = colour;
        row[x] = bgp[colour];
      }
    }
    // With sprites off, the line is just the background.
    if (display.sprites_on == 0) continue;

    const LineSprites on_line = sprites_on_line(display.sprites, y);
    // Ordered by x, equal x by entry number; drawn from the last so that the first ends on top.
    std::array<std::uint8_t, kSpritesPerLine> order = on_line.index;
    // Insertion sort with a strict > comparison, so entries with equal x keep their entry order.
    for (std::size_t i = 1; i < on_line.count; ++i) {
      const std::uint8_t moving = order[i];
      std::size_t j = i;
      for (; j > 0 && display.sprites[order[j - 1]].x > display.sprites[moving].x; --j)
        order[j] = order[j - 1];
      order[j] = moving;
    }
    // Painting from the last entry makes the first entry in the order end on top where sprites
    // overlap.
    for (std::size_t k = on_line.count; k-- > 0;) {
      const video::OamEntry& sprite = display.sprites[order[k]];
      // Row 0..7 inside the sprite, which sprites_on_line guarantees for this line. It is mirrored
      // when the sprite is flipped vertically.
      int sprite_row = y - (sprite.y - 16);
      if (video::attr_flip_y(sprite.attr)) sprite_row = 7 - sprite_row;
      const video::ShadePalette& palette = video::attr_uses_obp1(sprite.attr) ? obp1 : obp0;
      for (int column = 0; column < 8; ++column) {
        const int x = sprite.x - 8 + column;
        // Columns off either edge of the drawn area are skipped, so sprites partly off screen are
        // clipped.
        if (x < 0 || x >= columns) continue;
        const int tile_column = video::attr_flip_x(sprite.attr) ? 7 - column : column;
        // Sprite tiles always use unsigned addressing from the start of the tile data.
        const std::uint8_t colour =
            video::tile_pixel(tiles, sprite.tile * video::kTileBytes, sprite_row, tile_column);
        // Colour 0 is transparent for sprites.
        if (colour == 0) continue;
        // A behind-background sprite is hidden only where the background's raw colour is not 0.
        if (video::attr_behind_background(sprite.attr) && background_colour[static_cast<std::size_t>(x)] != 0)
          continue;
        row[x] = palette[colour];
      }
    }
  }
  return frame;
}

}  // namespace orv2::ending

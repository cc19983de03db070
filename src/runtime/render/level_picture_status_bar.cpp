// The level's status bar in the window plane: the console's opaque strip at its window line,
// or, drawn apart, two groups of its tiles in the top corners with a one-pixel outline.

#include <algorithm>
#include <array>

#include "runtime/render/level_picture_parts.hpp"

namespace orv2::render {
namespace {

// write_hud_digits fills at most this many cells, however many digit_columns the strip lists.
constexpr std::size_t kDigitCells = 10;
constexpr std::uint8_t kDigitTile = 0x80;  // tile 0x80 + d is the digit d
// draw_strip draws min(row.size(), 160) cells, so a longer row is cut off at the right.
constexpr std::size_t kStripCells = 160;   // the most row positions a strip draws

// Cells 4, 10 and 15 of the strip are not shown apart.
constexpr std::array<HudGroupEntry, 13> kLeftGroup = {{
    // source, column, row
    {0, 0, 0},
    {1, 1, 0},
    {2, 2, 0},
    {3, 3, 0},
    {5, 5, 0},
    {6, 6, 0},
    {7, 7, 0},
    {8, 8, 0},
    {9, 9, 0},
    {11, 0, 1},
    {12, 1, 1},
    {13, 2, 1},
    {14, 3, 1},
}};
// Four cells, 16 to 19, on one row of the right group.
constexpr std::array<HudGroupEntry, 4> kRightGroup = {{
    {16, 0, 0},
    {17, 1, 0},
    {18, 2, 0},
    {19, 3, 0},
}};

// The group's mask starts one pixel above and one pixel left of these places, leaving room for the
// outline: the left group's mask begins at view (7, 7).
constexpr std::int32_t kGroupTop = 8;
constexpr std::int32_t kLeftGroupX = 8;
// The right group's left edge is the view width less 40: a view 240 wide puts it at x 200.
constexpr std::int32_t kRightGroupFromRight = 40;

// Only the low nibble counts, so digit(0x42) gives tile 0x82.
std::uint8_t digit(unsigned nibble) {
  return static_cast<std::uint8_t>(kDigitTile + (nibble & 0xF));
}

}  // namespace

// Reads the value's six low bytes b0..b5 and turns them into ten cells, mostly one nibble each; b1
// gives only its low nibble, and b4 is added whole, wrapping past 0xFF (0x90 + 0x80 gives 0x10).
// For value 0x42, b0 is 0x42, so cells 0 and 1 are 0x84 and 0x82.
std::vector<std::uint8_t> write_hud_digits(const level_docs::HudStrip& strip, std::uint64_t value) {
  std::array<std::uint8_t, 6> b{};
  for (std::size_t i = 0; i < b.size(); ++i) {
    b[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  // The ten digit cells in the order of `digit_columns`.
  const std::array<std::uint8_t, kDigitCells> cells = {
      digit(b[0] >> 4), digit(b[0]),      digit(b[1]), digit(b[2] >> 4),
      digit(b[2]),      digit(b[3] >> 4), digit(b[3]), static_cast<std::uint8_t>(b[4] + kDigitTile),
      digit(b[5] >> 4), digit(b[5]),
  };
  // The result starts as a copy of the template, so it has the template's size, and columns not
  // listed keep their template tiles.
  std::vector<std::uint8_t> row = strip.template_tiles;
  // Extra columns past ten are ignored; a shorter list fills only its first cells.
  const std::size_t count = std::min(strip.digit_columns.size(), kDigitCells);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t column = strip.digit_columns[i];
    if (column < row.size()) {
      row[column] = cells[i];
    }
  }
  return row;
}

std::span<const HudGroupEntry> hud_apart_left_group() {
  return kLeftGroup;
}
std::span<const HudGroupEntry> hud_apart_right_group() {
  return kRightGroup;
}

namespace {

// Each of the eight pixel rows lands at h - 144 + window_line + py, so the strip keeps its place
// above the bottom of a taller view: with h 160 and window_line 136 it covers rows 152 to 159. The
// strip is centred, starting at (w - 160) / 2 (20 for w 200), and rows and columns outside the
// view are clipped. Every pixel, colour 0 included, is written, so the strip hides the level under
// it.
void draw_strip(const PictureFrame& frame, std::span<const std::uint8_t> row, std::uint8_t window_line) {
  LayerStack& stack = frame.buffers.stack;
  const std::int32_t w = frame.view.width;
  const std::int32_t h = frame.view.height;
  const std::int32_t left = (w - 160) / 2;
  const std::size_t cells = std::min(row.size(), kStripCells);
  for (std::int32_t py = 0; py < 8; ++py) {
    const std::int32_t y = h - 144 + window_line + py;
    if (y < 0 || y >= h) {
      continue;
    }
    // Only rows inside the view are noted.
    note_window_rows(frame.buffers, y, y + 1);
    const std::span<WindowPixel> out = stack.window_row(y);
    for (std::size_t k = 0; k < cells; ++k) {
      const LayerPixel* const source = frame.buffers.tiles[row[k]].row(py);
      const std::int32_t x0 = left + 8 * static_cast<std::int32_t>(k);
      const std::int32_t first = std::max(0, -x0);
      const std::int32_t last = std::min(8, w - x0);
      for (std::int32_t px = first; px < last; ++px) {
        out[static_cast<std::size_t>(x0 + px)] =
            WindowPixel::present(source[px].background_value(), source[px].background_colour());
      }
    }
  }
}

// Builds a mask of the group's glyph pixels with a one-pixel border, then paints the mask and an
// outline around it into the window plane.
void draw_group(const PictureFrame& frame, std::span<const std::uint8_t> row,
                std::span<const HudGroupEntry> entries, std::int32_t x0) {
  const std::uint8_t level_palette = frame.input.level_palette;
  std::uint32_t columns = 0;
  std::uint32_t rows = 0;
  for (const HudGroupEntry& entry : entries) {
    columns = std::max(columns, entry.column + 1);
    rows = std::max(rows, entry.row + 1);
  }
  // For the left group (10 columns, 2 rows) this gives an 82 x 18 mask.
  const int mask_w = static_cast<int>(columns * 8 + 2);
  const int mask_h = static_cast<int>(rows * 8 + 2);
  std::vector<WindowPixel>& mask = frame.buffers.status_mask;
  // The mask buffer is shared by both groups, so each call clears it first.
  mask.assign(static_cast<std::size_t>(mask_w) * static_cast<std::size_t>(mask_h), WindowPixel{0, 0, 0});

  for (const HudGroupEntry& entry : entries) {
    if (entry.source >= row.size()) {
      continue;
    }
    const ShadedTile& tile = frame.buffers.tiles[row[static_cast<std::size_t>(entry.source)]];
    for (int py = 0; py < 8; ++py) {
      for (int px = 0; px < 8; ++px) {
        const LayerPixel pixel = tile.pixel(px, py);
        const std::uint8_t colour = pixel.background_colour();
        // Pixels the level palette shows as its lightest shade are left out, so that the
        // outline can surround the glyphs.
        if (video::palette_shade_number(level_palette, colour) == 0) {
          continue;
        }
        // The +1 on row and column keeps the border around the glyphs free for the outline.
        const std::size_t at = static_cast<std::size_t>(entry.row * 8 + static_cast<std::uint32_t>(py) + 1) *
                                   static_cast<std::size_t>(mask_w) +
                               entry.column * 8 + static_cast<std::size_t>(px) + 1;
        mask[at] = WindowPixel::present(pixel.background_value(), colour);
      }
    }
  }

  // The outline takes the first colour the level palette shows as its lightest shade.
  std::uint8_t outline = 0;
  // When no colour maps to shade 0, the outline keeps colour 0.
  for (std::uint8_t c = 0; c < 4; ++c) {
    if (video::palette_shade_number(level_palette, c) == 0) {
      outline = c;
      break;
    }
  }
  const WindowPixel outline_pixel = WindowPixel::present(frame.palette[outline], outline);

  LayerStack& stack = frame.buffers.stack;
  // The noted band is clamped to the view height, starting no higher than row 0.
  note_window_rows(frame.buffers, std::max(kGroupTop - 1, 0), std::min(kGroupTop - 1 + mask_h, frame.view.height));
  const auto is_set = [&mask](std::size_t index) { return mask[index].is_present(); };
  for (int cy = 0; cy < mask_h; ++cy) {
    const std::int32_t y = kGroupTop - 1 + cy;
    for (int cx = 0; cx < mask_w; ++cx) {
      const std::int32_t x = x0 - 1 + cx;
      const WindowPixel cell = mask[static_cast<std::size_t>(cy) * static_cast<std::size_t>(mask_w) +
                                    static_cast<std::size_t>(cx)];
      WindowPixel shown{0, 0, 0};
      if (cell.is_present()) {
        shown = cell;
      } else if (outline_neighbour(mask_w, mask_h, cx, cy, is_set)) {
        shown = outline_pixel;
      } else {
        continue;
      }
      // Pixels are clipped one by one, so a group near the edge of a narrow view is cut off, not
      // shifted.
      if (x >= 0 && y >= 0 && x < frame.view.width && y < frame.view.height) {
        stack.window_at(x, y) = shown;
      }
    }
  }
}

}  // namespace

// Apart mode draws the two corner groups; otherwise a single strip is drawn at the bar's window
// line.
void draw_picture_status_bar(const PictureFrame& frame) {
  const StatusBarInput& bar = *frame.input.status_bar;
  if (!frame.input.hud_apart) {
    draw_strip(frame, bar.row, bar.window_line);
    return;
  }
  draw_group(frame, bar.row, kLeftGroup, kLeftGroupX);
  draw_group(frame, bar.row, kRightGroup, frame.view.width - kRightGroupFromRight);
}

}  // namespace orv2::render

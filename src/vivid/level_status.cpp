/*
 * Draws the status row's tiles as two outlined groups on the window layer. outline_vivid_tiles
 * checks the window size, then calls draw_group for the left group and then the right. draw_group
 * sizes a scratch mask from the group's largest column and row, and paints each entry's tile
 * pixels shaded through the palette register. It then gives unset pixels beside set ones colour 0
 * with the neighbour's flag and palette, and copies the occupied mask samples into the window,
 * clipped to the view. Both calls share the caller's mask, so it ends holding the right group.
 */
#include "vivid/level_status.hpp"

#include <algorithm>

#include "runtime/render/level_picture.hpp"

namespace orv2::vivid {
namespace {

// The mask's one-pixel border moves its origin to row 7, so tile pixel row 0 lands on row 8.
constexpr int kGroupTop = 8;
constexpr int kLeftGroupX = 8;
// For example, in a 160-wide view the right group's first tile pixel is at x 120.
constexpr int kRightGroupFromRight = 40;

// Tile t of the 0x8800 tile data in the background's signed addressing.
std::size_t signed_tile_offset(std::uint8_t tile) {
  // Tiles 128..255 take the first 0x800 bytes and tiles 0..127 the next; for example, tile 0x83
  // starts at 0x30 and tile 0x10 at 0x900.
  return tile >= 128 ? std::size_t{tile - 128u} * 16 : 0x800 + std::size_t{tile} * 16;
}

void draw_group(std::span<const render::HudGroupEntry> entries, int group_x, std::span<const std::uint8_t> hud_tiles,
                int width, int height, std::span<video::VqxSample> window, std::span<const std::uint8_t> live_tiles,
                std::uint8_t palette_register, const LevelPresentation& level, std::vector<video::VqxSample>& mask) {
  // Width and height in tiles come from the largest column and row among the entries; with no
  // entries the mask is 2 x 2 and empty.
  std::uint32_t columns = 0;
  std::uint32_t rows = 0;
  for (const render::HudGroupEntry& entry : entries) {
    columns = std::max(columns, entry.column + 1);
    rows = std::max(rows, entry.row + 1);
  }
  // One spare pixel on each side leaves room for the outline around edge tiles; for example,
  // columns 0..4 give 5 * 8 + 2 = 42 pixels.
  const int mask_width = static_cast<int>(columns) * 8 + 2;
  const int mask_height = static_cast<int>(rows) * 8 + 2;
  mask.assign(static_cast<std::size_t>(mask_width) * static_cast<std::size_t>(mask_height),
              video::VqxSample{video::kVqxNoObject, 0, 0});

  for (const render::HudGroupEntry& entry : entries) {
    // Entries past the status row, and tiles whose 16 bytes pass the tile data's end, are skipped
    // and draw nothing.
    if (entry.source >= hud_tiles.size()) continue;
    const std::uint8_t tile = hud_tiles[entry.source];
    const std::size_t offset = signed_tile_offset(tile);
    if (offset + 16 > live_tiles.size()) continue;
    // A missing attribute counts as 0: no priority, palette 0.
    const std::uint8_t attr = entry.source < level.status_row_attrs.size() ? level.status_row_attrs[entry.source] : 0;
    for (int y = 0; y < 8; ++y) {
      const std::uint8_t low = live_tiles[offset + 2 * static_cast<std::size_t>(y)];
      const std::uint8_t high = live_tiles[offset + 2 * static_cast<std::size_t>(y) + 1];
      for (int x = 0; x < 8; ++x) {
        // Row y's low byte gives colour bit 0 and its high byte bit 1, with the leftmost pixel in
        // bit 7; low 0x80 and high 0x80 make pixel 0 colour 3.
        const unsigned colour = ((low >> (7 - x)) & 1) | (((high >> (7 - x)) & 1) << 1);
        // The register holds two bits per colour at bits 2c..2c+1; under 0xE4 colour 3 shades to 3
        // and colour 0 to 0.
        const auto shade = static_cast<std::uint8_t>((palette_register >> (2 * colour)) & 3);
        // A shade of 0 leaves the pixel unset, so the outline pass may claim it.
        if (shade == 0) continue;
        // The +1 skips the mask's border.
        const int mx = 1 + 8 * static_cast<int>(entry.column) + x;
        const int my = 1 + 8 * static_cast<int>(entry.row) + y;
        mask[static_cast<std::size_t>(my * mask_width + mx)] = {video::vqx_attr_priority(attr) ? std::uint8_t{1}
                                                                                               : std::uint8_t{0},
                                                               shade, video::vqx_attr_palette(attr)};
      }
    }
  }

  // Outline pixels carry colour 0, so they never count as set themselves.
  const auto is_set = [&mask](std::size_t i) { return mask[i].flag != video::kVqxNoObject && mask[i].color != 0; };
  // Each unset pixel that render::outline_neighbour pairs with a set neighbour takes that
  // neighbour's flag and palette with colour 0. Because colour 0 never counts as set, outlines
  // written earlier in the scan do not grow further outline.
  for (int y = 0; y < mask_height; ++y) {
    for (int x = 0; x < mask_width; ++x) {
      const std::size_t here = static_cast<std::size_t>(y * mask_width + x);
      if (is_set(here)) continue;
      if (auto neighbour = render::outline_neighbour(mask_width, mask_height, x, y, is_set)) {
        mask[here] = {mask[*neighbour].flag, 0, mask[*neighbour].palette};
      }
    }
  }

  // The mask's origin sits one pixel left of and above the group, matching its border.
  const int left = group_x - 1;
  const int top = kGroupTop - 1;
  for (int y = 0; y < mask_height; ++y) {
    const int wy = top + y;
    // Rows and columns outside the view are skipped, so a group at negative x shows only its right
    // part.
    if (wy < 0 || wy >= height) continue;
    for (int x = 0; x < mask_width; ++x) {
      const int wx = left + x;
      if (wx < 0 || wx >= width) continue;
      const video::VqxSample sample = mask[static_cast<std::size_t>(y * mask_width + x)];
      // Empty mask pixels leave the window unchanged, so a later group overwrites only where it
      // has content.
      if (sample.flag == video::kVqxNoObject) continue;
      window[static_cast<std::size_t>(wy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(wx)] = sample;
    }
  }
}

}  // namespace

void outline_vivid_tiles(std::span<const std::uint8_t> hud_tiles, int width, int height,
                         std::span<video::VqxSample> window, std::span<const std::uint8_t> live_tiles,
                         std::uint8_t palette_register, const LevelPresentation& level,
                         std::vector<video::VqxSample>& mask) {
  // A non-positive size, or a window smaller than width x height, draws nothing.
  if (width < 1 || height < 1 ||
      window.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return;
  }
  draw_group(render::hud_apart_left_group(), kLeftGroupX, hud_tiles, width, height, window, live_tiles,
             palette_register, level, mask);
  // Drawn second, so where the groups overlap in a narrow view the right group's samples win.
  draw_group(render::hud_apart_right_group(), width - kRightGroupFromRight, hud_tiles, width, height, window,
             live_tiles, palette_register, level, mask);
}

}  // namespace orv2::vivid

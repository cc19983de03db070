/*
 * Builds the file-select screen's sprite entries from the FileSelect state and the save image,
 * then paints them over the composed background. file_select_sprites emits entries in a fixed
 * order (two digits per slot, the easy-mode sign, the puff, the figure), and paint_sprites paints
 * them in that order, so a later entry covers an earlier one where they overlap. The background is
 * composed with signed tile addressing, while the sprites read the same VRAM block with unsigned
 * addressing. render_file_select_view chooses between the plain render and the wide render, which
 * frames a fixed 160 x 144 render inside a margin.
 */
#include "core/front_end/file_select_picture.hpp"

#include <array>
#include <utility>
#include <vector>

#include "core/front_end/fixed_screen.hpp"
#include "core/video/decoded_tile.hpp"

namespace orv2::front_end {
namespace {

constexpr std::uint8_t kObjectPalette0 = 0xD0;  // colours 1, 2, 3 -> shades 0, 1, 3
constexpr std::uint8_t kObjectPalette1 = 0x38;  // colours 1, 2, 3 -> shades 2, 3, 0
// OR'ed into an entry's attribute so paint_sprites draws that entry only over background pixels of
// the lightest shade.
constexpr std::uint8_t kBehindBackground = 0x80;

// Sprite lists the screen draws.
constexpr std::size_t kEasyModeSign = 241;
// The animation step is 0..3, so the block-hit figure cycles through lists 207..210.
constexpr std::uint8_t kFigureBlockHit = 207;        // + the animation step
// With kEraseSteps the right-facing erase figure runs 201, 202, 203, 202 and the left-facing one
// runs 204, 205, 206, 205.
constexpr std::uint8_t kFigureEraseRight = 201;      // + kEraseSteps[step]
constexpr std::uint8_t kFigureEraseLeft = 204;
// Added to the pose only in the plain branch: with easy_mode 1, pose 16 becomes list 48.
constexpr std::uint8_t kEasyModeFigureOffset = 32;   // the figure's lists in easy mode
constexpr std::array<std::uint8_t, 4> kEraseSteps{0, 1, 2, 1};

// The cleared-stage digits: tile 0x80 + digit at (88, 32 + 32 j) and (88, 40 + 32 j).
constexpr std::uint8_t kDigitTiles = 0x80;
constexpr std::uint8_t kDigitsY = 88;
// The byte of the slot's serialized form that holds the count. Its high nibble is the left digit
// and its low nibble the right digit: 0x27 gives tiles 0x82 and 0x87.
constexpr std::size_t kStageCountByte = 66;

// Appends every cell of list n, shifted by (x, y). The sums are cast to uint8_t, so they wrap at
// 256 like the state's coordinates. attr_bits is OR'ed on top of each cell's own attribute.
void add_list(std::vector<video::OamEntry>& entries, const SpriteLists& lists, std::size_t n, std::uint8_t y,
              std::uint8_t x, std::uint8_t attr_bits) {
  for (const SpriteCell& cell : lists.cells(n)) {
    entries.push_back({static_cast<std::uint8_t>(y + cell.y), static_cast<std::uint8_t>(x + cell.x), cell.tile,
                       static_cast<std::uint8_t>(cell.attr | attr_bits)});
  }
}

}  // namespace

std::vector<video::OamEntry> file_select_sprites(const FileSelect& state, const save::SaveImage& image,
                                                 const SpriteLists& lists) {
  std::vector<video::OamEntry> entries;
  // Slot j's digits sit at x 32 + 32 j and x 40 + 32 j: 32/40, 64/72 and 96/104.
  for (std::size_t j = 0; j < save::kSlotCount; ++j) {
    const std::uint8_t stages = image.slots[j].to_bytes()[kStageCountByte];
    const auto x = static_cast<std::uint8_t>(32 + 32 * j);
    entries.push_back({kDigitsY, x, static_cast<std::uint8_t>(kDigitTiles + (stages >> 4)), 0});
    entries.push_back({kDigitsY, static_cast<std::uint8_t>(x + 8), static_cast<std::uint8_t>(kDigitTiles + (stages & 0x0F)), 0});
  }
  // The sign is drawn only when the list set is large enough to contain list 241. With a shorter
  // bank the sign is left out rather than looked up.
  if (state.easy_mode != 0 && lists.size() > kEasyModeSign) add_list(entries, lists, kEasyModeSign, 48, 68, 0);
  // The puff shares the figure's x but uses its own y, and it is always drawn behind the
  // background.
  if (state.puff != 0) add_list(entries, lists, state.puff_list, state.puff_y, state.x, kBehindBackground);

  // The step advances every 4 frames and repeats every 16 frames: frame_counter 13 gives 13 / 4 =
  // 3, and 3 & 3 = 3.
  const std::size_t step = (state.frame_counter / 4) & 3;
  std::uint8_t figure = 0;
  std::uint8_t y = state.y;
  // The block-hit pose wins over the erase figure even when erase_mode is also set.
  if (state.block != 0) {
    figure = static_cast<std::uint8_t>(kFigureBlockHit + step);
  } else if (state.erase_mode != 0) {
    const std::uint8_t base = state.facing == kFacingRight ? kFigureEraseRight : kFigureEraseLeft;
    figure = static_cast<std::uint8_t>(base + kEraseSteps[step]);
    // Steps 0 and 2 draw the erase figure one line lower, so the figure bobs as the steps cycle.
    if (kEraseSteps[step] % 2 == 0) y = static_cast<std::uint8_t>(y + 1);
  } else {
    figure = static_cast<std::uint8_t>(state.pose + kEasyModeFigureOffset * state.easy_mode);
  }
  // The figure is drawn last, so it covers the digits, the sign and the puff. The behind flag
  // applies only to the figure.
  add_list(entries, lists, figure, y, state.x, state.behind != 0 ? kBehindBackground : 0);
  return entries;
}

namespace {

// Paints the entries in order, later over earlier: 8 x 8 tiles of the screen's tile data
// (unsigned addressing) at screen (x - 8, y - 16), colour 0 transparent, a behind-background
// pixel only over shade 0.
void paint_sprites(video::ShadeFrame& frame, std::span<const video::OamEntry> entries,
                   std::span<const std::uint8_t> tile_data, bool token_mode) {
  // Index 0 is used for entries without the OBP1 attribute bit and index 1 for entries with it.
  const std::array<video::ShadePalette, 2> palettes{
      video::palette_output_bytes(token_mode, kObjectPalette0, video::kObjectPalette0),
      video::palette_output_bytes(token_mode, kObjectPalette1, video::kObjectPalette1)};
  // Used in shade mode to recognise the background's lightest pixels for behind-background
  // entries.
  const std::uint8_t lightest = video::shade_of_index(token_mode, 0);
  for (const video::OamEntry& e : entries) {
    const std::size_t offset = std::size_t{e.tile} * video::kTileBytes;
    // An entry whose tile's 16 bytes lie past the end of tile_data is skipped entirely instead of
    // being partly drawn.
    if (offset + video::kTileBytes > tile_data.size()) continue;
    const video::DecodedTile tile = video::decode_tile(tile_data.subspan(offset).first<video::kTileBytes>());
    const video::ShadePalette& out = palettes[video::attr_uses_obp1(e.attr) ? 1 : 0];
    const bool behind = video::attr_behind_background(e.attr);
    for (int row = 0; row < 8; ++row) {
      // Sprite y is offset by 16, so y 124 puts the top row at screen row 108. Rows outside the
      // frame are clipped one by one.
      const int py = e.y - 16 + row;
      if (py < 0 || py >= frame.height) continue;
      const int source_row = video::attr_flip_y(e.attr) ? 7 - row : row;
      for (int column = 0; column < 8; ++column) {
        // Sprite x is offset by 8, so x 40 starts at screen column 32, and x below 8 starts off
        // the left edge.
        const int px = e.x - 8 + column;
        if (px < 0 || px >= frame.width) continue;
        const int source_column = video::attr_flip_x(e.attr) ? 7 - column : column;
        const std::uint8_t colour = tile[static_cast<std::size_t>(source_row * 8 + source_column)];
        // Colour 0 is transparent whatever the palette maps it to.
        if (colour == 0) continue;
        std::uint8_t& pixel = frame.pixels[static_cast<std::size_t>(py * frame.width + px)];
        // Token mode: the low two bits are the shade number; shade mode: shade 0 is 0xFF.
        const bool over_lightest = token_mode ? (pixel & 3) == 0 : pixel == lightest;
        // A behind-background pixel is dropped unless the pixel under it is the lightest shade.
        // That pixel may be background or an earlier sprite.
        if (behind && !over_lightest) continue;
        pixel = out[colour];
      }
    }
  }
}

}  // namespace

// The background is composed at scroll (0, 0). If compose_screen rejects the VRAM or the map as
// too short, a frame filled with the darkest shade is used instead, and the sprites are still
// painted over it.
video::ShadeFrame render_file_select(const FileSelect& state, const save::SaveImage& image,
                                     const FrontEndAssets& assets, const SpriteLists& lists, int width,
                                     int height, bool token_mode) {
  auto background = compose_screen(assets.file_select_vram(), assets.file_select_tilemap(), kFixedScreenPalette,
                                   0, 0, width, height, TileAddressing::Signed, token_mode);
  video::ShadeFrame frame = background ? std::move(*background) : darkest_picture(width, height, token_mode);
  paint_sprites(frame, file_select_sprites(state, image, lists), assets.file_select_vram(), token_mode);
  return frame;
}

video::ShadeFrame render_file_select_wide(const FileSelect& state, const save::SaveImage& image,
                                          const FrontEndAssets& assets, const SpriteLists& lists, int width,
                                          int height, int left, int top, bool token_mode) {
  // The base is always rendered at the fixed screen size; width and height only size the
  // surrounding view.
  const video::ShadeFrame base =
      render_file_select(state, image, assets, lists, video::kScreenWidth, video::kScreenHeight, token_mode);
  return compose_wide_screen(base, assets.file_select_vram(), assets.file_select_tilemap(), kFixedScreenPalette,
                             TileAddressing::Signed, width, height, left, top, token_mode,
                             file_select_margin_rule);
}

video::ShadeFrame render_file_select_view(const FileSelect& state, const save::SaveImage& image,
                                          const FrontEndAssets& assets, const SpriteLists& lists, int width,
                                          int height, bool token_mode) {
  // A placement exists only for views at least 160 x 144 and not exactly that size. Smaller views
  // and the exact size both take the plain render.
  if (const auto placement = wide_screen_placement(width, height)) {
    return render_file_select_wide(state, image, assets, lists, width, height, placement->left, placement->top,
                                   token_mode);
  }
  return render_file_select(state, image, assets, lists, width, height, token_mode);
}

}  // namespace orv2::front_end

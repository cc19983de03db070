/*
 * Builds the pictures of the map's tile-map screens. compose_frame_into fills MapLayers with one
 * BackgroundSource per view pixel, plus a sprite list. Screen 0 reads the wrapping overworld map;
 * screens 1..14 read a 32 x 32 screen map with progress-gated patches written in.
 * render_map_layers_into shades those layers through the palette registers, then draws sprites in
 * x order with per-pixel ownership. render_overworld_picture_into draws screen 0 directly by
 * copying pre-shaded tile rows, leaving scratch.places ready for draw_map_sprites_at to overlay
 * more screens' sprites.
 */
#include "runtime/render/map_screen.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace orv2::render {
namespace {

constexpr std::size_t kScreenMapBytes = 1024;
// Screen 1 starts at 4096, right after the overworld map, and screen 14 at 17408, ending at 18432.
constexpr std::size_t kScreenMapBase = 3072;  // screen n's map at 3072 + 1024 n
constexpr std::uint8_t kNoTile = 0x7F;        // a marker quarter that is not drawn

// Four (tile, attr) pairs: top-left, top-right, bottom-left, bottom-right.
using MarkerSet = std::array<std::array<std::uint8_t, 2>, 4>;

// All four quarters are skipped by append_marker. This is also the base whose first quarter
// single_tile replaces.
constexpr MarkerSet kHiddenMarker = {{{kNoTile, 0}, {kNoTile, 0}, {kNoTile, 0}, {kNoTile, 0}}};
// Two frames picked by bit 3 of marker_timer; the second frame swaps the left and right tiles of
// the first.
constexpr std::array<MarkerSet, 2> kBlinkMarker = {{
    {{{0x14, 0x00}, {0x15, 0x20}, {0x16, 0x00}, {0x17, 0x20}}},
    {{{0x15, 0x00}, {0x14, 0x20}, {0x17, 0x00}, {0x16, 0x20}}},
}};
// Frame index of the single-tile set C by (timer >> 3) & 3.
constexpr std::array<std::uint8_t, 4> kSetCSequence = {0, 1, 0, 2};

// Arrows at the top and bottom centre and the left and right middle of the console screen.
constexpr std::array<video::OamEntry, 4> kFreeLookArrows = {{
    {0x18, 0x50, 0x7E, 0x00},
    {0x8C, 0x50, 0x7E, 0x40},
    {0x54, 0x10, 0x39, 0x00},
    {0x54, 0x98, 0x39, 0x20},
}};

// A set that draws only its top-left quarter.
MarkerSet single_tile(std::uint8_t tile, std::uint8_t attr) {
  MarkerSet set = kHiddenMarker;
  set[0] = {tile, attr};
  return set;
}

// Checks marker_state in order: 0x80..0x8F blinks, bit 6 hides, high nibble 0xA or bit 5 clear
// uses a manifest cursor pose, and anything else gets a single animated tile. For example, state
// 0x21 with a nonzero variant and timer 0x0C gives k 3, so tile 0x13 with attr 0x20.
MarkerSet marker_set(const MapFrameInput& in) {
  const std::uint8_t s = in.marker_state;
  if (s >= 0x80 && s <= 0x8F) return kBlinkMarker[(in.marker_timer >> 3) & 1];
  if ((s & 0x40) != 0) return kHiddenMarker;
  if ((s >> 4) == 0xA || (s & 0x20) == 0) {
    const std::size_t pose = in.marker_pose & 0x0F;
    // A missing manifest, or a pose index past its table, hides the marker instead of reading out
    // of range.
    if (in.manifest == nullptr || pose >= in.manifest->cursor_poses.size()) return kHiddenMarker;
    MarkerSet set{};
    for (std::size_t q = 0; q < 4; ++q) {
      const map::CursorTile& tile = in.manifest->cursor_poses[pose].tiles[q];
      set[q] = {tile.tile, tile.attr};
    }
    return set;
  }
  const auto k = static_cast<std::uint8_t>((in.marker_timer >> 2) & 3);
  if (in.marker_variant != 0 && (s & 0x02) != 0) return single_tile(static_cast<std::uint8_t>(0x10 + k), 0x00);
  if (in.marker_variant != 0 && (s & 0x01) != 0) return single_tile(static_cast<std::uint8_t>(0x10 + k), 0x20);
  // Fallback tile cycles 0x18, 0x19, 0x18, 0x1A, one step per 8 timer ticks. For example, timer
  // 0x18 gives (0x18 >> 3) & 3 = 3, sequence entry 2, tile 0x1A.
  return single_tile(static_cast<std::uint8_t>(0x18 + kSetCSequence[(in.marker_timer >> 3) & 3]), 0x20);
}

void append_marker(const MapFrameInput& in, std::vector<video::OamEntry>& out) {
  const MarkerSet set = marker_set(in);
  const std::uint8_t s = in.marker_state;
  // States with bit 5 set and a nonzero low nibble draw the whole marker 4 pixels right and 8
  // down.
  const int shift = ((s & 0x20) != 0 && (s & 0x0F) != 0) ? 1 : 0;
  for (int q = 0; q < 4; ++q) {
    if (set[q][0] == kNoTile) continue;
    // Bit 0 of q selects the right column (+8 x) and bit 1 the bottom row (+8 y). The sums wrap as
    // bytes, like sprite-table coordinates.
    const auto x = static_cast<std::uint8_t>(in.marker_x + 4 * shift + 8 * (q & 1));
    const auto y = static_cast<std::uint8_t>(in.marker_y + 8 * shift + 8 * (q >> 1));
    out.push_back({y, x, set[q][0], set[q][1]});
  }
}

// The source is always present. The slot comes from tile_map_slot, and the cell and tile id record
// where the pixel was read.
BackgroundSource source_of(std::uint8_t tile, int column, int row, int pixel) {
  return {true, static_cast<std::uint16_t>(video::tile_map_slot(tile)), static_cast<std::uint16_t>(column),
          static_cast<std::uint16_t>(row), tile, static_cast<std::uint8_t>(pixel)};
}

// Every view pixel from the wrapping 512 x 512 overworld map.
void overworld_background(const MapFrameInput& in, MapLayers& out) {
  // A block shorter than the overworld map yields tile 0 everywhere instead of reading past it.
  const bool has_map = in.tilemaps.size() >= kOverworldMapBytes;
  for (int y = 0; y < out.height; ++y) {
    // Masking with 511 wraps the 512-pixel map. For example, scroll_y 500 and y 20 give map_y 8,
    // which is tile row 1.
    const int map_y = (in.scroll_y + y) & (kOverworldMapPixels - 1);
    const int row = map_y >> 3;
    const int pixel_row = (map_y & 7) * 8;
    // Each overworld map row is 64 tile bytes.
    const std::uint8_t* map_row = has_map ? in.tilemaps.data() + row * 64 : nullptr;
    BackgroundSource* line = out.background.data() + static_cast<std::size_t>(y) * out.width;
    int x = 0;
    while (x < out.width) {
      const int map_x = (in.scroll_x + x) & (kOverworldMapPixels - 1);
      const int column = map_x >> 3;
      const std::uint8_t tile = map_row != nullptr ? map_row[column] : 0;
      BackgroundSource source = source_of(tile, column, row, pixel_row);
      // The rest of this tile's row: the pixel index steps by one per view pixel.
      const int count = std::min(8 - (map_x & 7), out.width - x);
      // p starts at the pixel column within the tile, so the first tile of a line may begin
      // mid-row.
      for (int i = 0, p = map_x & 7; i < count; ++i, ++p) {
        source.pixel = static_cast<std::uint8_t>(pixel_row + p);
        line[x + i] = source;
      }
      x += count;
    }
  }
}

// Screen n's 32 x 32 map with the route unlocks of that screen written in.
std::array<std::uint8_t, kScreenMapBytes> screen_map(const MapFrameInput& in) {
  // Starts zeroed, so a screen above 14 or a block too short leaves every cell as tile 0.
  std::array<std::uint8_t, kScreenMapBytes> map{};
  const std::size_t base = kScreenMapBase + std::size_t{in.screen} * kScreenMapBytes;
  if (in.screen <= 14 && in.tilemaps.size() >= base + kScreenMapBytes) {
    std::copy_n(in.tilemaps.data() + base, kScreenMapBytes, map.begin());
  }
  if (in.manifest == nullptr) return map;
  for (const map::DynamicUnlock& unlock : in.manifest->dynamic_unlocks) {
    if (unlock.screen_id != in.screen) continue;
    // Offsets past the progress span, or at 42 and above, read as 0.
    const std::uint8_t byte =
        unlock.progress_offset < in.progress.size() && unlock.progress_offset < 42 ? in.progress[unlock.progress_offset]
                                                                                    : 0;
    // A zero mask applies the unlock unconditionally. Otherwise at least one masked bit of the
    // progress byte must be set.
    if (unlock.mask != 0 && (byte & unlock.mask) == 0) continue;
    for (const map::PatchPlacement& placement : unlock.patches) {
      for (const std::uint64_t id : placement.patch_ids) {
        // Patch ids outside the manifest's patch table are skipped.
        if (id >= in.manifest->patches.size()) continue;
        for (const map::PatchTile& tile : in.manifest->patches[id].tiles) {
          // Positions wrap modulo 32, so a patch crossing an edge continues on the opposite side.
          // Later tiles overwrite earlier ones in the same cell.
          const int row = (placement.y + tile.dy) % 32;
          const int column = (placement.x + tile.dx) % 32;
          map[static_cast<std::size_t>(row) * 32 + column] = tile.tile;
        }
      }
    }
  }
  return map;
}

// Room screens are the ones centred in wide views, both here and in list_sprites.
bool is_room_screen(std::uint8_t screen) { return screen >= 9 && screen <= 14; }

void screen_background(const MapFrameInput& in, MapLayers& out) {
  const std::array<std::uint8_t, kScreenMapBytes> map = screen_map(in);
  // At most 256 columns and 144 rows are drawn. The remaining sources stay absent, as
  // compose_frame_into reset them.
  const int shown_width = std::min(out.width, 256);
  // Rooms in views at least 161 wide start at (80 - shown_width / 2) & 0xFF. For width 200 that is
  // -20 & 0xFF = 236: view columns 0..19 read x 236..255, and the screen's x 0 appears at column
  // 20, centring 160 pixels.
  const int start = (is_room_screen(in.screen) && out.width >= 161) ? (80 - shown_width / 2) & 0xFF : 0;
  const int rows = std::min(out.height, 144);
  // Entry 144 of the line-scroll table is the y scroll; entries 0..143 are per-line x scrolls.
  const int yscroll = in.line_scroll ? (*in.line_scroll)[144] : 0;
  for (int i = 0; i < rows; ++i) {
    const int y = i + yscroll;
    // Rows and columns wrap within the 32 x 32 map, i.e. 256 pixels each way.
    const int row = (y >> 3) & 31;
    const int pixel_row = (y & 7) * 8;
    const int xscroll = in.line_scroll ? (*in.line_scroll)[static_cast<std::size_t>(i)] : 0;
    BackgroundSource* line = out.background.data() + static_cast<std::size_t>(i) * out.width;
    for (int c = 0; c < shown_width; ++c) {
      const int x = (start + xscroll + c) & 0xFF;
      const int column = x >> 3;
      line[c] = source_of(map[static_cast<std::size_t>(row) * 32 + column], column, row, pixel_row + (x & 7));
    }
  }
}

// On the overworld the marker and status line cover the console screen's status area: the
// last 8 view rows from the middle column on show no background.
bool clears_status_area(const MapFrameInput& in) { return in.screen == 0 && !in.free_look; }

// Order matters because draw_sprites keeps list order among equal x. Rooms list only screen
// sprites, shifted when wide. Free look lists the blinking arrows, then screen sprites. Otherwise
// the order is marker, status sprites, then screen sprites.
void list_sprites(const MapFrameInput& in, int width, std::vector<video::OamEntry>& out) {
  out.clear();
  if (is_room_screen(in.screen)) {
    const bool wide = width >= 161;
    // For width 200, (200 + 352) / 2 = 276, and 276 & 0xFF = 20, the same left margin
    // screen_background leaves. Width 256 gives 48.
    const auto shift = static_cast<std::uint8_t>(((std::min(width, 256) + 352) / 2) & 0xFF);
    for (video::OamEntry sprite : in.screen_sprites) {
      if (wide) sprite.x = static_cast<std::uint8_t>(sprite.x + shift);
      out.push_back(sprite);
    }
    return;
  }
  if (in.free_look) {
    // The arrows show while bit 4 of frame_counter is clear, so they blink every 16 frames.
    if ((in.frame_counter & 0x10) == 0) out.insert(out.end(), kFreeLookArrows.begin(), kFreeLookArrows.end());
    out.insert(out.end(), in.screen_sprites.begin(), in.screen_sprites.end());
    return;
  }
  append_marker(in, out);
  if (in.status_sprites) out.insert(out.end(), in.status_sprites->begin(), in.status_sprites->end());
  out.insert(out.end(), in.screen_sprites.begin(), in.screen_sprites.end());
}

// Draws the sprites over a picture whose `places` hold the background colour indices (bits
// 0-1); bit 2 marks a place some sprite pixel already owns.
// The screen's pixel (x, y) lies at (left + x, top + y) of `out`; only screen pixels inside
// `clip` are drawn.
void draw_sprites(std::span<const video::OamEntry> list, std::span<const video::DecodedTile> tiles,
                  const video::ShadePalette& object0, const video::ShadePalette& object1, video::ShadeFrame& out,
                  MapPictureScratch& scratch, int left, int top, SpriteClip clip) {
  // The sort works on a copy in scratch, so the caller's list is untouched. stable_sort keeps list
  // order among equal x, which decides which sprite owns a shared pixel.
  std::vector<video::OamEntry>& sprites = scratch.sorted;
  sprites.assign(list.begin(), list.end());
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const video::OamEntry& a, const video::OamEntry& b) { return a.x < b.x; });
  const int width = out.width;
  const int height = out.height;
  const int x_end = clip.x + clip.width;
  const int y_end = clip.y + clip.height;
  std::uint8_t* places = scratch.places.data();
  for (const video::OamEntry& sprite : sprites) {
    if (sprite.tile >= tiles.size()) continue;
    const video::DecodedTile& tile = tiles[sprite.tile];
    const video::ShadePalette& palette = video::attr_uses_obp1(sprite.attr) ? object1 : object0;
    const bool behind = video::attr_behind_background(sprite.attr);
    for (int r = 0; r < 8; ++r) {
      // Sprite-table y is offset by 16 and x by 8, so y 16 and x 8 put a sprite's top-left at
      // screen (0, 0).
      const int screen_y = sprite.y - 16 + r;
      const int y = top + screen_y;
      // A row is skipped if it falls outside the clip in screen space or outside out in picture
      // space. Columns get the same test below.
      if (screen_y < clip.y || screen_y >= y_end || y < 0 || y >= height) continue;
      const int tile_row = video::attr_flip_y(sprite.attr) ? 7 - r : r;
      for (int c = 0; c < 8; ++c) {
        const int screen_x = sprite.x - 8 + c;
        const int x = left + screen_x;
        if (screen_x < clip.x || screen_x >= x_end || x < 0 || x >= width) continue;
        const int tile_column = video::attr_flip_x(sprite.attr) ? 7 - c : c;
        const std::uint8_t colour = tile[static_cast<std::size_t>(tile_row) * 8 + tile_column] & 3;
        // Colour 0 is transparent and claims nothing.
        if (colour == 0) continue;
        const std::size_t at = static_cast<std::size_t>(y) * width + x;
        // The first sprite to reach a place owns it. Bit 2 then blocks every later sprite there,
        // even where this one lost to the background.
        if ((places[at] & 4) != 0) continue;
        places[at] |= 4;
        // A behind-background sprite shows only where the background colour index is 0.
        if (!behind || (places[at] & 3) == 0) out.pixels[at] = palette[colour];
      }
    }
  }
}

}  // namespace

void compose_frame_into(const MapFrameInput& input, MapLayers& out) {
  // Negative sizes clamp to 0.
  out.width = std::max(input.width, 0);
  out.height = std::max(input.height, 0);
  const std::size_t count = static_cast<std::size_t>(out.width) * out.height;
  if (input.screen == 0) {
    // The overworld writes every pixel, so resize is enough. Other screens reset to absent sources
    // first, because screen_background may cover only part of the view.
    out.background.resize(count);
    overworld_background(input, out);
  } else {
    out.background.assign(count, BackgroundSource{});
    screen_background(input, out);
  }
  if (clears_status_area(input)) {
    for (int y = std::max(0, out.height - 8); y < out.height; ++y) {
      BackgroundSource* line = out.background.data() + static_cast<std::size_t>(y) * out.width;
      std::fill(line + out.width / 2, line + out.width, BackgroundSource{});
    }
  }
  // Sprites are listed with the clamped width, so room centring matches the background.
  list_sprites(input, out.width, out.sprites);
}

void list_frame_sprites(const MapFrameInput& input, std::vector<video::OamEntry>& out) {
  list_sprites(input, std::max(input.width, 0), out);
}

MapLayers compose_frame(const MapFrameInput& input) {
  MapLayers layers;
  compose_frame_into(input, layers);
  return layers;
}

void render_map_layers_into(const MapLayers& layers, std::span<const video::DecodedTile> tiles,
                            std::size_t tile_count, std::uint8_t bgp, std::uint8_t obp0, std::uint8_t obp1,
                            int width, int height, bool token_mode, video::ShadeFrame& out,
                            MapPictureScratch& scratch) {
  const video::ShadePalette background = video::palette_output_bytes(token_mode, bgp, video::kBackgroundPalette);
  // Only the first tile_count slots are drawable; background sources and sprite tiles beyond them
  // are skipped.
  tiles = tiles.first(std::min(tile_count, tiles.size()));
  out.width = std::max(width, 0);
  out.height = std::max(height, 0);
  const std::size_t count = static_cast<std::size_t>(out.width) * out.height;
  // Every pixel starts as background colour 0 with place 0, so absent sources count as colour 0
  // for behind-background sprites.
  out.pixels.assign(count, background[0]);
  scratch.places.assign(count, 0);
  // Only pixels covered by both the layers and the frame read a source, which guards layers
  // composed at another size.
  const std::size_t sources = std::min(count, layers.background.size());
  for (std::size_t i = 0; i < sources; ++i) {
    const BackgroundSource& source = layers.background[i];
    if (!source.present || source.slot >= tiles.size()) continue;
    // Masking with 63 keeps the index inside the 64-pixel tile.
    const std::uint8_t colour = tiles[source.slot][source.pixel & 63] & 3;
    scratch.places[i] = colour;
    out.pixels[i] = background[colour];
  }
  draw_sprites(layers.sprites, tiles, video::palette_output_bytes(token_mode, obp0, video::kObjectPalette0),
               video::palette_output_bytes(token_mode, obp1, video::kObjectPalette1), out, scratch, 0, 0,
               {0, 0, out.width, out.height});
}

void render_overworld_picture_into(const MapFrameInput& input, std::span<const video::DecodedTile> tiles,
                                   std::uint8_t bgp, std::uint8_t obp0, std::uint8_t obp1, bool token_mode,
                                   video::ShadeFrame& out, MapPictureScratch& scratch) {
  const video::ShadePalette background = video::palette_output_bytes(token_mode, bgp, video::kBackgroundPalette);
  const int width = std::max(input.width, 0);
  const int height = std::max(input.height, 0);
  out.width = width;
  out.height = height;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  // Resize suffices because the span loop writes every pixel of every row.
  out.pixels.resize(count);
  scratch.places.resize(count);
  const bool has_map = input.tilemaps.size() >= kOverworldMapBytes;
  // Tiles are shaded the first time the frame meets them; each row padded to 16 so that a span
  // of up to eight pixels is always one 8-byte copy.
  scratch.shaded.resize(tiles.size() + 1);
  // Cleared each call, so tiles are shaded again with this call's bgp. The extra last slot is the
  // blank tile.
  scratch.shaded_done.assign(tiles.size() + 1, 0);
  const std::size_t blank_slot = tiles.size();
  const auto shaded = [&](std::size_t slot) -> const ShadedMapTile& {
    ShadedMapTile& tile = scratch.shaded[slot];
    if (scratch.shaded_done[slot] == 0) {
      scratch.shaded_done[slot] = 1;
      for (std::size_t i = 0; i < 64; ++i) {
        const std::uint8_t colour = slot < tiles.size() ? tiles[slot][i] & 3 : 0;
        // Row r sits at 16r. Bytes 8..15 of each row are read only by the 8-byte copies, whose
        // surplus the next span overwrites.
        tile.colours[(i / 8) * 16 + i % 8] = colour;
        tile.values[(i / 8) * 16 + i % 8] = background[colour];
      }
    }
    return tile;
  };
  for (int y = 0; y < height; ++y) {
    const int map_y = (input.scroll_y + y) & (kOverworldMapPixels - 1);
    const std::uint8_t* map_row = has_map ? input.tilemaps.data() + (map_y >> 3) * 64 : nullptr;
    const std::size_t tile_row = static_cast<std::size_t>(map_y & 7) * 16;
    std::uint8_t* pixels = out.pixels.data() + static_cast<std::size_t>(y) * width;
    std::uint8_t* places = scratch.places.data() + static_cast<std::size_t>(y) * width;
    int x = 0;
    while (x < width) {
      const int map_x = (input.scroll_x + x) & (kOverworldMapPixels - 1);
      std::size_t slot = video::tile_map_slot(map_row != nullptr ? map_row[map_x >> 3] : 0);
      // Slots past the tile set fall back to the blank slot, which shades as colour 0.
      if (slot >= tiles.size()) slot = blank_slot;
      const ShadedMapTile& tile = shaded(slot);
      const int first = map_x & 7;
      // The span is the rest of the tile's row: map_x 13 gives first 5 and span 3.
      const int span = std::min(8 - first, width - x);
      // The fixed 8-byte copy is used only while 8 bytes fit in the row. Near the right edge just
      // the span is copied, so nothing is written past the row.
      if (x + 8 <= width) {
        // Eight bytes at once; those past the span are written again by the next one.
        std::memcpy(pixels + x, tile.values.data() + tile_row + first, 8);
        std::memcpy(places + x, tile.colours.data() + tile_row + first, 8);
      } else {
        std::memcpy(pixels + x, tile.values.data() + tile_row + first, static_cast<std::size_t>(span));
        std::memcpy(places + x, tile.colours.data() + tile_row + first, static_cast<std::size_t>(span));
      }
      x += span;
    }
  }
  // Uses the same status-area rule as compose_frame_into, applied to the shades and places
  // directly.
  if (clears_status_area(input)) {
    for (int y = std::max(0, height - 8); y < height; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * width;
      std::fill_n(out.pixels.data() + at + width / 2, width - width / 2, background[0]);
      std::fill_n(scratch.places.data() + at + width / 2, width - width / 2, 0);
    }
  }
  // scratch.list holds this call's list; draw_sprites sorts a copy of it into scratch.sorted.
  list_sprites(input, width, scratch.list);
  draw_sprites(scratch.list, tiles, video::palette_output_bytes(token_mode, obp0, video::kObjectPalette0),
               video::palette_output_bytes(token_mode, obp1, video::kObjectPalette1), out, scratch, 0, 0,
               {0, 0, width, height});
}

void draw_map_sprites_at(const MapFrameInput& input, std::span<const video::DecodedTile> tiles, std::uint8_t obp0,
                         std::uint8_t obp1, bool token_mode, int left, int top, SpriteClip clip,
                         video::ShadeFrame& out, MapPictureScratch& scratch) {
  // Sprites are listed for the input's own screen width, then offset by (left, top) and clipped.
  // Owned bits stay in scratch.places, so sprites drawn by a later call for another screen cannot
  // cover these.
  list_sprites(input, input.width, scratch.list);
  draw_sprites(scratch.list, tiles, video::palette_output_bytes(token_mode, obp0, video::kObjectPalette0),
               video::palette_output_bytes(token_mode, obp1, video::kObjectPalette1), out, scratch, left, top, clip);
}

video::ShadeFrame render_map_layers(const MapLayers& layers, std::span<const video::DecodedTile> tiles,
                                    std::size_t tile_count, std::uint8_t bgp, std::uint8_t obp0,
                                    std::uint8_t obp1, int width, int height, bool token_mode) {
  video::ShadeFrame frame;
  // A fresh scratch is made for each call. Repeated drawing keeps its allocations only through
  // render_map_layers_into.
  MapPictureScratch scratch;
  render_map_layers_into(layers, tiles, tile_count, bgp, obp0, obp1, width, height, token_mode, frame, scratch);
  return frame;
}

}  // namespace orv2::render

/*
 * Draws one console screen of the wrapping overworld map into an RGB picture, straight from the
 * tile map. begin_hub_frame must run first in each frame. It advances the frame stamp, resets the
 * count of coloured tiles and rebuilds both palette RGB tables. coloured_tile then colours each
 * (tile, attribute) pair the frame meets once, into tile_rgb and tile_samples, and stamps it in a
 * table keyed by tile << 8 | attribute. draw_hub_screen clips the request, copies background
 * pixels out of those coloured tiles, overlays sprites whose background checks use the same cache,
 * and can then fill enclosed holes.
 */
#include "vivid/hub_picture.hpp"

#include <algorithm>
#include <cstring>

#include "runtime/render/layers.hpp"
#include "runtime/render/map_screen.hpp"

namespace orv2::vivid {
namespace {

using video::VqxSample;

// Masking only wraps correctly because the map size is a power of two: scroll 500 plus x 20 gives
// 520 & 511 = 8.
constexpr int kMapMask = render::kOverworldMapPixels - 1;  // the map wraps at 512 pixels
constexpr int kScreenWidth = video::kScreenWidth;
constexpr int kScreenHeight = video::kScreenHeight;
constexpr int kStatusTop = kScreenHeight - 8;  // the status area: the last 8 rows' right half
constexpr int kStatusLeft = kScreenWidth / 2;
// Each coloured tile takes 192 bytes, so one of its rows is 24 bytes; the background copies rely
// on this layout.
constexpr std::size_t kTileRgbBytes = 64 * 3;
constexpr std::size_t kSpriteTiles = 32;  // marker tiles whose enclosed holes are filled

// The coloured tile that map cell (column, row) shows, coloured now if the frame has not met it.
std::expected<std::uint16_t, std::string> coloured_tile(const HubColours& colours, int column, int row,
                                                        HubBuffers& buffers) {
  // The hub map is 64 cells wide, so a cell is row * 64 + column. If the map block is shorter than
  // a whole map, every cell reads tile 0.
  const std::uint8_t tile = colours.tilemaps.size() >= render::kOverworldMapBytes
                                ? colours.tilemaps[static_cast<std::size_t>(row) * 64 + static_cast<std::size_t>(column)]
                                : 0;
  std::uint8_t attr = 0;
  // A per-cell attribute map, indexed 32 cells to a row, takes precedence when present, and cells
  // past its end read 0. Otherwise the tile's own entry in tile_attrs is used.
  if (colours.scene.attr_map) {
    const std::size_t cell = static_cast<std::size_t>(row) * 32 + static_cast<std::size_t>(column);
    attr = cell < colours.scene.attr_map->size() ? (*colours.scene.attr_map)[cell] : 0;
  } else {
    attr = tile < colours.scene.tile_attrs.size() ? colours.scene.tile_attrs[tile] : 0;
  }
  // Tile 0x12 with attribute 0x05 gives key 0x1205; the 65536 possible keys match the table size
  // set in begin_hub_frame.
  const std::size_t key = std::size_t{tile} << 8 | attr;
  // A stamp equal to the current frame means the pair is already coloured in this frame. Older
  // stamps are stale, because entry numbers restart at 0 each frame.
  if (buffers.tile_frame[key] == buffers.frame) return buffers.tile_entry[key];

  // The buffers only grow, so a later frame reuses the capacity an earlier one needed.
  const std::size_t entry = buffers.tiles_coloured++;
  if (buffers.tile_rgb.size() < buffers.tiles_coloured * kTileRgbBytes) {
    buffers.tile_rgb.resize(buffers.tiles_coloured * kTileRgbBytes);
    buffers.tile_samples.resize(buffers.tiles_coloured * 64);
  }
  const std::span<const video::DecodedTile> bank = video::vqx_attr_bank(attr) != 0 ? colours.scene.bank1 : colours.scene.bank0;
  const std::size_t slot = video::tile_map_slot(tile);
  // A tile slot past the bank's end yields no pixels, and the whole tile is coloured with colour
  // index 0.
  const video::DecodedTile* pixels = slot < bank.size() ? &bank[slot] : nullptr;
  // XOR with 7 mirrors a coordinate. For i = 10 (row 1, column 2) with flip_x, the source is
  // column 5, which is pixel 13.
  const int flip_x = video::vqx_attr_flip_x(attr) ? 7 : 0;
  const int flip_y = video::vqx_attr_flip_y(attr) ? 7 : 0;
  const std::uint8_t palette = video::vqx_attr_palette(attr);
  const auto flag = static_cast<std::uint8_t>(video::vqx_attr_priority(attr) ? 1 : 0);
  std::uint8_t* rgb_out = buffers.tile_rgb.data() + entry * kTileRgbBytes;
  VqxSample* sample_out = buffers.tile_samples.data() + entry * 64;
  for (int i = 0; i < 64; ++i) {
    const int source = ((i >> 3) ^ flip_y) * 8 + ((i & 7) ^ flip_x);
    const std::uint8_t colour = pixels != nullptr ? (*pixels)[static_cast<std::size_t>(source)] : 0;
    // On this error the entry has been counted but not stamped, so a later lookup colours the pair
    // again into a new entry.
    if (colour > 3) return std::unexpected(vqx_error_text(video::VqxError::invalid_index(colour, attr & 7)));
    const video::Rgb& rgb = buffers.background_rgb[palette * 4u + colour];
    rgb_out[i * 3] = rgb.r;
    rgb_out[i * 3 + 1] = rgb.g;
    rgb_out[i * 3 + 2] = rgb.b;
    sample_out[i] = {flag, colour, palette};
  }
  // The stamp is written only once all 64 pixels are valid.
  buffers.tile_frame[key] = buffers.frame;
  buffers.tile_entry[key] = static_cast<std::uint16_t>(entry);
  return static_cast<std::uint16_t>(entry);
}

bool in_status_area(const HubScreen& screen, int x, int y) {
  return screen.status_cleared && y >= kStatusTop && x >= kStatusLeft;
}

// The background sample of screen pixel (x, y).
std::expected<VqxSample, std::string> background_sample(const HubColours& colours, const HubScreen& screen, int x,
                                                        int y, HubBuffers& buffers) {
  // Status-area pixels sample the scene's empty colour with palette 0 and flag 0, not the map.
  if (in_status_area(screen, x, y)) return VqxSample{0, colours.scene.empty_colour, 0};
  const int map_x = (screen.scroll_x + x) & kMapMask;
  const int map_y = (screen.scroll_y + y) & kMapMask;
  auto entry = coloured_tile(colours, map_x >> 3, map_y >> 3, buffers);
  if (!entry) return std::unexpected(entry.error());
  // The sample index is the pixel's row and column inside its tile: map (13, 18) reads sample 2 *
  // 8 + 5 = 21.
  return buffers.tile_samples[std::size_t{*entry} * 64 + static_cast<std::size_t>((map_y & 7) * 8 + (map_x & 7))];
}

std::expected<void, std::string> draw_background(const HubColours& colours, const HubScreen& screen,
                                                 render::PixelRect clip, int left, int top, HubBuffers& buffers,
                                                 video::RgbFrame& picture) {
  const std::uint8_t empty = colours.scene.empty_colour;
  // An empty colour above 3 is only an error if a status pixel is actually drawn.
  const video::Rgb empty_rgb = empty <= 3 ? buffers.background_rgb[empty] : video::Rgb{};
  // -1 matches no map row, so the first drawn row always builds its spans.
  int band_row = -1;
  for (int y = clip.y; y < clip.y + clip.height; ++y) {
    const int map_y = (screen.scroll_y + y) & kMapMask;
    std::uint8_t* out = picture.pixels.data() +
                        (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(picture.width) +
                         static_cast<std::size_t>(left + clip.x)) * 3;
    const bool status_row = screen.status_cleared && y >= kStatusTop;
    const int end = clip.x + clip.width;
    if (!status_row) {
      // The eight rows of a map row show the same cells: their tiles are looked up once.
      if ((map_y >> 3) != band_row) {
        band_row = map_y >> 3;
        buffers.band.clear();
        // Each tile crossed by the row adds one span. If map_x is 13, first is 5 and the span
        // covers at most 3 pixels.
        for (int x = clip.x; x < end;) {
          const int map_x = (screen.scroll_x + x) & kMapMask;
          const int first = map_x & 7;
          const int count = std::min(8 - first, end - x);
          auto entry = coloured_tile(colours, map_x >> 3, band_row, buffers);
          if (!entry) return std::unexpected(entry.error());
          // The offset holds the entry and starting column but not the pixel row, which is added
          // through `tiles` below. Entry 2 with first 5 gives 2 * 192 + 15 = 399.
          buffers.band.push_back({static_cast<std::uint32_t>(std::size_t{*entry} * kTileRgbBytes + first * 3u),
                                  static_cast<std::uint32_t>(count)});
          x += count;
        }
      }
      const std::uint8_t* tiles = buffers.tile_rgb.data() + static_cast<std::size_t>((map_y & 7) * 24);
      for (const HubSpan& span : buffers.band) {
        // Full 8-pixel spans copy a fixed 24 bytes; partial spans copy count * 3 bytes.
        if (span.count == 8) {
          std::memcpy(out, tiles + span.from, 24);
        } else {
          std::memcpy(out, tiles + span.from, span.count * 3u);
        }
        out += span.count * 3;
      }
      continue;
    }
    // Status rows are walked tile by tile, because the background stops partway across them.
    for (int x = clip.x; x < end;) {
      if (status_row && x >= kStatusLeft) {
        if (empty > 3) return std::unexpected(video::VqxError::invalid_index(empty, 0).message());
        for (; x < end; ++x, out += 3) {
          out[0] = empty_rgb.r;
          out[1] = empty_rgb.g;
          out[2] = empty_rgb.b;
        }
        break;
      }
      const int map_x = (screen.scroll_x + x) & kMapMask;
      const int first = map_x & 7;
      int count = std::min(8 - first, end - x);
      // A span stops at the status area's left edge. On the 160-pixel screen, x = 78 with first 0
      // copies only 2 pixels.
      if (status_row) count = std::min(count, kStatusLeft - x);
      auto entry = coloured_tile(colours, map_x >> 3, map_y >> 3, buffers);
      if (!entry) return std::unexpected(entry.error());
      const std::uint8_t* from =
          buffers.tile_rgb.data() + std::size_t{*entry} * kTileRgbBytes + static_cast<std::size_t>((map_y & 7) * 24 + first * 3);
      if (count == 8) {
        std::memcpy(out, from, 24);
      } else {
        std::memcpy(out, from, static_cast<std::size_t>(count) * 3);
      }
      out += count * 3;
      x += count;
    }
  }
  return {};
}

// The sprites over the background inside `clip`: the first sprite with a pixel at a place owns
// it, and shows where it beats the background there (the rule of compose_sample_planes).
std::expected<void, std::string> draw_sprites(const HubColours& colours, const HubScreen& screen,
                                              render::PixelRect clip, int left, int top, HubBuffers& buffers,
                                              video::RgbFrame& picture) {
  constexpr auto kPixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
  // The plane is filled with absent samples only when its size is wrong. Otherwise it is already
  // empty, because every placed pixel is reset at the end.
  if (buffers.objects.size() != kPixels) buffers.objects.assign(kPixels, render::kAbsentSample);
  buffers.placed.clear();
  std::optional<std::string> sprite_error;
  for (const video::OamEntry& e : screen.sprites) {
    const std::span<const video::DecodedTile> bank = video::vqx_attr_bank(e.attr) != 0 ? colours.scene.bank1 : colours.scene.bank0;
    // Sprites whose tile lies past the bank are skipped without an error.
    if (e.tile >= bank.size()) continue;
    const video::DecodedTile& tile = bank[e.tile];
    for_each_sprite_pixel(e, kScreenWidth, kScreenHeight, [&](int x, int y, std::size_t index) {
      const std::uint8_t colour = tile[index];
      if (colour == 0) return true;
      // An invalid colour is checked before clipping, so it fails the draw even outside the clip.
      // Only the first such error text is kept.
      if (colour > 3) {
        if (!sprite_error) sprite_error = vqx_error_text(video::VqxError::invalid_index(colour, e.attr & 7));
        return false;
      }
      if (x < clip.x || x >= clip.x + clip.width || y < clip.y || y >= clip.y + clip.height) return true;
      const auto at = static_cast<std::uint32_t>(y * kScreenWidth + x);
      VqxSample& out = buffers.objects[at];
      // The first sprite to claim a pixel keeps it, which keeps earlier entries on top.
      if (out.flag != render::kObjectEmpty) return true;
      out = {static_cast<std::uint8_t>(video::vqx_attr_priority(e.attr) ? 1 : 0), colour,
             video::vqx_attr_palette(e.attr)};
      buffers.placed.push_back(at);
      return true;
    });
  }
  std::expected<void, std::string> result;
  // Once a background lookup fails, no more pixels are drawn, but every placed pixel is still
  // reset so the plane starts empty next time.
  for (const std::uint32_t at : buffers.placed) {
    VqxSample& o = buffers.objects[at];
    if (result) {
      const int x = static_cast<int>(at % kScreenWidth);
      const int y = static_cast<int>(at / kScreenWidth);
      auto b = background_sample(colours, screen, x, y, buffers);
      if (!b) {
        result = std::unexpected(b.error());
      } else if (b->color == 0 || ((b->flag | o.flag) & 1) == 0) {
        const video::Rgb& rgb = buffers.object_rgb[o.palette * 4u + o.color];
        std::uint8_t* out = picture.pixels.data() +
                            (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(picture.width) +
                             static_cast<std::size_t>(left + x)) * 3;
        out[0] = rgb.r;
        out[1] = rgb.g;
        out[2] = rgb.b;
      }
    }
    o = render::kAbsentSample;  // the plane is left empty for the next screen
  }
  // A background error is reported ahead of a sprite colour error.
  if (!result) return result;
  if (sprite_error) return std::unexpected(*sprite_error);
  return {};
}

}  // namespace

void begin_hub_frame(const HubColours& colours, HubBuffers& buffers) {
  constexpr std::size_t kKeys = 256 * 256;
  // A table of the wrong size, or a stamp about to wrap, resets the cache. Afterwards the frame
  // counter starts at 1, so the zeroed stamps never match.
  if (buffers.tile_frame.size() != kKeys || buffers.frame == UINT32_MAX) {
    buffers.tile_frame.assign(kKeys, 0);
    buffers.tile_entry.assign(kKeys, 0);
    buffers.frame = 0;
  }
  ++buffers.frame;
  buffers.tiles_coloured = 0;
  // Without palettes the tables are black; draw_hub_screen refuses such colours anyway.
  buffers.background_rgb = colours.scene.palettes != nullptr ? palette_rgb(colours.scene.palettes->background)
                                                             : std::array<video::Rgb, 32>{};
  buffers.object_rgb = colours.scene.palettes != nullptr ? palette_rgb(colours.scene.palettes->objects)
                                                         : std::array<video::Rgb, 32>{};
}

std::expected<void, std::string> draw_hub_screen(const HubColours& colours, const HubScreen& screen,
                                                 render::PixelRect clip, int left, int top, HubBuffers& buffers,
                                                 video::RgbFrame& picture) {
  if (colours.scene.palettes == nullptr) return std::unexpected(std::string("scene palettes missing"));
  // Only the part of the clip that lies on the screen and in the picture is drawn.
  const int x0 = std::max({clip.x, 0, -left});
  const int y0 = std::max({clip.y, 0, -top});
  const int x1 = std::min({clip.x + clip.width, kScreenWidth, picture.width - left});
  const int y1 = std::min({clip.y + clip.height, kScreenHeight, picture.height - top});
  // An empty intersection succeeds without drawing.
  if (x0 >= x1 || y0 >= y1) return {};
  const render::PixelRect shown{x0, y0, x1 - x0, y1 - y0};
  if (!screen.background_drawn) {
    if (auto drawn = draw_background(colours, screen, shown, left, top, buffers, picture); !drawn) return drawn;
  }
  // With no sprites, hole filling is skipped as well.
  if (screen.sprites.empty()) return {};
  if (auto drawn = draw_sprites(colours, screen, shown, left, top, buffers, picture); !drawn) return drawn;
  if (colours.scene.enclosed_fill) {
    fill_enclosed_holes_at(picture, kScreenWidth, kScreenHeight, left, top, shown, screen.sprites, colours.scene.bank0,
                           kSpriteTiles, *colours.scene.palettes, buffers.holes);
  }
  return {};
}

}  // namespace orv2::vivid

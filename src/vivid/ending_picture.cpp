/*
 * Draws the ending scene in colour by comparing the ending's live tile and map data with the
 * monochrome source data. Anything the ending transferred from a known monochrome source is
 * swapped for the colour image's bytes at the same place. Attribute and palette sources depend on
 * the scene's step. The background is sampled line by line with scrolling, a wave offset and
 * signed or unsigned tile addressing, and sprites are picked per line up to a limit. Both planes
 * are then composed and centred on black for other view sizes.
 */
#include "vivid/ending_picture.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/ending/ending_render.hpp"
#include "runtime/render/frame_helpers.hpp"
#include "runtime/render/layers.hpp"
#include "vivid/vivid_pixels.hpp"

namespace orv2::vivid {
namespace {

using video::VqxSample;

constexpr std::uint8_t kFirstShownStep = 5;
constexpr std::uint8_t kLateColoursStep = 8;  // from here the colours come from bank 0x1A
constexpr std::uint8_t kCreditsStep = 18;     // lines from 111 down read the font from 0x8000
constexpr int kCreditsTop = 111;
constexpr int kWaveTop = 17;

// The colour image's ending data: (bank, banked address, length).
struct Source {
  std::uint8_t bank;
  std::uint16_t address;
  std::size_t length;
};
constexpr Source kBaseTiles = {0x11, 0x5800, 6144};          // tile data 0x8000..0x97FF
constexpr Source kFont = {0x1A, 0x4656, 2048};               // 0x8000..0x87FF, same place in both images
constexpr Source kBackgroundTransfer = {0x10, 0x6000, 4096};  // 0x8800..0x97FF, same place in both
constexpr Source kBaseMap = {0x1A, 0x548E, 1024};
constexpr Source kTransferMap = {0x1A, 0x5096, 1024};  // same place in both
constexpr Source kLateAttrs = {0x1A, 0x5FC1, 672};
constexpr std::uint16_t kStep8Background = 0x5EC1;
constexpr std::uint16_t kStep9Background = 0x5F01;
constexpr std::uint16_t kLateBackground = 0x5F41;
constexpr std::uint16_t kLateObjects = 0x5F81;
constexpr Source kEarlyAttrs = {0x29, 0x5200, 576};
constexpr std::uint16_t kEarlyBackground = 0x6769;
constexpr std::uint16_t kEarlyObjects = 0x67A9;

std::expected<std::span<const std::uint8_t>, std::string> colour(const Presentation& p, const Source& s) {
  return vivid_ending_bank_slice(p, s.bank, s.address, s.length);
}

std::optional<std::span<const std::uint8_t>> monochrome(const ending::EndingAssets& pristine, const Source& s) {
  return ending::ending_transfer_source(pristine, s.bank, s.address, static_cast<std::uint32_t>(s.length));
}

bool same_tile(std::span<const std::uint8_t> a, std::size_t ia, std::span<const std::uint8_t> b, std::size_t ib) {
  // An index whose 16 bytes run past either span counts as no match, so such a tile falls through
  // to the transfer error.
  if ((ia + 1) * 16 > a.size() || (ib + 1) * 16 > b.size()) return false;
  return std::equal(a.begin() + static_cast<std::ptrdiff_t>(ia * 16), a.begin() + static_cast<std::ptrdiff_t>(ia * 16 + 16),
                    b.begin() + static_cast<std::ptrdiff_t>(ib * 16));
}

void copy_tile(std::span<const std::uint8_t> from, std::size_t index, std::vector<std::uint8_t>& to, std::size_t at) {
  std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(index * 16), 16, to.begin() + static_cast<std::ptrdiff_t>(at * 16));
}

}  // namespace

std::expected<std::span<const std::uint8_t>, std::string> vivid_ending_bank_slice(const Presentation& presentation,
                                                                                  std::uint8_t bank,
                                                                                  std::uint16_t address,
                                                                                  std::size_t length) {
  auto bytes = presentation.bank_slice(bank, address, length);
  if (!bytes) return std::unexpected(std::string("Vivid ending assets require re-import"));
  return *bytes;
}

LineOrder ending_line_sprites(std::span<const video::OamEntry> entries, int y) {
  LineOrder order;
  for (std::size_t i = 0; i < entries.size() && order.count < ending::kSpritesPerLine; ++i) {
    if (entries[i].y - 16 <= y && y < entries[i].y - 8) order.index[order.count++] = i;
  }
  // The stable sort orders kept sprites by x, leaving list order among equal x, so left-most
  // sprites claim a pixel first in the drawing loop.
  std::stable_sort(order.index.begin(), order.index.begin() + static_cast<std::ptrdiff_t>(order.count),
                   [&](std::size_t a, std::size_t b) { return entries[a].x < entries[b].x; });
  return order;
}

PictureResult render_vivid_ending(const level::LevelContext& level, const ending::EndingAssets* pristine,
                                  const Presentation& presentation, const SpriteMappingSet& player_lists, int width,
                                  int height, bool reference) {
  const ending::EndingDisplay& display = level.ending_display;
  const ending::EndingScene& scene = level.ending_scene;
  // Before step 5, or while the background is off, the frame is plain white and no data is
  // consulted.
  if (scene.current_step < kFirstShownStep || display.background_on == 0) return white_picture(width, height);
  if (!display.assets) return std::unexpected(std::string("ending scene missing"));
  if (pristine == nullptr) return std::unexpected(std::string("ending source missing"));

  auto base_tiles = colour(presentation, kBaseTiles);
  if (!base_tiles) return std::unexpected(base_tiles.error());
  const auto mono_font = monochrome(*pristine, kFont);
  if (!mono_font) return std::unexpected(std::string("ending font missing"));
  auto colour_font = colour(presentation, kFont);
  if (!colour_font) return std::unexpected(colour_font.error());
  const auto mono_background = monochrome(*pristine, kBackgroundTransfer);
  if (!mono_background) return std::unexpected(std::string("ending background source missing; re-extract assets"));
  auto colour_background = colour(presentation, kBackgroundTransfer);
  if (!colour_background) return std::unexpected(colour_background.error());

  // Tiles: unchanged ones keep the colour base, transferred ones take the colour transfer.
  const std::span<const std::uint8_t> live = display.assets->tiles;
  std::vector<std::uint8_t> tiles(base_tiles->begin(), base_tiles->end());
  const std::size_t tile_count = std::min(live.size(), tiles.size()) / 16;
  for (std::size_t i = 0; i < tile_count; ++i) {
    // A tile still equal to the monochrome base keeps the colour base tile at that index.
    if (same_tile(live, i, pristine->tiles, i)) continue;
    // The background transfer lands at 0x8800, which is tile 128, so live tile i is matched
    // against transfer tile i - 128. Font tiles start at tile 0 and match at the same index.
    if (i >= 128 && same_tile(live, i, *mono_background, i - 128)) {
      copy_tile(*colour_background, i - 128, tiles, i);
    } else if (i < 128 && same_tile(live, i, *mono_font, i)) {
      copy_tile(*colour_font, i, tiles, i);
    } else {
      return std::unexpected(fmt::format("unrecognized ending tile transfer {}", i));
    }
  }

  // Tile map: the same recognition, cell by cell; anything else stays as the ending wrote it.
  const auto mono_map = monochrome(*pristine, kTransferMap);
  if (!mono_map) return std::unexpected(std::string("ending map source missing"));
  auto base_map = colour(presentation, kBaseMap);
  auto transfer_map = colour(presentation, kTransferMap);
  if (!base_map) return std::unexpected(base_map.error());
  if (!transfer_map) return std::unexpected(transfer_map.error());
  const std::span<const std::uint8_t> live_map = display.assets->tilemap;
  std::vector<std::uint8_t> tile_map(base_map->begin(), base_map->end());
  for (std::size_t i = 0; i < tile_map.size() && i < live_map.size(); ++i) {
    // Unchanged cells keep the colour base map, and cells equal to the monochrome transfer map
    // take the colour transfer map's value. Any other cell keeps what the ending wrote.
    if (i < pristine->tilemap.size() && live_map[i] == pristine->tilemap[i]) continue;
    tile_map[i] = live_map[i] == (*mono_map)[i] ? (*transfer_map)[i] : live_map[i];
  }

  // From step 8 on, attributes and palettes come from bank 0x1A. Steps 8 and 9 each have their own
  // background palette, and steps 10 and later share one.
  const bool late = scene.current_step >= kLateColoursStep;
  auto attrs = colour(presentation, late ? kLateAttrs : kEarlyAttrs);
  if (!attrs) return std::unexpected(attrs.error());
  const std::uint16_t background_address =
      !late ? kEarlyBackground
            : scene.current_step == kLateColoursStep ? kStep8Background
                                                     : scene.current_step == kLateColoursStep + 1 ? kStep9Background
                                                                                                 : kLateBackground;
  const std::uint8_t palette_bank = late ? 0x1A : 0x29;
  auto background_ram = vivid_ending_bank_slice(presentation, palette_bank, background_address, 64);
  auto object_ram = vivid_ending_bank_slice(presentation, palette_bank, late ? kLateObjects : kEarlyObjects, 64);
  if (!background_ram) return std::unexpected(background_ram.error());
  if (!object_ram) return std::unexpected(object_ram.error());
  auto palettes = video::VqxPalettes::from_ram(*background_ram, *object_ram);
  if (!palettes) return std::unexpected(vqx_error_text(palettes.error()));

  constexpr int kW = video::kScreenWidth;
  constexpr int kH = video::kScreenHeight;
  const video::VqxBanks banks{tiles, tiles};
  std::vector<VqxSample> background(static_cast<std::size_t>(kW * kH));
  const int wave_limit = scene.current_step == ending::kFinalStep ? ending::kWaveLimitRest : scene.wave_limit;
  for (int y = 0; y < kH; ++y) {
    const int wave = (y >= kWaveTop && y <= wave_limit) ? ending::kWaveTable[(scene.frame / 4 + y) & 15] : 0;
    const bool unsigned_tiles = display.unsigned_tiles != 0 || (scene.current_step >= kCreditsStep && y >= kCreditsTop);
    const int by = (y + display.scroll_y) & 0xFF;
    for (int x = 0; x < kW; ++x) {
      // Positions wrap at 256, the size of the 32 x 32 tile map. For example, y 0 with scroll_y
      // 250 reads map row 31.
      const int bx = (x + display.scroll_x + wave) & 0xFF;
      const std::size_t cell = static_cast<std::size_t>(by / 8) * 32 + static_cast<std::size_t>(bx / 8);
      // Cells past the attribute data use attribute 0; the late attributes cover 21 rows and the
      // early ones 18.
      const std::uint8_t attr = cell < attrs->size() ? (*attrs)[cell] : 0;
      std::uint8_t colour_index = 0;
      // With the background layer off, the sample keeps colour 0 but still carries the cell's
      // priority and palette.
      if (display.background_layer != 0) {
        const std::uint8_t id = cell < tile_map.size() ? tile_map[cell] : 0;
        // Unsigned addressing reads id x 16. Signed addressing keeps ids 0x80 and up there but
        // moves lower ids up by 0x1000, so id 0x10 reads 0x1100 and id 0x90 reads 0x900.
        const std::size_t offset = unsigned_tiles || id >= 0x80 ? id * 16u : 0x1000u + id * 16u;
        auto texel = video::vqx_tile_sample(banks, offset, attr, static_cast<std::uint8_t>(bx & 7),
                                            static_cast<std::uint8_t>(by & 7));
        if (!texel) return std::unexpected(vqx_error_text(texel.error()));
        colour_index = texel->color;
      }
      background[static_cast<std::size_t>(y * kW + x)] = {
          static_cast<std::uint8_t>(video::vqx_attr_priority(attr) ? 1 : 0), colour_index, video::vqx_attr_palette(attr)};
    }
  }

  std::vector<VqxSample> objects = sample_plane(background.size(), render::kAbsentSample);
  // The reference picture, and frames with sprites off, leave the object plane empty.
  if (!reference && display.sprites_on != 0) {
    std::vector<level_docs::SpriteMapping> lists;
    lists.reserve(player_lists.size());
    for (const SpriteMapping& mapping : player_lists) {
      level_docs::SpriteMapping& out = lists.emplace_back();
      for (const video::OamEntry& cell : mapping) {
        // Cells are rebuilt in y, x, tile, attribute order with positions narrowed to signed
        // bytes, the form render_sprites takes.
        out.push_back({static_cast<std::int8_t>(cell.y), static_cast<std::int8_t>(cell.x), cell.tile, cell.attr});
      }
    }
    const std::vector<video::OamEntry> entries = scene.render_sprites(lists);
    for (int y = 0; y < kH; ++y) {
      const LineOrder order = ending_line_sprites(entries, y);
      for (std::size_t k = 0; k < order.count; ++k) {
        const video::OamEntry& e = entries[order.index[k]];
        // The row inside the tile uses the same 16-line offset, and columns use an 8-pixel one;
        // pixels off either screen side are skipped.
        const auto row = static_cast<std::uint8_t>(y - e.y + 16);
        for (std::uint8_t column = 0; column < 8; ++column) {
          const int x = e.x - 8 + column;
          if (x < 0 || x >= kW) continue;
          auto texel = video::vqx_tile_sample(banks, e.tile * 16u, e.attr, column, row);
          if (!texel) return std::unexpected(vqx_error_text(texel.error()));
          VqxSample& out = objects[static_cast<std::size_t>(y * kW + x)];
          // Colour 0 is transparent, and a pixel whose flag is no longer kObjectEmpty keeps the
          // sprite that wrote it first.
          if (texel->color == 0 || out.flag != render::kObjectEmpty) continue;
          out = {static_cast<std::uint8_t>(video::vqx_attr_priority(e.attr) ? 1 : 0), texel->color, texel->palette};
        }
      }
    }
  }

  auto picture = compose_sample_planes(background, objects, kW, kH, *palettes);
  if (!picture) return picture;
  if (width == kW && height == kH) return picture;
  // Other view sizes get the 160 x 144 picture centred on black.
  return render::centre_rgb_frame(picture->pixels, kW, kH, width, height, {0, 0, 0});
}

}  // namespace orv2::vivid

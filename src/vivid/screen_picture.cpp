#include "vivid/screen_picture.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "runtime/render/layers.hpp"
#include "vivid/level_sprites.hpp"
#include "vivid/level_tile_banks.hpp"
#include "vivid/vivid_pixels.hpp"

namespace orv2::vivid {
namespace {

using video::VqxSample;

constexpr std::size_t kSpriteTiles = 32;  // marker tiles whose enclosed holes are filled

int floor_div8(int v) { return v >= 0 ? v / 8 : -((7 - v) / 8); }
int floor_mod8(int v) { return v & 7; }

// Byte offset of a background tile id from 0x8000, signed addressing.
std::size_t signed_tile_offset(std::uint8_t id) { return id < 0x80 ? 0x1000u + id * 16u : id * 16u - 0x800u; }

// The screen's tile banks, with the player's blocks over the first 0x800 bytes when given.
struct ScreenBanks {
  std::vector<std::uint8_t> bank0_copy;
  std::vector<std::uint8_t> bank1_copy;
  video::VqxBanks banks;
};

ScreenBanks screen_banks(const ScreenPresentation& screen, const PlayerGraphics* player) {
  ScreenBanks out;
  if (player == nullptr) {
    out.banks = {screen.tiles_bank0, screen.tiles_bank1};
    return out;
  }
  out.bank0_copy = screen.tiles_bank0;
  out.bank1_copy = screen.tiles_bank1;
  const auto place = [](std::vector<std::uint8_t>& bank, const Bytes& block) {
    std::copy_n(block.begin(), std::min({block.size(), bank.size(), kPlayerTileBlockBytes}), bank.begin());
  };
  place(out.bank0_copy, player->tiles_a);
  place(out.bank1_copy, player->tiles_shared);
  out.banks = {out.bank0_copy, out.bank1_copy};
  return out;
}

std::uint8_t map_byte(std::span<const std::uint8_t> map, std::size_t index) {
  return index < map.size() ? map[index] : 0;
}

}  // namespace

std::vector<std::uint8_t> solid_white_rgb(std::size_t n) { return std::vector<std::uint8_t>(n * 3, 0xFF); }

video::RgbFrame white_picture(int width, int height) {
  return {width, height, solid_white_rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
}

std::string vqx_error_text(const video::VqxError& error) { return error.message(); }

bool view_has_margins(int width, int height) {
  // A view only taller than the screen keeps the screen as it is.
  return width > video::kScreenWidth && height >= video::kScreenHeight;
}

bool view_is_large(int width, int height) {
  return width >= video::kScreenWidth && height >= video::kScreenHeight &&
         !(width == video::kScreenWidth && height == video::kScreenHeight);
}

PictureResult render_vivid_screen(const ScreenPresentation& screen, std::span<const video::OamEntry> sprites,
                                  const PlayerGraphics* player, int width, int height,
                                  front_end::MarginRule margin_rule, int horizontal_offset) {
  const bool margins = view_has_margins(width, height);
  const int pw = margins ? width : video::kScreenWidth;
  const int ph = margins ? height : video::kScreenHeight;
  const int left = margins ? (width - video::kScreenWidth) / 2 : 0;
  const int top = margins ? (height - video::kScreenHeight) / 2 : 0;

  auto palettes = video::VqxPalettes::from_ram(screen.bg_palettes, screen.obj_palettes);
  if (!palettes) return std::unexpected(vqx_error_text(palettes.error()));
  const ScreenBanks banks = screen_banks(screen, player);

  std::vector<VqxSample> background(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph));
  // By tile-row spans: one cell's row of bits is read once for the up to eight pixels that show it.
  VqxSample* out = background.data();
  for (int r = 0; r < ph; ++r) {
    const int y = r - top;
    for (int c = 0; c < pw;) {
      const int x = c + horizontal_offset - left;
      front_end::MarginSource source{x / 8, y / 8, y % 8};
      if (x < 0 || x >= video::kScreenWidth || y < 0 || y >= video::kScreenHeight) {
        source = margin_rule(screen.tile_map, floor_div8(x), floor_div8(y), floor_mod8(y));
      }
      const std::size_t cell = static_cast<std::size_t>(source.row) * 32 + static_cast<std::size_t>(source.column);
      const std::uint8_t attr = map_byte(screen.attr_map, cell);
      const std::size_t offset = signed_tile_offset(map_byte(screen.tile_map, cell));
      const std::span<const std::uint8_t> bank = video::vqx_attr_bank(attr) != 0 ? banks.banks.bank1 : banks.banks.bank0;
      if (offset + video::kTileBytes > bank.size() || source.pixel_row < 0 || source.pixel_row > 7) {
        return std::unexpected(vqx_error_text(video::VqxError::tile_bounds()));
      }
      const int tile_row = video::vqx_attr_flip_y(attr) ? 7 - source.pixel_row : source.pixel_row;
      const std::uint8_t low = bank[offset + static_cast<std::size_t>(tile_row) * 2];
      const std::uint8_t high = bank[offset + static_cast<std::size_t>(tile_row) * 2 + 1];
      const bool flip_x = video::vqx_attr_flip_x(attr);
      const auto flag = static_cast<std::uint8_t>(video::vqx_attr_priority(attr) ? 1 : 0);
      const std::uint8_t palette = video::vqx_attr_palette(attr);
      for (int px = floor_mod8(x); px < 8 && c < pw; ++px, ++c) {
        const int bit = flip_x ? px : 7 - px;
        *out++ = {flag, static_cast<std::uint8_t>(((low >> bit) & 1) | (((high >> bit) & 1) << 1)), palette};
      }
    }
  }

  std::vector<render::SampleObjectTile> tiles;
  if (!sprites.empty()) {
    VividTileBanks sprite_banks;
    sprite_banks.bank0.assign(banks.banks.bank0.begin(), banks.banks.bank0.end());
    sprite_banks.bank1.assign(banks.banks.bank1.begin(), banks.banks.bank1.end());
    DecodedTiles decoded;
    decoded.reset(sprite_banks);
    auto drawn = draw_oam_list_vivid(decoded, sprites, 0, left - horizontal_offset, top, {}, tiles);
    if (!drawn) return std::unexpected(drawn.error());
  }
  return compose_sample_layers(std::move(background), std::move(tiles), pw, ph, *palettes);
}

std::expected<void, std::string> render_vivid_scene_into(const render::MapLayers& scene, const SceneColours& colours,
                                                        int width, int height, SceneScratch& scratch,
                                                        video::RgbFrame& picture) {
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const VqxSample empty{0, colours.empty_colour, colours.empty_palette};
  std::vector<VqxSample>& background = scratch.background;
  background.resize(pixels);
  for (VqxSample& p : background) {
    p.flag = empty.flag;
    p.color = empty.color;
    p.palette = empty.palette;
  }
  // Neighbouring pixels mostly show the same cell: its attribute and bank are looked up once.
  std::uint32_t cached_key = UINT32_MAX;
  std::uint8_t attr = 0;
  std::span<const video::DecodedTile> bank;
  for (std::size_t i = 0; i < pixels && i < scene.background.size(); ++i) {
    const render::BackgroundSource& s = scene.background[i];
    if (!s.present) continue;
    const std::uint32_t key = std::uint32_t{s.row} << 20 | std::uint32_t{s.column} << 8 | s.tile;
    if (key != cached_key) {
      cached_key = key;
      if (colours.attr_map) {
        const std::size_t cell = static_cast<std::size_t>(s.row) * 32 + s.column;
        attr = cell < colours.attr_map->size() ? (*colours.attr_map)[cell] : 0;
      } else {
        attr = s.tile < colours.tile_attrs.size() ? colours.tile_attrs[s.tile] : 0;
      }
      bank = video::vqx_attr_bank(attr) != 0 ? colours.bank1 : colours.bank0;
    }
    int px = s.pixel & 7;
    int py = s.pixel >> 3;
    if (video::vqx_attr_flip_x(attr)) px ^= 7;
    if (video::vqx_attr_flip_y(attr)) py = 7 - py;
    const std::uint8_t colour = s.slot < bank.size() ? bank[s.slot][static_cast<std::size_t>(py * 8 + px)] : 0;
    if (colour > 3) return std::unexpected(vqx_error_text(video::VqxError::invalid_index(colour, attr & 7)));
    background[i] = {static_cast<std::uint8_t>(video::vqx_attr_priority(attr) ? 1 : 0), colour,
                     video::vqx_attr_palette(attr)};
  }

  std::vector<VqxSample>& objects = scratch.objects;
  objects.resize(pixels);
  for (VqxSample& p : objects) {
    p.flag = render::kAbsentSample.flag;
    p.color = render::kAbsentSample.color;
    p.palette = render::kAbsentSample.palette;
  }
  for (const video::OamEntry& e : scene.sprites) {
    const std::span<const video::DecodedTile> bank = video::vqx_attr_bank(e.attr) != 0 ? colours.bank1 : colours.bank0;
    if (e.tile >= bank.size()) continue;
    const video::DecodedTile& tile = bank[e.tile];
    for (int i = 0; i < 8; ++i) {
      const int y = e.y - 16 + i;
      if (y < 0 || y >= height) continue;
      const int source_row = video::vqx_attr_flip_y(e.attr) ? 7 - i : i;
      for (int j = 0; j < 8; ++j) {
        const int x = e.x - 8 + j;
        if (x < 0 || x >= width) continue;
        const int source_column = video::vqx_attr_flip_x(e.attr) ? 7 - j : j;
        const std::uint8_t colour = tile[static_cast<std::size_t>(source_row * 8 + source_column)];
        if (colour == 0) continue;
        if (colour > 3) return std::unexpected(vqx_error_text(video::VqxError::invalid_index(colour, e.attr & 7)));
        VqxSample& out = objects[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        if (out.flag != render::kObjectEmpty) continue;
        out = {static_cast<std::uint8_t>(video::vqx_attr_priority(e.attr) ? 1 : 0), colour, video::vqx_attr_palette(e.attr)};
      }
    }
  }

  if (colours.palettes == nullptr) return std::unexpected(std::string("scene palettes missing"));
  auto composed = compose_sample_planes_into(background, objects, width, height, *colours.palettes, picture);
  if (!composed || !colours.enclosed_fill) return composed;
  fill_enclosed_holes(picture, scene.sprites, colours.bank0, kSpriteTiles, *colours.palettes);
  return {};
}

PictureResult render_vivid_scene(const render::MapLayers& scene, const SceneColours& colours, int width,
                                 int height) {
  SceneScratch scratch;
  video::RgbFrame picture;
  if (auto drawn = render_vivid_scene_into(scene, colours, width, height, scratch, picture); !drawn) {
    return std::unexpected(drawn.error());
  }
  return picture;
}

}  // namespace orv2::vivid

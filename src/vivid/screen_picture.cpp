#include "vivid/screen_picture.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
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

// One cell's row of pixels as the screen shows it.
struct TileRowSpan {
  std::uint8_t flag;     // background priority
  std::uint8_t palette;  // background palette
  bool flip_x;
  std::uint8_t low;   // bit plane 0 of the row
  std::uint8_t high;  // bit plane 1

  // Colour index of pixel px (0..7, left to right).
  std::uint8_t colour(int px) const {
    const int bit = flip_x ? px : 7 - px;
    return static_cast<std::uint8_t>(((low >> bit) & 1) | (((high >> bit) & 1) << 1));
  }
};

// The screen's background at pw x ph in reading order, through emit(span, first pixel, count)
// for the up to eight pixels of each cell row in turn, the screen's top-left at (left, top).
// By tile-row spans: one cell's row of bits is read once for the pixels that show it.
template <class Emit>
std::expected<void, std::string> screen_background(const ScreenPresentation& screen, const video::VqxBanks& banks,
                                                   int pw, int ph, int left, int top, front_end::MarginRule margin_rule,
                                                   int horizontal_offset, Emit emit) {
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
      const std::span<const std::uint8_t> bank = video::vqx_attr_bank(attr) != 0 ? banks.bank1 : banks.bank0;
      if (offset + video::kTileBytes > bank.size() || source.pixel_row < 0 || source.pixel_row > 7) {
        return std::unexpected(vqx_error_text(video::VqxError::tile_bounds()));
      }
      const int tile_row = video::vqx_attr_flip_y(attr) ? 7 - source.pixel_row : source.pixel_row;
      const std::uint8_t low = bank[offset + static_cast<std::size_t>(tile_row) * 2];
      const std::uint8_t high = bank[offset + static_cast<std::size_t>(tile_row) * 2 + 1];
      const bool flip_x = video::vqx_attr_flip_x(attr);
      const auto flag = static_cast<std::uint8_t>(video::vqx_attr_priority(attr) ? 1 : 0);
      const std::uint8_t palette = video::vqx_attr_palette(attr);
      const int first = floor_mod8(x);
      const int count = std::min(8 - first, pw - c);
      emit({flag, palette, flip_x, low, high}, first, count);
      c += count;
    }
  }
  return {};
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
  return render_vivid_screen(screen, sprites, player, width, height, margin_rule, horizontal_offset, nullptr);
}

PictureResult render_vivid_screen(const ScreenPresentation& screen, std::span<const video::OamEntry> sprites,
                                  const PlayerGraphics* player, int width, int height,
                                  front_end::MarginRule margin_rule, int horizontal_offset,
                                  video::RgbFrame* background_only) {
  const bool margins = view_has_margins(width, height);
  const int pw = margins ? width : video::kScreenWidth;
  const int ph = margins ? height : video::kScreenHeight;
  const int left = margins ? (width - video::kScreenWidth) / 2 : 0;
  const int top = margins ? (height - video::kScreenHeight) / 2 : 0;

  auto palettes = video::VqxPalettes::from_ram(screen.bg_palettes, screen.obj_palettes);
  if (!palettes) return std::unexpected(vqx_error_text(palettes.error()));
  const ScreenBanks banks = screen_banks(screen, player);

  // The background straight into RGB, each pixel's sample kept where sprites may cover it.
  std::array<video::Rgb, 32> colours{};
  for (std::size_t i = 0; i < 32; ++i) colours[i] = video::bgr555_to_rgb888(palettes->background.colors[i]);
  const auto pixels = static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph);
  video::RgbFrame picture{pw, ph, std::vector<std::uint8_t>(pixels * 3)};
  std::vector<VqxSample> samples(sprites.empty() ? 0 : pixels);
  std::uint8_t* out = picture.pixels.data();
  VqxSample* sample_out = samples.data();
  // Screens repeat few cell rows (margins most of all): each row's colours and samples are kept
  // by its bits, flip and palette in a small direct-mapped table.
  struct KeptRow {
    std::uint32_t key = UINT32_MAX;
    std::array<std::uint8_t, 24> bytes{};
    std::array<VqxSample, 8> samples{};
  };
  std::vector<KeptRow> kept(1024);
  auto drawn = screen_background(
      screen, banks.banks, pw, ph, left, top, margin_rule, horizontal_offset,
      [&](const TileRowSpan& span, int first, int count) {
        const std::uint32_t key = std::uint32_t{span.low} | std::uint32_t{span.high} << 8 |
                                  std::uint32_t{span.flip_x} << 16 | std::uint32_t{span.palette} << 17 |
                                  std::uint32_t{span.flag} << 20;
        KeptRow& row = kept[(span.low ^ (span.high * 31u) ^ (span.palette * 257u) ^ (span.flip_x ? 512u : 0u)) & 1023u];
        if (row.key != key) {
          row.key = key;
          for (int px = 0; px < 8; ++px) {
            const std::uint8_t colour = span.colour(px);
            const video::Rgb& rgb = colours[span.palette * 4u + colour];
            row.bytes[static_cast<std::size_t>(px) * 3] = rgb.r;
            row.bytes[static_cast<std::size_t>(px) * 3 + 1] = rgb.g;
            row.bytes[static_cast<std::size_t>(px) * 3 + 2] = rgb.b;
            row.samples[static_cast<std::size_t>(px)] = {span.flag, colour, span.palette};
          }
        }
        std::memcpy(out, row.bytes.data() + first * 3, static_cast<std::size_t>(count) * 3);
        out += static_cast<std::ptrdiff_t>(count) * 3;
        if (sample_out != nullptr) {
          std::memcpy(sample_out, row.samples.data() + first, static_cast<std::size_t>(count) * sizeof(VqxSample));
          sample_out += count;
        }
      });
  if (!drawn) return std::unexpected(drawn.error());
  if (background_only != nullptr) *background_only = picture;
  if (sprites.empty()) return picture;

  std::vector<render::SampleObjectTile> tiles;
  VividTileBanks sprite_banks;
  sprite_banks.bank0.assign(banks.banks.bank0.begin(), banks.banks.bank0.end());
  sprite_banks.bank1.assign(banks.banks.bank1.begin(), banks.banks.bank1.end());
  DecodedTiles decoded;
  decoded.reset(sprite_banks);
  if (auto placed = draw_oam_list_vivid(decoded, sprites, 0, left - horizontal_offset, top, {}, tiles); !placed) {
    return std::unexpected(placed.error());
  }
  // Sprite tiles at scale 1: each non-empty pixel takes its place while it is still free, so
  // earlier tiles win, and shows where it beats the background (the rule of compose_sample_planes).
  std::array<video::Rgb, 32> object_colours{};
  for (std::size_t i = 0; i < 32; ++i) object_colours[i] = video::bgr555_to_rgb888(palettes->objects.colors[i]);
  std::vector<std::uint8_t> taken(pixels, 0);
  for (const render::SampleObjectTile& tile : tiles) {
    for (int r = 0; r < 8; ++r) {
      const int y = tile.y + r;
      if (y < 0 || y >= ph) continue;
      for (int c = 0; c < 8; ++c) {
        const int x = tile.x + c;
        if (x < 0 || x >= pw) continue;
        const VqxSample& o = tile.pixels[static_cast<std::size_t>(r * 8 + c)];
        if (o.flag == render::kObjectEmpty) continue;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(pw) + static_cast<std::size_t>(x);
        if (taken[at] != 0) continue;
        taken[at] = 1;
        const VqxSample b = samples[at];
        const bool background_wins =
            o.color == 0 || o.flag == video::kVqxNoObject || (b.color != 0 && ((b.flag | o.flag) & 1) != 0);
        if (background_wins) continue;
        if (o.color > 3 || o.palette >= video::kVqxPalettes) {
          return std::unexpected(video::VqxError::invalid_index(o.color, o.palette).message());
        }
        const video::Rgb& rgb = object_colours[o.palette * 4u + o.color];
        picture.pixels[at * 3] = rgb.r;
        picture.pixels[at * 3 + 1] = rgb.g;
        picture.pixels[at * 3 + 2] = rgb.b;
      }
    }
  }
  return picture;
}

std::expected<void, std::string> render_vivid_scene_into(const render::MapLayers& scene, const SceneColours& colours,
                                                        int width, int height, SceneScratch& scratch,
                                                        video::RgbFrame& picture, render::PixelRect shown) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const int x0 = std::clamp(shown.x, 0, width);
  const int y0 = std::clamp(shown.y, 0, height);
  const int x1 = std::clamp(shown.x + shown.width, x0, width);
  const int y1 = std::clamp(shown.y + shown.height, y0, height);
  const auto at = [width](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  };

  // The object plane first (its errors reported after the background's), inside `shown` only.
  std::vector<VqxSample>& objects = scratch.objects;
  objects.resize(pixels);
  for (int y = y0; y < y1; ++y) {
    for (std::size_t i = at(x0, y); i < at(x1, y); ++i) {
      objects[i].flag = render::kAbsentSample.flag;
      objects[i].color = render::kAbsentSample.color;
      objects[i].palette = render::kAbsentSample.palette;
    }
  }
  // Rows no sprite pixel reaches are drawn from the background alone.
  std::vector<std::uint8_t>& row_objects = scratch.row_objects;
  row_objects.assign(static_cast<std::size_t>(height), 0);
  std::optional<std::string> sprite_error;
  for (const video::OamEntry& e : scene.sprites) {
    const std::span<const video::DecodedTile> bank = video::vqx_attr_bank(e.attr) != 0 ? colours.bank1 : colours.bank0;
    if (e.tile >= bank.size()) continue;
    const video::DecodedTile& tile = bank[e.tile];
    for_each_sprite_pixel(e, width, height, [&](int x, int y, std::size_t index) {
      const std::uint8_t colour = tile[index];
      if (colour == 0) return true;
      if (colour > 3) {
        if (!sprite_error) sprite_error = vqx_error_text(video::VqxError::invalid_index(colour, e.attr & 7));
        return false;
      }
      if (x < x0 || x >= x1 || y < y0 || y >= y1) return true;
      VqxSample& out = objects[at(x, y)];
      if (out.flag != render::kObjectEmpty) return true;
      out = {static_cast<std::uint8_t>(video::vqx_attr_priority(e.attr) ? 1 : 0), colour, video::vqx_attr_palette(e.attr)};
      row_objects[static_cast<std::size_t>(y)] = 1;
      return true;
    });
  }

  // The 64 colours once, then the background sample of each pixel composed with its object
  // sample straight into the picture (the rule of compose_sample_planes).
  std::array<video::Rgb, 32> background_rgb{};
  std::array<video::Rgb, 32> object_rgb{};
  if (colours.palettes != nullptr) {
    for (std::size_t i = 0; i < 32; ++i) {
      background_rgb[i] = video::bgr555_to_rgb888(colours.palettes->background.colors[i]);
      object_rgb[i] = video::bgr555_to_rgb888(colours.palettes->objects.colors[i]);
    }
  }
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(pixels * 3);
  const VqxSample empty{0, colours.empty_colour, colours.empty_palette};
  std::optional<std::string> compose_error;
  // Neighbouring pixels mostly show the same cell: its attribute and bank are looked up once.
  std::uint32_t cached_key = UINT32_MAX;
  std::uint8_t attr = 0;
  std::span<const video::DecodedTile> bank;
  const bool empty_valid = empty.color <= 3 && empty.palette < video::kVqxPalettes;
  const video::Rgb empty_rgb = empty_valid ? background_rgb[empty.palette * 4u + empty.color] : video::Rgb{};
  // The cell last looked up in the fast rows: its tile, flips and colours.
  std::uint32_t fast_key = UINT32_MAX;
  std::uint16_t fast_slot = 0;
  const video::DecodedTile* fast_tile = nullptr;
  int fast_flip_x = 0;
  bool fast_flip_y = false;
  std::uint8_t fast_attr = 0;
  const video::Rgb* fast_colours = background_rgb.data();
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* out = picture.pixels.data() + at(x0, y) * 3;
    if (row_objects[static_cast<std::size_t>(y)] == 0 && empty_valid) {
      // No object pixel in the row: the background wins everywhere.
      const std::size_t end = std::min(at(x1, y), scene.background.size());
      std::size_t i = at(x0, y);
      for (; i < end; ++i, out += 3) {
        const render::BackgroundSource& s = scene.background[i];
        const video::Rgb* rgb = &empty_rgb;
        if (s.present) {
          const std::uint32_t key = std::uint32_t{s.row} << 20 | std::uint32_t{s.column} << 8 | s.tile;
          if (key != fast_key || s.slot != fast_slot) {
            fast_key = key;
            fast_slot = s.slot;
            if (colours.attr_map) {
              const std::size_t cell = static_cast<std::size_t>(s.row) * 32 + s.column;
              fast_attr = cell < colours.attr_map->size() ? (*colours.attr_map)[cell] : 0;
            } else {
              fast_attr = s.tile < colours.tile_attrs.size() ? colours.tile_attrs[s.tile] : 0;
            }
            const std::span<const video::DecodedTile> tiles =
                video::vqx_attr_bank(fast_attr) != 0 ? colours.bank1 : colours.bank0;
            fast_tile = s.slot < tiles.size() ? &tiles[s.slot] : nullptr;
            fast_flip_x = video::vqx_attr_flip_x(fast_attr) ? 7 : 0;
            fast_flip_y = video::vqx_attr_flip_y(fast_attr);
            fast_colours = background_rgb.data() + video::vqx_attr_palette(fast_attr) * 4u;
          }
          const int px = (s.pixel & 7) ^ fast_flip_x;
          const int py = fast_flip_y ? 7 - (s.pixel >> 3) : s.pixel >> 3;
          const std::uint8_t colour = fast_tile != nullptr ? (*fast_tile)[static_cast<std::size_t>(py * 8 + px)] : 0;
          if (colour > 3) return std::unexpected(vqx_error_text(video::VqxError::invalid_index(colour, fast_attr & 7)));
          rgb = fast_colours + colour;
        }
        out[0] = rgb->r;
        out[1] = rgb->g;
        out[2] = rgb->b;
      }
      for (; i < at(x1, y); ++i, out += 3) {
        out[0] = empty_rgb.r;
        out[1] = empty_rgb.g;
        out[2] = empty_rgb.b;
      }
      continue;
    }
    for (std::size_t i = at(x0, y); i < at(x1, y); ++i, out += 3) {
      VqxSample b = empty;
      if (i < scene.background.size() && scene.background[i].present) {
        const render::BackgroundSource& s = scene.background[i];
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
        b = {static_cast<std::uint8_t>(video::vqx_attr_priority(attr) ? 1 : 0), colour, video::vqx_attr_palette(attr)};
      }
      const VqxSample o = objects[i];
      const bool background_wins =
          o.color == 0 || o.flag == video::kVqxNoObject || (b.color != 0 && ((b.flag | o.flag) & 1) != 0);
      const VqxSample chosen = background_wins ? b : o;
      if (chosen.color > 3 || chosen.palette >= video::kVqxPalettes) {
        if (!compose_error) compose_error = video::VqxError::invalid_index(chosen.color, chosen.palette).message();
        continue;
      }
      const video::Rgb& rgb = (background_wins ? background_rgb : object_rgb)[chosen.palette * 4u + chosen.color];
      out[0] = rgb.r;
      out[1] = rgb.g;
      out[2] = rgb.b;
    }
  }
  if (sprite_error) return std::unexpected(*sprite_error);
  if (colours.palettes == nullptr) return std::unexpected(std::string("scene palettes missing"));
  if (compose_error) return std::unexpected(*compose_error);
  if (colours.enclosed_fill) fill_enclosed_holes(picture, scene.sprites, colours.bank0, kSpriteTiles, *colours.palettes);
  return {};
}

PictureResult render_vivid_scene(const render::MapLayers& scene, const SceneColours& colours, int width,
                                 int height) {
  SceneScratch scratch;
  video::RgbFrame picture;
  if (auto drawn = render_vivid_scene_into(scene, colours, width, height, scratch, picture, {0, 0, width, height});
      !drawn) {
    return std::unexpected(drawn.error());
  }
  return picture;
}

}  // namespace orv2::vivid

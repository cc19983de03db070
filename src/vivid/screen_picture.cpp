/*
 * Colours a composed map screen into an RGB picture, and holds the small helpers the colour
 * pictures share. render_vivid_scene_into first clears the object plane inside the shown
 * rectangle. It then draws each sprite's opaque pixels into that plane, marking the rows they
 * reach. Next it converts both palette sets to RGB once and walks the shown rows. Rows without a
 * sprite pixel take a path that reads the background alone; the other rows compose background and
 * object samples pixel by pixel. Sprite, missing-palette and compose errors are reported in that
 * order after the picture is written. A bad background colour index returns at once.
 */
#include "vivid/screen_picture.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/render/layers.hpp"
#include "vivid/fresh_draw.hpp"
#include "vivid/level_sprites.hpp"
#include "vivid/level_tile_banks.hpp"
#include "vivid/vivid_pixels.hpp"

namespace orv2::vivid {
namespace {

using video::VqxSample;

// Passed to fill_enclosed_holes with bank 0 after a successful draw.
constexpr std::size_t kSpriteTiles = 32;  // marker tiles whose enclosed holes are filled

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

// For example, 160 x 200 and 200 x 144 are large; 160 x 144 and 200 x 100 are not.
bool view_is_large(int width, int height) {
  return width >= video::kScreenWidth && height >= video::kScreenHeight &&
         !(width == video::kScreenWidth && height == video::kScreenHeight);
}

std::expected<void, std::string> render_vivid_scene_into(const render::MapLayers& scene, const SceneColours& colours,
                                                        int width, int height, SceneScratch& scratch,
                                                        video::RgbFrame& picture, render::PixelRect shown) {
  // Negative sizes become 0, so `pixels` and `at` never go negative and a zero size gives an empty
  // picture.
  width = std::max(width, 0);
  height = std::max(height, 0);
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // `shown` is clipped to the view, and x1/y1 never fall below x0/y0. For example, shown {-5, 0,
  // 20, 10} in a 12-wide view gives x0 = 0 and x1 = clamp(15, 0, 12) = 12; a negative width gives
  // an empty range.
  const int x0 = std::clamp(shown.x, 0, width);
  const int y0 = std::clamp(shown.y, 0, height);
  const int x1 = std::clamp(shown.x + shown.width, x0, width);
  const int y1 = std::clamp(shown.y + shown.height, y0, height);
  // Row-major index of pixel (x, y) in every per-pixel buffer here.
  const auto at = [width](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  };

  // The object plane first (its errors reported after the background's), inside `shown` only.
  std::vector<VqxSample>& objects = scratch.objects;
  // Only the shown rectangle is reset. Samples outside it are never read, because composing also
  // stays inside `shown`.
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
  // Every row is cleared on each call, so flags from an earlier frame cannot select the slow path.
  row_objects.assign(static_cast<std::size_t>(height), 0);
  std::optional<std::string> sprite_error;
  for (const video::OamEntry& e : scene.sprites) {
    // Attribute bit 3 picks the bank; a tile id past the bank's end skips the whole sprite.
    const std::span<const video::DecodedTile> bank = video::vqx_attr_bank(e.attr) != 0 ? colours.bank1 : colours.bank0;
    if (e.tile >= bank.size()) continue;
    const video::DecodedTile& tile = bank[e.tile];
    // Colour 0 is clear. A colour above 3 keeps only the first error, and the callback returns
    // false for it.
    for_each_sprite_pixel(e, width, height, [&](int x, int y, std::size_t index) {
      const std::uint8_t colour = tile[index];
      if (colour == 0) return true;
      if (colour > 3) {
        if (!sprite_error) sprite_error = vqx_error_text(video::VqxError::invalid_index(colour, e.attr & 7));
        return false;
      }
      // Pixels outside `shown` are still checked for bad colours, so a sprite off the drawn area
      // can still fail the call.
      if (x < x0 || x >= x1 || y < y0 || y >= y1) return true;
      VqxSample& out = objects[at(x, y)];
      // A pixel already taken keeps its sample, so earlier entries in scene.sprites stay on top
      // (the sprite-order test relies on this).
      if (out.flag != render::kObjectEmpty) return true;
      // Flag 1 records the attribute's priority bit; the compose rule below lets a non-zero
      // background cover such a sprite.
      out = {static_cast<std::uint8_t>(video::vqx_attr_priority(e.attr) ? 1 : 0), colour, video::vqx_attr_palette(e.attr)};
      row_objects[static_cast<std::size_t>(y)] = 1;
      return true;
    });
  }

  // The 64 colours once, then the background sample of each pixel composed with its object
  // sample straight into the picture (the rule of compose_sample_planes).
  std::array<video::Rgb, 32> background_rgb{};
  std::array<video::Rgb, 32> object_rgb{};
  // Without palettes both tables stay black, the picture is still drawn, and the call then fails
  // with "scene palettes missing".
  if (colours.palettes != nullptr) {
    background_rgb = palette_rgb(colours.palettes->background);
    object_rgb = palette_rgb(colours.palettes->objects);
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
  // When the empty sample is out of range, every row takes the slow path, which reports the
  // compose error.
  const bool empty_valid = empty.color <= 3 && empty.palette < video::kVqxPalettes;
  // Colours sit four per palette: palette 1, colour 2 is entry 6.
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
    // Fast path: with no sprite pixel in the row, the background colour is written directly and
    // priority is never needed.
    if (row_objects[static_cast<std::size_t>(y)] == 0 && empty_valid) {
      // No object pixel in the row: the background wins everywhere.
      const std::size_t end = std::min(at(x1, y), scene.background.size());
      std::size_t i = at(x0, y);
      for (; i < end; ++i, out += 3) {
        const render::BackgroundSource& s = scene.background[i];
        const video::Rgb* rgb = &empty_rgb;
        if (s.present) {
          // Packs row, column and tile into one key, e.g. row 2, column 3, tile 5 gives 0x200305.
          // The slot is compared separately because the key leaves it out.
          const std::uint32_t key = std::uint32_t{s.row} << 20 | std::uint32_t{s.column} << 8 | s.tile;
          if (key != fast_key || s.slot != fast_slot) {
            fast_key = key;
            fast_slot = s.slot;
            if (colours.attr_map) {
              // Cells are row x 32 + column. A cell past the map's end uses attribute 0, which
              // means bank 0, no flips and palette 0.
              const std::size_t cell = static_cast<std::size_t>(s.row) * 32 + s.column;
              fast_attr = cell < colours.attr_map->size() ? (*colours.attr_map)[cell] : 0;
            } else {
              fast_attr = s.tile < colours.tile_attrs.size() ? colours.tile_attrs[s.tile] : 0;
            }
            const std::span<const video::DecodedTile> tiles =
                video::vqx_attr_bank(fast_attr) != 0 ? colours.bank1 : colours.bank0;
            fast_tile = s.slot < tiles.size() ? &tiles[s.slot] : nullptr;
            // Storing 7 lets a XOR mirror the column: px 2 becomes 5.
            fast_flip_x = video::vqx_attr_flip_x(fast_attr) ? 7 : 0;
            fast_flip_y = video::vqx_attr_flip_y(fast_attr);
            fast_colours = background_rgb.data() + video::vqx_attr_palette(fast_attr) * 4u;
          }
          // The low 3 bits of s.pixel are the column and the rest the row: pixel 0x1A is column 2,
          // row 3.
          const int px = (s.pixel & 7) ^ fast_flip_x;
          const int py = fast_flip_y ? 7 - (s.pixel >> 3) : s.pixel >> 3;
          // A slot past its bank reads as colour 0.
          const std::uint8_t colour = fast_tile != nullptr ? (*fast_tile)[static_cast<std::size_t>(py * 8 + px)] : 0;
          // Returns at once, leaving the picture partly written.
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
    // Slow path: each pixel's background sample, priority flag included, is composed with its
    // object sample.
    for (std::size_t i = at(x0, y); i < at(x1, y); ++i, out += 3) {
      VqxSample b = empty;
      if (i < scene.background.size() && scene.background[i].present) {
        const render::BackgroundSource& s = scene.background[i];
        const std::uint32_t key = std::uint32_t{s.row} << 20 | std::uint32_t{s.column} << 8 | s.tile;
        // The attribute and bank depend only on the cell key, so the slot need not be part of this
        // cache.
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
      // The background wins when the object is clear or absent, or when both are non-zero and
      // either priority flag is set. For example, background colour 2 over an object with flag 1
      // shows the background; background colour 0 always shows the object.
      const bool background_wins =
          o.color == 0 || o.flag == video::kVqxNoObject || (b.color != 0 && ((b.flag | o.flag) & 1) != 0);
      const VqxSample chosen = background_wins ? b : o;
      // An out-of-range sample keeps the first such error and leaves that pixel untouched, and
      // drawing goes on.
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
  // Errors are reported in a fixed order: sprite first, then palettes, then compose.
  if (sprite_error) return std::unexpected(*sprite_error);
  if (colours.palettes == nullptr) return std::unexpected(std::string("scene palettes missing"));
  if (compose_error) return std::unexpected(*compose_error);
  // Holes are filled only after a draw with no error.
  if (colours.enclosed_fill) fill_enclosed_holes(picture, scene.sprites, colours.bank0, kSpriteTiles, *colours.palettes);
  return {};
}

PictureResult render_vivid_scene(const render::MapLayers& scene, const SceneColours& colours, int width,
                                 int height) {
  // The whole view counts as shown, so every pixel is drawn.
  return draw_fresh<video::RgbFrame, SceneScratch>([&](SceneScratch& scratch, video::RgbFrame& picture) {
    return render_vivid_scene_into(scene, colours, width, height, scratch, picture, {0, 0, width, height});
  });
}

}  // namespace orv2::vivid

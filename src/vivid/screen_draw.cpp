// Fixed screens in colour: the background coloured a distinct tile row at a time from the kept
// layout, then the sprites over it where they beat the background.

#include <algorithm>
#include <array>
#include <cstring>

#include "vivid/fresh_draw.hpp"
#include "vivid/level_sprites.hpp"
#include "vivid/screen_picture.hpp"
#include "vivid/vivid_pixels.hpp"

namespace orv2::vivid {
namespace {

using video::VqxSample;

// One tile row in the RGB buffers is 8 pixels of 3 bytes each, so distinct row i starts at byte i
// × 24.
constexpr std::size_t kRowBytes = 24;  // 8 pixels of RGB

// The screen's tile banks, with the player's blocks over the first 0x800 bytes when given.
video::VqxBanks screen_banks(const ScreenPresentation& screen, const PlayerGraphics* player, ScreenBuffers& buffers) {
  // Without a player, the banks are views straight into the screen's own vectors and nothing is
  // copied.
  if (player == nullptr) return {screen.tiles_bank0, screen.tiles_bank1};
  // With a player, the banks are copied into the buffers and the returned views point there, so
  // they stay valid only while the buffers are unchanged.
  buffers.bank0.assign(screen.tiles_bank0.begin(), screen.tiles_bank0.end());
  buffers.bank1.assign(screen.tiles_bank1.begin(), screen.tiles_bank1.end());
  const auto place = [](std::vector<std::uint8_t>& bank, const Bytes& block) {
    // Copies the smallest of the block, the bank and kPlayerTileBlockBytes, so a short block or
    // bank is never overrun.
    std::copy_n(block.begin(), std::min({block.size(), bank.size(), kPlayerTileBlockBytes}), bank.begin());
  };
  // tiles_a goes over bank 0 and tiles_shared over bank 1; tiles_b is not placed.
  place(buffers.bank0, player->tiles_a);
  place(buffers.bank1, player->tiles_shared);
  return {buffers.bank0, buffers.bank1};
}

// Each distinct tile row of the layout in RGB (and as samples when `samples`).
std::expected<void, std::string> colour_tile_rows(const ScreenLayout& layout, const video::VqxBanks& banks,
                                                  const std::array<video::Rgb, 32>& colours, bool samples,
                                                  ScreenBuffers& buffers) {
  // resize keeps the capacity between calls, so repeated frames reuse the same storage.
  buffers.row_bytes.resize(layout.rows.size() * kRowBytes);
  if (samples) buffers.row_samples.resize(layout.rows.size() * 8);
  for (std::size_t i = 0; i < layout.rows.size(); ++i) {
    const ScreenTileRow& row = layout.rows[i];
    const std::span<const std::uint8_t> bank = video::vqx_attr_bank(row.attr) != 0 ? banks.bank1 : banks.bank0;
    // Refuses a tile whose bytes would run past the bank the attribute picked.
    if (std::size_t{row.tile_offset} + video::kTileBytes > bank.size()) {
      return std::unexpected(vqx_error_text(video::VqxError::tile_bounds()));
    }
    // A vertical flip reads the mirrored pixel row, so row 2 becomes 7 - 2 = 5.
    const int tile_row = video::vqx_attr_flip_y(row.attr) ? 7 - row.pixel_row : row.pixel_row;
    // Each pixel row is two bytes: the low bit plane followed by the high bit plane.
    const std::uint8_t low = bank[row.tile_offset + static_cast<std::size_t>(tile_row) * 2];
    const std::uint8_t high = bank[row.tile_offset + static_cast<std::size_t>(tile_row) * 2 + 1];
    const bool flip_x = video::vqx_attr_flip_x(row.attr);
    const std::uint8_t palette = video::vqx_attr_palette(row.attr);
    const auto flag = static_cast<std::uint8_t>(video::vqx_attr_priority(row.attr) ? 1 : 0);
    std::uint8_t* out = buffers.row_bytes.data() + i * kRowBytes;
    for (int px = 0; px < 8; ++px) {
      // Bit 7 is the leftmost pixel unless flip_x is set, in which case bit 0 is.
      const int bit = flip_x ? px : 7 - px;
      // The low plane gives bit 0 and the high plane bit 1, so both set gives colour 3.
      const auto colour = static_cast<std::uint8_t>(((low >> bit) & 1) | (((high >> bit) & 1) << 1));
      // Four colours per palette, so palette 2 with colour 3 is entry 2 × 4 + 3 = 11 of the 32.
      const video::Rgb& rgb = colours[palette * 4u + colour];
      out[px * 3] = rgb.r;
      out[px * 3 + 1] = rgb.g;
      out[px * 3 + 2] = rgb.b;
      // The sample keeps the priority flag, colour index and palette so the sprite pass can decide
      // which layer wins.
      if (samples) buffers.row_samples[i * 8 + static_cast<std::size_t>(px)] = {flag, colour, palette};
    }
  }
  return {};
}

// The view's background from the coloured tile rows: each row's spans, or a copy of the earlier
// row it repeats.
void place_rows(const ScreenLayout& layout, bool samples, ScreenBuffers& buffers, video::RgbFrame& picture) {
  const auto width = static_cast<std::size_t>(layout.width);
  if (samples) buffers.samples.resize(width * static_cast<std::size_t>(layout.height));
  for (int r = 0; r < layout.height; ++r) {
    std::uint8_t* out = picture.pixels.data() + static_cast<std::size_t>(r) * width * 3;
    VqxSample* sample_out = samples ? buffers.samples.data() + static_cast<std::size_t>(r) * width : nullptr;
    // same_as[r] names an earlier view row with identical spans, or r itself.
    const int same = layout.same_as[static_cast<std::size_t>(r)];
    if (same != r) {
      // Copies a row that is already drawn; the top-down loop guarantees the earlier row is placed
      // first.
      std::memcpy(out, picture.pixels.data() + static_cast<std::size_t>(same) * width * 3, width * 3);
      if (samples) {
        std::memcpy(sample_out, buffers.samples.data() + static_cast<std::size_t>(same) * width,
                    width * sizeof(VqxSample));
      }
      continue;
    }
    // span_begin has one more entry than there are rows, so entry r + 1 ends row r's spans.
    const std::uint32_t end = layout.span_begin[static_cast<std::size_t>(r) + 1];
    for (std::uint32_t s = layout.span_begin[static_cast<std::size_t>(r)]; s < end; ++s) {
      const ScreenSpan span = layout.spans[s];
      // A span starting at pixel `first` begins first × 3 bytes into its tile row, so first 3
      // starts 9 bytes in.
      const std::uint8_t* from = buffers.row_bytes.data() + std::size_t{span.row} * kRowBytes + span.first * 3u;
      if (span.count == 8) {
        std::memcpy(out, from, kRowBytes);
      } else {
        std::memcpy(out, from, span.count * 3u);
      }
      out += span.count * 3u;
      if (samples) {
        std::memcpy(sample_out, buffers.row_samples.data() + std::size_t{span.row} * 8 + span.first,
                    span.count * sizeof(VqxSample));
        sample_out += span.count;
      }
    }
  }
}

// The sprite tiles at scale 1 over the background: each non-empty pixel takes its place while it
// is still free, so earlier tiles win, and shows where it beats the background (the rule of
// compose_sample_planes).
std::expected<void, std::string> draw_sprites(std::span<const video::OamEntry> sprites, const video::VqxBanks& banks,
                                              const video::VqxPalettes& palettes, int left, int top,
                                              ScreenBuffers& buffers, video::RgbFrame& picture) {
  const int pw = picture.width;
  const int ph = picture.height;
  buffers.object_tiles.clear();
  // The sprite tiles are decoded from copies of the banks kept in the buffers, and sprite_tiles is
  // reset to read them.
  buffers.sprite_banks.bank0.assign(banks.bank0.begin(), banks.bank0.end());
  buffers.sprite_banks.bank1.assign(banks.bank1.begin(), banks.bank1.end());
  buffers.sprite_tiles.reset(buffers.sprite_banks);
  // Lays out every OAM entry as tiles into object_tiles at the offset left, top; any error ends
  // the draw.
  if (auto placed = draw_oam_list_vivid(buffers.sprite_tiles, sprites, 0, left, top, {}, buffers.object_tiles);
      !placed) {
    return std::unexpected(placed.error());
  }
  const std::array<video::Rgb, 32> object_colours = palette_rgb(palettes.objects);
  // One taken flag per picture pixel, cleared on each call.
  buffers.taken.assign(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph), 0);
  for (const render::SampleObjectTile& tile : buffers.object_tiles) {
    for (int r = 0; r < 8; ++r) {
      const int y = tile.y + r;
      if (y < 0 || y >= ph) continue;
      for (int c = 0; c < 8; ++c) {
        const int x = tile.x + c;
        if (x < 0 || x >= pw) continue;
        const VqxSample& o = tile.pixels[static_cast<std::size_t>(r * 8 + c)];
        if (o.flag == render::kObjectEmpty) continue;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(pw) + static_cast<std::size_t>(x);
        // A tile claims the pixel even when the background then wins, so no later tile can show
        // there.
        if (buffers.taken[at] != 0) continue;
        buffers.taken[at] = 1;
        // place_rows filled these samples, because this pass runs only when sprites were given;
        // the row stride equals the picture width.
        const VqxSample b = buffers.samples[at];
        // The background wins over sprite colour 0 or a kVqxNoObject flag. It also wins when its
        // own colour is non-zero and either side has the priority bit set.
        const bool background_wins =
            o.color == 0 || o.flag == video::kVqxNoObject || (b.color != 0 && ((b.flag | o.flag) & 1) != 0);
        if (background_wins) continue;
        // Checked before indexing the 32-entry table.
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
  return {};
}

}  // namespace

std::expected<void, std::string> render_vivid_screen_into(const ScreenPresentation& screen,
                                                         std::span<const video::OamEntry> sprites,
                                                         const PlayerGraphics* player, int width, int height,
                                                         front_end::MarginRule margin_rule, int horizontal_offset,
                                                         ScreenBuffers& buffers, video::RgbFrame& picture,
                                                         video::RgbFrame* background_only) {
  // With margins, the picture is the whole view and the screen sits centred in it; for example, a
  // view 40 pixels wider than the screen puts left at 20. Without margins, the picture is exactly
  // the screen size.
  const bool margins = view_has_margins(width, height);
  const int pw = margins ? width : video::kScreenWidth;
  const int ph = margins ? height : video::kScreenHeight;
  const int left = margins ? (width - video::kScreenWidth) / 2 : 0;
  const int top = margins ? (height - video::kScreenHeight) / 2 : 0;

  auto palettes = video::VqxPalettes::from_ram(screen.bg_palettes, screen.obj_palettes);
  if (!palettes) return std::unexpected(vqx_error_text(palettes.error()));
  const video::VqxBanks banks = screen_banks(screen, player, buffers);
  // screen_layout returns the cached layout when the rule, size, offsets and maps all match, and
  // rebuilds it only when one of them changes.
  const ScreenLayout& layout =
      screen_layout(buffers.layout, screen.tile_map, screen.attr_map, margin_rule, pw, ph, left, top, horizontal_offset);
  if (!layout.valid) return std::unexpected(vqx_error_text(video::VqxError::tile_bounds()));

  const std::array<video::Rgb, 32> colours = palette_rgb(palettes->background);
  // Samples are recorded only when there are sprites to compare against.
  const bool samples = !sprites.empty();
  if (auto coloured = colour_tile_rows(layout, banks, colours, samples, buffers); !coloured) return coloured;
  picture.width = pw;
  picture.height = ph;
  picture.pixels.resize(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 3);
  place_rows(layout, samples, buffers, picture);
  // The copy is taken before the sprites are drawn, so it holds the background alone.
  if (background_only != nullptr) *background_only = picture;
  if (!samples) return {};
  // Sprites are shifted by the same horizontal offset as the background so the two stay aligned.
  return draw_sprites(sprites, banks, *palettes, left - horizontal_offset, top, buffers, picture);
}

PictureResult render_vivid_screen(const ScreenPresentation& screen, std::span<const video::OamEntry> sprites,
                                  const PlayerGraphics* player, int width, int height,
                                  front_end::MarginRule margin_rule, int horizontal_offset) {
  // The lambda gets its buffers and picture from draw_fresh and asks for no background-only copy.
  return draw_fresh<video::RgbFrame, ScreenBuffers>([&](ScreenBuffers& buffers, video::RgbFrame& picture) {
    return render_vivid_screen_into(screen, sprites, player, width, height, margin_rule, horizontal_offset, buffers,
                                    picture, nullptr);
  });
}

}  // namespace orv2::vivid

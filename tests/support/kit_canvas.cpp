/*
 * Keeps a picture as rows of colour-digit strings and edits it with pixel, rectangle and picture
 * drawing, all clipped to the canvas. cut_screen reads the canvas cell by cell through at, gives
 * each distinct 8 x 8 cell a free tile id, and writes that tile into the tile data and its id into
 * the tile map. It fails only after the whole picture has been counted.
 */
#include "tests/support/kit_canvas.hpp"

#include <array>
#include <map>

#include <fmt/format.h>

#include "core/front_end/front_end_assets.hpp"
#include "tests/support/tile_pattern.hpp"

namespace orv2::test {
namespace {

// The visible screen in pixels (20 x 18 cells) and the tile map's row length in cells.
constexpr int kScreenWidth = 160;
constexpr int kScreenHeight = 144;
constexpr int kMapCells = 32;

}  // namespace

KitCanvas::KitCanvas(int width, int height, char fill)
    : width_(width), height_(height), rows_(static_cast<std::size_t>(height), std::string(width, fill)) {}

char KitCanvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return '0';
  return rows_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

void KitCanvas::set(int x, int y, char colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  rows_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = colour;
}

void KitCanvas::fill(int x, int y, int w, int h, char colour) {
  for (int r = y; r < y + h; ++r) {
    for (int c = x; c < x + w; ++c) set(c, r, colour);
  }
}

void KitCanvas::frame(int x, int y, int w, int h, char colour) {
  fill(x, y, w, 1, colour);
  fill(x, y + h - 1, w, 1, colour);
  fill(x, y, 1, h, colour);
  fill(x + w - 1, y, 1, h, colour);
}

void KitCanvas::draw(int x, int y, std::span<const std::string> picture) {
  for (std::size_t r = 0; r < picture.size(); ++r) {
    for (std::size_t c = 0; c < picture[r].size(); ++c) {
      // '0' is transparent here, so a picture can't paint colour 0 over the canvas; fill or set
      // does that.
      if (picture[r][c] != '0') set(x + static_cast<int>(c), y + static_cast<int>(r), picture[r][c]);
    }
  }
}

void KitCanvas::draw(int x, int y, KitPicture picture) {
  const std::vector<std::string> rows(picture.begin(), picture.end());
  draw(x, y, rows);
}

std::expected<KitScreen, std::string> cut_screen(const KitCanvas& canvas, assets::Bytes vram,
                                                 const std::bitset<256>& taken) {
  // Shorter tile data is padded with zeros; longer is cut to kVramBytes.
  vram.resize(front_end::FrontEndAssets::kVramBytes, 0);
  KitScreen screen{std::move(vram), assets::Bytes(front_end::FrontEndAssets::kTilemapBytes, 0)};
  std::map<std::array<std::string, 8>, std::uint8_t> ids;
  int next = 0;
  std::size_t needed = 0;
  // Pixels past the canvas read as '0', so a smaller canvas leaves blank cells.
  for (int row = 0; row < kScreenHeight / 8; ++row) {
    for (int column = 0; column < kScreenWidth / 8; ++column) {
      std::array<std::string, 8> rows;
      for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c)
          rows[static_cast<std::size_t>(r)] += canvas.at(column * 8 + c, row * 8 + r);
      }
      auto found = ids.find(rows);
      if (found == ids.end()) {
        // Counted before an id is looked for, so a cell left without an id still adds to needed.
        // With no free id left, that cell keeps tile map entry 0 and the check after the loops
        // fails the call. Example: 250 taken ids and 7 distinct cells give needed 7 against 6
        // free.
        ++needed;
        while (next < 256 && taken.test(static_cast<std::size_t>(next))) ++next;
        if (next == 256) continue;
        const auto id = static_cast<std::uint8_t>(next++);
        TilePattern tile;
        for (std::size_t r = 0; r < 8; ++r) tile[r] = rows[r];
        put_tile(screen.vram, background_slot(id) * 16, tile);
        found = ids.emplace(rows, id).first;
      }
      screen.tilemap[static_cast<std::size_t>(row * kMapCells + column)] = found->second;
    }
  }
  const std::size_t free_ids = 256 - taken.count();
  if (needed > free_ids) {
    return std::unexpected(fmt::format("the picture needs {} tiles, {} ids are free", needed, free_ids));
  }
  // Cell (0, 0)'s id is reused, so the margin repeats the top-left tile. An all-'0' canvas with
  // nothing taken gives id 0 in all 1024 entries.
  const std::uint8_t corner = screen.tilemap[0];
  for (int row = 0; row < kMapCells; ++row) {
    for (int column = 0; column < kMapCells; ++column) {
      if (row >= kScreenHeight / 8 || column >= kScreenWidth / 8) {
        screen.tilemap[static_cast<std::size_t>(row * kMapCells + column)] = corner;
      }
    }
  }
  return screen;
}

}  // namespace orv2::test

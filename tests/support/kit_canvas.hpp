#pragma once

// A picture of the asset kit drawn pixel by pixel in colour digits '0'..'3' and then cut into the
// tiles and tile map of a fixed console screen: the kit's title and file-select screens are drawn
// this way, so that text and shapes may sit at any pixel.

#include <bitset>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "tests/support/kit_art.hpp"

namespace orv2::test {

class KitCanvas {
 public:
  // A width x height picture of colour `fill`.
  KitCanvas(int width, int height, char fill);

  int width() const { return width_; }
  int height() const { return height_; }
  // The picture as rows of colour digits.
  std::span<const std::string> rows() const { return rows_; }
  // Colour '0'..'3' at (x, y); '0' outside the picture.
  char at(int x, int y) const;
  // Pixels outside the picture are dropped.
  void set(int x, int y, char colour);
  void fill(int x, int y, int w, int h, char colour);
  // A w x h rectangle's one-pixel border.
  void frame(int x, int y, int w, int h, char colour);
  // `picture` with its top-left corner at (x, y); its '0' pixels leave the canvas as it is.
  void draw(int x, int y, std::span<const std::string> picture);
  void draw(int x, int y, KitPicture picture);

 private:
  int width_;
  int height_;
  std::vector<std::string> rows_;
};

// A fixed screen's tile data (6144 bytes for console 0x8000..0x97FF) and 32 x 32 tile map.
struct KitScreen {
  assets::Bytes vram;
  assets::Bytes tilemap;
};

// Cuts a 160 x 144 canvas into the 20 x 18 visible cells of a screen drawn with signed tile
// addressing. Each distinct 8 x 8 tile takes the next tile id from 0 on that `taken` does not
// hold, and its 16 bytes go into `vram` at that id's place; equal tiles share one id, so the
// margin rules that compare ids see equal cells as equal. The cells outside the visible ones
// show cell (0, 0)'s tile. Fails when the picture needs more ids than are free.
std::expected<KitScreen, std::string> cut_screen(const KitCanvas& canvas, assets::Bytes vram,
                                                 const std::bitset<256>& taken);

}  // namespace orv2::test

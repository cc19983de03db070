/*
 * Holds a 5 x 7 glyph table and draws text onto a KitCanvas from it. text_width and draw_text use
 * the same per-character step, so a width computed first can centre the text drawn after it.
 */
#include "tests/support/kit_font.hpp"

#include <algorithm>
#include <array>

namespace orv2::test {
namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
// Each character takes its glyph's 5 columns plus a one-column gap.
constexpr int kAdvance = kGlyphWidth + 1;

struct Glyph {
  char character;
  std::array<std::string_view, kGlyphHeight> rows;  // '#' drawn, '.' empty
};

// Only the characters the kit's screens spell.
constexpr std::array<Glyph, 20> kGlyphs{{
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
}};

}  // namespace

// Counts a gap after every character but the last. "ERASE" at scale 1 is 5 x 6 - 1 = 29 pixels,
// and "ORVAN" at scale 3 is 87, which a 160-pixel screen centres at x 36. Empty text is 0 wide.
int text_width(std::string_view text, int scale) {
  return text.empty() ? 0 : (static_cast<int>(text.size()) * kAdvance - 1) * scale;
}

void draw_text(KitCanvas& canvas, int x, int y, std::string_view text, char colour, int scale) {
  for (const char character : text) {
    // A linear search by character; lower-case letters and any character outside the twenty
    // entries have no glyph and draw nothing.
    const auto glyph = std::ranges::find(kGlyphs, character, &Glyph::character);
    if (glyph != kGlyphs.end()) {
      for (int r = 0; r < kGlyphHeight; ++r) {
        for (int c = 0; c < kGlyphWidth; ++c) {
          if (glyph->rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#') {
            // Each set glyph pixel becomes a scale x scale square, clipped by the canvas.
            canvas.fill(x + c * scale, y + r * scale, scale, scale, colour);
          }
        }
      }
    }
    // The advance happens with or without a glyph, so a missing character still takes a full
    // place, just as text_width counts it.
    x += kAdvance * scale;
  }
}

}  // namespace orv2::test

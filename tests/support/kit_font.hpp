#pragma once

// The asset kit's block letters: 5 x 7 glyphs of the capitals and digits its screens spell,
// drawn onto a canvas at any whole scale.

#include <string_view>

#include "tests/support/kit_canvas.hpp"

namespace orv2::test {

// The width of `text` at `scale`: 6 x scale pixels a character (a glyph and a gap), less the
// last gap.
int text_width(std::string_view text, int scale = 1);

// Draws `text` in `colour` with its top-left corner at (x, y), each glyph pixel a scale x scale
// square. Characters without a glyph (the space among them) leave their place empty.
void draw_text(KitCanvas& canvas, int x, int y, std::string_view text, char colour, int scale = 1);

}  // namespace orv2::test

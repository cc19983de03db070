// The six built-in scenery texts. Each fill is a rectangle (top-left cell, size in cells) with
// rows of metatile ids repeated over it; cells left of or above the layout have negative
// coordinates, those past it (x 256 and on, y 48 and on) lie beyond its edges.

#include <array>
#include <string_view>

#include "core/level_docs/builtin_scenery.hpp"

namespace orv2::level_docs {
namespace {

// Level 1's scenery has three fills. The first covers columns 168 to 170 of row 30; the other two
// each span rows 32 to 47, the layout's last 16 rows, over columns 0 to 47 and 144 to 255. The
// right one ends exactly at the layout's right edge, since 144 + 112 = 256.
constexpr std::string_view kLevel1Scenery = R"({
  "format": "orv2-scenery/2",
  "fills": [
    {"at": [168, 30], "size": [3, 1], "tiles": [[40]]},
    {"at": [0, 32], "size": [48, 16], "tiles": [[45]]},
    {"at": [144, 32], "size": [112, 16], "tiles": [[45]]}
  ]
})";

// Level 4's fills reach past the top and left of the layout. Many start at column -16 or row -6,
// and the fill at (82, -3), 59 rows tall, runs through rows -3 to 55, past the bottom row 47. A
// pattern narrower than its fill is repeated across it, as with the two-wide pattern over the
// nine-wide fill at (54, -4), so the fill's width need not be a multiple of the pattern's. Fills
// are listed by top row, then by left column, as in every text here.
constexpr std::string_view kLevel4Scenery = R"({
  "format": "orv2-scenery/2",
  "fills": [
    {"at": [-16, -6], "size": [86, 2], "tiles": [[24], [24]]},
    {"at": [70, -6], "size": [4, 2], "tiles": [[24, 35, 55, 55], [35, 55, 55, 55]]},
    {"at": [74, -6], "size": [4, 6], "tiles": [[55]]},
    {"at": [-16, -4], "size": [50, 2], "tiles": [[24], [24]]},
    {"at": [34, -4], "size": [4, 2], "tiles": [[24, 24], [115, 116]]},
    {"at": [38, -4], "size": [4, 2], "tiles": [[24, 24, 24, 115], [24, 24, 115, 55]]},
    {"at": [42, -4], "size": [4, 2], "tiles": [[116, 24, 24, 24], [55, 116, 24, 24]]},
    {"at": [46, -4], "size": [4, 2], "tiles": [[24, 24, 24, 115], [24, 24, 115, 55]]},
    {"at": [50, -4], "size": [4, 2], "tiles": [[116, 24, 24, 24], [98, 116, 24, 24]]},
    {"at": [54, -4], "size": [9, 2], "tiles": [[24, 24], [115, 116]]},
    {"at": [63, -4], "size": [4, 2], "tiles": [[115, 116], [55, 55]]},
    {"at": [67, -4], "size": [4, 2], "tiles": [[24, 24, 35, 55], [116, 115, 55, 55]]},
    {"at": [71, -4], "size": [3, 3], "tiles": [[55]]},
    {"at": [78, -3], "size": [4, 8], "tiles": [[29, 31, 31, 31]]},
    {"at": [82, -3], "size": [6, 59], "tiles": [[31]]},
    {"at": [-16, -2], "size": [36, 2], "tiles": [[24], [24]]},
    {"at": [20, -2], "size": [4, 2], "tiles": [[24, 35, 36, 24], [35, 55, 55, 36]]},
    {"at": [24, -2], "size": [8, 2], "tiles": [[24], [24]]},
    {"at": [32, -2], "size": [4, 2], "tiles": [[24, 115, 55, 98], [115, 24, 55, 55]]},
    {"at": [36, -2], "size": [4, 2], "tiles": [[55, 55, 116, 115], [55, 55, 55, 55]]},
    {"at": [40, -2], "size": [4, 2], "tiles": [[55, 100, 99, 55], [100, 55, 55, 99]]},
    {"at": [44, -2], "size": [4, 2], "tiles": [[116, 115], [55, 55]]},
    {"at": [48, -2], "size": [4, 2], "tiles": [[55]]},
    {"at": [52, -2], "size": [4, 2], "tiles": [[116, 115, 55, 55], [55, 55, 55, 55]]},
    {"at": [56, -2], "size": [4, 2], "tiles": [[98, 55, 55, 55], [55, 55, 55, 55]]},
    {"at": [60, -2], "size": [4, 2], "tiles": [[55, 99, 55, 55], [55, 55, 99, 100]]},
    {"at": [64, -2], "size": [4, 2], "tiles": [[100, 55, 55, 55], [55, 55, 55, 55]]},
    {"at": [68, -2], "size": [3, 2], "tiles": [[55, 98], [55, 55]]},
    {"at": [71, -1], "size": [3, 1], "tiles": [[55, 55, 98]]},
    {"at": [-16, 0], "size": [16, 38], "tiles": [[24]]},
    {"at": [21, 0], "size": [2, 1], "tiles": [[55]]},
    {"at": [79, 5], "size": [3, 28], "tiles": [[31]]},
    {"at": [80, 33], "size": [2, 23], "tiles": [[31]]},
    {"at": [-16, 38], "size": [14, 2], "tiles": [[24], [24]]},
    {"at": [-2, 38], "size": [2, 2], "tiles": [[24, 115], [115, 55]]},
    {"at": [-16, 40], "size": [13, 3], "tiles": [[24]]},
    {"at": [-3, 40], "size": [3, 2], "tiles": [[35, 55, 55], [101, 55, 55]]},
    {"at": [-3, 42], "size": [3, 2], "tiles": [[115, 55, 55], [55, 55, 55]]},
    {"at": [-16, 43], "size": [12, 13], "tiles": [[24]]},
    {"at": [-4, 43], "size": [1, 2], "tiles": [[115], [101]]},
    {"at": [-3, 44], "size": [3, 2], "tiles": [[55, 55, 55], [101, 30, 55]]},
    {"at": [-4, 45], "size": [1, 11], "tiles": [[24]]},
    {"at": [-3, 46], "size": [2, 10], "tiles": [[24]]},
    {"at": [-1, 46], "size": [1, 2], "tiles": [[101], [24]]},
    {"at": [-1, 48], "size": [79, 8], "tiles": [[24]]},
    {"at": [78, 48], "size": [2, 8], "tiles": [[29, 31]]}
  ]
})";

// Level 5 has a band of one id over columns 0 to 189 and rows 23 to 31, closed on its right by a
// four-wide pattern at column 190. Row 47 is filled only at columns 1 to 2 and 13 to 15, rows 48
// to 50 run from column 0 to 190, and the fills at column 194 and in rows 48 to 50 extend past the
// layout's bottom edge.
constexpr std::string_view kLevel5Scenery = R"({
  "format": "orv2-scenery/2",
  "fills": [
    {"at": [0, 23], "size": [190, 9], "tiles": [[127]]},
    {"at": [190, 23], "size": [4, 9], "tiles": [[29, 31, 31, 31]]},
    {"at": [194, 23], "size": [1, 28], "tiles": [[31]]},
    {"at": [192, 32], "size": [2, 19], "tiles": [[31]]},
    {"at": [191, 36], "size": [1, 15], "tiles": [[31]]},
    {"at": [1, 47], "size": [2, 4], "tiles": [[80]]},
    {"at": [13, 47], "size": [3, 4], "tiles": [[80]]},
    {"at": [0, 48], "size": [1, 3], "tiles": [[80]]},
    {"at": [3, 48], "size": [10, 3], "tiles": [[80]]},
    {"at": [16, 48], "size": [174, 3], "tiles": [[80]]},
    {"at": [190, 48], "size": [1, 3], "tiles": [[29]]}
  ]
})";

// Level 29's fills all stay inside the layout. The widest spans columns 4 to 175 over rows 11 to
// 15, and a three-column strip at columns 176 to 178 runs from row 17 to row 35. Rows 32 to 35 are
// covered below, and row 31 only over columns 28 to 64.
constexpr std::string_view kLevel29Scenery = R"({
  "format": "orv2-scenery/2",
  "fills": [
    {"at": [0, 11], "size": [4, 5], "tiles": [[43, 44, 40, 40]]},
    {"at": [4, 11], "size": [172, 5], "tiles": [[40]]},
    {"at": [2, 16], "size": [74, 1], "tiles": [[40]]},
    {"at": [138, 16], "size": [38, 1], "tiles": [[40]]},
    {"at": [176, 17], "size": [3, 2], "tiles": [[42], [45]]},
    {"at": [176, 19], "size": [3, 17], "tiles": [[45]]},
    {"at": [28, 31], "size": [37, 5], "tiles": [[45]]},
    {"at": [0, 32], "size": [28, 4], "tiles": [[45]]},
    {"at": [65, 32], "size": [111, 4], "tiles": [[45]]}
  ]
})";

// Level 2's text uses the expanded level's coordinates, so its fills reach columns past 255 and
// rows past 47. The fill at (273, 7) covers columns 273 to 288 and rows 7 to 72. Most fills repeat
// a one-row pattern of two ids across their columns, and the fill at (78, 28) is the only single
// cell.
constexpr std::string_view kLevel2Scenery = R"({
  "format": "orv2-scenery/2",
  "fills": [
    {"at": [-16, 0], "size": [17, 27], "tiles": [[34, 35]]},
    {"at": [64, 0], "size": [209, 16], "tiles": [[34, 35]]},
    {"at": [273, 7], "size": [16, 66], "tiles": [[35, 34]]},
    {"at": [1, 16], "size": [31, 16], "tiles": [[35, 34]]},
    {"at": [272, 16], "size": [1, 57], "tiles": [[34]]},
    {"at": [0, 27], "size": [1, 5], "tiles": [[34]]},
    {"at": [78, 28], "size": [1, 1], "tiles": [[1]]},
    {"at": [28, 32], "size": [121, 9], "tiles": [[34, 35]]},
    {"at": [160, 32], "size": [33, 18], "tiles": [[34, 35]]},
    {"at": [193, 32], "size": [4, 2], "tiles": [[34, 34, 35]]},
    {"at": [197, 32], "size": [28, 16], "tiles": [[35, 34]]},
    {"at": [193, 34], "size": [4, 18], "tiles": [[35, 34]]},
    {"at": [28, 41], "size": [117, 9], "tiles": [[34, 35]]},
    {"at": [197, 48], "size": [14, 3], "tiles": [[35, 34]]},
    {"at": [28, 50], "size": [65, 1], "tiles": [[34, 35]]},
    {"at": [93, 50], "size": [36, 1], "tiles": [[34]]},
    {"at": [129, 50], "size": [16, 23], "tiles": [[35, 34]]},
    {"at": [176, 50], "size": [17, 3], "tiles": [[34, 35]]},
    {"at": [128, 51], "size": [1, 22], "tiles": [[34]]},
    {"at": [197, 51], "size": [12, 1], "tiles": [[35, 34]]},
    {"at": [145, 64], "size": [127, 9], "tiles": [[35, 34]]}
  ]
})";

// Level 3's text also uses expanded coordinates, but its fills stay within columns 0 to 243 and
// rows -2 to 37. The three fills at column 192 band rows 0 to 2, 3 to 12 and 13 to 15 with two
// ids, and the same three-band order recurs from row 16 at columns 32, 144 and 224.
constexpr std::string_view kLevel3Scenery = R"({
  "format": "orv2-scenery/2",
  "fills": [
    {"at": [67, -2], "size": [177, 2], "tiles": [[40]]},
    {"at": [192, 0], "size": [52, 3], "tiles": [[40]]},
    {"at": [192, 3], "size": [52, 10], "tiles": [[39]]},
    {"at": [192, 13], "size": [52, 3], "tiles": [[40]]},
    {"at": [1, 16], "size": [1, 4], "tiles": [[55], [55]]},
    {"at": [2, 16], "size": [1, 1], "tiles": [[55]]},
    {"at": [32, 16], "size": [64, 3], "tiles": [[40]]},
    {"at": [144, 16], "size": [32, 3], "tiles": [[40]]},
    {"at": [200, 16], "size": [8, 1], "tiles": [[40]]},
    {"at": [224, 16], "size": [20, 3], "tiles": [[40]]},
    {"at": [32, 19], "size": [64, 8], "tiles": [[39]]},
    {"at": [144, 19], "size": [32, 6], "tiles": [[39]]},
    {"at": [224, 19], "size": [20, 5], "tiles": [[39]]},
    {"at": [1, 21], "size": [1, 2], "tiles": [[55]]},
    {"at": [1, 24], "size": [1, 7], "tiles": [[55], [55]]},
    {"at": [2, 24], "size": [4, 1], "tiles": [[55]]},
    {"at": [224, 24], "size": [20, 14], "tiles": [[40]]},
    {"at": [3, 25], "size": [3, 2], "tiles": [[55]]},
    {"at": [144, 25], "size": [35, 13], "tiles": [[40]]},
    {"at": [2, 26], "size": [1, 3], "tiles": [[55]]},
    {"at": [143, 26], "size": [1, 12], "tiles": [[40]]},
    {"at": [3, 27], "size": [1, 4], "tiles": [[55]]},
    {"at": [5, 27], "size": [1, 4], "tiles": [[55]]},
    {"at": [32, 27], "size": [68, 11], "tiles": [[40]]},
    {"at": [4, 28], "size": [1, 3], "tiles": [[55]]},
    {"at": [179, 29], "size": [3, 9], "tiles": [[40]]},
    {"at": [2, 30], "size": [1, 1], "tiles": [[55]]},
    {"at": [0, 32], "size": [2, 6], "tiles": [[55]]},
    {"at": [2, 32], "size": [4, 2], "tiles": [[56, 58, 59, 59], [55, 55, 56, 58]]},
    {"at": [6, 32], "size": [26, 1], "tiles": [[40]]},
    {"at": [100, 32], "size": [43, 6], "tiles": [[40]]},
    {"at": [182, 32], "size": [42, 6], "tiles": [[40]]},
    {"at": [6, 33], "size": [4, 2], "tiles": [[59, 40, 40, 40]]},
    {"at": [10, 33], "size": [22, 5], "tiles": [[40]]},
    {"at": [2, 34], "size": [2, 4], "tiles": [[55]]},
    {"at": [4, 34], "size": [2, 2], "tiles": [[56, 58], [55, 55]]},
    {"at": [6, 35], "size": [4, 3], "tiles": [[55, 40, 40, 40]]},
    {"at": [4, 36], "size": [2, 2], "tiles": [[55]]}
  ]
})";

// Pairs level numbers 1, 4, 5 and 29 with their texts, whose coordinates are those of the 256 x
// 48-cell layout.
constexpr std::array<BuiltinScenery, 4> kBundledScenery{{
    {1, kLevel1Scenery},
    {4, kLevel4Scenery},
    {5, kLevel5Scenery},
    {29, kLevel29Scenery},
}};

// The expanded layouts' scenery, in the expanded levels' cell coordinates.
constexpr std::array<BuiltinScenery, 2> kBundledExpandedScenery{{
    {2, kLevel2Scenery},
    {3, kLevel3Scenery},
}};

}  // namespace

// Returns a view over a static array, so the span stays valid for the whole run and copies
// nothing.
std::span<const BuiltinScenery> bundled_scenery() {
  return kBundledScenery;
}
// Likewise a view over static storage; these two texts place their cells in the expanded levels'
// coordinates, not the 256 x 48 layout's.
std::span<const BuiltinScenery> bundled_expanded_scenery() {
  return kBundledExpandedScenery;
}

}  // namespace orv2::level_docs

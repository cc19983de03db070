/*
 * Tests that stepping runs through all 37 filter choices and wraps both ways, that tokens are
 * coloured by layer and shade, and that Vqc's layers match the compatibility palette of the
 * header. The Vqc test computes its expected colours from the same header, so it holds whichever
 * set that header selects.
 */
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/video/hardware_palettes.hpp"
#include "core/video/vqx.hpp"
#include "desktop/settings/filter.hpp"

namespace orv2::desktop::settings {
namespace {

// Zero-filled header for palette(); only Vqc reads it.
constexpr std::array<std::uint8_t, video::kCartridgeHeaderBytes> kNoHeader{};

std::vector<std::uint8_t> colorize(const Filter& filter, std::vector<std::uint8_t> tokens) {
  std::vector<std::uint8_t> rgba;
  filter.palette(kNoHeader).colorize(tokens, rgba);
  return rgba;
}

TEST(FilterChoices, StepThroughAllThirtySevenAndWrapBothWays) {
  struct Case {
    Filter from;
    int delta;
    Filter want;
  };
  // vqt(40) counts as index 0, so one step lands on Vqa; Vqb's stray preset 9 is dropped by
  // stepping.
  const Case cases[] = {
      {{FilterKind::Vqc, 0}, 1, Filter::vqt(0)},
      {Filter::vqt(7), 1, Filter::vqt(8)},
      {Filter::vqt(31), 1, {FilterKind::Amber, 0}},
      {{FilterKind::Amber, 0}, 1, {FilterKind::Gray, 0}},
      {{FilterKind::Gray, 0}, -1, {FilterKind::Amber, 0}},
      {Filter::vqt(0), -1, {FilterKind::Vqc, 0}},
      {Filter::vqt(40), 1, {FilterKind::Vqa, 0}},  // an impossible preset counts as Gray
      {{FilterKind::Vqb, 9}, 1, {FilterKind::Vqc, 0}},  // a stray preset byte is dropped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.from.stepped(c.delta), c.want) << c.from.label() << " by " << c.delta;
  }
  Filter filter{FilterKind::Gray, 0};
  std::vector<Filter> seen;
  // Starting at Gray, each step's choice_index must equal the number of steps taken; 37 steps
  // return to Gray.
  for (std::size_t i = 0; i < kFilterChoiceCount; ++i) {
    EXPECT_EQ(filter.choice_index(), i);
    seen.push_back(filter);
    filter = filter.stepped(1);
  }
  EXPECT_EQ(filter, (Filter{FilterKind::Gray, 0}));
  EXPECT_EQ(seen[36], (Filter{FilterKind::Amber, 0}));
}

TEST(FilterPalette, ColoursTokensByLayerAndShade) {
  // Tokens: (0,0), (2,3), palette 7 shade 1 -> layer 2.
  EXPECT_EQ(colorize({FilterKind::Gray, 0}, {0, 11, 29}),
            (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xAA, 0xAA, 0xAA, 0xFF}));
  EXPECT_EQ(colorize({FilterKind::Amber, 0}, {1}), (std::vector<std::uint8_t>{0xE6, 0xAA, 0x50, 0xFF}));
  // Token 7 is palette 1, shade 3: Vqa's darkest colour.
  EXPECT_EQ(colorize({FilterKind::Vqa, 0}, {7}), (std::vector<std::uint8_t>{0x0F, 0x38, 0x0F, 0xFF}));
  // VQT 1-B: shade 3 of every layer is black; VQT 2-C's shade 2 is 7B31EF.
  EXPECT_EQ(colorize(Filter::vqt(1), {3, 7, 11}),
            (std::vector<std::uint8_t>{0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}));
  EXPECT_EQ(colorize(Filter::vqt(10), {2}), (std::vector<std::uint8_t>{0x7B, 0x31, 0xEF, 0xFF}));
  EXPECT_EQ(colorize(Filter::vqt(31), {0}), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xCE, 0xFF}));
}

TEST(FilterPalette, VqcFollowsTheCartridgeHeader) {
  // The expected words come from the same lookup that palette() uses for Vqc.
  const video::CompatPaletteSet set = video::compat_palette_for_header(kNoHeader);
  const FilterPalette palette = Filter{FilterKind::Vqc, 0}.palette(kNoHeader);
  const auto rgb = [](std::uint16_t word) {
    const video::Rgb c = video::bgr555_to_rgb888(word);
    return std::array<std::uint8_t, 3>{c.r, c.g, c.b};
  };
  for (std::size_t shade = 0; shade < 4; ++shade) {
    EXPECT_EQ(palette.layers[0][shade], rgb(set.background[shade]));
    EXPECT_EQ(palette.layers[1][shade], rgb(set.object0[shade]));
    EXPECT_EQ(palette.layers[2][shade], rgb(set.object1[shade]));
  }
}

}  // namespace
}  // namespace orv2::desktop::settings

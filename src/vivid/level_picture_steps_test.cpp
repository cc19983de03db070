/*
 * Tests the candidate order of find_palette_block and the per-pixel palette-set choice of
 * compose_vivid_span. The search tests use a table in which every block's byte names the block, so
 * a match proves exactly which block was found. The compose tests give the two sets colours that
 * never overlap and read each output pixel back to 'A' or 'B' to see which set was taken. A final
 * test checks span bounds and how errors leave `out`.
 */
#include "vivid/level_picture_steps.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace orv2::vivid {
namespace {

using video::VqxSample;

// A table of 16 groups whose every block is filled with its own byte: block k of group x holds
// the byte x * 4 + k + 1.
std::vector<std::uint8_t> block_table() {
  std::vector<std::uint8_t> table(16 * kPaletteGroupBytes);
  // i / 64 is the block's index across the whole table. Group 5 block 1 is offset 0x540, block 21,
  // so it holds 22, which equals 5 * 4 + 1 + 1. The 16 groups give 64 distinct bytes, 1 through
  // 64.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i / kPaletteBlockBytes + 1);
  return table;
}

std::vector<std::uint8_t> palette_of(std::size_t group, std::size_t block) {
  // Uses the same formula as block_table. Group 40 gives 161, a byte that appears nowhere in the
  // 16-group table, so that case can only miss.
  return std::vector<std::uint8_t>(kPaletteBlockBytes, static_cast<std::uint8_t>(group * 4 + block + 1));
}

TEST(FindPaletteBlock, CandidateOrder) {
  const auto table = block_table();
  struct Case {
    const char* name;
    PaletteBlockSearch search;
    std::vector<std::uint8_t> palette;
    std::optional<std::size_t> offset;
  };
  // end_group is exclusive, so the range 2..5 excludes group 5. The preferred group is searched
  // even when it lies outside the range. Preferred block 9 of group 1 lands at offset 832, inside
  // group 3, whose byte is 14 rather than 6. The loop over blocks 0..3 therefore finds block 1 at
  // 256 + 64.
  const std::vector<Case> cases = {
      {"found in the range", {std::nullopt, 2, 6, 0}, palette_of(5, 3), 5 * 256 + 3 * 64},
      {"outside the range", {std::nullopt, 2, 5, 0}, palette_of(5, 3), std::nullopt},
      {"the preferred group outside the range", {9, 2, 5, 1}, palette_of(9, 2), 9 * 256 + 2 * 64},
      {"the preferred group alone with an empty range", {7, 3, 3, 0}, palette_of(7, 0), 7 * 256},
      {"empty range, nothing preferred", {std::nullopt, 3, 3, 0}, palette_of(3, 0), std::nullopt},
      {"a group past the table", {40, 0, 0, 0}, palette_of(40, 0), std::nullopt},
      {"a preferred block past the group's four", {std::nullopt, 1, 2, 9}, palette_of(1, 1), 256 + 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_palette_block(c.search, table, c.palette), c.offset) << c.name;
  }
  // Equal blocks: the preferred block wins over block 0, the preferred group over the range.
  auto twins = table;
  std::fill_n(twins.begin() + 2 * 256, 64, std::uint8_t{0xEE});
  std::fill_n(twins.begin() + 2 * 256 + 3 * 64, 64, std::uint8_t{0xEE});
  std::fill_n(twins.begin() + 8 * 256 + 3 * 64, 64, std::uint8_t{0xEE});
  const std::vector<std::uint8_t> ee(64, 0xEE);
  // Groups are scanned in ascending order, so group 2 is reached before group 8. Within group 2
  // the preferred block 3 is tried before block 0.
  EXPECT_EQ(find_palette_block({std::nullopt, 0, 16, 3}, twins, ee), 2 * 256 + 3 * 64);
  // No group holds 0xEE at block 1, so the loop over group 2 finds block 0 first.
  EXPECT_EQ(find_palette_block({std::nullopt, 0, 16, 1}, twins, ee), 2 * 256);
  // Group 8 is tried first as the preferred group. Its block 1 misses, so the loop falls back to
  // blocks 0..3 and finds block 3, ahead of group 2's twins.
  EXPECT_EQ(find_palette_block({8, 0, 16, 1}, twins, ee), 8 * 256 + 3 * 64);
}

// Two palette sets that differ in every colour, so each pixel shows which one it took.
struct Sets {
  video::VqxPalettes a;
  video::VqxPalettes b;
};
Sets sets() {
  std::vector<std::uint8_t> red(64), blue(64);
  // Set A gets 0x1F in every even byte and set B 0x7C in every odd byte. This yields a full first
  // colour byte for A and a full third byte for B, which is what chosen_sets reads.
  for (std::size_t i = 0; i < 64; i += 2) red[i] = 0x1F, blue[i + 1] = 0x7C;
  return {*video::VqxPalettes::from_ram(red, red), *video::VqxPalettes::from_ram(blue, blue)};
}

constexpr VqxSample kColour1 = {0, 1, 0};
constexpr VqxSample kNoObject = {video::kVqxNoObject, 0, 0};
constexpr VqxSample kMaskEmpty = {video::kVqxNoObject, 0, 0};
constexpr VqxSample kMaskDrawn = {0, 1, 0};

// 'A' or 'B' for each output pixel.
std::string chosen_sets(const std::vector<std::uint8_t>& out) {
  std::string sets;
  // '?' flags a pixel that matches neither set.
  for (std::size_t i = 0; i < out.size(); i += 3) sets += out[i] == 0xFF ? 'A' : out[i + 2] == 0xFF ? 'B' : '?';
  return sets;
}

TEST(ComposeVividSpan, MaskAndLevelColumnChooseTheSet) {
  const Sets s = sets();
  struct Case {
    const char* name;
    std::size_t samples;
    VividSpanLayout layout;
    std::vector<VqxSample> mask;
    std::string expected;
  };
  // In the mask-bounds case the mask has only two cells, so x 2 and 3 fall outside it and take B.
  // In the output-base case, base 5 with width 4 places the samples at (1, 1) and (2, 1). These
  // are mask cells 5 (drawn, so B) and 6 (empty, so A).
  const std::vector<Case> cases = {
      // Scale 2, width 320: pixels 0, 1, 320, 321 share console pixel (0, 0); 640 is on console row 1.
      {"scaled console pixels", 642, {0, 320, 2, 0, 0, 160},
       [] {
         // The mask holds two console rows of 160 cells each.
         std::vector<VqxSample> m(160 * 2, kMaskEmpty);
         m[0] = kMaskDrawn;    // console (0, 0)
         m[160] = kMaskDrawn;  // console (0, 1)
         return m;
       }(),
       [] {
         std::string e(642, 'A');
         // Picture pixel 640 is y 2, x 0, which is console row 1 and so mask cell 160, a drawn
         // cell.
         e[0] = e[1] = e[320] = e[321] = e[640] = e[641] = 'B';
         return e;
       }()},
      // Level columns 254, 255, 256, 257 from scroll 254.
      {"the level's right edge", 4, {0, 4, 1, 0, 254, 4}, std::vector<VqxSample>(4, kMaskEmpty), "AABB"},
      // Left of the offset the step rounds down: x0 3, scale 2, scroll 0 gives columns -2, -1, -1, 0.
      {"left of the offset", 4, {0, 8, 2, 3, 0, 4}, std::vector<VqxSample>(4, kMaskEmpty), "AAAA"},
      // Columns 254, 255, 255, 256: rounding towards zero would give 255, 255, 256, 256.
      {"left of the offset near the edge", 4, {0, 8, 2, 3, 256, 4}, std::vector<VqxSample>(4, kMaskEmpty), "AAAB"},
      {"a mask index outside the mask", 4, {0, 4, 1, 0, 0, 4}, std::vector<VqxSample>(2, kMaskEmpty), "AABB"},
      {"an output base inside the picture", 2, {5, 4, 1, 0, 0, 4}, {kMaskEmpty, kMaskDrawn, kMaskEmpty, kMaskEmpty,
                                                                   kMaskEmpty, kMaskDrawn, kMaskEmpty, kMaskEmpty},
       "BA"},
  };
  for (const Case& c : cases) {
    const std::vector<VqxSample> background(c.samples, kColour1);
    const std::vector<VqxSample> objects(c.samples, kNoObject);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(compose_vivid_span(background, objects, 0, c.samples, c.layout, c.mask, s.a, s.b, out)) << c.name;
    EXPECT_EQ(chosen_sets(out), c.expected) << c.name;
  }
}

TEST(ComposeVividSpan, SampleRangeAndErrors) {
  const Sets s = sets();
  const std::vector<VqxSample> mask(8, kMaskEmpty);
  std::vector<VqxSample> background(8, kColour1);
  const std::vector<VqxSample> objects(8, kNoObject);
  std::vector<std::uint8_t> out = {9, 9, 9};
  // The span 2..5 is three samples, so nine bytes are appended after the three already there.
  ASSERT_TRUE(compose_vivid_span(background, objects, 2, 5, {0, 8, 1, 0, 0, 8}, mask, s.a, s.b, out));
  EXPECT_EQ(out.size(), 3u + 9u) << "appended after what was there";
  out.clear();
  // An end of 9 exceeds both 8-sample rows, so the call fails before appending anything.
  EXPECT_EQ(compose_vivid_span(background, objects, 0, 9, {0, 8, 1, 0, 0, 8}, mask, s.a, s.b, out).error(),
            video::VqxError::frame_length(8, 8));
  EXPECT_TRUE(out.empty());
  // With this sample changed, composing stops at index 3 and keeps the three pixels before it.
  background[3].palette = 8;
  EXPECT_EQ(compose_vivid_span(background, objects, 0, 8, {0, 8, 1, 0, 0, 8}, mask, s.a, s.b, out).error(),
            video::VqxError::invalid_index(1, 8));
  EXPECT_EQ(out.size(), 9u) << "the three pixels before the bad sample";
}

}  // namespace
}  // namespace orv2::vivid

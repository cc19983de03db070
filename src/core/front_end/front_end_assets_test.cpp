/*
 * Exercises FrontEndAssets::create with the fixture's valid block set, spoiling one or two blocks
 * per case to check which error comes back. It also checks that a valid set is kept as given and
 * that each tape number maps to its slot inside the stored block.
 */
#include "core/front_end/front_end_assets.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/world_docs.hpp"

namespace orv2::front_end {
namespace {

// Passes the fixture's blocks to create in its parameter order, so the error order under test is
// the order create checks them.
std::expected<FrontEndAssets, std::string> create(test::FrontEndFiles f) {
  return FrontEndAssets::create(std::move(f.title_vram), std::move(f.title_tilemap),
                                std::move(f.file_select_vram), std::move(f.file_select_tilemap),
                                std::move(f.demo_tapes));
}

TEST(FrontEndAssets, FirstWrongBlockInFieldOrderFails) {
  struct Case {
    const char* name;
    void (*apply)(test::FrontEndFiles& f);
    const char* error;
  };
  const Case cases[] = {
      {"title vram 6000", [](test::FrontEndFiles& f) { f.title_vram.resize(6000); },
       "title_vram is 6000 bytes, expected 6144"},
      {"title tilemap 1025", [](test::FrontEndFiles& f) { f.title_tilemap.resize(1025); },
       "title_tilemap is 1025 bytes, expected 1024"},
      {"file select vram empty", [](test::FrontEndFiles& f) { f.file_select_vram.clear(); },
       "file_select_vram is 0 bytes, expected 6144"},
      {"file select tilemap 6144", [](test::FrontEndFiles& f) { f.file_select_tilemap.resize(6144); },
       "file_select_tilemap is 6144 bytes, expected 1024"},
      {"demo tapes 1023", [](test::FrontEndFiles& f) { f.demo_tapes.resize(1023); },
       "demo_tapes is 1023 bytes, expected 1024"},
      {"two wrong: the earlier is named",
       [](test::FrontEndFiles& f) {
         // Both blocks are wrong, but title_tilemap comes earlier in create's order, so it is the
         // one named.
         f.demo_tapes.clear();
         f.title_tilemap.clear();
       },
       "title_tilemap is 0 bytes, expected 1024"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh valid set, so only the block that apply changes can be wrong.
    auto files = test::front_end_files();
    c.apply(files);
    const auto result = create(std::move(files));
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name;
  }
}

TEST(FrontEndAssets, KeepsTheBlocksAndTapesLastFirst) {
  const auto files = test::front_end_files();
  // files is const, so the by-value parameter receives a copy, and files stays whole for the
  // comparisons that follow.
  const auto assets = create(files);
  ASSERT_TRUE(assets);
  EXPECT_TRUE(std::ranges::equal(assets->title_vram(), files.title_vram));
  EXPECT_TRUE(std::ranges::equal(assets->file_select_tilemap(), files.file_select_tilemap));
  struct Case {
    std::uint8_t n;
    std::size_t offset;
  };
  // Comparing data pointers shows each tape is a view into the stored block. Numbers 4 and 255
  // wrap through n & 3 to tapes 0 and 3.
  for (const auto c : {Case{0, 768}, Case{1, 512}, Case{3, 0}, Case{4, 768}, Case{255, 0}}) {
    EXPECT_EQ(assets->demo_tape(c.n).data(), assets->demo_tapes().data() + c.offset) << int(c.n);
  }
}

}  // namespace
}  // namespace orv2::front_end

#include "desktop/window/icon_file.hpp"

#include <gtest/gtest.h>

#include "desktop/window/app_icon.hpp"

namespace orv2::desktop::window {
namespace {

std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

TEST(AppIcon, TheWindowsPictureIsTheDrawingAt32Pixels) {
  const std::vector<std::uint8_t> drawn = draw_app_icon(kIconSide);
  ASSERT_EQ(drawn.size(), kIconBytes);
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), app_icon_rgba().begin()));
  // Transparent corners, the badge's colour just inside the left edge's middle, the gem's lit facet left of centre.
  for (const int side : kIconGroupSides) {
    const std::vector<std::uint8_t> icon = draw_app_icon(side);
    const auto pixel = [&](int x, int y) { return &icon[static_cast<std::size_t>((y * side + x) * 4)]; };
    EXPECT_EQ(pixel(0, 0)[3], 0) << side;
    EXPECT_EQ(pixel(1, side / 2)[3], 0xFF) << side;
    EXPECT_EQ(pixel(1, side / 2)[0], 0x24) << side;
    EXPECT_EQ(pixel(side / 2 - 1 - side / 16, side / 2)[0], 0xFF) << side;
  }
}

// The group read back as a loader would: the directory, each entry's size and offset, and the
// bitmaps bottom-up in BGRA with their masks.
TEST(IconFile, HoldsTheGroupFrom16To256Pixels) {
  const std::vector<IconImage> group = app_icon_group();
  const std::vector<std::uint8_t> file = windows_icon_file(group);
  ASSERT_GE(file.size(), 6u);
  EXPECT_EQ(le16(file, 0), 0u);
  EXPECT_EQ(le16(file, 2), 1u);
  ASSERT_EQ(le16(file, 4), 6u);
  std::size_t next = 6 + 16 * 6;
  for (std::size_t i = 0; i < 6; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::uint32_t side = static_cast<std::uint32_t>(kIconGroupSides[i]);
    SCOPED_TRACE(side);
    EXPECT_EQ(file[entry], side % 256);
    EXPECT_EQ(file[entry + 1], side % 256);
    EXPECT_EQ(le16(file, entry + 4), 1u);
    EXPECT_EQ(le16(file, entry + 6), 32u);
    const std::uint32_t mask_row = (side + 31) / 32 * 4;
    const std::uint32_t size = le32(file, entry + 8);
    EXPECT_EQ(size, 40 + side * side * 4 + mask_row * side);
    const std::uint32_t offset = le32(file, entry + 12);
    ASSERT_EQ(offset, next);
    next += size;
    ASSERT_LE(next, file.size());
    EXPECT_EQ(le32(file, offset), 40u);
    EXPECT_EQ(le32(file, offset + 4), side);
    EXPECT_EQ(le32(file, offset + 8), side * 2);
    // Rows are stored bottom-up: the badge's pixel (1, side/2) is in stored row side-1-side/2.
    const std::vector<std::uint8_t>& rgba = group[i].rgba;
    const auto bgra = [&](std::uint32_t x, std::uint32_t y) {
      const std::size_t at = offset + 40 + (std::size_t{side - 1 - y} * side + x) * 4;
      return std::vector<std::uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(at),
                                       file.begin() + static_cast<std::ptrdiff_t>(at) + 4);
    };
    const std::size_t mid = (std::size_t{side / 2} * side + 1) * 4;
    EXPECT_EQ(bgra(1, side / 2), (std::vector<std::uint8_t>{rgba[mid + 2], rgba[mid + 1], rgba[mid], rgba[mid + 3]}));
    // The mask marks the transparent top-left corner and leaves the badge's left edge clear.
    const std::size_t masks = offset + 40 + std::size_t{side} * side * 4;
    EXPECT_EQ(file[masks + std::size_t{side - 1} * mask_row] & 0x80, 0x80);
    EXPECT_EQ(file[masks + std::size_t{side - 1 - side / 2} * mask_row] & 0x40, 0);
  }
  EXPECT_EQ(next, file.size());
}

}  // namespace
}  // namespace orv2::desktop::window

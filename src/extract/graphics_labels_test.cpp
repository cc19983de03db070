#include "extract/graphics_labels.hpp"

#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::extract {
namespace {

// A small image whose graphics table of three entries lies at 0x10.
std::vector<std::uint8_t> image_with_table(std::initializer_list<std::uint8_t> entries) {
  std::vector<std::uint8_t> image(0x10, 0);
  image.insert(image.end(), entries);
  return image;
}

TEST(GraphicsLabels, EntriesResolveThroughTheTable) {
  const auto image = image_with_table({
      0x1B, 0x99, 0x00, 0x40,  // bank 0x1B, 0x4000: 0x6C000
      0x06, 0x00, 0x00, 0x58,  // bank 6, 0x5800: 0x19800
      0x1F, 0x00, 0xC0, 0x6E,  // bank 0x1F, 0x6EC0: 0x7EEC0, no block there
      0x1B, 0x00, 0x00, 0x80,  // address byte 3 of 0x80: outside the window
      0x07, 0x00, 0x00,        // cut short
  });
  EXPECT_EQ(lookup_gfx_label(image, 0x10, 0),
            (GraphicsLookup{"GFX_TilesetVelloZone1", "gfx/tilesets/vellozone1.2bpp", 0x1B, 0x6C000}));
  EXPECT_EQ(lookup_gfx_label(image, 0x10, 1),
            (GraphicsLookup{"GFX_EnemiesClassic", "gfx/enemies/classic.2bpp", 0x06, 0x19800}));
  EXPECT_EQ(lookup_gfx_label(image, 0x10, 2).error(), "no graphics label at ROM $7EEC0");
  EXPECT_EQ(lookup_gfx_label(image, 0x10, 3).error(), "$8000 is outside $4000-$7FFF");
  EXPECT_EQ(lookup_gfx_label(image, 0x10, 4).error(), "gfx table truncated at ROM $00020");
}

TEST(GraphicsLabels, TableHoldsSeventyDistinctBlocks) {
  const auto rows = graphics_labels();
  ASSERT_EQ(rows.size(), 70u);
  std::set<std::uint32_t> offsets;
  std::set<std::string_view> labels;
  for (const auto& row : rows) {
    offsets.insert(row.offset);
    labels.insert(row.label);
    EXPECT_TRUE(row.file.starts_with("gfx/") && row.file.ends_with(".2bpp")) << row.file;
    EXPECT_EQ(graphics_label_at(row.offset)->label, row.label);
  }
  EXPECT_EQ(offsets.size(), 70u);
  EXPECT_EQ(labels.size(), 70u);
  EXPECT_EQ(rows.front().label, "GFX_Vello");
  EXPECT_EQ(rows.back().label, "GFX_EnemiesGourdinZoneBoss");
  EXPECT_FALSE(graphics_label_at(0x18001));
}

}  // namespace
}  // namespace orv2::extract

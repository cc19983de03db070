/*
 * Pins the little-endian byte order, a read that ends exactly at the image's end, and the error
 * texts of both reads.
 */
#include "extract/rom_reads.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace orv2::extract {
namespace {

TEST(RomReads, WordsAreLittleEndianAndStayInsideTheImage) {
  const std::vector<std::uint8_t> image{0x34, 0x12, 0xCD, 0xAB};
  EXPECT_EQ(read_rom_word(image, 0), 0x1234);
  EXPECT_EQ(read_rom_word(image, 2), 0xABCD) << "a word ending at the image's end";
  EXPECT_EQ(read_rom_word(image, 3).error(), "word truncated at ROM $00003");
  // An offset where offset + 2 would wrap in 32 bits must still fail rather than read from the
  // start of the image.
  EXPECT_EQ(read_rom_word(image, 0xFFFFFFFF).error(), "word truncated at ROM $FFFFFFFF");
}

TEST(RomReads, SlicesNameTheirLabelWhenCutShort) {
  const std::vector<std::uint8_t> image{1, 2, 3, 4, 5};
  struct Case {
    std::uint32_t offset;
    std::size_t length;
    std::vector<std::uint8_t> bytes;
    std::string error;
  };
  // With five bytes, (5, 0) is the one in-range empty slice. (6, 0) fails even though it asks for
  // nothing, and (3, 3) fails because it needs one byte past the end.
  const Case cases[] = {
      {1, 3, {2, 3, 4}, ""},
      {0, 5, {1, 2, 3, 4, 5}, ""},
      {5, 0, {}, ""},
      {3, 3, {}, "HUD template truncated at ROM $00003"},
      {6, 0, {}, "HUD template truncated at ROM $00006"},
      {0x7EA, 20, {}, "HUD template truncated at ROM $007EA"},
  };
  for (const auto& c : cases) {
    const auto slice = rom_slice(image, c.offset, c.length, "HUD template");
    if (c.error.empty()) {
      ASSERT_TRUE(slice) << c.offset;
      EXPECT_EQ(std::vector<std::uint8_t>(slice->begin(), slice->end()), c.bytes) << c.offset;
    } else {
      EXPECT_EQ(slice.error(), c.error) << c.offset;
    }
  }
}

}  // namespace
}  // namespace orv2::extract

/*
 * Checks choosing a colour palette set from a cartridge header. The title bytes are summed modulo
 * 256 and looked up in the checksum list in order. The ambiguous entries, from 65 on, also need
 * the title's fourth letter. The publisher test must pass first, or set 0 is used; set 0 is also
 * used for numbers beyond the table and for unlisted checksums.
 */
#include "core/video/hardware_palettes.hpp"

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace orv2::video {
namespace {

using Header = std::array<std::uint8_t, kCartridgeHeaderBytes>;

// A header from the maker itself (old licensee 0x01) whose title bytes sum to `checksum`,
// with `fourth` as the title's fourth letter.
Header header_with_checksum(std::uint8_t checksum, char fourth = 'Q') {
  // Only bytes 0 and 3 of the title are nonzero, so their sum is `checksum` modulo 256. The
  // default 'Q' is in none of the fourth-letter entries.
  Header header{};
  header[3] = static_cast<std::uint8_t>(fourth);
  header[0] = static_cast<std::uint8_t>(checksum - header[3]);
  header[23] = 0x01;
  return header;
}

// Set 0's background comes from palette word 116, and both object palettes from word 16.
const CompatPaletteSet kDefaultSet = {
    {0x7FFF, 0x1BEF, 0x6180, 0x0000}, {0x7FFF, 0x421F, 0x1CF2, 0x0000}, {0x7FFF, 0x421F, 0x1CF2, 0x0000}};

TEST(CompatPalette, DefaultSetAndTableShape) {
  EXPECT_EQ(compat_palette_set_count(), 51u);
  EXPECT_EQ(compat_palette_set(0), kDefaultSet);
  // Set number 51 is past the table and falls back to set 0.
  EXPECT_EQ(compat_palette_set(51), kDefaultSet);
  // Set 5: all three palettes share one run of four words.
  const CompatPalette orange = {0x7FFF, 0x32BF, 0x00D0, 0x0000};
  EXPECT_EQ(compat_palette_set(5), (CompatPaletteSet{orange, orange, orange}));
}

TEST(CompatPalette, LookupsByTitleChecksum) {
  struct Case {
    const char* name;
    Header header;
    std::size_t set;
  };
  // 0xB3 sits at entries 65, 79 and 93, and 0xD3 at 70 and 84, each told apart by its letter.
  // Entry 64 ignores the letter, since letters are checked only from entry 65.
  const Case cases[] = {
      {"checksum entry 0 (0x00) is the default", header_with_checksum(0x00), 0},
      {"entry 1 (0x88)", header_with_checksum(0x88), 4},
      {"entry 2 (0x16)", header_with_checksum(0x16), 5},
      {"entry 30 (0xFF)", header_with_checksum(0xFF), 2},
      {"entry 64 (0x6B), last without a letter", header_with_checksum(0x6B, 'Z'), 39},
      {"0xB3 with letter B is entry 65", header_with_checksum(0xB3, 'B'), 36},
      {"0xB3 with letter U is entry 79", header_with_checksum(0xB3, 'U'), 17},
      {"0xB3 with letter R is entry 93", header_with_checksum(0xB3, 'R'), 29},
      {"0xD3 with letter R is entry 70", header_with_checksum(0xD3, 'R'), 12},
      {"0xD3 with letter I is entry 84", header_with_checksum(0xD3, 'I'), 47},
      {"0xB3 with an unlisted letter", header_with_checksum(0xB3, 'Z'), 0},
      {"an unlisted checksum", header_with_checksum(0x02), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compat_palette_set_for_header(c.header), c.set) << c.name;
    EXPECT_EQ(compat_palette_for_header(c.header), compat_palette_set(c.set)) << c.name;
  }
}

TEST(CompatPalette, ChecksumIsTheTitleSumModulo256) {
  Header header{};
  // 0x41 + ... + 0x50 is 16 × 0x48.8, which is 0x488. Modulo 256 that leaves 0x88, entry 1, set 4.
  const std::string title = "ABCDEFGHIJKLMNOP";  // 0x41..0x50 sum to 0x488
  for (std::size_t i = 0; i < 16; ++i) {
    header[i] = static_cast<std::uint8_t>(title[i]);
  }
  header[23] = 0x01;
  EXPECT_EQ(compat_palette_set_for_header(header), 4u);  // 0x88, entry 1
  // Byte 16 is the first new-licensee byte. With old licensee 0x01 it affects neither the checksum
  // nor the publisher test.
  header[16] = 0x01;                                     // bytes beyond the title don't count
  EXPECT_EQ(compat_palette_set_for_header(header), 4u);
}

TEST(CompatPalette, PublisherTest) {
  struct Case {
    const char* name;
    std::uint8_t old_licensee;
    char new0, new1;
    std::size_t set;
  };
  // 0x33 passes only with the new code '0' then '1'; "10" fails. Any other old licensee fails even
  // with "01".
  const Case cases[] = {
      {"old licensee 0x01", 0x01, 'X', 'X', 4},         {"0x33 with new licensee 01", 0x33, '0', '1', 4},
      {"0x33 with new licensee 08", 0x33, '0', '8', 0}, {"0x33 with new licensee 10", 0x33, '1', '0', 0},
      {"another old licensee", 0x08, '0', '1', 0},
  };
  for (const Case& c : cases) {
    Header header = header_with_checksum(0x88);
    header[16] = static_cast<std::uint8_t>(c.new0);
    header[17] = static_cast<std::uint8_t>(c.new1);
    header[23] = c.old_licensee;
    EXPECT_EQ(compat_palette_set_for_header(header), c.set) << c.name;
  }
}

}  // namespace
}  // namespace orv2::video

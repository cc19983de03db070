#include "extract/level_rle.hpp"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::extract {
namespace {

using Bytes = std::vector<std::uint8_t>;

// `prefix` followed by 0x3000 - `filled` literal bytes of 0x11, so that only the prefix's own
// output is in question.
Bytes padded(Bytes prefix, std::size_t filled) {
  prefix.insert(prefix.end(), kLevelLayoutBytes - filled, 0x11);
  return prefix;
}

TEST(LevelRle, LiteralsAndRunsDecode) {
  struct Case {
    const char* name;
    Bytes prefix;
    Bytes expected_start;
  };
  const Case cases[] = {
      {"literal", {0x05}, {0x05, 0x11}},
      {"run of four", {0x85, 0x03}, {5, 5, 5, 5, 0x11}},
      {"count 1 gives two", {0x80, 0x01}, {0, 0, 0x11}},
      {"literal 0x7F", {0x7F}, {0x7F, 0x11}},
  };
  for (const auto& c : cases) {
    const std::size_t filled = c.expected_start.size() - 1;  // the last expected byte is padding
    const auto out = decompress_level_rle(padded(c.prefix, filled));
    ASSERT_TRUE(out) << c.name << ": " << out.error();
    ASSERT_EQ(out->size(), kLevelLayoutBytes) << c.name;
    EXPECT_EQ(Bytes(out->begin(), out->begin() + static_cast<long>(c.expected_start.size())),
              c.expected_start)
        << c.name;
  }

  // Count 0 stands for 256 more: 257 bytes in all.
  const auto long_run = decompress_level_rle(padded({0x85, 0x00}, 257));
  ASSERT_TRUE(long_run);
  EXPECT_EQ(std::count(long_run->begin(), long_run->end(), 5), 257);
  EXPECT_EQ((*long_run)[257], 0x11);
}

TEST(LevelRle, OutputStopsAtTheLayoutSize) {
  // Runs of 257 reach 0x3000 inside the 48th run; its rest is dropped and the trailing bytes,
  // which would fail on their own, are never read.
  Bytes runs;
  for (int i = 0; i < 48; ++i) runs.insert(runs.end(), {0x9A, 0x00});
  runs.push_back(0x80);
  const auto out = decompress_level_rle(runs);
  ASSERT_TRUE(out) << out.error();
  EXPECT_EQ(out->size(), kLevelLayoutBytes);
  EXPECT_TRUE(std::all_of(out->begin(), out->end(), [](std::uint8_t b) { return b == 0x1A; }));

  // A run byte that is itself the 0x3000th output needs no count, even as the input's last byte.
  Bytes exact(kLevelLayoutBytes - 1, 0x02);
  exact.push_back(0x83);
  const auto last = decompress_level_rle(exact);
  ASSERT_TRUE(last) << last.error();
  EXPECT_EQ(last->back(), 0x03);
}

TEST(LevelRle, InputEndingEarlyFails) {
  struct Case {
    const char* name;
    Bytes input;
    std::string error;
  };
  const Case cases[] = {
      {"100 literals", Bytes(100, 0x01), "Decompressed 100 bytes, expected 12288"},
      {"nothing", {}, "Decompressed 0 bytes, expected 12288"},
      {"run without its count", {0x01, 0x90}, "Unexpected EOF while reading RLE repeat count"},
  };
  for (const auto& c : cases) {
    const auto out = decompress_level_rle(c.input);
    ASSERT_FALSE(out) << c.name;
    EXPECT_EQ(out.error(), c.error) << c.name;
  }
}

}  // namespace
}  // namespace orv2::extract

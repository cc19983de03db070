/*
 * Tests apply_scene_transfer against whole expected blocks. Each case gives where byte 0 lands in
 * block A, how many leading bytes A skips and how many bytes reach B. The test rebuilds both
 * blocks from those numbers and compares them byte for byte.
 */
#include "core/scene/tile_blocks.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace orv2::scene {
namespace {

constexpr const char* kOutside = "scene transfer destination is outside the tile buffers";

TEST(ApplySceneTransfer, BurstsLandInTheBlocksThatHoldTheirAddresses) {
  struct Case {
    const char* name;
    std::uint16_t destination;
    std::size_t length;
    std::size_t block_b;  // 0: none
    int first_a;          // offset in block A of byte 0, or -1 when A gets nothing
    int skipped_a;        // bytes of the burst below 0x8800
    int b_bytes;          // bytes that reach block B
  };
  // Example: 0x87F0 with 32 bytes skips 16 bytes for block A, because they lie below 0x8800, and
  // puts the rest at A offset 0. All 32 bytes reach B at offset 0x7F0.
  const Case cases[] = {
      {"0x8B00 reaches both", 0x8B00, 64, 4096, 0x300, 0, 64},
      {"0x9200 only block A", 0x9200, 64, 4096, 0xA00, 0, 0},
      {"0x8000 only block B", 0x8000, 64, 4096, -1, 64, 64},
      {"across 0x8800", 0x87F0, 32, 4096, 0, 16, 32},
      {"across the end of B", 0x8FF0, 32, 4096, 0x7F0, 0, 16},
      {"a long block B holds 0x9200 too", 0x9200, 64, 6144, 0xA00, 0, 64},
      {"no block B", 0x8B00, 64, 0, 0x300, 0, 0},
      {"last bytes of tile memory", 0x97C0, 64, 4096, 0xFC0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes(c.length);
    // The values run from 1 upward and never equal the 0 fill, so every written byte shows in the
    // comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
    std::vector<std::uint8_t> a(4096, 0), b(c.block_b, 0);
    std::optional<std::span<std::uint8_t>> block_b;
    if (c.block_b != 0) block_b = std::span<std::uint8_t>(b);
    ASSERT_TRUE(apply_scene_transfer(bytes, c.destination, a, block_b)) << c.name;

    std::vector<std::uint8_t> expected_a(4096, 0);
    if (c.first_a >= 0) {
      for (std::size_t i = static_cast<std::size_t>(c.skipped_a); i < bytes.size(); ++i) {
        expected_a[static_cast<std::size_t>(c.first_a) + i - static_cast<std::size_t>(c.skipped_a)] =
            bytes[i];
      }
    }
    EXPECT_EQ(a, expected_a) << c.name;
    std::vector<std::uint8_t> expected_b(c.block_b, 0);
    // Block B is indexed from 0x8000, and the bytes that reach it here are the burst's leading
    // ones.
    for (int i = 0; i < c.b_bytes; ++i)
      expected_b[c.destination - 0x8000u + static_cast<std::size_t>(i)] = bytes[static_cast<std::size_t>(i)];
    EXPECT_EQ(b, expected_b) << c.name;
  }
}

// Each case breaks one check: 0x97F0 + 64 ends at 0x9830, 0x7FF0 starts below 0x8000, and the last
// two give short blocks. A short block B is refused even though 0x9000..0x900F would not reach a
// 4096-byte B.
TEST(ApplySceneTransfer, RefusesWhatDoesNotFitAndWritesNothing) {
  struct Case {
    const char* name;
    std::uint16_t destination;
    std::size_t length;
    std::size_t block_a;
    std::size_t block_b;  // 0: none
  };
  const Case cases[] = {
      {"ends beyond 0x9800", 0x97F0, 64, 4096, 4096},
      {"below 0x8000", 0x7FF0, 32, 4096, 4096},
      {"block A short", 0x9000, 16, 4095, 0},
      {"block B given but short", 0x9000, 16, 4096, 2048},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes(c.length, 0x77);
    std::vector<std::uint8_t> a(c.block_a, 0), b(c.block_b, 0);
    std::optional<std::span<std::uint8_t>> block_b;
    if (c.block_b != 0) block_b = std::span<std::uint8_t>(b);
    const auto result = apply_scene_transfer(bytes, c.destination, a, block_b);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), kOutside) << c.name;
    EXPECT_EQ(a, std::vector<std::uint8_t>(c.block_a, 0)) << c.name;
    EXPECT_EQ(b, std::vector<std::uint8_t>(c.block_b, 0)) << c.name;
  }
}

}  // namespace
}  // namespace orv2::scene

/*
 * Checks the spawn stream functions with small hand-made byte lists: bit-exact unpacking, where
 * unpacking stops, the errors of reading from an image, and the x order check.
 */
#include "core/level_docs/spawn_stream.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace orv2::level_docs {
namespace {

// Builds the expected record with sprite_id and hitbox left zero, as unpack_spawn_stream leaves
// them.
SpawnRecord record(std::uint16_t x, std::uint16_t y, std::uint8_t anim, std::uint8_t mode,
                   std::array<std::uint8_t, 6> raw) {
  SpawnRecord r;
  r.x = x;
  r.y = y;
  r.anim_index = anim;
  r.mode_flag = mode;
  r.raw = raw;
  return r;
}

// The second pack B2 41 0A gives x 0x208, anim 0x40|0x28|2 = 0x6A, mode 0 and y 0x50. The top pack
// uses FE as its first byte because FF would end the stream, so x high tops out at 0x0E.
TEST(SpawnStream, PacksUnpackBitForBit) {
  const std::vector<std::uint8_t> raw{0x1F, 0xE5, 0xA3, 0xB2, 0x41, 0x0A, 0xFF, 0x12, 0x34};
  const auto records = unpack_spawn_stream(raw);
  ASSERT_TRUE(records) << records.error();
  ASSERT_EQ(records->size(), 2u) << "nothing after the end byte is read";
  EXPECT_EQ((*records)[0], record(0xF28, 0x118, 0x47, 1, {0x0F, 0x28, 0x01, 0x01, 0x18, 0x47}));
  EXPECT_EQ((*records)[1], record(0x208, 0x50, 0x6A, 0, {0x02, 0x08, 0x00, 0x00, 0x50, 0x6A}));
  // The highest values of every field.
  const std::vector<std::uint8_t> top{0xFE, 0xFF, 0xFF};
  EXPECT_EQ(unpack_spawn_stream(top).value()[0],
            record(0xEF8, 0x3F8, 0x7F, 1, {0x0E, 0xF8, 0x01, 0x03, 0xF8, 0x7F}));
}

// Seven bytes hold two whole packs and a stray byte, and the stray byte fails the whole call
// instead of giving two records.
TEST(SpawnStream, StreamsWithoutEndByteStopAtTheirLastWholePack) {
  struct Case {
    std::vector<std::uint8_t> raw;
    std::size_t records;
    std::string error;
  };
  const Case cases[] = {
      {{0xFF}, 0, ""},
      {{}, 0, ""},
      {std::vector<std::uint8_t>(6, 0x01), 2, ""},
      {std::vector<std::uint8_t>(7, 0x01), 0, "spawn stream: truncated pack at the stream end"},
      {{0x01, 0x02}, 0, "spawn stream: truncated pack at the stream end"},
  };
  for (const auto& c : cases) {
    const auto records = unpack_spawn_stream(c.raw);
    if (c.error.empty()) {
      ASSERT_TRUE(records) << c.raw.size();
      EXPECT_EQ(records->size(), c.records) << c.raw.size();
    } else {
      EXPECT_EQ(records.error(), c.error) << c.raw.size();
    }
  }
}

// Each case reads the same image from a different start, and errors print the start as five hex
// digits.
TEST(SpawnStream, ReadingFromTheImageNamesTheStreamsStart) {
  // 0..3 filler; a stream at 4 of one pack and the end byte; a whole pack at 8 ending the image.
  const std::vector<std::uint8_t> image{0, 0, 0, 0, 0x10, 0x20, 0x30, 0xFF, 0x01, 0x02, 0x03};
  struct Case {
    std::uint32_t start;
    std::vector<std::uint8_t> stream;
    std::string error;
  };
  const Case cases[] = {
      {4, {0x10, 0x20, 0x30, 0xFF}, ""},
      {7, {0xFF}, ""},
      {8, {}, "spawn stream at $00008: ran past the end of the ROM"},  // the next pack would start at 11
      {9, {}, "spawn stream at $00009: truncated pack"},
      {11, {}, "spawn stream at $0000B: ran past the end of the ROM"},
  };
  for (const auto& c : cases) {
    const auto stream = read_spawn_stream(image, c.start);
    if (c.error.empty()) {
      ASSERT_TRUE(stream) << c.start << ": " << stream.error();
      EXPECT_EQ(std::vector<std::uint8_t>(stream->begin(), stream->end()), c.stream) << c.start;
    } else {
      EXPECT_EQ(stream.error(), c.error) << c.start;
    }
  }
}

// Covers the empty list, a single record and a run of equal x.
TEST(SpawnStream, OrderAllowsEqualX) {
  const auto at = [](std::uint16_t x) { return record(x, 0, 0, 0, {}); };
  EXPECT_TRUE(spawns_sorted_by_x(std::vector<SpawnRecord>{}));
  EXPECT_TRUE(spawns_sorted_by_x(std::vector{at(5)}));
  EXPECT_TRUE(spawns_sorted_by_x(std::vector{at(0x100), at(0x100), at(0x108)}));
  EXPECT_FALSE(spawns_sorted_by_x(std::vector{at(0x108), at(0x100)}));
}

}  // namespace
}  // namespace orv2::level_docs

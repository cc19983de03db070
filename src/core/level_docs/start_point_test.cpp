/*
 * Checks how resolve_level_start picks a level's start: by default it takes the header's spawn and
 * camera, it takes the secret entry when bit 3 (0x08) of the flags is set, and it gives an error
 * when that bit is set but no secret entry is supplied.
 */
#include "core/level_docs/start_point.hpp"

#include <gtest/gtest.h>

namespace orv2::level_docs {
namespace {

TEST(ResolveLevelStart, FlagBit3ChoosesTheSecretEntry) {
  const HeaderStart header{40, 96, 80, 72};  // x, y, camera x, camera y
  const LevelStart secret{112, 1024, 100, 1040};
  struct Case {
    std::uint8_t flags;
    std::optional<LevelStart> secret_entry;
    StartPoint expected;
  };
  // Header values come back swapped in pairs (y before x, camera y before camera x), so {40, 96,
  // 80, 72} becomes {96, 40, 72, 80}. The secret entry keeps its own order and sets the fifth
  // field to 0xFF. The sixth field always echoes the flags, and 0xF7, every bit but bit 3, still
  // gives the header.
  const Case cases[] = {
      {0x00, secret, {96, 40, 72, 80, 0x00, 0x00}},       {0xF7, secret, {96, 40, 72, 80, 0x00, 0xF7}},
      {0x00, std::nullopt, {96, 40, 72, 80, 0x00, 0x00}}, {0x08, secret, {112, 1024, 100, 1040, 0xFF, 0x08}},
      {0x09, secret, {112, 1024, 100, 1040, 0xFF, 0x09}},
  };
  for (const auto& c : cases) {
    auto start = resolve_level_start(header, c.flags, c.secret_entry);
    ASSERT_TRUE(start) << int(c.flags);
    EXPECT_EQ(*start, c.expected) << int(c.flags);
  }
}

TEST(ResolveLevelStart, SecretEntryMissingFromTheManifestIsAnError) {
  // With bit 3 set and no secret entry, the call fails rather than falling back to the header.
  auto start = resolve_level_start(HeaderStart{40, 96, 80, 72}, 0x08, std::nullopt);
  ASSERT_FALSE(start);
  EXPECT_EQ(start.error(), "secret entry requires regenerated level manifest");
}

TEST(ResolveLevelStart, HeaderStartTakesTheHeaderFields) {
  LevelHeader header;
  header.vello_spawn_x = 1;
  header.vello_spawn_y = 2;
  header.camera_start_x = 3;
  header.camera_start_y = 4;
  // header_start carries spawn x=1, y=2 and camera 3, 4 into the same swapped order as a
  // HeaderStart built directly.
  auto start = resolve_level_start(header_start(header), 0, std::nullopt);
  ASSERT_TRUE(start);
  EXPECT_EQ(*start, (StartPoint{2, 1, 4, 3, 0, 0}));
}

}  // namespace
}  // namespace orv2::level_docs

/*
 * Checks identify_rom and unsupported_rom_message against an all-zero image and a one-row list
 * shaped like the shipped row, then checks the form of the shipped row itself.
 */
#include "extract/rom_identity.hpp"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "extract/cartridge_map.hpp"

namespace orv2::extract {
namespace {

constexpr std::string_view kZeroImageSha1 = "6a521e1d2a632c26e53b83d2cc4b0edecfc1e68c";
constexpr std::string_view kZeroImageSha256 =
    "07854d2fef297a06ba81685e660c332de36d5d18d546927d30daad6d7fda1541";

// A row for an image of 0x80000 zero bytes, in the shape of the shipped one.
constexpr std::array<RomIdentity, 1> kZeroImageList{{
    {.key = "ue-v1.0",
     .title = "Orvan Isle 2",
     .sha1 = kZeroImageSha1,
     .revision = "ue-v1.0",
     .size = 0x80000},
}};

TEST(RomIdentity, LengthAndDigestDecide) {
  struct Case {
    const char* name;
    std::size_t length;
    std::size_t changed_byte;  // 0: none
    RomIdentification expected;
    std::string message;
  };
  const std::string changed_sha256 = "02572a351a167a161794463c36b5a99f610ec234d24e927df416619acc2cf2eb";
  const std::string short_sha256 = "c0813d0884752dd3b69d36fa0aee30b52c9cd667d58cb86d8e64fee5c2e4b488";
  const std::string empty_sha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
  // An empty image is not an error: it comes back as RomUnknown with length 0. Any image shorter
  // than 0x80000 skips the SHA-1 but still reports its SHA-256. The image with byte 0x1234 changed
  // keeps the listed length, so only the SHA-1 comparison refuses it.
  const Case cases[] = {
      {"empty", 0, 0, RomUnknown{empty_sha256, 0},
       "Unsupported vanilla ROM (0 bytes, SHA-256 " + empty_sha256 + ")"},
      {"one byte short", 0x7FFFF, 0, RomUnknown{short_sha256, 0x7FFFF},
       "Unsupported vanilla ROM (524287 bytes, SHA-256 " + short_sha256 + ")"},
      {"the listed image", 0x80000, 0, RomKnown{kZeroImageList[0], std::string(kZeroImageSha256)}, ""},
      {"one byte changed", 0x80000, 0x1234, RomUnknown{changed_sha256, 0x80000},
       "Unsupported vanilla ROM (524288 bytes, SHA-256 " + changed_sha256 + ")"},
      {"one byte long", 0x80001, 0, RomTooLong{}, "ROM is longer than the allow-list"},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> image(c.length, 0);
    // Because 0 means no change, byte 0 can never be the changed byte.
    if (c.changed_byte != 0) image[c.changed_byte] = 1;
    const RomIdentification found = identify_rom(image, kZeroImageList);
    EXPECT_EQ(found, c.expected) << c.name;
    EXPECT_EQ(unsupported_rom_message(found), c.message) << c.name;
  }
}

// The listed length matters as much as the digest: the same bytes under a row of another size
// are not accepted.
TEST(RomIdentity, EveryRowIsTriedAndItsSizeMustMatch) {
  const std::vector<std::uint8_t> image(0x80000, 0);
  RomIdentity other_size = kZeroImageList[0];
  other_size.size = 0x7FFFF;
  RomIdentity other_digest = kZeroImageList[0];
  other_digest.sha1 = "0000000000000000000000000000000000000000";
  other_digest.key = "first";

  // The rows come in this order: wrong digest, wrong size, then the match. A match is found only
  // if the loop keeps going past rows that fail on either test.
  const std::array<RomIdentity, 3> rows{other_digest, other_size, kZeroImageList[0]};
  const auto found = identify_rom(image, rows);
  ASSERT_TRUE(std::holds_alternative<RomKnown>(found));
  EXPECT_EQ(std::get<RomKnown>(found).row, kZeroImageList[0]);

  const std::array<RomIdentity, 1> wrong_size{other_size};
  EXPECT_TRUE(std::holds_alternative<RomUnknown>(identify_rom(image, wrong_size)));
  // An empty allow-list has no row of any size, so it always gives RomUnknown.
  EXPECT_TRUE(std::holds_alternative<RomUnknown>(identify_rom(image, {})));
}

TEST(RomIdentity, ShippedListHoldsOneWellFormedRow) {
  const auto rows = shipped_allow_list();
  ASSERT_EQ(rows.size(), 1u);
  const RomIdentity& row = rows[0];
  EXPECT_EQ(row.key, "ue-v1.0");
  EXPECT_EQ(row.revision, kSupportedRevision);
  EXPECT_EQ(row.title, "Orvan Isle 2");
  EXPECT_EQ(row.size, 0x80000u);
  ASSERT_EQ(row.sha1.size(), 40u);
  // Each of the 40 characters must be 0-9 or a-f, so an upper-case digit fails.
  for (const char digit : row.sha1) {
    EXPECT_TRUE((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f')) << row.sha1;
  }
  // An image of the right size with other bytes is not it.
  EXPECT_TRUE(std::holds_alternative<RomUnknown>(identify_rom(std::vector<std::uint8_t>(0x80000, 0))));
}

}  // namespace
}  // namespace orv2::extract

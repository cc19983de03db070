/*
 * Tests reading a bundle from a synthetic colour image. Each field is compared with the image
 * bytes it comes from, and any image whose digest is not the one passed in is refused. Edited
 * pointers and configuration bytes give the expected errors, and bank_slice hands out views into
 * the carried banks. The helpers index the image by file offset, which for a bank is its number
 * times 0x4000. vivid_image can apply an edit, and the edited image's sha256 still matches its
 * bytes, as the edge case's success shows.
 */
#include "vivid/bundle.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/vivid_image.hpp"
#include "vivid/digest_text.hpp"

namespace orv2::vivid {
namespace {

using test::vivid_image;
using test::VividImage;

// A copy of the length bytes from offset on; the whole range must lie inside the image.
Bytes image_bytes(const VividImage& image, std::size_t offset, std::size_t length) {
  return Bytes(image.bytes.begin() + static_cast<std::ptrdiff_t>(offset),
               image.bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

// Stores the word little-endian, low byte first: 0x7FEC becomes 0xEC at offset, then 0x7F after
// it.
void put_word(std::vector<std::uint8_t>& image, std::size_t offset, std::uint16_t word) {
  image[offset] = static_cast<std::uint8_t>(word);
  image[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

TEST(BundleFromImage, ReadsEveryPart) {
  const VividImage image = vivid_image();
  const auto bundle = Bundle::from_vivid_rom(image.bytes, image.sha256);
  ASSERT_TRUE(bundle.has_value()) << bundle.error().message();

  EXPECT_EQ(bundle->schema, 10u);
  EXPECT_EQ(bundle->source_sha256, image.sha256);
  // These three tables lie back to back in the image: 0x360A + 32 = 0x362A and 0x362A + 128 =
  // 0x36AA.
  EXPECT_EQ(bundle->level_config, image_bytes(image, 0x360A, 32));
  EXPECT_EQ(bundle->enemy_sets, image_bytes(image, 0x362A, 128));
  EXPECT_EQ(bundle->tile_sets, image_bytes(image, 0x36AA, 128));
  EXPECT_EQ(bundle->extra_pointers, image_bytes(image, 0x0763, 8));
  EXPECT_EQ(bundle->arena_maps, image_bytes(image, 0x26B5, 14));

  // 32 levels of 20-byte headers, joined in level order, so level n's header is bytes 20*n up to
  // 20*(n+1).
  ASSERT_EQ(bundle->level_headers.size(), 640u);
  for (std::size_t level = 0; level < 32; ++level) {
    EXPECT_EQ(
        Bytes(bundle->level_headers.begin() + 20 * level, bundle->level_headers.begin() + 20 * (level + 1)),
        image_bytes(image, test::vivid_level_header_offset(level), 20))
        << "level " << level;
  }

  // The eight ranges of bank 1, joined: two halves of a 256-byte table and three 76-byte ones.
  Bytes movement;
  // Lengths total 2*256 + 6*76 = 968, the size checked below. These are bank 1 window addresses,
  // which equal image offsets because bank 1 starts at 0x4000.
  for (const auto& [address, length] : std::vector<std::pair<std::size_t, std::size_t>>{{0x4000, 256},
                                                                                        {0x4200, 76},
                                                                                        {0x424C, 76},
                                                                                        {0x4298, 76},
                                                                                        {0x42E4, 256},
                                                                                        {0x44E4, 76},
                                                                                        {0x4530, 76},
                                                                                        {0x457C, 76}}) {
    const Bytes part = image_bytes(image, address, length);
    movement.insert(movement.end(), part.begin(), part.end());
  }
  EXPECT_EQ(bundle->movement.size(), 968u);
  EXPECT_EQ(bundle->movement, movement);

  // The banks are walked alongside PRESENTATION_BANKS with one iterator, so both the set and the
  // order of the carried banks are checked, each against its full 0x4000 bytes.
  ASSERT_EQ(bundle->banks.size(), 42u);
  auto bank = bundle->banks.begin();
  for (const std::uint8_t number : PRESENTATION_BANKS) {
    EXPECT_EQ(bank->first, number);
    EXPECT_EQ(bank->second, image_bytes(image, std::size_t{number} * 0x4000, 0x4000)) << int{number};
    ++bank;
  }
  // Direct lookups of the banks "05" and "3A": 0x05*0x4000 = 0x14000 and 0x3A*0x4000 = 0xE8000.
  EXPECT_EQ(bundle->banks.at(0x05), image_bytes(image, 0x14000, 0x4000));
  EXPECT_EQ(bundle->banks.at(0x3A), image_bytes(image, 0xE8000, 0x4000));

  ASSERT_EQ(bundle->spawn_streams.size(), 32u);
  EXPECT_EQ(bundle->spawn_streams[0], Bytes{0xFF}) << "a stream whose first byte ends it";
  // Two 3-byte records, then the 0xFF that ends the stream.
  EXPECT_EQ(bundle->spawn_streams[2], (Bytes{2, 0, 0x10, 2, 1, 0x11, 0xFF}));
  for (std::size_t level = 0; level < 32; ++level) {
    const Bytes& stream = bundle->spawn_streams[level];
    // A stream is 3 bytes per record plus its end byte, so level 2's two records give 3*2 + 1 = 7.
    EXPECT_EQ(stream.size(), 3 * test::vivid_spawn_record_count(level) + 1) << level;
    EXPECT_EQ(stream.back(), 0xFF) << level;
  }
}

TEST(BundleFromImage, OnlyTheSupportedImage) {
  const VividImage image = vivid_image();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // Flipping one bit or adding one byte changes the digest. The truncated case keeps the first
  // 0x80000 of the synthetic image's 0x100000 bytes.
  std::vector<std::uint8_t> changed = image.bytes;
  changed[0x7FFFF] ^= 1;
  std::vector<std::uint8_t> longer = image.bytes;
  longer.push_back(0);
  const std::vector<Case> cases = {
      {"one byte changed", changed},
      {"empty", {}},
      {"one byte longer", longer},
      {"the size of the original image",
       std::vector<std::uint8_t>(image.bytes.begin(), image.bytes.begin() + 0x80000)},
  };
  for (const auto& c : cases) {
    const auto bundle = Bundle::from_vivid_rom(c.bytes, image.sha256);
    ASSERT_FALSE(bundle.has_value()) << c.name;
    // The error carries the digest and the size of the bytes actually given, not those of the
    // expected image.
    EXPECT_EQ(bundle.error(), VividError(VividError::UnsupportedRom{sha256_hex(c.bytes), c.bytes.size()}))
        << c.name;
  }
  // Without an injected digest only the published image is accepted.
  const auto synthetic = Bundle::from_vivid_rom(image.bytes);
  // With the default digest, the synthetic image is refused and reported with its own digest and
  // its 0x100000 size.
  ASSERT_FALSE(synthetic.has_value());
  EXPECT_EQ(synthetic.error(), VividError(VividError::UnsupportedRom{image.sha256, 0x100000}));
  EXPECT_EQ(Bundle::from_vivid_rom({}).error().message(),
            "Unsupported Vivid ROM (0 bytes, SHA-256 "
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855). Expected ORV2Vivid v1.8.1 "
            "(UE v1.0).");
}

TEST(BundleFromImage, BrokenPointersAndConfiguration) {
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> edit;
    VividError error;
  };
  // Each table holds one 16-bit pointer per level, so level n's entry sits at the table start plus
  // 2*n.
  const std::size_t level7_spawn_pointer = 0xE037 + 2 * 7;
  const std::size_t level5_header_pointer = 0x55CB + 2 * 5;
  const std::vector<Case> cases = {
      {"spawn pointer below the bank window", [&](auto& b) { put_word(b, level7_spawn_pointer, 0x3FFF); },
       VividError::InvalidPointer{0x3FFF, 3}},
      {"spawn pointer above the bank window", [&](auto& b) { put_word(b, level7_spawn_pointer, 0x8000); },
       VividError::InvalidPointer{0x8000, 3}},
      {"spawn record reaching past the bank",
       [&](auto& b) {
         // 0x7FFE maps into bank 3 at image offset 0xC000 + 0x3FFE = 0xFFFE. A 3-byte record there
         // would need 0x7FFE..0x8000, one byte past the window, so the record's own address is
         // reported. The zero keeps that first byte from being the end marker.
         put_word(b, level7_spawn_pointer, 0x7FFE);
         b[0xFFFE] = 0;
       },
       VividError::InvalidPointer{0x7FFE, 3}},
      {"spawn stream with no end in its bank",
       [&](auto& b) {
         // The record at 0x7FFD..0x7FFF fits, but its first byte is not 0xFF, so the next record
         // would start at 0x8000, and that address is reported.
         put_word(b, level7_spawn_pointer, 0x7FFD);
         b[0xFFFD] = 0;
       },
       VividError::InvalidPointer{0x8000, 3}},
      {"level header pointer below the bank window",
       [&](auto& b) { put_word(b, level5_header_pointer, 0x3FFF); }, VividError::InvalidPointer{0x3FFF, 1}},
      {"level header reaching past the bank", [&](auto& b) { put_word(b, level5_header_pointer, 0x7FED); },
       VividError::InvalidPointer{0x7FED, 1}},
      {"configuration byte changed", [](auto& b) { b[0x24 * 0x4000 + 0x3D00 + 63] = 0xFE; },
       VividError::invalid_bundle("unsupported character/friction/autoscroll configuration")},
  };
  for (const auto& c : cases) {
    const VividImage image = vivid_image(c.edit);
    const auto bundle = Bundle::from_vivid_rom(image.bytes, image.sha256);
    ASSERT_FALSE(bundle.has_value()) << c.name;
    EXPECT_EQ(bundle.error(), c.error) << c.name << ": " << bundle.error().message();
  }
  // The last header that still fits in the bank.
  const VividImage edge = vivid_image([&](auto& b) {
    // Copies level 5's real header to 0x7FEC, the last start where 20 bytes fit: 0x7FEC + 20 =
    // 0x8000, while 0x7FED above ran one byte over.
    const auto header = b.begin() + static_cast<std::ptrdiff_t>(test::vivid_level_header_offset(5));
    std::copy(header, header + 20, b.begin() + 0x7FEC);
    put_word(b, level5_header_pointer, 0x7FEC);
  });
  const auto bundle = Bundle::from_vivid_rom(edge.bytes, edge.sha256);
  ASSERT_TRUE(bundle.has_value()) << bundle.error().message();
  // Level 5's header is bytes 100 to 120 of the joined headers.
  EXPECT_EQ(Bytes(bundle->level_headers.begin() + 100, bundle->level_headers.begin() + 120),
            image_bytes(edge, 0x7FEC, 20));
}

TEST(BundleBankSlice, ViewsIntoCarriedBanks) {
  const VividImage image = vivid_image();
  const auto bundle = Bundle::from_vivid_rom(image.bytes, image.sha256);
  ASSERT_TRUE(bundle.has_value());
  const Bytes& bank26 = bundle->banks.at(0x26);
  struct Case {
    std::uint8_t bank;
    std::uint16_t address;
    std::size_t length;
    std::ptrdiff_t offset;  // into the bank; -1 when refused
  };
  // Bank 0x26's window is 0x4000..0x7FFF, and the offset is address minus 0x4000, so 0x5000 gives
  // 0x1000. The refused cases are these: 0x7FC1 + 64 = 0x8001; 0x3FFF and 0x8000 lie outside even
  // with length 0; 0x4001 bytes is more than a bank; banks 0x16 and 0x00 are not carried.
  const Case cases[] = {
      {0x26, 0x5000, 64, 0x1000}, {0x26, 0x7FC0, 64, 0x3FC0}, {0x26, 0x4000, 0, 0},
      {0x26, 0x4000, 0x4000, 0},  {0x26, 0x7FFF, 1, 0x3FFF},  {0x26, 0x7FC1, 64, -1},
      {0x26, 0x3FFF, 1, -1},      {0x26, 0x8000, 0, -1},      {0x26, 0xFFFF, 1, -1},
      {0x26, 0x4000, 0x4001, -1}, {0x16, 0x4000, 1, -1},      {0x00, 0x4000, 0, -1},
  };
  for (const auto& c : cases) {
    const auto view = bundle->bank_slice(c.bank, c.address, c.length);
    if (c.offset < 0) {
      ASSERT_FALSE(view.has_value()) << int{c.bank} << ":" << c.address;
      // Every refusal names the requested address and bank.
      EXPECT_EQ(view.error(), VividError(VividError::InvalidPointer{c.address, c.bank}));
      continue;
    }
    ASSERT_TRUE(view.has_value()) << int{c.bank} << ":" << c.address;
    EXPECT_EQ(view->size(), c.length);
    // Only a non-empty view is compared by address with the carried bank's storage.
    if (c.length > 0) {
      EXPECT_EQ(view->data(), bank26.data() + c.offset) << "a view, not a copy";
    }
  }
}

}  // namespace
}  // namespace orv2::vivid

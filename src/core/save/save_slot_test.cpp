/*
 * Checks the slot layout, the checksum and signature tests, image reading, storing and repair, and
 * the file select's first state, all at byte level. Sample slots carry 42 progress bytes 0x80|i,
 * so each data byte is distinct. Each tampering case raises one byte by 1, so the expected
 * messages follow from the sample checksum 0xE1.
 */
#include "core/save/save_slot.hpp"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "core/save/file_select_start.hpp"
#include "core/save/save_image.hpp"

namespace orv2::save {
namespace {

std::vector<std::uint8_t> progress_bytes() {
  std::vector<std::uint8_t> p(42);
  // Bit 7 is set on every byte, which also marks each shard byte as collected.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(0x80 | i);
  return p;
}

SaveSlot sample_slot(std::uint8_t node = 37) {
  // The arguments are the node, coins 0x42 with hundreds digit 3, stage counter 0x12, lives 7 and
  // fifth byte 1.
  return SaveSlot::build(node, progress_bytes(), 0x42, 3, 0x12, 0x07, 1);
}

TEST(SaveSlot, LayoutAndRoundTrip) {
  const SaveSlot slot = sample_slot();
  const auto bytes = slot.to_bytes();
  EXPECT_EQ(bytes[0], 37);
  for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(bytes[i], 0) << i;
  for (std::size_t i = 0; i < 42; ++i) EXPECT_EQ(bytes[8 + i], 0x80 | i) << i;
  // Bytes 50..63 are the padding after the 42 progress bytes in the 56-byte data field.
  for (std::size_t i = 50; i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[64], 0x42);
  EXPECT_EQ(bytes[65], 3);
  EXPECT_EQ(bytes[66], 0x12);
  EXPECT_EQ(bytes[67], 0x07);
  EXPECT_EQ(bytes[68], 1);
  unsigned sum = 0;
  for (std::size_t i = 0; i < 69; ++i) sum += bytes[i];
  // The expected checksum is summed here independently of slot_checksum.
  EXPECT_EQ(bytes[69], sum & 0xFF);
  EXPECT_EQ(bytes[70], 0x4F);
  EXPECT_EQ(bytes[71], 0x56);
  EXPECT_EQ(bytes[72], 0x32);
  EXPECT_EQ(bytes[73], 0x53);
  for (std::size_t i = 74; i < 80; ++i) EXPECT_EQ(bytes[i], 0) << i;

  EXPECT_TRUE(SaveSlot::is_valid(bytes));
  EXPECT_EQ(SaveSlot::from_bytes(bytes), slot);
}

TEST(SaveSlot, DataIsCutTo56BytesOrPadded) {
  std::vector<std::uint8_t> long_data(60, 0x11);
  const auto cut = SaveSlot::build(1, long_data, 0, 0, 0, 5, 0).to_bytes();
  // With 60 bytes of data, byte 63 (8 + 55) is the last data byte kept and byte 64 is coins_low.
  // The surplus 4 bytes never spill into it.
  EXPECT_EQ(cut[63], 0x11);
  EXPECT_EQ(cut[64], 0x00);
  const auto padded = SaveSlot::build(1, std::vector<std::uint8_t>{0x22}, 0, 0, 0, 5, 0).to_bytes();
  EXPECT_EQ(padded[8], 0x22);
  EXPECT_EQ(padded[9], 0x00);
  EXPECT_TRUE(SaveSlot::is_valid(cut));
  EXPECT_TRUE(SaveSlot::is_valid(padded));
}

TEST(SaveSlot, ATamperedByteFailsTheTest) {
  struct Case {
    const char* name;
    std::size_t offset;
    const char* reason;
  };
  const Case cases[] = {
      {"kind", 0, "save slot checksum is 0xE1 but its bytes add up to 0xE2"},
      {"zero byte", 3, "save slot checksum is 0xE1 but its bytes add up to 0xE2"},
      {"progress", 20, "save slot checksum is 0xE1 but its bytes add up to 0xE2"},
      {"lives", 67, "save slot checksum is 0xE1 but its bytes add up to 0xE2"},
      {"fifth byte", 68, "save slot checksum is 0xE1 but its bytes add up to 0xE2"},
      {"checksum", 69, "save slot checksum is 0xE2 but its bytes add up to 0xE1"},
      {"signature", 71, "save slot was not written by this program"},
  };
  const auto good = sample_slot().to_bytes();
  // The messages in `cases` hold only if the sample checksum is exactly 0xE1.
  ASSERT_EQ(good[69], 0xE1);
  for (const Case& c : cases) {
    auto bytes = good;
    ++bytes[c.offset];
    EXPECT_FALSE(SaveSlot::is_valid(bytes)) << c.name;
    const auto verdict = SaveSlot::verify(bytes);
    ASSERT_FALSE(verdict.has_value()) << c.name;
    EXPECT_EQ(verdict.error(), c.reason) << c.name;
  }
  // Bytes past the signature are not covered.
  auto tail = good;
  // Bytes 74..79 are covered by neither the checksum nor the signature.
  tail[79] = 0xAA;
  EXPECT_TRUE(SaveSlot::is_valid(tail));
}

TEST(SaveSlot, ShortRecordsAreRefused) {
  const auto good = sample_slot().to_bytes();
  // 75 bytes is the shortest record accepted. At 74 the length check fails before any byte is
  // read.
  EXPECT_TRUE(SaveSlot::is_valid(std::span(good).first(75)));
  const auto verdict = SaveSlot::verify(std::span(good).first(74));
  ASSERT_FALSE(verdict.has_value());
  EXPECT_EQ(verdict.error(), "save slot holds 74 bytes; it needs at least 75");
  EXPECT_FALSE(SaveSlot::is_valid({}));
}

TEST(SaveSlot, DefaultSlotNeverValidates) {
  const auto bytes = SaveSlot::make_default().to_bytes();
  for (std::size_t i = 0; i < 80; ++i) {
    // Expected bytes: lives 5 at 67, checksum 2 at 69, signature bytes at 70..73 (checked on the
    // next line), and zero everywhere else.
    const std::uint8_t want = i == 67 ? 5 : i == 69 ? 2 : i >= 70 && i < 74 ? bytes[i] : 0;
    EXPECT_EQ(bytes[i], want) << i;
  }
  EXPECT_EQ((std::array<std::uint8_t, 4>{bytes[70], bytes[71], bytes[72], bytes[73]}), kSlotSignature);
  EXPECT_FALSE(SaveSlot::is_valid(bytes));
  // The default slot's bytes add up to 5 while its checksum is 2, which is why it reads as empty.
  EXPECT_EQ(SaveSlot::verify(bytes).error(), "save slot checksum is 0x02 but its bytes add up to 0x05");
}

TEST(SaveImage, RoundTripOfThreeSlots) {
  SaveImage image;
  image.slots = {sample_slot(1), SaveSlot::make_default(), sample_slot(3)};
  const auto bytes = image.to_bytes();
  EXPECT_EQ(bytes[0], 1);
  // The middle slot is the default one, so its lives byte sits at 80 + 67.
  EXPECT_EQ(bytes[80 + 67], 5);
  EXPECT_EQ(bytes[160], 3);
  const auto read = SaveImage::from_bytes(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, image);
  EXPECT_EQ(read->to_bytes(), bytes);
}

TEST(SaveImage, WrongSizesAreRefusedWhole) {
  struct Case {
    std::size_t size;
    const char* message;
  };
  const Case cases[] = {
      {0, "save file must contain 240 bytes (three 80-byte slots), not 0"},
      {100, "save file must contain 240 bytes (three 80-byte slots), not 100"},
      {239, "save file must contain 240 bytes (three 80-byte slots), not 239"},
      {241, "save file must contain 240 bytes (three 80-byte slots), not 241"},
  };
  SaveImage full;
  full.slots = {sample_slot(1), sample_slot(2), sample_slot(3)};
  const auto full_bytes = full.to_bytes();
  for (const Case& c : cases) {
    std::vector<std::uint8_t> input(full_bytes.begin(), full_bytes.end());
    // resize either truncates or pads with 0xEE, giving sizes 0 and 100 as well as one byte short
    // or long.
    input.resize(c.size, 0xEE);
    const std::vector<std::uint8_t> before = input;
    const auto read = SaveImage::from_bytes(input);
    ASSERT_FALSE(read.has_value()) << c.size;
    EXPECT_EQ(read.error(), c.message);
    EXPECT_EQ(input, before) << c.size;  // reading never changes the file's bytes
  }
}

TEST(SaveImage, StoreSlotRefusesBadIndexAndShortRecords) {
  SaveImage image;
  image.slots = {sample_slot(1), sample_slot(2), sample_slot(3)};
  const SaveImage before = image;
  const auto record = sample_slot(9).to_bytes();
  EXPECT_FALSE(image.store_slot(3, record));
  // A 79-byte record is one short of a slot and is refused, leaving the image equal to `before`.
  EXPECT_FALSE(image.store_slot(1, std::span(record).first(79)));
  EXPECT_EQ(image, before);

  std::vector<std::uint8_t> longer(record.begin(), record.end());
  // An 81-byte record is accepted, and its extra byte is ignored.
  longer.push_back(0x77);
  EXPECT_TRUE(image.store_slot(2, longer));
  EXPECT_EQ(image.slots[2], sample_slot(9));
  EXPECT_EQ(image.slots[0], before.slots[0]);
}

TEST(SaveImage, RepairReportsValidityBitsAndResetsBadSlots) {
  struct Case {
    const char* name;
    std::array<bool, 3> valid;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {"all valid", {true, true, true}, 0x010101},
      {"none valid", {false, false, false}, 0x000000},
      {"middle valid", {false, true, false}, 0x000100},
      {"first and last", {true, false, true}, 0x010001},
  };
  for (const Case& c : cases) {
    SaveImage image;
    for (std::size_t i = 0; i < 3; ++i) {
      image.slots[i] = sample_slot(static_cast<std::uint8_t>(i + 1));
      // Changing lives without rebuilding the slot leaves the old checksum, so the slot fails.
      if (!c.valid[i]) image.slots[i].lives = 0x42;  // no new checksum
    }
    const SaveImage before = image;
    EXPECT_EQ(image.validity(), c.bits) << c.name;
    EXPECT_EQ(image, before) << c.name;  // asking changes nothing
    EXPECT_EQ(image.repair(), c.bits) << c.name;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(image.slots[i], c.valid[i] ? before.slots[i] : SaveSlot::make_default())
          << c.name << " slot " << i;
    }
    // A repaired slot reads as empty again: repairing twice keeps the same bits.
    EXPECT_EQ(image.repair(), c.bits) << c.name;
  }
}

TEST(FileSelect, NewRepairsTheSlotsAndStartsWithItsBytes) {
  SaveImage image;
  image.slots = {sample_slot(1), sample_slot(2), sample_slot(3)};
  // Flipping one data bit breaks slot 1's checksum, so file_select_new must replace only that
  // slot.
  image.slots[1].data[0] ^= 1;
  const auto state = file_select_new(image);
  // These are the same 25 bytes as kFileSelectStart.
  const std::array<std::uint8_t, 25> want{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x28, 0x10, 0x10,
                                          0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0x00, 0x0D,
                                          0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(state, want);
  EXPECT_EQ(image.slots[0], sample_slot(1));
  EXPECT_EQ(image.slots[1], SaveSlot::make_default());
  EXPECT_EQ(image.slots[2], sample_slot(3));
}

}  // namespace
}  // namespace orv2::save

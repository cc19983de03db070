#include "core/scene/extract_scene_transfers.hpp"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/script_blob.hpp"
#include "tests/support/world_docs.hpp"

namespace orv2::scene {
namespace {

using test::ScriptBlob;

// Eight banks of cartridge bytes, each byte telling its offset.
assets::Bytes image(std::size_t banks = 8) {
  return test::pattern_bytes(banks * 0x4000, 3);
}

std::vector<std::uint8_t> image_run(const assets::Bytes& rom, std::uint8_t bank, std::uint16_t address,
                                    std::size_t length) {
  const std::size_t at = std::size_t{bank} * 0x4000 + (address - 0x4000u);
  return {rom.begin() + static_cast<std::ptrdiff_t>(at),
          rom.begin() + static_cast<std::ptrdiff_t>(at + length)};
}

TEST(ExtractSceneTransfers, CollectsEachDistinctSourceInTheOrderMet) {
  ScriptBlob blob;
  // Entry 0 counts too. Its script skips a $0x with its seven arguments before the transfer.
  blob.script(0, 0x4140, {0x00, 0xB1, 1, 2, 3, 4, 5, 6, 0xB1, 0x02, 0x00, 0x50, 0xFF});
  // The same source again, then a new one that ends exactly at 0x8000.
  blob.script(1, 0x4150, {0x30, 0, 0, 0xB1, 0x02, 0x00, 0x50, 0xB3, 0x05, 0x00, 0x7C, 0xFF});
  // The same address in another bank is another source; the walk stops at an invalid opcode.
  blob.script(3, 0x4170, {0x62, 0xB0, 0x06, 0x00, 0x50, 0x75, 0xB3, 0x07, 0x00, 0x40, 0xFF});
  // Entries pointing outside the blob are skipped.
  blob.entry(4, 0x4000).entry(5, 0x41E5);
  const assets::Bytes rom = image();

  const auto assets = extract_scene_transfers(rom, blob.bytes());
  ASSERT_TRUE(assets) << assets.error();
  EXPECT_EQ(assets->schema, "orv2-scene-transfers/1");
  const std::vector<SceneTransferBlock> expected{
      {0x02, 0x5000, image_run(rom, 0x02, 0x5000, 0x600)},
      {0x05, 0x7C00, image_run(rom, 0x05, 0x7C00, 0x400)},
      {0x06, 0x5000, image_run(rom, 0x06, 0x5000, 0x380)},
  };
  EXPECT_EQ(assets->blocks, expected);
  // The interpreter finds each whole transfer in what the importer collected.
  const auto found = assets->find_source(0x05, 0x7C00, 0x400);
  ASSERT_TRUE(found);
  EXPECT_TRUE(std::equal(found->begin(), found->end(), expected[1].bytes.begin(), expected[1].bytes.end()));
}

TEST(ExtractSceneTransfers, AnEmptyBlobGivesNoBlocks) {
  const auto assets = extract_scene_transfers(image(1), ScriptBlob().bytes());
  ASSERT_TRUE(assets);
  EXPECT_TRUE(assets->blocks.empty());
}

TEST(ExtractSceneTransfers, Failures) {
  struct Case {
    const char* name;
    ScriptBlob blob;
    std::size_t banks;
    const char* error;
  };
  const Case cases[] = {
      {"arguments past the blob", ScriptBlob().script(1, ScriptBlob::kLast - 1, {0xB3, 0x02}), 8,
       "truncated tile transfer"},
      {"source below the bank window", ScriptBlob().script(1, 0x4140, {0xB3, 0x02, 0x00, 0x3F, 0xFF}), 8,
       "scene transfer source crosses its ROM bank"},
      {"source past the bank's end", ScriptBlob().script(1, 0x4140, {0xB3, 0x02, 0x01, 0x7C, 0xFF}), 8,
       "scene transfer source crosses its ROM bank"},
      {"image too short", ScriptBlob().script(1, 0x4140, {0xB1, 0x09, 0x00, 0x40, 0xFF}), 8,
       "scene transfer ROM source missing"},
  };
  for (const Case& c : cases) {
    const auto result = extract_scene_transfers(image(c.banks), c.blob.bytes());
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name;
  }
  // A source that ends exactly at the image's end is there; one bank further it is not.
  const ScriptBlob last_bank = ScriptBlob().script(1, 0x4140, {0xB3, 0x01, 0x00, 0x7C, 0xFF});
  EXPECT_TRUE(extract_scene_transfers(image(2), last_bank.bytes()));
  const ScriptBlob past_image = ScriptBlob().script(1, 0x4140, {0xB3, 0x02, 0x00, 0x40, 0xFF});
  const auto missing = extract_scene_transfers(image(2), past_image.bytes());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "scene transfer ROM source missing");
}

}  // namespace
}  // namespace orv2::scene

/*
 * Checks parse_scene_transfers on written JSON text, in the order its checks run, and checks how
 * find_source chooses among the blocks of one bank. Each case builds a value tree, writes it as a
 * document and parses it back, so the reader's own messages reach the result unchanged.
 */
#include "core/scene/scene_transfer.hpp"

#include <gtest/gtest.h>

#include "tests/support/world_docs.hpp"

namespace orv2::scene {
namespace {

using json::Value;

// Replaces the default blocks with one block at the given bank and address. The block holds
// `bytes` bytes, each of value 1, so a case sets only where a block starts and how long it is.
Value one_block(std::uint8_t bank, std::uint16_t address, std::size_t bytes) {
  Value tree = test::scene_transfers_tree();
  tree["blocks"] = Value::array(
      {{{"bank", bank}, {"address", address}, {"bytes", test::byte_list(assets::Bytes(bytes, 1))}}});
  return tree;
}

TEST(SceneTransfers, ChecksInOrder) {
  struct Case {
    const char* name;
    Value tree;
    const char* error;  // empty: accepted
  };
  Value other_version = test::scene_transfers_tree();
  other_version["schema"] = "orv2-scene-transfers/2";
  // This tree has a wrong schema and a block below 0x4000. The expected schema message shows that
  // the schema is checked before the blocks.
  Value both_wrong = one_block(3, 0x3FFF, 1);
  both_wrong["schema"] = "orv2-scene-transfers/2";
  Value no_blocks = test::scene_transfers_tree();
  no_blocks["blocks"] = Value::array();
  Value text_bytes = test::scene_transfers_tree();
  text_bytes["blocks"][0]["bytes"] = "0a0b";
  // Bank bounds by example: 0x7F00 + 256 and 0x7C00 + 1024 end exactly at 0x8000 and pass, and one
  // byte more fails. 0x3FFF and 0xFFFF lie outside 0x4000..0x7FFF, so they fail with one byte or
  // even with zero bytes.
  const Case cases[] = {
      {"as built", test::scene_transfers_tree(), ""},
      {"empty blocks", no_blocks, ""},
      {"ends at 0x8000", one_block(1, 0x7F00, 256), ""},
      {"0x7C00 + 1024", one_block(1, 0x7C00, 1024), ""},
      {"empty bytes at 0x4000", one_block(1, 0x4000, 0), ""},
      {"any bank", one_block(255, 0x4000, 16), ""},
      {"other version", other_version, "unsupported scene transfer asset schema"},
      {"schema before blocks", both_wrong, "unsupported scene transfer asset schema"},
      {"0x7F00 + 257", one_block(1, 0x7F00, 257), "scene transfer source crosses its ROM bank"},
      {"0x7C00 + 1025", one_block(1, 0x7C00, 1025), "scene transfer source crosses its ROM bank"},
      {"0x3FFF + 1", one_block(1, 0x3FFF, 1), "scene transfer source crosses its ROM bank"},
      {"0xFFFF + 0", one_block(1, 0xFFFF, 0), "scene transfer source crosses its ROM bank"},
      {"bytes as text", text_bytes, "$.blocks[0].bytes: expected a JSON array, got string \"0a0b\""},
  };
  for (const auto& c : cases) {
    const auto result = parse_scene_transfers(json::write_document(c.tree));
    if (std::string_view(c.error).empty()) {
      EXPECT_TRUE(result) << c.name << ": " << (result ? "" : result.error());
    } else {
      ASSERT_FALSE(result) << c.name;
      EXPECT_EQ(result.error(), c.error) << c.name;
    }
  }
}

TEST(SceneTransfers, FindSourceTakesTheFirstCoveringBlockOfTheBank) {
  Value tree = test::scene_transfers_tree();
  // A later bank-10 block that also covers 0x4100, with other bytes: never chosen over the first.
  tree["blocks"].push_back(
      {{"bank", 10}, {"address", 0x4100}, {"bytes", test::byte_list(assets::Bytes(1024, 0xEE))}});
  // A bank-10 block that alone covers the run past the first block's end.
  tree["blocks"].push_back(
      {{"bank", 10}, {"address", 0x4500}, {"bytes", test::byte_list(assets::Bytes(1024, 0xDD))}});
  const auto assets = parse_scene_transfers(json::write_document(tree));
  ASSERT_TRUE(assets);
  const assets::Bytes first = test::pattern_bytes(1536, 1);

  // The run must come from the default tree's first bank-10 block, at its offset 0x100. The 0xEE
  // block appended later also covers this run but is not chosen.
  const auto run = assets->find_source(10, 0x4100, 1024);
  ASSERT_TRUE(run);
  EXPECT_TRUE(std::equal(run->begin(), run->end(), first.begin() + 0x100));
  EXPECT_EQ(run->size(), 1024u);

  const auto later = assets->find_source(10, 0x4500, 1024);
  ASSERT_TRUE(later);
  EXPECT_EQ((*later)[0], 0xDD) << "0x4500 + 1024 runs past the first block";

  const auto bank11 = assets->find_source(11, 0x4000, 1024);
  ASSERT_TRUE(bank11);
  EXPECT_EQ((*bank11)[1], test::pattern_bytes(2, 2)[1]);

  struct Miss {
    std::uint8_t bank;
    std::uint16_t address;
    std::uint32_t length;
  };
  // The misses are: a bank with no block, one byte past the end of the bank-11 block, a start
  // below every block, the first byte after the 0xDD block ends at 0x4900, and an address plus
  // length beyond 32 bits.
  for (const auto m : {Miss{12, 0x4000, 16}, Miss{11, 0x4000, 1025}, Miss{10, 0x3FF0, 16},
                       Miss{10, 0x4900, 1}, Miss{10, 0xFFFF, 0xFFFFFFFF}}) {
    EXPECT_FALSE(assets->find_source(m.bank, m.address, m.length))
        << int(m.bank) << " " << m.address << " " << m.length;
  }
  EXPECT_FALSE(SceneTransferAssets{}.find_source(10, 0x4000, 1));
}

}  // namespace
}  // namespace orv2::scene

/*
 * Checks that a table is built only from exactly 192 bytes and keeps a copy of them, and that
 * set_transfers replaces both the blocks and the schema text.
 */
#include "core/scene/scene_script_table.hpp"

#include <gtest/gtest.h>

#include "tests/support/world_docs.hpp"

namespace orv2::scene {
namespace {

TEST(SceneScriptTable, OnlyExactly192Bytes) {
  // Nothing at all, one byte short and one byte over are all rejected.
  for (const std::size_t size : {0u, 191u, 193u}) {
    EXPECT_FALSE(SceneScriptTable::from_bytes(test::pattern_bytes(size))) << size;
  }
  const assets::Bytes bytes = test::pattern_bytes(192, 5);
  const auto table = SceneScriptTable::from_bytes(bytes);
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->has_blob());
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), table->blob().begin(), table->blob().end()));
  EXPECT_TRUE(table->transfers().blocks.empty());
  EXPECT_FALSE(SceneScriptTable{}.has_blob());
}

TEST(SceneScriptTable, SetTransfersReplacesTheBlocks) {
  auto table = *SceneScriptTable::from_bytes(test::pattern_bytes(192));
  auto transfers = parse_scene_transfers(json::write_document(test::scene_transfers_tree()));
  ASSERT_TRUE(transfers);
  table.set_transfers(*transfers);
  EXPECT_EQ(table.transfers(), *transfers);
  // Parsing rejects blocks below 0x4000, so this lookup succeeds only if the tree holds a bank 10
  // block starting at 0x4000 with at least 16 bytes.
  EXPECT_TRUE(table.transfers().find_source(10, 0x4000, 16));
  table.set_transfers(SceneTransferAssets{});
  EXPECT_TRUE(table.transfers().blocks.empty());
  // The default assets replace the schema text too, leaving it empty.
  EXPECT_TRUE(table.transfers().schema.empty());
}

}  // namespace
}  // namespace orv2::scene

/*
 * Tests load_ending_assets on written copies of test::ending_scene_tree with one field changed per
 * case, checking the order in which schema, size, read and trailing-text errors are reported. They
 * also chain the AssetFile builders by hand, and probe ending_transfer_source at the edges of each
 * transfer block. Transfer runs are compared by data pointer, which shows they are views into the
 * loaded blocks.
 */
#include "core/ending/ending_assets.hpp"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/world_docs.hpp"

namespace orv2::ending {
namespace {

using json::Value;

// Replaces the field with a list of `size` bytes, each 1, so only its length differs from a valid
// file.
void resize(Value& tree, const char* key, std::size_t size) {
  tree[key] = test::byte_list(assets::Bytes(size, 1));
}

TEST(EndingAssets, ChecksInOrderThenTrailingText) {
  // Each case changes a fresh tree and then appends text after the written document, so read
  // errors, check errors and trailing-text errors can be tried together.
  struct Case {
    const char* name;
    void (*apply)(Value& tree);
    // Text added after the document. Whitespace counts as sound, and anything else fails the
    // strict parse.
    const char* trailing;  // appended to the written document
    // Exact expected error, or empty when the load must succeed.
    const char* error;     // empty: accepted
  };
  const Case cases[] = {
      {"as built", [](Value&) {}, "", ""},
      {"trailing whitespace", [](Value&) {}, " \r\n\t", ""},
      {"version 2", [](Value& t) { t["schema"] = "orv2-ending/2"; }, "",
       "ending assets: unsupported ending asset schema: orv2-ending/2"},
      {"empty schema before lengths",
       [](Value& t) {
         // Schema and tile size are both wrong here. The schema message wins, and its text ends
         // right after the colon.
         t["schema"] = "";
         resize(t, "tiles", 1);
       },
       "", "ending assets: unsupported ending asset schema: "},
      {"6143 tiles, transfers wrong too",
       [](Value& t) {
         // Three blocks are wrong, but only the first builder's message appears, and its tilemap
         // count is the valid 1024.
         resize(t, "tiles", 6143);
         resize(t, "transfer_tiles", 1);
         resize(t, "transfer_background", 0);
       },
       "", "ending assets: ending assets require 6144 tile bytes and 1024 tile IDs, got 6143 and 1024"},
      {"1025 tile ids", [](Value& t) { resize(t, "tilemap", 1025); }, "",
       "ending assets: ending assets require 6144 tile bytes and 1024 tile IDs, got 6144 and 1025"},
      {"transfer tilemap 1023", [](Value& t) { resize(t, "transfer_tilemap", 1023); }, "",
       "ending assets: ending transfer sources require 2048 and 1024 bytes, got 2048 and 1023"},
      {"empty background", [](Value& t) { resize(t, "transfer_background", 0); }, "",
       "ending assets: ending background transfer requires 4096 bytes, got 0"},
      {"missing background is a read error", [](Value& t) { t.erase("transfer_background"); }, "",
       "ending assets: $: missing field \"transfer_background\""},
      {"bytes as text", [](Value& t) { t["tilemap"] = "00"; }, "",
       "ending assets: $.tilemap: expected a JSON array, got string \"00\""},
      {"length check before trailing text", [](Value& t) { resize(t, "tiles", 16); }, "x",
       "ending assets: ending assets require 6144 tile bytes and 1024 tile IDs, got 16 and 1024"},
      {"read error before trailing text", [](Value& t) { t.erase("schema"); }, "{}",
       "ending assets: $: missing field \"schema\""},
  };
  for (const auto& c : cases) {
    // A fresh tree on each pass, so changes made for one case never carry over.
    Value tree = test::ending_scene_tree();
    c.apply(tree);
    // The tree is written as text and then loaded, so the whole parse path runs.
    const auto result = load_ending_assets(json::write_document(tree) + c.trailing);
    if (std::string_view(c.error).empty()) {
      // On an unexpected failure, the error text is printed next to the case name.
      EXPECT_TRUE(result) << c.name << ": " << (result ? "" : result.error());
    } else {
      // ASSERT stops the loop here, because result.error() needs a failed result.
      ASSERT_FALSE(result) << c.name;
      EXPECT_EQ(result.error(), c.error) << c.name;
    }
  }
}

// With a sound document, trailing text still fails as a parse error once all the checks pass.
TEST(EndingAssets, TrailingTextFailsASoundDocument) {
  const std::string text = json::write_document(test::ending_scene_tree());
  const auto result = load_ending_assets(text + "x");
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("ending assets: parse error")) << result.error();
  // A document cut after 100 characters has no sound leading value, so the parse error is
  // reported.
  const auto broken = load_ending_assets(text.substr(0, 100));
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().starts_with("ending assets: parse error")) << broken.error();
  // A UTF-8 byte-order mark before the document has its own message instead of a generic parse
  // error.
  const auto bom = load_ending_assets("\xEF\xBB\xBF" + text);
  ASSERT_FALSE(bom);
  EXPECT_EQ(bom.error(), "ending assets: a byte-order mark before the document is not allowed");
}

TEST(EndingAssets, BuildersMakeAValidFile) {
  // new_ending sets the schema itself and leaves the transfer blocks empty.
  auto file = AssetFile::new_ending(assets::Bytes(6144, 1), assets::Bytes(1024, 2));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->schema, "orv2-ending/3");
  EXPECT_TRUE(file->transfer_tiles.empty());
  // Each builder consumes the file before it, hence the std::move on every call.
  auto with_sources = std::move(*file).with_transfer_sources(assets::Bytes(2048, 3), assets::Bytes(1024, 4));
  ASSERT_TRUE(with_sources);
  auto complete = std::move(*with_sources).with_background_transfer(assets::Bytes(4096, 5));
  ASSERT_TRUE(complete);
  // A file built through all three builders passes the same checks as one read from JSON.
  EXPECT_TRUE(AssetFile::validate(*complete));

  // The builders check only sizes: an AssetFile{} with an empty schema gets a length error, not a
  // schema error.
  const auto short_sources =
      AssetFile{}.with_transfer_sources(assets::Bytes(2047, 0), assets::Bytes(1024, 0));
  ASSERT_FALSE(short_sources);
  EXPECT_EQ(short_sources.error(), "ending transfer sources require 2048 and 1024 bytes, got 2047 and 1024");
}

TEST(EndingAssets, TransferSources) {
  const auto assets = load_ending_assets(json::write_document(test::ending_scene_tree()));
  ASSERT_TRUE(assets);
  struct Case {
    std::uint8_t bank;
    std::uint16_t address;
    std::uint32_t length;
    // block is null when the lookup must fail. Otherwise, position is where the run should start
    // inside that block.
    const std::vector<std::uint8_t>* block;  // null: no source
    std::size_t position;
  };
  // Boundaries of each block: exact fits, one byte over, the gap between the bank 0x1A blocks,
  // addresses just before each start, another bank, and a run of maximum length.
  const Case cases[] = {
      {0x1A, 0x4656, 2048, &assets->transfer_tiles, 0},
      {0x1A, 0x4656, 2049, nullptr, 0},
      {0x1A, 0x4656, 768, &assets->transfer_tiles, 0},
      {0x1A, 0x4E55, 1, &assets->transfer_tiles, 2047},
      {0x1A, 0x4E56, 64, nullptr, 0},  // past transfer_tiles and below 0x5096
      {0x1A, 0x4F00, 16, nullptr, 0},
      {0x1A, 0x5096, 16, &assets->transfer_tilemap, 0},
      {0x1A, 0x5096, 1024, &assets->transfer_tilemap, 0},
      {0x1A, 0x5097, 1024, nullptr, 0},
      {0x1A, 0x4655, 1, nullptr, 0},
      {0x10, 0x6000, 4096, &assets->transfer_background, 0},
      {0x10, 0x6FFF, 1, &assets->transfer_background, 4095},
      {0x10, 0x5FFF, 1, nullptr, 0},
      {0x10, 0x6000, 4097, nullptr, 0},
      {0x11, 0x6000, 16, nullptr, 0},
      {0x1A, 0xFFFF, 0xFFFFFFFF, nullptr, 0},
  };
  for (const auto& c : cases) {
    // Every case calls ending_transfer_source with the case's bank, address and length.
    const auto run = ending_transfer_source(*assets, c.bank, c.address, c.length);
    if (c.block == nullptr) {
      EXPECT_FALSE(run) << int(c.bank) << " " << c.address << " " << c.length;
      continue;
    }
    ASSERT_TRUE(run) << int(c.bank) << " " << c.address << " " << c.length;
    // The run must point into the block itself at position, not into a copy.
    EXPECT_EQ(run->data(), c.block->data() + c.position) << int(c.bank) << " " << c.address;
    // The run has exactly the requested length.
    EXPECT_EQ(run->size(), c.length);
  }
}

}  // namespace
}  // namespace orv2::ending

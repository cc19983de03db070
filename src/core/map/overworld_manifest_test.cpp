/*
 * Checks that the manifest reads alike from JSON text and from a parsed tree. Each edit in kEdits
 * is applied to the support tree and written out as text, and both paths must agree on success and
 * give equal manifests. Further tests cover key order, faults that exist only in text, tops that
 * are not objects, and find_screen's first-match rule.
 */
#include "core/map/overworld_manifest.hpp"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/world_docs.hpp"

namespace orv2::map {
namespace {

using json::Value;

// The same change made to a tree and to the text written from it.
struct Edit {
  const char* name;
  void (*apply)(Value& tree);
  // Whether both readers are expected to accept the edited document.
  bool ok;
};

// The edits probe missing and misspelt keys, unknown keys at each depth, integer ranges of 8- and
// 64-bit fields, wrong value types and array lengths. Duplicate screen ids and dangling patch_ids
// are expected to read.
const Edit kEdits[] = {
    {"as built", [](Value&) {}, true},
    {"four empty lists",
     [](Value& t) {
       // Empty lists still satisfy the required fields.
       for (const char* key : {"screens", "patches", "cursor_poses", "dynamic_unlocks"})
         t[key] = Value::array();
     },
     true},
    {"no cursor_poses", [](Value& t) { t.erase("cursor_poses"); }, false},
    {"screens spelled Screens",
     [](Value& t) {
       // Keys match case-sensitively, so "Screens" is skipped as unknown and screens counts as
       // missing.
       t["Screens"] = t["screens"];
       t.erase("screens");
     },
     false},
    {"unknown keys at every depth",
     [](Value& t) {
       // Every record type skips keys it does not know, whatever their value type.
       t["extra"] = Value::array({1, Value::object({{"deep", nullptr}})});
       t["screens"][0]["note"] = "x";
       t["patches"][0]["tiles"][0]["z"] = Value::object();
       t["cursor_poses"][0]["tiles"][0]["w"] = 1.5;
       t["dynamic_unlocks"][0]["patches"][0]["q"] = true;
     },
     true},
    {"dx 255", [](Value& t) { t["patches"][0]["tiles"][0]["dx"] = 255; }, true},
    {"dx 256", [](Value& t) { t["patches"][0]["tiles"][0]["dx"] = 256; }, false},
    {"dx -1", [](Value& t) { t["patches"][0]["tiles"][0]["dx"] = -1; }, false},
    {"patch id u64 max", [](Value& t) { t["patches"][0]["id"] = UINT64_MAX; }, true},
    {"patch id -1", [](Value& t) { t["patches"][0]["id"] = -1; }, false},
    {"bg_palette 255", [](Value& t) { t["screens"][0]["bg_palette"] = 255; }, true},
    {"bg_palette 256", [](Value& t) { t["screens"][0]["bg_palette"] = 256; }, false},
    {"bg_palette 7.0", [](Value& t) { t["screens"][0]["bg_palette"] = 7.0; }, false},
    {"bg_palette \"7\"", [](Value& t) { t["screens"][0]["bg_palette"] = "7"; }, false},
    {"tilemap_offset -1", [](Value& t) { t["screens"][1]["tilemap_offset"] = -1; }, false},
    {"three cursor sprites", [](Value& t) { t["cursor_poses"][3]["tiles"].erase(0); }, false},
    {"five cursor sprites",
     [](Value& t) { t["cursor_poses"][3]["tiles"].push_back(t["cursor_poses"][3]["tiles"][0]); }, false},
    {"ptr as a number", [](Value& t) { t["patches"][1]["ptr"] = 20480; }, false},
    {"patch_ids as an object",
     [](Value& t) { t["dynamic_unlocks"][0]["patches"][0]["patch_ids"] = Value::object(); }, false},
    {"mask missing", [](Value& t) { t["dynamic_unlocks"][2].erase("mask"); }, false},
    {"duplicate screen ids", [](Value& t) { t["screens"][2]["id"] = 1; }, true},
    {"patch_ids past the patches",
     [](Value& t) { t["dynamic_unlocks"][0]["patches"][0]["patch_ids"] = {99}; }, true},
};

TEST(OverworldManifest, TextAndTreeAcceptAndRejectAlike) {
  for (const auto& edit : kEdits) {
    // A fresh tree for each edit keeps one edit from carrying into the next.
    Value tree = test::overworld_manifest_tree();
    edit.apply(tree);
    // The text is written from the edited tree, so both readers see the same document.
    const std::string text = json::write_document(tree);
    const auto from_text = OverworldManifest::from_json(text);
    // from_value takes its argument by value, so tree is copied here and stays usable below.
    const auto from_tree = OverworldManifest::from_value(tree);
    EXPECT_EQ(from_text.has_value(), edit.ok)
        << edit.name << (from_text ? "" : ": " + from_text.error().message);
    // Success or failure must match between the two paths, whatever the message.
    ASSERT_EQ(from_tree.has_value(), from_text.has_value()) << edit.name;
    if (from_text) {
      EXPECT_EQ(*from_text, *from_tree) << edit.name;
    }
  }
}

TEST(OverworldManifest, SortedKeysReadAsDeclarationOrder) {
  const Value tree = test::overworld_manifest_tree();
  // Keys written in sorted order read the same as keys in declaration order, so field order in the
  // text does not matter.
  const auto sorted = OverworldManifest::from_json(json::write_document_sorted(tree));
  const auto declared = OverworldManifest::from_json(json::write_document(tree));
  ASSERT_TRUE(sorted && declared);
  EXPECT_EQ(*sorted, *declared);
  ASSERT_EQ(sorted->screens.size(), 3u);
  EXPECT_EQ(sorted->screens[2].tilemap_offset, 4096u + 5 * 1024);
  EXPECT_EQ(sorted->screens[1].name, "screen01");
  ASSERT_EQ(sorted->cursor_poses.size(), 16u);
  EXPECT_EQ(sorted->cursor_poses[5].direction, "Right");
  // 0x40 + 4 × 5 + 3 = 0x57, the fourth tile of pose 5 in the support tree.
  EXPECT_EQ(sorted->cursor_poses[5].tiles[3].tile, 0x40 + 4 * 5 + 3);
  EXPECT_EQ(sorted->dynamic_unlocks[0].patches[0].patch_ids, (std::vector<std::uint64_t>{0, 1}));
  EXPECT_EQ(sorted->patches[3].ptr, "$5030");
}

TEST(OverworldManifest, TextOnlyFaults) {
  // A key given twice (even with equal values) and text after the document exist only in text.
  std::string text = json::write_document(test::overworld_manifest_tree());
  // The key screens appears twice with equal values; the text reader rejects it, and a tree cannot
  // hold such a document.
  const std::string duplicate =
      "{\"screens\": [], \"screens\": [], \"patches\": [], \"cursor_poses\": [], "
      "\"dynamic_unlocks\": []}";
  EXPECT_FALSE(OverworldManifest::from_json(duplicate));
  EXPECT_FALSE(OverworldManifest::from_json(text + "x"));
  // Trailing whitespace is allowed where trailing text is not.
  EXPECT_TRUE(OverworldManifest::from_json(text + " \t\r\n"));
}

TEST(OverworldManifest, TreeWhoseTopIsNotAnObjectFails) {
  // Each top is moved into from_value, which must reject anything but an object.
  for (Value top : {Value(nullptr), Value(3), Value("screens"), Value(true)}) {
    EXPECT_FALSE(OverworldManifest::from_value(std::move(top)));
  }
}

TEST(OverworldManifest, FindScreenTakesTheFirstOfAnId) {
  Value tree = test::overworld_manifest_tree();
  // Screens 1 and 2 now share id 1, and the lookup must return the earlier one; id 6 then has no
  // screen.
  tree["screens"][2]["id"] = 1;
  const auto manifest = OverworldManifest::from_value(std::move(tree));
  ASSERT_TRUE(manifest);
  ASSERT_NE(manifest->find_screen(1), nullptr);
  EXPECT_EQ(manifest->find_screen(1)->name, "screen01");
  EXPECT_EQ(manifest->find_screen(6), nullptr);
}

}  // namespace
}  // namespace orv2::map

// The level handed out for a play: stored, with the colour edition's layout and spawns, with a
// built-in recipe applied, or an error.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_docs/level_recipe.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "tests/support/asset_kit.hpp"
#include "tests/support/level_docs.hpp"

namespace orv2::asset_store {
namespace {

// Fixture sharing one loaded store across every test of the suite, with level 9's manifest left
// out so that index 9 holds a read error; each test instance collects its own notes.
class LevelForPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::AssetKit kit = test::asset_kit();
    kit.leave_out(level_docs::level_file_path(9, ".manifest.json"));
    // value() throws if the kit fails to load. The store is kept on the heap as a static so it is
    // loaded once, and the null sink here means the load's notes are not collected.
    loaded_ = new AssetStore(load_assets(kit.source(), nullptr).value());
  }
  // Pairs with SetUpTestSuite; resetting to null keeps a later suite from reaching the freed
  // store.
  static void TearDownTestSuite() {
    delete loaded_;
    loaded_ = nullptr;
  }

  // A record matching level `index`'s spawns, at new places, over a layout of `fill`.
  static VividLevelRecord vivid_record(std::uint8_t index, std::uint8_t fill) {
    VividLevelRecord record;
    record.layout = test::layout_bytes(fill);
    record.spawns = loaded_->level(index)->get().manifest.spawns.records;
    // The tests expect x, y, raw and mode_flag to reach the played level, while sprite_id, hitbox
    // and anim_index stay the stored ones. Changing hitbox here therefore checks that it is
    // ignored.
    for (auto& spawn : record.spawns) {
      spawn.x = static_cast<std::uint16_t>(spawn.x + 0x100);
      spawn.y = 0x0040;
      spawn.raw = {1, 2, 3, 4, 5, 6};
      spawn.mode_flag = 1;
      spawn.sprite_id = 0xEE;  // not taken
      spawn.hitbox = {1, 1, 1, 1};
    }
    return record;
  }

  // Per-test list; most tests expect it empty, and one expects exactly one recipe note.
  std::vector<std::string> notes;
  NoteSink sink() {
    // The lambda captures this, so the sink must not be used after the fixture is gone.
    return [this](std::string_view line) { notes.emplace_back(line); };
  }

  static AssetStore* loaded_;
};

AssetStore* LevelForPlay::loaded_ = nullptr;

TEST_F(LevelForPlay, PlainLevelIsTheStoredOne) {
  // With no colour records and no recipe listing level 2's layout, both settings hand out the
  // stored level itself; the address check shows no copy is made.
  for (const bool expanded : {false, true}) {
    const auto level = loaded_->level_for_play({}, expanded, 2, sink());
    ASSERT_TRUE(level) << level.error();
    EXPECT_TRUE(level->is_stored());
    EXPECT_EQ(&level->get(), &loaded_->level(2)->get());
  }
  EXPECT_TRUE(notes.empty());
}

TEST_F(LevelForPlay, LookupErrors) {
  // Index 40 is past the table; index 9 is in range but holds the manifest's read error kept from
  // load time.
  auto level = loaded_->level_for_play({}, true, 40, sink());
  ASSERT_FALSE(level);
  EXPECT_EQ(level.error(), "level 40 is not loaded");
  level = loaded_->level_for_play({}, true, 9, sink());
  ASSERT_FALSE(level);
  EXPECT_EQ(level.error(), "No such file or directory");
  EXPECT_TRUE(notes.empty());
}

TEST_F(LevelForPlay, VividLayoutAndSpawnPositions) {
  // Eleven entries, so index 10 exists while index 11 is past the list's end.
  std::vector<VividLevelRecord> vivid(11);
  vivid[10] = vivid_record(10, 0x22);
  const auto level = loaded_->level_for_play(vivid, false, 10, sink());
  ASSERT_TRUE(level) << level.error();
  EXPECT_FALSE(level->is_stored());
  // Every cell is 0x22 from the fill, while the stored level has 0x58 at (5, 5).
  EXPECT_EQ(level->get().layout.cell(5, 5), 0x22);
  const auto& stored = loaded_->level(10)->get().manifest.spawns.records;
  const auto& records = level->get().manifest.spawns.records;
  ASSERT_EQ(records.size(), stored.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].x, stored[i].x + 0x100);
    EXPECT_EQ(records[i].y, 0x0040);
    EXPECT_EQ(records[i].raw, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(records[i].mode_flag, 1);
    EXPECT_EQ(records[i].sprite_id, stored[i].sprite_id);
    EXPECT_EQ(records[i].hitbox, stored[i].hitbox);
    EXPECT_EQ(records[i].anim_index, stored[i].anim_index);
  }
  EXPECT_EQ(loaded_->level(10)->get().layout.cell(5, 5), 0x58) << "the stored level is unchanged";

  // A list without a record at the index leaves the level as stored.
  const auto short_list = loaded_->level_for_play(vivid, false, 11, sink());
  ASSERT_TRUE(short_list);
  EXPECT_TRUE(short_list->is_stored());
}

TEST_F(LevelForPlay, VividRecordErrors) {
  // Each case changes one field of an otherwise valid record and names the error it expects: the
  // spawn count or an anim_index no longer matches the level's objects, or the layout is not 12288
  // bytes.
  struct Case {
    const char* name;
    void (*change)(VividLevelRecord&);
    std::string error;
  };
  const std::vector<Case> cases = {
      {"one spawn fewer", [](VividLevelRecord& r) { r.spawns.pop_back(); },
       "Vivid level 0A spawns do not match its objects"},
      {"another object", [](VividLevelRecord& r) { r.spawns[1].anim_index ^= 1; },
       "Vivid level 0A spawns do not match its objects"},
      {"short layout", [](VividLevelRecord& r) { r.layout.resize(100); },
       "layout: expected 12288 bytes, got 100"},
  };
  for (const auto& c : cases) {
    // A fresh list for each case, so one case's change does not leak into the next.
    std::vector<VividLevelRecord> vivid(11);
    vivid[10] = vivid_record(10, 0x22);
    c.change(vivid[10]);
    const auto level = loaded_->level_for_play(vivid, true, 10, sink());
    ASSERT_FALSE(level) << c.name;
    EXPECT_EQ(level.error(), c.error) << c.name;
  }
  EXPECT_TRUE(notes.empty());
}

TEST_F(LevelForPlay, ExpandedLevelsApplyTheMatchingRecipe) {
  // A copy, so the recipe edits below leave the shared store untouched.
  AssetStore store = *loaded_;
  // Listing level 2's own layout id among recipe 0's sources makes that recipe match level 2.
  store.recipes[0].sources.push_back(level_docs::layout_id(store.level(2)->get().layout.cells()));

  auto level = store.level_for_play({}, false, 2, sink());
  ASSERT_TRUE(level);
  EXPECT_TRUE(level->is_stored()) << "expanded levels off";

  level = store.level_for_play({}, true, 2, sink());
  ASSERT_TRUE(level) << level.error();
  EXPECT_FALSE(level->is_stored());
  // The stored layout is 16 wide; the recipe widens it to 17.
  EXPECT_EQ(level->get().layout.geometry().width, 17);
  // The played level's scenery is the expanded scenery attached at load time.
  EXPECT_EQ(level->get().scenery, *store.level(2)->get().expanded_scenery);
  EXPECT_TRUE(notes.empty());

  // The recipe is chosen by the layout that will be played: the colour edition's.
  std::vector<VividLevelRecord> vivid(3);
  // A layout of 0x23 has an id that no recipe source lists, so no recipe applies even though
  // expansion is on.
  vivid[2] = vivid_record(2, 0x23);
  level = store.level_for_play(vivid, true, 2, sink());
  ASSERT_TRUE(level);
  EXPECT_EQ(level->get().layout.geometry().width, 16) << "no recipe lists the colour layout";
  EXPECT_EQ(level->get().layout.cell(5, 5), 0x23);
}

TEST_F(LevelForPlay, FailingRecipeIsNotedAndLeftOut) {
  AssetStore store = *loaded_;
  store.recipes[0].sources.push_back(level_docs::layout_id(store.level(2)->get().layout.cells()));
  // Fill 200 is past the 128-entry metatile table. The recipe fails, the failure becomes a note,
  // and the stored level is played.
  store.recipes[0].fill = 200;
  const auto level = store.level_for_play({}, true, 2, sink());
  ASSERT_TRUE(level) << level.error();
  EXPECT_TRUE(level->is_stored());
  EXPECT_EQ(notes,
            (std::vector<std::string>{
                "note: level 02 recipe: fill metatile 200 is past the 128-entry table; the original layout "
                "loads instead"}));
}

}  // namespace
}  // namespace orv2::asset_store

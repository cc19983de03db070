#include "extract/objects.hpp"

#include <gtest/gtest.h>

#include "extract/cartridge_map.hpp"
#include "tests/support/cartridge_builder.hpp"

namespace orv2::extract {
namespace {

using level_docs::ExtentRecord;

TEST(ObjectTables, ExtentRecordsAreKeptOnceByTheirBytes) {
  test::CartridgeBuilder builder;
  // Sprite 5 points elsewhere but to the same bytes as every other sprite; sprite 6 to new ones.
  builder.hitbox_a.per_sprite = {{5, builder.hitbox_a.all}, {6, {0x01, 0x02, 0x80, 0x7F}}};
  const auto cartridge = builder.build();
  const auto tables = build_objects_doc(cartridge.image);
  ASSERT_TRUE(tables) << tables.error();
  ASSERT_EQ(tables->hitbox_records_a.size(), 2u);
  EXPECT_EQ(tables->hitbox_records_a[0], (ExtentRecord{-13, -3, -6, 6}));
  EXPECT_EQ(tables->hitbox_records_a[1], (ExtentRecord{1, 2, -128, 127}));
  ASSERT_EQ(tables->hitbox_index_a.size(), 255u);
  EXPECT_EQ(tables->hitbox_index_a[5], 0);
  EXPECT_EQ(tables->hitbox_index_a[6], 1);
  EXPECT_EQ(tables->hitbox_index_a[7], 0);
  EXPECT_EQ(tables->hitbox_index_b.size(), 228u);
  EXPECT_EQ(tables->draw_index.size(), 255u);
  EXPECT_EQ(tables->anim_to_sprite_a.size(), 96u);
  EXPECT_EQ(tables->anim_to_sprite_b.size(), 112u);
  EXPECT_EQ(tables->sprite_mappings_a.size(), 168u);
  EXPECT_EQ(tables->sprite_mappings_b.size(), 228u);
  EXPECT_EQ(tables->notes.size(), 6u);
  EXPECT_EQ(tables->boss_picker_profile.size(), 38u);
  EXPECT_EQ(tables->boss_picker_profile_15.size(), 16u);
  EXPECT_EQ(tables->boss_sweep_profile.size(), 112u);
  // Two routines, then a word outside the window ends the list.
  EXPECT_EQ(tables->boss_anim_handlers, (std::vector<std::uint32_t>{0xB000, 0xB100}));
}

TEST(ObjectTables, MappingsEndAtTheirMarkerAfterAtMostSixteenEntries) {
  struct Case {
    const char* name;
    assets::Bytes blob;
    std::size_t entries;  // or none when the blob fails
  };
  assets::Bytes sixteen(16 * 4, 0x01);
  sixteen.push_back(0x80);
  const Case cases[] = {
      {"marker first", {0x80}, 0},
      {"sixteen entries", sixteen, 16},
  };
  for (const auto& c : cases) {
    test::CartridgeBuilder builder;
    builder.patch(0x0D800, c.blob);
    const auto tables = build_objects_doc(builder.build().image);
    ASSERT_TRUE(tables) << c.name << ": " << tables.error();
    EXPECT_EQ(tables->sprite_mappings_a[0].size(), c.entries) << c.name;
  }
  // Entries keep their signed offsets.
  const auto tables = build_objects_doc(test::CartridgeBuilder().build().image);
  ASSERT_TRUE(tables);
  EXPECT_EQ(tables->sprite_mappings_b[3][0], (level_docs::MappingEntry{-16, -8, 0x00, 0x00}));
  EXPECT_EQ(tables->player_mappings[241][1], (level_docs::MappingEntry{-16, 0, 0x01, 0x00}));
}

TEST(ObjectTables, BossRecordsAreCopiedVerbatimUpToTheirEnd) {
  test::CartridgeBuilder builder;
  builder.pointer(kBossOamPointers, 1, 0x7100);  // 0x67100: the end byte alone
  builder.patch(0x67100, {0x80});
  // Thirty 4-byte cells reach 120 bytes; one more cell and the end byte still fit (125 bytes).
  assets::Bytes longest(31 * 4, 0x01);
  longest.push_back(0x80);
  builder.pointer(kBossOamPointers, 2, 0x7200);
  builder.patch(0x67200, longest);
  const auto tables = build_objects_doc(builder.build().image);
  ASSERT_TRUE(tables) << tables.error();
  EXPECT_EQ(tables->boss_oam_lists[0],
            (level_docs::BossSpriteRecord{0xF0, 0xF8, 0x10, 0x00, 0x88, 0x04, 0xF0, 0x00, 0x11, 0x20, 0x80}));
  EXPECT_EQ(tables->boss_oam_lists[1], (level_docs::BossSpriteRecord{0x80}));
  EXPECT_EQ(tables->boss_oam_lists[2].size(), 125u);
}

// A routine's region ends at the next handler of its table or at the bank's end; inside it the
// type stores and the dispatch tables are found.
TEST(ObjectTables, BehaviourScansStayInsideTheirRoutinesRegion) {
  test::CartridgeBuilder builder;
  builder.patch(0x5BFFC, {0x3E, 0x09, 0xE0, 0xE2});  // the bank's last four bytes
  builder.patch(0x5BFF0, {0x3E, 0x0B, 0xE0, 0xE2, 0x05, 0x3E, 0x05, 0xE0, 0xE2});  // 11 new, 5 again
  const auto tables = build_objects_doc(builder.build().image);
  ASSERT_TRUE(tables) << tables.error();
  const auto& typed = tables->anim_profiles_a[0];  // every fourth animation runs the typed routine
  EXPECT_EQ(typed.handler, 0x58200u);
  EXPECT_EQ(typed.type_sets, (std::vector<std::uint8_t>{5, 7, 11, 9}));
  EXPECT_EQ(typed.states, (std::vector<std::uint32_t>{0x58210, 0x58220}));
  const auto& inert = tables->anim_profiles_a[1];
  EXPECT_EQ(inert.handler, 0x58100u);
  EXPECT_TRUE(inert.type_sets.empty());
  EXPECT_TRUE(inert.states.empty());
  EXPECT_EQ(tables->anim_profiles_b[4], typed);
}

}  // namespace
}  // namespace orv2::extract

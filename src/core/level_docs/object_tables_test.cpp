/*
 * Checks the object tables' JSON reading and writing and the boss sprite record decoder. Most
 * tests start from the valid tables of the test support, turn them into a tree, change one thing
 * through edited_tables and read the text back, so a failure points at the edited key or value.
 * The case tables pair each edit or record with its expected outcome and print the case name when
 * it fails.
 */
#include "core/level_docs/object_tables.hpp"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/level_docs.hpp"

namespace orv2::level_docs {
namespace {

// Writing the valid tables before editing keeps every document one change away from one that
// reads.
std::string edited_tables(const std::function<void(json::Value&)>& edit) {
  json::Value tree = write_json(test::valid_object_tables());
  edit(tree);
  return json::write_document(tree);
}

// Write then read must give back an equal struct, so a field the writer or reader skipped would
// fail here.
TEST(ObjectTables, RoundTripsThroughItsWriter) {
  const ObjectTables tables = test::valid_object_tables();
  auto read = read_object_tables(write_object_tables(tables));
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, tables);
}

// The five boss lists may be absent and then read as empty, while the other fields still read. A
// key present with null is not taken as absent: it fails.
TEST(ObjectTables, DefaultedListsMayBeLeftOut) {
  const char* defaulted[] = {"boss_picker_profile", "boss_picker_profile_15", "boss_sweep_profile",
                             "boss_anim_handlers", "boss_oam_lists"};
  auto read = read_object_tables(edited_tables([&](json::Value& t) {
    for (const char* key : defaulted) t.erase(key);
  }));
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_TRUE(read->boss_picker_profile.empty());
  EXPECT_TRUE(read->boss_picker_profile_15.empty());
  EXPECT_TRUE(read->boss_sweep_profile.empty());
  EXPECT_TRUE(read->boss_anim_handlers.empty());
  EXPECT_TRUE(read->boss_oam_lists.empty());
  EXPECT_EQ(read->anim_profiles_a, test::valid_object_tables().anim_profiles_a);

  for (const char* key : defaulted) {
    EXPECT_FALSE(read_object_tables(edited_tables([&](json::Value& t) { t[key] = nullptr; })))
        << key << " null";
  }
}

// Removing any one of these fails, and the error text must contain that key's name.
TEST(ObjectTables, EveryOtherKeyIsRequired) {
  const char* required[] = {"schema",
                            "notes",
                            "anim_to_sprite_a",
                            "anim_to_sprite_b",
                            "hitbox_records_a",
                            "hitbox_records_b",
                            "hitbox_index_a",
                            "hitbox_index_b",
                            "draw_records",
                            "draw_index",
                            "sprite_mappings_a",
                            "sprite_mappings_b",
                            "anim_profiles_a",
                            "anim_profiles_b",
                            "player_mappings"};
  for (const char* key : required) {
    auto read = read_object_tables(edited_tables([&](json::Value& t) { t.erase(key); }));
    ASSERT_FALSE(read) << key;
    EXPECT_NE(read.error().message.find(key), std::string::npos) << read.error().message;
  }
}

TEST(ObjectTables, FieldEdgeCases) {
  struct Case {
    const char* name;
    std::function<void(json::Value&)> edit;
    bool reads;
  };
  // reads is whether the edited document should still read. The range cases follow the field
  // types: extents and mapping y are signed 8-bit, tile unsigned 8-bit, handlers unsigned 32-bit.
  // Unknown keys at any level are skipped, an empty mapping reads, and an index far past its
  // record list still reads.
  const Case cases[] = {
      {"profile with only handler",
       [](json::Value& t) {
         // The braced pair builds an object holding only handler; the defaulted lists may be
         // missing.
         t["anim_profiles_a"][0] = {{"handler", 0x58000}};
       },
       true},
      {"profile without handler", [](json::Value& t) { t["anim_profiles_a"][0].erase("handler"); }, false},
      {"other schema", [](json::Value& t) { t["schema"] = "orv2-objects/9"; }, true},
      {"extent of 3",
       [](json::Value& t) {
         // An extent record must hold exactly four numbers; three here and five below both fail.
         t["hitbox_records_a"][0] = {1, 2, 3};
       },
       false},
      {"extent of 5",
       [](json::Value& t) {
         t["draw_records"][0] = {1, 2, 3, 4, 5};
       },
       false},
      {"extent extremes",
       [](json::Value& t) {
         // The int8 limits -128 and 127 read; 128 in the next case does not.
         t["hitbox_records_b"][0] = {-128, 127, 0, 0};
       },
       true},
      {"extent 128",
       [](json::Value& t) {
         t["hitbox_records_b"][0] = {0, 128, 0, 0};
       },
       false},
      {"mapping y 128", [](json::Value& t) { t["sprite_mappings_a"][0][0]["y"] = 128; }, false},
      {"mapping tile -1", [](json::Value& t) { t["player_mappings"][0][0]["tile"] = -1; }, false},
      {"mapping y -8", [](json::Value& t) { t["sprite_mappings_b"][0][0]["y"] = -8; }, true},
      {"handler 2^32", [](json::Value& t) { t["anim_profiles_b"][0]["handler"] = 4294967296LL; }, false},
      {"handler -1", [](json::Value& t) { t["anim_profiles_b"][0]["handler"] = -1; }, false},
      {"boss handler 2^32", [](json::Value& t) { t["boss_anim_handlers"][0] = 4294967296LL; }, false},
      {"extra key in tables",
       [](json::Value& t) {
         t["extra"] = {{"any", json::Value::array()}};
       },
       true},
      {"extra key in profile", [](json::Value& t) { t["anim_profiles_a"][0]["extra"] = nullptr; }, true},
      {"extra key in mapping", [](json::Value& t) { t["sprite_mappings_a"][0][0]["extra"] = 1.5; }, true},
      {"index past records", [](json::Value& t) { t["hitbox_index_a"][0] = 999; }, true},
      {"empty mapping", [](json::Value& t) { t["player_mappings"][0] = json::Value::array(); }, true},
  };
  for (const auto& c : cases) {
    auto read = read_object_tables(edited_tables(c.edit));
    EXPECT_EQ(read.has_value(), c.reads) << c.name << (read ? "" : ": " + read.error().message);
  }
}

// Rebuilds the top object with its keys reversed. A reverse iterator's base() points one past its
// element, so std::prev of it is the forward iterator whose key() names that element.
TEST(ObjectTables, KeyOrderDoesNotMatter) {
  auto read = read_object_tables(edited_tables([](json::Value& t) {
    json::Value shuffled = json::Value::object();
    for (auto it = t.rbegin(); it != t.rend(); ++it) shuffled[std::prev(it.base()).key()] = *it;
    t = shuffled;
  }));
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, test::valid_object_tables());
}

// rfind with position 0 tests that the text starts with the prefix: a brace, two-space indent,
// then schema and notes. The last check shows each nested level indents by two more spaces and
// negative numbers are written as plain integers.
TEST(ObjectTables, WritesKeysInFieldOrder) {
  const std::string text = write_object_tables(test::valid_object_tables());
  EXPECT_EQ(text.rfind("{\n  \"schema\": \"orv2-objects/4\",\n  \"notes\": [", 0), 0u);
  EXPECT_LT(text.find("\"boss_anim_handlers\""), text.find("\"anim_profiles_a\""));
  EXPECT_LT(text.find("\"player_mappings\""), text.find("\"boss_oam_lists\""));
  EXPECT_NE(text.find("\"hitbox_records_b\": [\n    [\n      -128,\n      127,"), std::string::npos);
}

// Worked cases for boss_sprite_cells. With 88 10 followed by the cell 00 00 62 40, the origin
// becomes 16 only when flipped, so y is 16 flipped and 0 otherwise. In the cut-short case the
// second cell starts at byte 4 and needs bytes up to 8 of a 6-byte record, so only the first cell
// comes back.
TEST(BossSpriteRecord, ReadsCellsAndOriginMarkers) {
  struct Case {
    const char* name;
    assets::Bytes record;
    bool flipped_y;
    std::vector<BossSpriteCell> cells;
  };
  const Case cases[] = {
      {"one cell", {0xF0, 0xF8, 0x60, 0x00, 0x80}, false, {{-16, -8, 0x60, 0x00}}},
      {"origin ignored unflipped", {0x88, 0x10, 0x00, 0x00, 0x62, 0x40, 0x80}, false, {{0, 0, 0x62, 0x40}}},
      {"origin applied flipped", {0x88, 0x10, 0x00, 0x00, 0x62, 0x40, 0x80}, true, {{16, 0, 0x62, 0x40}}},
      {"negative origin adds up",
       {0x88, 0xF8, 0x88, 0xF8, 0x00, 0x08, 0x01, 0x00, 0x80},
       true,
       {{-16, 8, 0x01, 0x00}}},
      {"stops at end marker",
       {0x00, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x02, 0x00},
       false,
       {{0, 0, 0x01, 0x00}}},
      {"cut-short cell dropped", {0x00, 0x00, 0x01, 0x00, 0x08, 0x00}, false, {{0, 0, 0x01, 0x00}}},
      {"empty", {}, false, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(boss_sprite_cells(c.record, c.flipped_y), c.cells) << c.name;
  }
}

}  // namespace
}  // namespace orv2::level_docs

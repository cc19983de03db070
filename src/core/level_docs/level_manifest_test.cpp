/*
 * Tests the manifest reader and writer against test::valid_manifest, a builder of importer-shaped
 * manifests. Most cases write a valid manifest as a JSON tree, edit the tree, write it back as
 * text and read it again. Each case then checks one rule of the reader: what it must accept, what
 * it must reject and what it must ignore. The last test pins the values the builder derives from a
 * given layout.
 */
#include "core/level_docs/level_manifest.hpp"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/level_docs.hpp"

namespace orv2::level_docs {
namespace {

// The valid manifest as a tree, changed by `edit`, written back as text.
std::string edited_manifest(const std::function<void(json::Value&)>& edit) {
  // Level 3 is the base for every edited case, which is why the acceptance test compares against
  // valid_manifest(3).
  json::Value tree = write_json(test::valid_manifest(3));
  edit(tree);
  return json::write_document(tree);
}

TEST(LevelManifest, RoundTripsThroughItsWriter) {
  // Covers both ends of the 0..31 level range and the adjacent pair 9 and 10.
  for (std::uint8_t index : {0, 9, 10, 31}) {
    const LevelManifest manifest = test::valid_manifest(index);
    auto read = read_level_manifest(write_level_manifest(manifest));
    ASSERT_TRUE(read) << read.error().message;
    // Equality is the defaulted operator== over every field, so any field the round trip loses or
    // changes fails here.
    EXPECT_EQ(*read, manifest) << "level " << int(index);
  }
}

TEST(LevelManifest, WritesKeysInFieldOrderWithNestedTable) {
  const std::string text = write_level_manifest(test::valid_manifest(0));
  const std::string keys[] = {"\"schema\"",           "\"level_id\"",    "\"header_label\"",
                              "\"header_raw_hex\"",   "\"header\"",      "\"secret_entry\"",
                              "\"level_data_label\"", "\"tileset_map\"", "\"graphics\"",
                              "\"enemy_graphics\"",   "\"metatiles\"",   "\"metatile_classes\"",
                              "\"sprite_map_index\"", "\"tile_anim\"",   "\"layout\"",
                              "\"properties\"",       "\"spawns\""};
  // at moves forward to each key found, so the next search starts there and a key written out of
  // order is not found. The leading newline and two spaces match only top-level keys.
  std::size_t at = 0;
  for (const auto& key : keys) {
    const std::size_t found = text.find("\n  " + key, at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  // The nested metatiles object holds its own metatiles list at a four-space indent.
  EXPECT_NE(text.find("\"metatiles\": {\n    \"metatiles\": [\n"), std::string::npos);
  // Level 0's secret entry is written in LevelStart field order, with its closing brace back at
  // the top-level indent.
  EXPECT_NE(text.find("\"secret_entry\": {\n    \"vello_y\": 112,\n    \"vello_x\": 1024,\n"
                      "    \"camera_y\": 100,\n    \"camera_x\": 1040\n  }"),
            std::string::npos);
  EXPECT_EQ(text.back(), '\n');
}

TEST(LevelManifest, SecretEntryIsOptional) {
  auto missing = read_level_manifest(edited_manifest([](json::Value& t) { t.erase("secret_entry"); }));
  ASSERT_TRUE(missing) << missing.error().message;
  EXPECT_FALSE(missing->secret_entry);

  // An explicit null reads the same as a missing key.
  auto null = read_level_manifest(edited_manifest([](json::Value& t) { t["secret_entry"] = nullptr; }));
  ASSERT_TRUE(null) << null.error().message;
  EXPECT_FALSE(null->secret_entry);

  // y first, then x, then camera y and x.
  auto given = read_level_manifest(edited_manifest([](json::Value& t) {
    // The keys are out of order, so the nested start is matched by name, not by position.
    t["secret_entry"] =
        json::parse_document(R"({"camera_x": 4, "vello_x": 2, "camera_y": 3, "vello_y": 1})").value();
  }));
  ASSERT_TRUE(given) << given.error().message;
  EXPECT_EQ(given->secret_entry, (LevelStart{1, 2, 3, 4}));

  // A number where an object is expected fails the whole read.
  EXPECT_FALSE(read_level_manifest(edited_manifest([](json::Value& t) { t["secret_entry"] = 5; })));
}

TEST(LevelManifest, AcceptsWhatTheReaderLeavesUnchecked) {
  const LevelManifest expected = test::valid_manifest(3);
  struct Case {
    const char* name;
    std::function<void(json::Value&)> edit;
  };
  const Case same_record[] = {
      {"extra top-level key",
       [](json::Value& t) {
         // An unknown top-level key of any shape, here a mixed list, is skipped.
         t["comment"] = json::Value::array({1, "x"});
       }},
      {"extra spawn key", [](json::Value& t) { t["spawns"]["records"][0]["note"] = "first"; }},
      {"shuffled keys",
       [](json::Value& t) {
         json::Value shuffled = json::Value::object();
         // Walks the object from its last key to its first. std::prev(it.base()) gives the forward
         // iterator for the same entry so its key() can be copied, and the text then lists every
         // key in reverse.
         for (auto it = t.rbegin(); it != t.rend(); ++it) {
           shuffled[std::prev(it.base()).key()] = *it;
         }
         t = shuffled;
       }},
  };
  for (const auto& c : same_record) {
    auto read = read_level_manifest(edited_manifest(c.edit));
    ASSERT_TRUE(read) << c.name << ": " << read.error().message;
    // Each of these edits must read back equal to the unedited manifest, which shows the change
    // was ignored and not merely tolerated.
    EXPECT_EQ(*read, expected) << c.name;
  }

  // These cases only need to read, since their values differ from level 3's; no comparison is
  // made.
  const Case reads[] = {
      {"other schema version", [](json::Value& t) { t["schema"] = "orv2-level-manifest/3"; }},
      {"any schema text", [](json::Value& t) { t["schema"] = "hello"; }},
      {"hitbox extremes",
       [](json::Value& t) {
         // The hitbox [-8, 7, -16, 0] is read, whereas 128 in the last slot is rejected below.
         t["spawns"]["records"][0]["hitbox"] = {-8, 7, -16, 0};
       }},
      {"127 classes", [](json::Value& t) { t["metatile_classes"].erase(127); }},
      {"no classes", [](json::Value& t) { t["metatile_classes"] = json::Value::array(); }},
      {"empty metatile table", [](json::Value& t) { t["metatiles"]["metatiles"] = json::Value::array(); }},
      {"no records", [](json::Value& t) { t["spawns"]["records"] = json::Value::array(); }},
  };
  for (const auto& c : reads) {
    auto read = read_level_manifest(edited_manifest(c.edit));
    EXPECT_TRUE(read) << c.name << ": " << read.error().message;
  }
}

TEST(LevelManifest, RejectsMalformedFields) {
  struct Case {
    const char* name;
    std::function<void(json::Value&)> edit;
  };
  // Integer fields are range-checked by their types: 256 is past uint8, 65536 is past uint16, -1
  // is below the uint32 count, and 1.0 is rejected even though it is integral.
  const Case cases[] = {
      {"level_id 256", [](json::Value& t) { t["level_id"] = 256; }},
      {"vello_spawn_x 65536", [](json::Value& t) { t["header"]["vello_spawn_x"] = 65536; }},
      {"count -1", [](json::Value& t) { t["layout"]["most_common"]["count"] = -1; }},
      {"sprite_map_index 1.0", [](json::Value& t) { t["sprite_map_index"] = 1.0; }},
      {"hitbox 128",
       [](json::Value& t) {
         t["spawns"]["records"][0]["hitbox"] = {-8, 7, -16, 128};
       }},
      {"hitbox of 3",
       [](json::Value& t) {
         t["spawns"]["records"][0]["hitbox"] = {-8, 7, -16};
       }},
      {"raw of 5",
       [](json::Value& t) {
         // raw holds exactly six bytes, so five fail. Fixed-size arrays reject any other length,
         // as the cases with a hitbox of three, tiles of three, unknown of three and palettes of
         // two also show.
         t["spawns"]["records"][0]["raw"] = {1, 2, 3, 4, 5};
       }},
      {"capital Decor", [](json::Value& t) { t["metatile_classes"][100] = "Decor"; }},
      {"unknown class", [](json::Value& t) { t["metatile_classes"][0] = "lava"; }},
      {"bare metatile list", [](json::Value& t) { t["metatiles"] = t["metatiles"]["metatiles"]; }},
      {"most_common as list",
       [](json::Value& t) { t["layout"]["most_common"] = json::Value::array({t["layout"]["most_common"]}); }},
      {"tiles of 3",
       [](json::Value& t) {
         t["metatiles"]["metatiles"][0]["tiles"] = {1, 2, 3};
       }},
      {"unknown of 3",
       [](json::Value& t) {
         t["header"]["unknown"] = {1, 2, 3};
       }},
      {"palettes of 2",
       [](json::Value& t) {
         t["header"]["palettes"] = {1, 2};
       }},
      {"missing spawns", [](json::Value& t) { t.erase("spawns"); }},
      {"missing header field", [](json::Value& t) { t["header"].erase("time_limit"); }},
      {"enabled as 1", [](json::Value& t) { t["tile_anim"]["enabled"] = 1; }},
  };
  for (const auto& c : cases) {
    // Each edit alone must make the read fail.
    EXPECT_FALSE(read_level_manifest(edited_manifest(c.edit))) << c.name;
  }
}

TEST(LevelManifest, ImporterShapedBuilderHoldsTheRelations) {
  // The builder stands in for the importer in later tests, so it must keep the relations.
  const assets::Bytes layout = [] {
    // 12288 cells, the 256 x 48 layout size. Cells 0..99 get 0x10, 100..199 keep 0x01, 200..299
    // get 0x20, and 300..12287 cycle through 150 ids from 0x30, each appearing 79 or 80 times.
    assets::Bytes cells(12288, 0x01);
    for (std::size_t i = 0; i < 100; ++i) cells[i] = 0x10, cells[200 + i] = 0x20;
    for (std::size_t i = 300; i < 12288; ++i) cells[i] = static_cast<std::uint8_t>(0x30 + i % 150);
    return cells;
  }();
  const LevelManifest m = test::valid_manifest(0, layout);
  // 0x01, 0x10 and 0x20 tie at 100 cells each, above every cycled id, and the tie goes to the
  // highest id, 0x20.
  EXPECT_EQ(m.layout.most_common, (MetatileCount{0x20, 100}));
  // These ids sit on both sides of the boundaries between the classes the builder assigns.
  EXPECT_EQ(m.metatile_classes[0x37], MetatileClass::Solid);
  EXPECT_EQ(m.metatile_classes[0x38], MetatileClass::Slope);
  EXPECT_EQ(m.metatile_classes[0x57], MetatileClass::Moon);
  EXPECT_EQ(m.metatile_classes[0x58], MetatileClass::Decor);
  EXPECT_EQ(m.metatile_classes[0x7F], MetatileClass::Decor);
  EXPECT_EQ(m.tile_anim, (TileAnim{0x2F, true, 15, 3}));
  // Level 1 has no animation: table value 0xFF, disabled, speed 0.
  EXPECT_EQ(test::valid_manifest(1).tile_anim, (TileAnim{0xFF, false, 15, 0}));
  const SpawnRecord& first = m.spawns.records.front();
  EXPECT_EQ(first.raw, (std::array<std::uint8_t, 6>{1, 0x28, 1, 0, 0x90, 5}));
  // x 296 is 0x0128, the raw bytes 0x28 and 0x01 taken little-endian; y 144 is the 0x90 of the
  // fifth byte.
  EXPECT_EQ(first.x, 296);
  EXPECT_EQ(first.y, 144);
  EXPECT_EQ(first.mode_flag, 1);
  EXPECT_EQ(first.anim_index, 5);
  // Twenty header bytes give 40 hex digits. By the header offsets, the first four bytes 60 00 28
  // 00 are vello_spawn_y 0x0060 (96) and vello_spawn_x 0x0028 (40).
  EXPECT_EQ(m.header_raw_hex.size(), 40u);
  EXPECT_EQ(m.header_raw_hex.substr(0, 8), "60002800");
}

}  // namespace
}  // namespace orv2::level_docs

/*
 * Tests the whole import end to end. Each test builds a synthetic cartridge, runs the full import
 * into a temporary folder, and reads back level files, manifests, levels/index.json and hud.json.
 * Builder level index i is written as file number i + 1, so builder.levels[3] shows up as level04.
 * Many expected numbers come from the builder's defaults (synthetic layouts, spawn streams,
 * extents) rather than from anything set inside the test.
 */
#include "extract/levels.hpp"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/json/document.hpp"
#include "core/level_docs/level_manifest.hpp"
#include "extract/import_run.hpp"
#include "platform/file.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::extract {
namespace {

namespace fs = std::filesystem;

// A whole import of `builder`'s cartridge, its output folder kept for reading.
struct Imported {
  test::TempDir dir;
  assets::Bytes image;

  // The import runs in the constructor. A failed run is only an EXPECT, so the test goes on, and
  // its later file reads then fail on missing files.
  explicit Imported(const test::CartridgeBuilder& builder) {
    const auto cartridge = builder.build();
    image = cartridge.image;
    // Discards every progress line the import reports.
    const LineSink quiet = [](std::string_view) {};
    const auto result = run_import(cartridge.image, dir / "out", quiet, cartridge.allow_list);
    EXPECT_TRUE(result) << result.error();
  }

  // path is taken relative to the import's output folder.
  assets::Bytes file(std::string_view path) const {
    return test::read_bytes(dir / "out" / path);
  }

  // n is the 1-based file number, zero-padded to two digits: manifest(4) reads
  // levels/level04.manifest.json and manifest(12) reads level12.manifest.json. A parse failure is
  // recorded and returns a default manifest so the remaining checks still run.
  level_docs::LevelManifest manifest(int n) const {
    const auto bytes =
        file("levels/level" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".manifest.json");
    const auto manifest = level_docs::read_level_manifest(std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(manifest) << n;
    return manifest ? *manifest : level_docs::LevelManifest{};
  }
};

TEST(LevelExtraction, TileBlocksComeFromTheGraphicsConfiguration) {
  test::CartridgeBuilder builder;
  // Index 3 is file level04 and index 5 is file level06. The two configurations select different
  // source blocks in the checks below.
  builder.levels[3].gfx_config = 0x21;
  builder.levels[5].gfx_config = 0x0F;
  const Imported imported(builder);

  const auto bg = imported.file("levels/level04.bgblock.bin");
  const auto obj = imported.file("levels/level04.objblock.bin");
  // Both blocks are 4096 bytes whatever the configuration.
  ASSERT_EQ(bg.size(), 4096u);
  ASSERT_EQ(obj.size(), 4096u);
  EXPECT_EQ(bg[0x000], imported.image[0x6F600]);   // "$8800 block" 2
  EXPECT_EQ(bg[0x680], imported.image[0x1F100]);   // "$8E80 block" 2
  EXPECT_EQ(obj[0x000], imported.image[0x18800]);  // the dark player graphics
  // The object block's second half, from offset 0x800, repeats the first 0x800 bytes of the
  // background block.
  EXPECT_TRUE(std::equal(obj.begin() + 0x800, obj.end(), bg.begin()));
  EXPECT_EQ(imported.file("levels/level06.objblock.bin")[0x7FF],
            imported.image[0x197FF]);  // moon, any other nibble

  // The enemy and tileset graphics of the level's two table entries.
  const auto manifest = imported.manifest(4);
  const auto enemy = manifest.enemy_graphics;
  // Only the folder prefixes are checked, so the exact file names can change without breaking this
  // test.
  EXPECT_EQ(manifest.graphics.file.substr(0, 13), "gfx/tilesets/");
  EXPECT_EQ(enemy.file.substr(0, 12), "gfx/enemies/");
}

TEST(LevelExtraction, ManifestCarriesTheHeaderSpawnsAndTileAnimation) {
  test::CartridgeBuilder builder;
  // These three values show up in manifests 1..3. Per the cases below, 0xFF is the only one that
  // gives the flag false, and 0x3F and 0x00 differ in the last two fields (15, 4 against 0, 0).
  builder.levels[0].tile_anim = 0xFF;
  builder.levels[1].tile_anim = 0x3F;
  builder.levels[2].tile_anim = 0x00;
  // Index 6 becomes manifest 7: packed_len 1 and no records.
  builder.levels[6].spawn_packs.clear();  // the terminator alone
  // Both packs share x 0x100; manifest 9 must keep them in the order given.
  builder.levels[8].spawn_packs = {test::spawn_pack(0x100, 0x40, 0x2A, false),
                                   test::spawn_pack(0x100, 0x48, 0x2A, true)};
  // Sprite 0x6A of mode B gets extents of its own: level index 10 reads them, index 9 never does.
  builder.hitbox_b.per_sprite = {{0x6A, {0xF0, 0x10, 0xF8, 0x08}}};
  // Only the 0xA0 bits are added. Manifest 5 then reports scene_state 0xA0 while layout_index
  // still equals synthetic_layout_index(4), so the two parts of the byte are read separately.
  builder.levels[4].header.layout_and_scene = 0xA0 | builder.levels[4].header.layout_and_scene;
  const Imported imported(builder);

  struct AnimCase {
    int n;
    level_docs::TileAnim anim;
  };
  // n is the manifest number, one more than the builder index whose tile_anim was set.
  for (const auto& c : {AnimCase{1, {0xFF, false, 15, 0}}, AnimCase{2, {0x3F, true, 15, 4}},
                        AnimCase{3, {0x00, true, 0, 0}}}) {
    EXPECT_EQ(imported.manifest(c.n).tile_anim, c.anim) << c.n;
  }

  const auto empty = imported.manifest(7).spawns;
  EXPECT_EQ(empty.packed_len, 1u);
  EXPECT_TRUE(empty.records.empty());
  EXPECT_EQ(imported.manifest(9).spawns.records.size(), 2u);  // equal x stay in order

  // Manifest 10 (index 9) keeps the default extents even though sprite 0x6A now has its own.
  // Manifest 11 (index 10) reads the mode B entry: 0xF0, 0x10, 0xF8, 0x08 as signed bytes are -16,
  // 16, -8, 8. The sprite_map_index checks below show the two levels using maps 0 and 1.
  EXPECT_EQ(imported.manifest(10).spawns.records[0].hitbox, (std::array<std::int8_t, 4>{-13, -3, -6, 6}));
  EXPECT_EQ(imported.manifest(11).spawns.records[0].sprite_id, 0x6A);
  EXPECT_EQ(imported.manifest(11).spawns.records[0].hitbox, (std::array<std::int8_t, 4>{-16, 16, -8, 8}));
  EXPECT_EQ(imported.manifest(10).sprite_map_index, 0);
  EXPECT_EQ(imported.manifest(11).sprite_map_index, 1);

  const auto five = imported.manifest(5);
  EXPECT_EQ(five.header_label, "Level_Header_05");
  EXPECT_EQ(five.level_data_label, "Level_05");
  EXPECT_EQ(five.layout.file, "level05.decompressed.bin");
  EXPECT_EQ(five.header.scene_state, 0xA0);
  EXPECT_EQ(five.header.layout_index, test::synthetic_layout_index(4));
  // 40 hex characters, so the raw header is 20 bytes.
  EXPECT_EQ(five.header_raw_hex.size(), 40u);
  EXPECT_EQ(five.header_raw_hex.substr(0, 8), "60004800");  // start y 96, start x 40 + 8 x 4
  ASSERT_TRUE(five.secret_entry);
  // 1024 + 8 * 4 = 1056 for builder index 4.
  EXPECT_EQ(five.secret_entry->vello_x, 1024 + 8 * 4);
  // 0xE100 + 28 = 0xE11C.
  EXPECT_EQ(five.spawns.stream_rom, 0xE100u + 4 * 7);  // after four streams of two packs and a terminator
  EXPECT_EQ(imported.file("levels/level05.edge.bin")[0], 0x01);
  // The decompressed layout is 0x3000 = 12288 bytes.
  EXPECT_EQ(imported.file("levels/level05.decompressed.bin").size(), 0x3000u);
}

TEST(LevelExtraction, IndexListsEveryLevelAndTilesetMap) {
  // Uses the default builder only, so every count below is a default.
  const Imported imported{test::CartridgeBuilder()};
  const auto bytes = imported.file("levels/index.json");
  const auto index = json::parse_document(std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(index);
  ASSERT_EQ((*index)["levels"].size(), 32u);
  ASSERT_EQ((*index)["tileset_maps"].size(), 28u);
  // 32 levels, 28 maps and 12 notes. The size checks count bytes, not characters, so a non-ASCII
  // character in a note adds more than one.
  ASSERT_EQ((*index)["notes"].size(), 12u);
  EXPECT_EQ((*index)["notes"][5].get<std::string>().size(), 135u);
  EXPECT_EQ((*index)["notes"][11].get<std::string>().size(), 108u);
  EXPECT_TRUE((*index)["notes"][11].get<std::string>().starts_with("generated by: "));
  EXPECT_TRUE((*index)["notes"][1].get<std::string>().starts_with(
      "HUD: extracted/hud.json is the in-level status bar \xE2\x80\x94 a 20-tile row"));
  // Levels L use map L mod 24 + 1; the swaps maps 22..28.
  const auto& map1 = (*index)["tileset_maps"][0];
  EXPECT_EQ(map1["index"], 1);
  EXPECT_EQ(map1["file"], "tilemaps/mappings/01.bin");
  // 0 mod 24 + 1 = 1 and 24 mod 24 + 1 = 1, so map 1 is used by levels 0 and 24.
  EXPECT_EQ(map1["used_by_levels"], json::Value({0, 24}));
  EXPECT_EQ(map1["boss_gfx_indices"], json::Value::array());
  EXPECT_EQ((*index)["tileset_maps"][27]["used_by_levels"], json::Value::array());
  // No level reaches map 28, since L mod 24 + 1 is at most 24. Only swap entry 6 names it.
  EXPECT_EQ((*index)["tileset_maps"][27]["boss_gfx_indices"], json::Value({6}));
  EXPECT_EQ((*index)["levels"][31]["spawn_count"], 2);
  // index.json must end with a line feed.
  EXPECT_EQ(bytes.back(), '\n');

  // Extents are written signed.
  const auto manifest = imported.file("levels/level01.manifest.json");
  const std::string text(manifest.begin(), manifest.end());
  const auto hitbox = text.find("\"hitbox\": [");
  ASSERT_NE(hitbox, std::string::npos);
  // Looks in the 64 characters after the first "hitbox" key. Finding -13 shows the byte is written
  // signed rather than as 243.
  EXPECT_NE(text.substr(hitbox, 64).find("-13,"), std::string::npos) << text.substr(hitbox, 64);

  const auto hud = imported.file("hud.json");
  const auto strip = json::parse_document(std::string(hud.begin(), hud.end()));
  ASSERT_TRUE(strip);
  // The compact dump lists 20 template tiles, 112..131, matching the 20-tile row that note 1
  // describes.
  EXPECT_EQ(
      strip->dump(),
      R"({"template":[112,113,114,115,116,117,118,119,120,121,122,123,124,125,126,127,128,129,130,131],)"
      R"("window_x":7,"window_y":136,"digit_columns":[2,3,7,8,9,13,14,17,18,19]})");
}

}  // namespace
}  // namespace orv2::extract

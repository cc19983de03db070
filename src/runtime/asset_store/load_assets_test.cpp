// The whole load on the asset-folder kit: complete, with only its required items, and with each
// required item missing or broken.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_docs/level_assets.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "runtime/dir_source.hpp"
#include "tests/support/asset_kit.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::asset_store {
namespace {

// Pairs the load result with every note the load printed, so failing loads can still be checked
// for notes.
struct Loaded {
  std::expected<AssetStore, assets::AssetError> store;
  std::vector<std::string> notes;
};

// The sink appends into a local vector; the notes are moved out with the result once load_assets
// returns.
Loaded load(const assets::AssetSource& source) {
  std::vector<std::string> notes;
  auto store = load_assets(source, [&](std::string_view line) { notes.emplace_back(line); });
  return {std::move(store), std::move(notes)};
}

Loaded load(const test::AssetKit& kit) {
  return load(kit.source());
}

// Fails one path with an error other than "not found".
class DeniedSource final : public assets::AssetSource {
 public:
  // Holds a reference to the inner source, so the inner source must outlive this wrapper.
  DeniedSource(const assets::AssetSource& inner, std::string path) : inner_(inner), path_(std::move(path)) {}
  std::expected<assets::Bytes, assets::IoError> read(std::string_view path) const override {
    // Kind::Other rather than not-found, so loaders that fall back only on a missing file still
    // report this error.
    if (path == path_)
      return std::unexpected(assets::IoError{assets::IoError::Kind::Other, {}, "Permission denied"});
    return inner_.read(path);
  }
  std::expected<std::string, assets::IoError> read_to_string(std::string_view path) const override {
    if (path == path_)
      return std::unexpected(assets::IoError{assets::IoError::Kind::Other, {}, "Permission denied"});
    return inner_.read_to_string(path);
  }

 private:
  const assets::AssetSource& inner_;
  std::string path_;
};

// Notes in the order Load calls the note-giving loaders. The ending, credits, zone animation, room
// common tile and castle reveal loaders print nothing. No transfer-graphics note appears because
// the missing script table stops before transfers are read.
const std::vector<std::string> kRequiredOnlyNotes = {
    "note: map node tables missing — the hand-off cannot mark progress",
    "note: map node records missing",
    "note: map walk table missing — overworld walk streams will be empty",
    "note: map tilemaps missing",
    "note: map route_patches.json missing",
    "note: map tiles.bin missing",
    "note: map castle_scripts missing",
    "note: map bell_room_tiles.bin missing",
    "note: scene script table missing — no scene script can run",
    "note: tileset table missing — a scene's $6x swap cannot run",
    "note: scenes/arena_layout.bin missing — a $6x swap cannot reload the arena room",
};

// With every item present, no loader has reason to print a note.
TEST(LoadAssets, CompleteKitLoadsEverything) {
  const auto [store, notes] = load(test::asset_kit());
  ASSERT_TRUE(store) << store.error().message();
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(store->cartridge_header[0], 'K');
  EXPECT_EQ(store->music_bank.size(), 16384u);
  EXPECT_FALSE(store->map_nodes.empty());
  EXPECT_FALSE(store->node_records.empty());
  EXPECT_FALSE(store->walk_table.empty());
  EXPECT_FALSE(store->map_tilemaps.empty());
  EXPECT_EQ(store->overworld.screens.size(), 3u);
  EXPECT_FALSE(store->map_tiles.empty());
  EXPECT_FALSE(store->castle_scripts.empty());
  const auto metasprites = store->castle_scripts.blob("sprite_metasprites");
  ASSERT_TRUE(metasprites);
  EXPECT_FALSE(store->metasprites.empty());
  // The store's metasprites are a byte copy of the castle scripts' sprite_metasprites blob.
  EXPECT_TRUE(std::ranges::equal(store->metasprites, *metasprites));
  EXPECT_TRUE(store->ending);
  EXPECT_EQ(store->credits, (assets::Bytes{0xFF, 0xFE}));
  EXPECT_EQ(store->zone_animations.size(), 48u);
  EXPECT_FALSE(store->bell_room_tiles.empty());
  EXPECT_FALSE(store->room_common_tiles.empty());
  EXPECT_FALSE(store->castle_reveal.empty());
  EXPECT_EQ(store->hud.window_y, 136);
  EXPECT_EQ(store->tile_anim_rows.size(), 1024u);
  EXPECT_TRUE(store->scene_scripts.has_blob());
  EXPECT_EQ(store->scene_scripts.transfers().blocks.size(), 2u);
  EXPECT_EQ(store->tilesets.entries.size(), 2u);
  EXPECT_TRUE(store->arena_layout);
  EXPECT_EQ(store->objects.schema, "orv2-objects/4");
  EXPECT_EQ(store->front_end.demo_tapes().size(), 1024u);
  EXPECT_EQ(store->scenery_registry.scenes().size(), 2u);
  EXPECT_EQ(store->recipes.size(), 2u);

  ASSERT_EQ(store->levels.size(), 32u);
  for (std::uint8_t index = 0; index < 32; ++index) {
    const auto level = store->level(index);
    ASSERT_TRUE(level) << int(index) << ": " << level.error();
    // The kit gives built-in scenery to levels 1, 4, 5 and 29, and recipe-expanded scenery to
    // levels 2 and 3.
    const bool decorated = index == 1 || index == 4 || index == 5 || index == 29;
    const bool expanded = index == 2 || index == 3;
    EXPECT_EQ(level->get().scenery.empty(), !decorated) << int(index);
    EXPECT_EQ(level->get().expanded_scenery.has_value(), expanded) << int(index);
  }
  EXPECT_EQ(store->level(29)->get().scenery.get(0, 11), 43);
  EXPECT_EQ(store->level(2)->get().expanded_scenery->get(78, 28), 1);
}

TEST(LoadAssets, RequiredItemsOnlyPrintTheNotesInStepOrder) {
  test::AssetKit kit = test::asset_kit();
  kit.leave_out_optional();
  const auto [store, notes] = load(kit);
  ASSERT_TRUE(store) << store.error().message();
  // Leaving out only optional items still loads, and the notes come out in exactly the order Load
  // calls the loaders.
  EXPECT_EQ(notes, kRequiredOnlyNotes);
  EXPECT_TRUE(store->map_nodes.empty());
  EXPECT_TRUE(store->overworld.screens.empty());
  EXPECT_TRUE(store->castle_scripts.empty());
  EXPECT_TRUE(store->metasprites.empty());
  EXPECT_FALSE(store->ending);
  EXPECT_TRUE(store->credits.empty());
  EXPECT_TRUE(store->zone_animations.empty());
  EXPECT_TRUE(store->room_common_tiles.empty());
  EXPECT_TRUE(store->castle_reveal.empty());
  EXPECT_FALSE(store->scene_scripts.has_blob());
  EXPECT_TRUE(store->tilesets.entries.empty());
  EXPECT_FALSE(store->arena_layout);
  // The em dash of the notes is U+2014, three bytes of UTF-8.
  EXPECT_EQ(notes.at(0), "note: map node tables missing \xE2\x80\x94 the hand-off cannot mark progress");
}

// A missing header file is not an error: the built-in 24-byte default is used and no note is
// printed.
TEST(LoadAssets, MissingHeaderTakesTheBuiltInDefault) {
  test::AssetKit kit = test::asset_kit();
  kit.leave_out("cartridge_header.bin");
  const auto [store, notes] = load(kit);
  ASSERT_TRUE(store) << store.error().message();
  EXPECT_TRUE(notes.empty());
  const std::array<std::uint8_t, 24> expected{'O', 'R', 'V', 'A', 'N', 'I', 'S', 'L', 'E', '2', 0, 0,
                                              0,   0,   0,   0,   0,   0,   0,   3,   4,   2,   1, 1};
  EXPECT_EQ(store->cartridge_header, expected);
}

// The header falls back to its default, so the first required item to fail is the music bank, with
// a not-found error.
TEST(LoadAssets, EmptyFolderFailsAtTheMusicBank) {
  const test::MemorySource empty;
  const auto [store, notes] = load(empty);
  ASSERT_FALSE(store);
  EXPECT_TRUE(store.error().is_not_found());
  EXPECT_EQ(store.error().message(), "No such file or directory");
  EXPECT_TRUE(notes.empty());
}

TEST(LoadAssets, RequiredItemFailures) {
  struct Case {
    const char* name;
    void (*change)(test::AssetKit&);
    std::string message;
    // The last field separates size and format rejections, which are invalid_data, from plain read
    // errors of the source.
    bool invalid_data;  // else the read error of the source
  };
  const std::vector<Case> cases = {
      {"23-byte header", [](test::AssetKit& k) { k.files.at("cartridge_header.bin").resize(23); },
       "cartridge_header.bin must contain 24 bytes ($0134..=$014B)", true},
      {"25-byte header", [](test::AssetKit& k) { k.files.at("cartridge_header.bin").resize(25); },
       "cartridge_header.bin must contain 24 bytes ($0134..=$014B)", true},
      {"short music bank", [](test::AssetKit& k) { k.files.at("audio/music_bank04.bin").resize(16383); },
       "audio/music_bank04.bin must contain 16384 bytes", true},
      {"missing hud", [](test::AssetKit& k) { k.leave_out("hud.json"); }, "No such file or directory", false},
      {"missing tile animation rows", [](test::AssetKit& k) { k.leave_out("tileanim.bin"); },
       "No such file or directory", false},
      {"missing objects", [](test::AssetKit& k) { k.leave_out("objects.json"); }, "No such file or directory",
       false},
      {"missing title tile map beside a short title vram",
       [](test::AssetKit& k) {
         // The front-end loader reads all five files before judging any size, so the missing tile
         // map wins over the short title vram.
         k.files.at("frontend/title_vram.bin").resize(6143);
         k.leave_out("frontend/title_tilemap.bin");
       },
       "No such file or directory", false},
      {"short title vram", [](test::AssetKit& k) { k.files.at("frontend/title_vram.bin").resize(6143); },
       "title_vram is 6143 bytes, expected 6144", true},
      {"long demo tapes", [](test::AssetKit& k) { k.files.at("frontend/demo_tapes.bin").resize(1025); },
       "demo_tapes is 1025 bytes, expected 1024", true},
  };
  for (const auto& c : cases) {
    test::AssetKit kit = test::asset_kit();
    c.change(kit);
    const auto [store, notes] = load(kit);
    ASSERT_FALSE(store) << c.name;
    EXPECT_EQ(store.error().message(), c.message) << c.name;
    ASSERT_NE(store.error().io(), nullptr) << c.name;
    EXPECT_EQ(store.error().io()->is_invalid_data(), c.invalid_data) << c.name;
    EXPECT_TRUE(notes.empty()) << c.name;
  }
}

TEST(LoadAssets, BrokenDocumentsFailWithTheReadersMessage) {
  // A read failure carries an I/O error; a reader's parse failure carries none, yet still has a
  // message.
  for (const char* path : {"hud.json", "objects.json"}) {
    test::AssetKit kit = test::asset_kit();
    kit.break_file(path);
    const auto [store, notes] = load(kit);
    ASSERT_FALSE(store) << path;
    EXPECT_EQ(store.error().io(), nullptr) << path << ": a reader's error, not an I/O error";
    EXPECT_FALSE(store.error().message().empty()) << path;
  }
}

// A member that nobody reads may still not nest without end: the parse stops at the limit with a
// message, long before the stack would.
TEST(LoadAssets, ADeeplyNestedDocumentFailsWithItsPlace) {
  test::AssetKit kit = test::asset_kit();
  assets::Bytes& objects = kit.files.at("objects.json");
  ASSERT_EQ(objects.front(), '{');
  // The '{' is at column 1 and "deep": takes columns 2 to 9, so the first '[' sits at column 10.
  // The 128th '[' is at column 137, which is level 129 counting the object, the first past the
  // limit.
  const std::string deep = "\"deep\": " + std::string(100'000, '[') + std::string(100'000, ']') + ",";
  objects.insert(objects.begin() + 1, deep.begin(), deep.end());
  const auto [store, notes] = load(kit);
  ASSERT_FALSE(store);
  EXPECT_EQ(store.error().message(),
            "parse error at line 1, column 137: arrays and objects nested deeper than 128 levels");
}

// The header default covers only a missing file; a denied read ends the load with the source's
// message.
TEST(LoadAssets, UnreadableHeaderFailsWithoutTheDefault) {
  const test::MemorySource kit = test::asset_kit().source();
  const DeniedSource source(kit, "cartridge_header.bin");
  const auto [store, notes] = load(source);
  ASSERT_FALSE(store);
  EXPECT_EQ(store.error().message(), "Permission denied");
}

// An empty tileanim.bin still counts as read, so the load goes on with empty rows.
TEST(LoadAssets, EmptyTileAnimationRowsAreAccepted) {
  test::AssetKit kit = test::asset_kit();
  kit.files.at("tileanim.bin").clear();
  const auto [store, notes] = load(kit);
  ASSERT_TRUE(store) << store.error().message();
  EXPECT_TRUE(store->tile_anim_rows.empty());
}

// objects.json is loaded after every optional loader, so all the optional notes are already
// printed when the load fails.
TEST(LoadAssets, NotesBeforeTheFailureStayPrinted) {
  test::AssetKit kit = test::asset_kit();
  kit.leave_out_optional().leave_out("objects.json");
  const auto [store, notes] = load(kit);
  ASSERT_FALSE(store);
  EXPECT_EQ(notes, kRequiredOnlyNotes);
}

// Broken levels do not fail the load; each index keeps its own error, and neighbouring levels keep
// their scenery.
TEST(LoadAssets, BrokenLevelsStayAsTheirErrors) {
  test::AssetKit kit = test::asset_kit();
  kit.leave_out(level_docs::level_file_path(4, ".manifest.json"));  // a level with built-in scenery
  kit.leave_out(level_docs::level_file_path(2, ".manifest.json"));  // a level with expanded scenery
  // The file numbers start at 1, so level12 is index 11, and 12287 is one byte short of 12288.
  kit.files.at("levels/level12.decompressed.bin").resize(12287);  // index 11
  const auto [store, notes] = load(kit);
  ASSERT_TRUE(store) << store.error().message();
  EXPECT_TRUE(notes.empty());
  // Asking twice gives the same error, since the table keeps it rather than reading the file
  // again.
  for (int round = 0; round < 2; ++round) {
    const auto level4 = store->level(4);
    ASSERT_FALSE(level4);
    EXPECT_EQ(level4.error(), "No such file or directory");
  }
  EXPECT_FALSE(store->level(2));
  EXPECT_EQ(store->level(11).error(), "layout: expected 12288 bytes, got 12287");
  EXPECT_FALSE(store->level(5)->get().scenery.empty());
  EXPECT_TRUE(store->level(3)->get().expanded_scenery);
}

// The same kit written to a real folder and read through DirSource loads with no notes.
TEST(LoadAssets, FromAFolderOnDisk) {
  const test::TempDir folder;
  ASSERT_TRUE(test::asset_kit().write_to(folder.path()));
  const runtime::DirSource source(folder.path());
  const auto [store, notes] = load(source);
  ASSERT_TRUE(store) << store.error().message();
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(store->levels.size(), 32u);
}

TEST(AssetStoreLevel, LookupAndReplace) {
  test::AssetKit kit = test::asset_kit();
  kit.leave_out(level_docs::level_file_path(7, ".manifest.json"));
  auto [store, notes] = load(kit);
  ASSERT_TRUE(store);
  // Only the 32 loaded indices are valid for lookup; 32 and 255 both report not loaded.
  EXPECT_EQ(store->level(32).error(), "level 32 is not loaded");
  EXPECT_EQ(store->level(255).error(), "level 255 is not loaded");

  level_docs::LevelAssets copy = store->level(6)->get();
  // Replacing index 7, which held a read error, with level 6's assets makes the lookup succeed and
  // report level_id 6.
  store->replace_level(7, std::move(copy));
  ASSERT_TRUE(store->level(7));
  EXPECT_EQ(store->level(7)->get().manifest.level_id, 6);
  // The test expects index 40 to be readable after this call, so replace_level accepts an index
  // past the 32 loaded.
  store->replace_level(40, store->level(0)->get());
  EXPECT_TRUE(store->level(40));
}

}  // namespace
}  // namespace orv2::asset_store

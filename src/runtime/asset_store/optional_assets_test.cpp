// The optional items one at a time: what each keeps and which note it prints when its files are
// missing or rejected.

#include "runtime/asset_store/optional_assets.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/document.hpp"
#include "tests/support/asset_kit.hpp"

namespace orv2::asset_store {
namespace {

// Collects each note line the sink receives, in order. The sink captures `this`, so the Capture
// must outlive every call of the sink.
struct Capture {
  std::vector<std::string> lines;
  NoteSink sink() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
};

// The notes of a whole load of the kit after `change`.
std::vector<std::string> notes_after(void (*change)(test::AssetKit&)) {
  // Each case starts from a fresh kit, so one case's change never reaches another.
  test::AssetKit kit = test::asset_kit();
  change(kit);
  Capture capture;
  // A broken optional item must not fail the whole load. The error message is streamed only when
  // the check fails.
  const auto store = load_assets(kit.source(), capture.sink());
  EXPECT_TRUE(store) << store.error().message();
  // The notes are returned even when the load failed, since EXPECT_TRUE does not stop the
  // function.
  return capture.lines;
}

// Each case changes one item of an otherwise complete kit and expects exactly its notes and no
// other; an empty list means the change must stay silent.
TEST(OptionalAssets, OneBrokenItemGivesItsNote) {
  struct Case {
    const char* name;
    void (*change)(test::AssetKit&);
    std::vector<std::string> notes;
  };
  // resize cases check the loaders' length checks, break_file checks rejected content, and
  // leave_out checks absent files. Where a loader gives a reason, the note carries it after the
  // item name, as in the castle case's manifest and blob sizes.
  const std::vector<Case> cases = {
      {"301-byte node tables",
       [](test::AssetKit& k) { k.files.at("map/nodes.bin").resize(301); },
       {"note: map node tables missing — the hand-off cannot mark progress"}},
      {"short node records",
       [](test::AssetKit& k) { k.break_file("map/node_records.bin"); },
       {"note: map node records missing"}},
      {"1023-byte walk table",
       [](test::AssetKit& k) { k.files.at("map/walk.bin").resize(1023); },
       {"note: map walk table missing — overworld walk streams will be empty"}},
      {"short tile maps",
       [](test::AssetKit& k) { k.break_file("map/tilemaps.bin"); },
       {"note: map tilemaps missing"}},
      {"broken route patches",
       [](test::AssetKit& k) { k.break_file("map/route_patches.json"); },
       {"note: map route_patches.json missing"}},
      {"short map tiles",
       [](test::AssetKit& k) { k.break_file("map/tiles.bin"); },
       {"note: map tiles.bin missing"}},
      {"castle manifest missing beside its blob",
       [](test::AssetKit& k) { k.leave_out("map/castle_scripts.json"); },
       {"note: map castle_scripts missing"}},
      {"castle blob missing",
       [](test::AssetKit& k) { k.leave_out("map/castle_scripts.bin"); },
       {"note: map castle_scripts missing"}},
      {"castle blob shorter than its manifest",
       [](test::AssetKit& k) { k.break_file("map/castle_scripts.bin"); },
       {"note: map castle_scripts: castle scripts: manifest says 8193 bytes, blob is 8192"}},
      {"short bell room tiles",
       [](test::AssetKit& k) { k.break_file("map/bell_room_tiles.bin"); },
       {"note: map bell_room_tiles.bin missing"}},
      {"silent items",
       [](test::AssetKit& k) {
         // All five changes at once must still give no note at all.
         k.break_file("ending/scene.json");
         k.leave_out("ending/credits.bin");
         k.leave_out("map/zone_animations.bin");
         k.break_file("map/room_common_tiles.bin");
         k.leave_out("map/castle_reveal_tilemap.bin");
       },
       {}},
      {"191-byte script table beside broken transfers",
       [](test::AssetKit& k) {
         // With the script table and its transfers both broken, only the table's note is expected;
         // no separate transfers note appears.
         k.break_file("scenes/script_table.bin");
         k.break_file("scenes/transfers.json");
       },
       {"note: scene script table missing — no scene script can run"}},
      {"missing transfers",
       [](test::AssetKit& k) { k.leave_out("scenes/transfers.json"); },
       {"note: scene transfer graphics missing — No such file or directory"}},
      {"transfers of another version",
       [](test::AssetKit& k) {
         // Parses the kit's own transfers file and changes only its schema string, so the schema
         // check is the only thing that can reject it.
         auto tree = json::parse_document(std::string(k.files.at("scenes/transfers.json").begin(),
                                                      k.files.at("scenes/transfers.json").end()))
                         .value();
         tree["schema"] = "orv2-scene-transfers/2";
         const std::string text = json::write_document(tree);
         k.files.at("scenes/transfers.json") = assets::Bytes(text.begin(), text.end());
       },
       {"note: scene transfer graphics missing — unsupported scene transfer asset schema"}},
      {"broken tilesets",
       [](test::AssetKit& k) { k.break_file("scenes/tilesets.json"); },
       {"note: tileset table missing — a scene's $6x swap cannot run"}},
      {"4096-byte arena layout",
       [](test::AssetKit& k) { k.files.at("scenes/arena_layout.bin").resize(4096); },
       {"note: scenes/arena_layout.bin unusable — layout: expected 12288 bytes, got 4096"}},
  };
  // The case name is streamed so that a failing comparison says which case it was.
  for (const auto& c : cases) EXPECT_EQ(notes_after(c.change), c.notes) << c.name;
}

TEST(OptionalAssets, SceneScriptTableKeepsItsBytesWithoutTransfers) {
  test::AssetKit kit = test::asset_kit();
  kit.leave_out("scenes/transfers.json");
  Capture capture;
  const scene::SceneScriptTable table = load_scene_scripts(kit.source(), capture.sink());
  // Without transfers the table still keeps its bytes, has no transfer blocks and sends one note.
  EXPECT_EQ(table.blob().size(), 192u);
  EXPECT_TRUE(table.transfers().blocks.empty());
  EXPECT_EQ(capture.lines.size(), 1u);
}

TEST(OptionalAssets, CastleRevealPairIsKeptOrEmptiedTogether) {
  test::AssetKit kit = test::asset_kit();
  // Both files present give a non-empty result; removing only the tilemap empties it, even though
  // the other file still reads.
  EXPECT_FALSE(load_castle_reveal(kit.source()).empty());
  kit.leave_out("map/castle_reveal_tilemap.bin");
  EXPECT_TRUE(load_castle_reveal(kit.source()).empty());
}

TEST(OptionalAssets, MetaspritesNeedTheirBlob) {
  test::AssetKit kit = test::asset_kit();
  // The castle scripts of world_docs alone: three blobs, no sprite lists (nor the bonus rooms'
  // blobs behind them).
  auto tree = json::parse_document(std::string(kit.files.at("map/castle_scripts.json").begin(),
                                               kit.files.at("map/castle_scripts.json").end()))
                  .value();
  // Keeps only the first three entries of the manifest's "blobs" array.
  tree["blobs"].erase(tree["blobs"].begin() + 3, tree["blobs"].end());
  // The manifest's total and the blob's length are both set to 848; a mismatch would send the
  // "manifest says ... blob is ..." note instead.
  tree["total_len"] = 848;
  const std::string text = json::write_document(tree);
  kit.files.at("map/castle_scripts.json") = assets::Bytes(text.begin(), text.end());
  kit.files.at("map/castle_scripts.bin").resize(848);
  Capture capture;
  const auto store = load_assets(kit.source(), capture.sink());
  ASSERT_TRUE(store) << store.error().message();
  // No note is expected, so an empty sprite list is not reported, while the castle scripts
  // themselves still load.
  EXPECT_TRUE(capture.lines.empty());
  EXPECT_FALSE(store->castle_scripts.empty());
  EXPECT_TRUE(store->metasprites.empty());
}

}  // namespace
}  // namespace orv2::asset_store

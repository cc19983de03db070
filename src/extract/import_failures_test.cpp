// What each extraction step reports when the image does not hold what it expects: one patch of
// the synthetic cartridge per case, and images cut short before the steps' ranges.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extract/castle.hpp"
#include "extract/front_end.hpp"
#include "extract/header_and_ending.hpp"
#include "extract/import_run.hpp"
#include "extract/map_step.hpp"
#include "extract/objects.hpp"
#include "extract/overworld_manifest.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::extract {
namespace {

namespace fs = std::filesystem;

// Drops every progress line; these tests look only at the returned error.
const LineSink kQuiet = [](std::string_view) {};

// Runs the whole import of the built cartridge, with its allow list, into a fresh temporary
// folder. It returns the error text, or "(success)" so that a run that did not fail shows up in
// the mismatch message.
std::string import_error(const test::CartridgeBuilder& builder) {
  const auto cartridge = builder.build();
  test::TempDir dir;
  const auto result = run_import(cartridge.image, dir / "out", kQuiet, cartridge.allow_list);
  return result ? std::string("(success)") : result.error();
}

// Each case changes one thing in the default synthetic cartridge and expects the full import to
// stop with exactly that step's message, prefix included.
TEST(ImportFailures, OnePatchPerStepGivesThatStepsText) {
  struct Case {
    const char* name;
    std::function<void(test::CartridgeBuilder&)> change;
    std::string error;
  };
  // Level messages count two ways. Level_Header_NN is the level index plus one (levels[5] gives
  // Level_Header_06, levels[2] gives Level_Header_03), while "level N" uses the index itself.
  // 0x61EE6 + 8 * 5 + 6 is byte 6 of record 5, counting from 0, of 8-byte records starting at
  // 0x61EE6.
  const Case cases[] = {
      {"route patch pointer below the window", [](auto& b) { b.pointer(kRoutePatchPointers, 0, 0x3E00); },
       "route patches: patch 0: pointer $3E00 outside bank window"},
      {"cursor pose pointer past the window", [](auto& b) { b.pointer(kCursorPosePointers, 3, 0x8000); },
       "cursor poses: cursor pose 3: pointer $8000 outside bank window"},
      {"a sprite list without its end record",
       [](auto& b) { b.patch(0x3E734, assets::Bytes(3 * 5462, 0x01)); },
       "castle scripts: no $FF terminator within a bank from $3E734"},
      {"swap source below the window", [](auto& b) { b.pointer(kSceneTilesetBgTiles, 2, 0x3000); },
       "$25AF index 2: a source address is outside $4000-$7FFF"},
      {"node record table seems to go on", [](auto& b) { b.patch(0x622EC, {0x00}); },
       "map node record table: node $80 at $622E6 still looks like a record"},
      {"node record with byte 6 set", [](auto& b) { b.patch(0x61EE6 + 8 * 5 + 6, {0x01}); },
       "map node record at $61EE6: bytes 6/7 are not zero inside the 128-node table"},
      {"extent pointer below the window", [](auto& b) { b.pointer(kHitboxPointersB, 7, 0x3FFF); },
       "hitbox B[7]: bank-2 pointer $3FFF out of window"},
      {"mapping of 17 entries", [](auto& b) { b.patch(0x0D800, assets::Bytes(17 * 4, 0x01)); },
       "mapping A[0]: mapping blob at $0D800 never terminates"},
      {"behaviour handler past the window", [](auto& b) { b.pointer(kBehaviourHandlersA, 5, 0x8000); },
       "behavior A[5]: handler $8000 out of bank-16 window"},
      {"player mapping past the window", [](auto& b) { b.pointer(kPlayerMappingPointers, 1, 0x8000); },
       "player mapping[1]: pointer $8000 out of bank-1 window"},
      {"boss record without its end", [](auto& b) { b.patch(0x67000, assets::Bytes(130, 0x01)); },
       "boss OAM[0] at $67000 never terminates"},
      {"header of level index 5 says 7", [](auto& b) { b.levels[5].header.level_number = 7; },
       "Level_Header_06: level number byte $07 != expected 5"},
      {"anim beyond mode A's table (index, not number)",
       [](auto& b) { b.levels[4].spawn_packs[0] = test::spawn_pack(0x208, 0x50, 0x70, false); },
       "level 4: anim $70 has no anim->sprite entry"},
      {"sprite without an extent record", [](auto& b) { b.patch(kAnimToSpriteA + 0x2A, {0xFF}); },
       "level 0: sprite $FF has no extent record"},
      {"spawns out of order",
       [](auto& b) { std::swap(b.levels[7].spawn_packs[0], b.levels[7].spawn_packs[1]); },
       "Level_Header_08: spawn stream is not sorted by X"},
      {"arena level differs from the arena layout",
       [](auto& b) { b.pointer(kArenaLayoutPointers, kArenaLayoutEntry, 0x4500); },
       "Level_Header_25 claims (bank 19, layout 3) but differs from scenes/arena_layout.bin"},
      {"tile map that is not a Level_TileMap", [](auto& b) { b.levels[2].header.tilemap_address = 0x4100; },
       "Level_Header_03: $4100 is not a Level_TileMap"},
  };
  // Each case gets a fresh builder, so no change carries over into the next case.
  for (const auto& c : cases) {
    test::CartridgeBuilder builder;
    c.change(builder);
    EXPECT_EQ(import_error(builder), c.error) << c.name;
  }
}

// Steps and builders run on an image that ends before the range they read. The steps fail
// before they write anything.
TEST(ImportFailures, ShortImagesGiveTheStepsTexts) {
  // Built once; each case views a prefix of it without copying.
  const auto full = test::CartridgeBuilder().build();
  struct StepCase {
    std::size_t length;
    ImportStep step;
    std::string error;
  };
  // Each length falls just short of what the step needs. 0x14B is one byte under the header's end
  // of 0x14C, 0x46FFF is one under the ending tiles' end of 0x47000, and 0x6988D is one under the
  // tile map's end. 0x17FFF is one under the player block at 0x18000, and 0x18800 holds the player
  // block but not the first file-select piece at 0x6F000.
  const StepCase steps[] = {
      {0x14B, &extract_cartridge_header, "cartridge header truncated at ROM $0134..$014B"},
      {0x46FFF, &extract_ending, "ending tiles truncated at ROM $45800..$46FFF"},
      {0x6988D, &extract_ending, "ending tilemap truncated at ROM $6948E..$6988D"},
      {0x17FFF, &extract_front_end, "GFX_Vello is outside the ROM"},
      {0x18800, &extract_front_end, "file-select gfx: truncated at ROM $6F000..$6F300"},
      {0x18000, &extract_castle, "truncated room common tiles"},
  };
  for (const auto& c : steps) {
    test::TempDir dir;
    // The span ends at c.length, so the step sees a short image while the underlying bytes are the
    // full cartridge's.
    const std::span<const std::uint8_t> image(full.image.data(), c.length);
    const auto result = c.step({image, dir / "out", kQuiet});
    ASSERT_FALSE(result) << std::hex << c.length;
    EXPECT_EQ(result.error(), c.error) << std::hex << c.length;
    // The assert holds because each listed failure happens before the step makes any folder.
    EXPECT_FALSE(fs::exists(dir / "out")) << std::hex << c.length;
  }

  // Turns any builder's expected into its error text, or "(success)".
  const auto text_of = [](const auto& result) { return result ? std::string("(success)") : result.error(); };
  struct BuilderCase {
    std::size_t length;
    std::function<std::string(std::span<const std::uint8_t>)> run;
    std::string error;
  };
  // The same builder can fail at different places. build_map_tilemaps reports the tile map at
  // $3B000 when 0x38000 bytes are present, but overworld2x2 at one byte fewer.
  const BuilderCase builders[] = {
      {0x38000, [&](auto image) { return text_of(build_map_tilemaps(image)); },
       "truncated tilemap at ROM $3B000"},
      {0x37FFF, [&](auto image) { return text_of(build_map_tilemaps(image)); }, "truncated overworld2x2"},
      {0x357FF, [&](auto image) { return text_of(extract_overworld_tiles(image)); },
       "truncated overworld gfx"},
      {0x35800, [&](auto image) { return text_of(extract_overworld_tiles(image)); },
       "screen 1: truncated zone gfx at $38200"},
      {0x39C7F, [&](auto image) { return text_of(extract_zone_animations(image)); },
       "truncated zone animation tiles"},
      {0x623EA, [&](auto image) { return text_of(build_route_patches(image)); },
       "pointer table truncated at $623EA"},
      // The behaviour scan stops at the image's end; the boss records lie beyond it.
      {0x59000, [&](auto image) { return text_of(build_objects_doc(image)); },
       "table read out of bounds at $59C07"},
      {0x5A000, [&](auto image) { return text_of(build_objects_doc(image)); },
       "table read out of bounds at $66092"},
  };
  // Builders return data and write nothing, so these cases need no temporary folder.
  for (const auto& c : builders) {
    const std::span<const std::uint8_t> image(full.image.data(), c.length);
    EXPECT_EQ(c.run(image), c.error) << std::hex << c.length;
  }
}

// The run stops at the map step; the header and ending written before it stay.
TEST(ImportFailures, MapStepFailureKeepsTheEarlierFiles) {
  // Route patch pointer 57 set to 0x8000, past the window, makes the map step fail after the
  // earlier steps have written their files.
  test::CartridgeBuilder builder;
  builder.pointer(kRoutePatchPointers, 57, 0x8000);
  const auto cartridge = builder.build();
  test::TempDir dir;
  std::vector<std::string> lines;
  const LineSink sink = [&](std::string_view line) { lines.emplace_back(line); };
  const auto result = run_import(cartridge.image, dir / "out", sink, cartridge.allow_list);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "route patches: patch 57: pointer $8000 outside bank window");
  // These files come from the steps that ran before the failing one; a failure does not remove
  // earlier output.
  for (const char* kept :
       {"cartridge_header.bin", "ending/credits.bin", "ending/scene.json", "map/tilemaps.bin"}) {
    EXPECT_TRUE(fs::exists(dir / "out" / kept)) << kept;
  }
  // The failing step writes no document, and the missing front-end folder shows that the front-end
  // step had not run.
  EXPECT_FALSE(fs::exists(dir / "out/map/route_patches.json"));
  EXPECT_FALSE(fs::exists(dir / "out/frontend"));
  EXPECT_EQ(lines.size(), 2u);  // the credits and the tile maps
}

}  // namespace
}  // namespace orv2::extract

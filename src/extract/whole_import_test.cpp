// A whole import of the synthetic cartridge, read back by the asset store the program plays from.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "extract/import_run.hpp"
#include "platform/digest.hpp"
#include "platform/file.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "runtime/dir_source.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::extract {
namespace {

namespace fs = std::filesystem;

// Built once per test process in a function-local static and shared by every test here,
// image_range included.
const test::SyntheticCartridge& default_cartridge() {
  static const test::SyntheticCartridge cartridge = test::CartridgeBuilder().build();
  return cartridge;
}

// Every file below `folder` as "path size sha256", sorted by path.
std::string listing_of(const fs::path& folder) {
  // Rows are collected, then sorted, because recursive_directory_iterator's order is unspecified.
  // Relative generic paths use forward slashes, so the listing reads the same on every system.
  std::vector<std::string> rows;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders and other non-regular entries get no row.
    if (!entry.is_regular_file()) continue;
    const auto bytes = test::read_bytes(entry.path());
    rows.push_back(fmt::format("{} {} {}", fs::relative(entry.path(), folder).generic_string(), bytes.size(),
                               platform::sha256_hex(bytes)));
  }
  std::ranges::sort(rows);
  std::string text;
  for (const auto& row : rows) text += row + "\n";
  return text;
}

// Bytes from offset up to offset + length of the default image; offset + length must not pass the
// image's end.
std::vector<std::uint8_t> image_range(std::size_t offset, std::size_t length) {
  const auto& image = default_cartridge().image;
  return {image.begin() + static_cast<std::ptrdiff_t>(offset),
          image.begin() + static_cast<std::ptrdiff_t>(offset + length)};
}

// The files of a whole import. Re-create tests/golden/import_listing.txt after an intended
// change with ORV2_UPDATE_GOLDEN=1 ./orv2_extract_tests --gtest_filter='WholeImport.*'.
TEST(WholeImport, WritesTheListedFilesAndPrintsTheWroteLines) {
  test::TempDir dir;
  std::vector<std::string> lines;
  // Every printed line is copied, so the whole sequence can be compared in order.
  const LineSink sink = [&](std::string_view line) { lines.emplace_back(line); };
  const auto& cartridge = default_cartridge();
  const auto result = run_import(cartridge.image, dir / "out", sink, cartridge.allow_list);
  ASSERT_TRUE(result) << result.error();

  // The castle scripts size is read from the written file, so that line's expected text follows
  // the file.
  const std::vector<std::string> expected_lines{
      "wrote ending/credits.bin: 4 bytes",
      "wrote map/tilemaps.bin: 64x64 hub + 14 zone screens (18432 bytes)",
      "wrote map/route_patches.json: 15 screen specs, 58 patch streams, 16 cursor poses",
      "wrote map/tiles.bin: 13 screens x 384 tiles (79872 bytes)",
      "wrote map/room_common_tiles.bin: 2048 bytes",
      "wrote map/castle_reveal_tiles.bin: 6144 bytes",
      "wrote map/castle_reveal_tilemap.bin: 768 bytes",
      "wrote map/castle_scripts.bin: 21 blobs (" +
          std::to_string(test::read_bytes(dir / "out/map/castle_scripts.bin").size()) + " bytes)",
      "wrote map/bell_room_tiles.bin: 256 tiles (4096 bytes)",
      "wrote map/bell_bonus_a.png",
      "wrote map/bell_bonus_b.png",
  };
  EXPECT_EQ(lines, expected_lines);

  const std::string listing = listing_of(dir / "out");
  // Each row ends in one newline, so 223 newlines means 223 files.
  EXPECT_EQ(std::ranges::count(listing, '\n'), 223);
  EXPECT_EQ(listing.find(".png"), std::string::npos);
  // An empty result means the listing matches the golden file; otherwise the text shows the
  // difference.
  const std::string differs = test::compare_golden_text(listing, "import_listing.txt");
  EXPECT_TRUE(differs.empty()) << differs;
}

// The import's output is loaded through DirSource, the way the program plays from it. Any note the
// loader passes to the callback counts as a failure.
TEST(WholeImport, AssetStoreLoadsEveryPart) {
  test::TempDir dir;
  const LineSink quiet = [](std::string_view) {};
  const auto& cartridge = default_cartridge();
  ASSERT_TRUE(run_import(cartridge.image, dir / "out", quiet, cartridge.allow_list));

  std::vector<std::string> notes;
  const auto store = asset_store::load_assets(runtime::DirSource(dir / "out"),
                                              [&](std::string_view line) { notes.emplace_back(line); });
  ASSERT_TRUE(store) << store.error().message();
  // notes.front() is evaluated only when the check fails, that is when notes is not empty.
  EXPECT_TRUE(notes.empty()) << notes.front();

  // The one hitbox that the first record of both tables and every level's spawns must carry.
  const level_docs::ExtentRecord hitbox{-13, -3, -6, 6};
  EXPECT_EQ(store->objects.hitbox_records_a.at(0), hitbox);
  EXPECT_EQ(store->objects.hitbox_records_b.at(0), hitbox);
  EXPECT_EQ(store->objects.anim_profiles_a.size(), 96u);
  EXPECT_EQ(store->objects.anim_profiles_b.size(), 112u);
  EXPECT_EQ(store->objects.player_mappings.size(), 242u);
  EXPECT_EQ(store->objects.boss_oam_lists.size(), 118u);
  // Every one of the 32 levels must load with its own id, exactly two spawns, scene_state 0x20 and
  // 128 metatile classes.
  for (std::uint8_t l = 0; l < 32; ++l) {
    const auto level = store->level(l);
    ASSERT_TRUE(level) << int{l} << ": " << level.error();
    const auto& manifest = level->get().manifest;
    EXPECT_EQ(manifest.level_id, l);
    ASSERT_EQ(manifest.spawns.records.size(), 2u) << int{l};
    for (const auto& spawn : manifest.spawns.records) EXPECT_EQ(spawn.hitbox, hitbox) << int{l};
    EXPECT_EQ(manifest.header.scene_state, 0x20) << int{l};
    EXPECT_EQ(manifest.metatile_classes.size(), 128u);
  }

  // Raw parts must equal ranges of the image byte for byte; for example, the music bank is the
  // 0x4000 bytes from 0x10000.
  EXPECT_EQ(
      std::vector<std::uint8_t>(store->front_end.title_vram().begin(), store->front_end.title_vram().end()),
      image_range(0x141E5, 0x1800));
  EXPECT_EQ(store->music_bank, image_range(0x10000, 0x4000));
  // These are the 4 bytes the "wrote ending/credits.bin" line reports.
  EXPECT_EQ(store->credits, (std::vector<std::uint8_t>{1, 2, 3, 0xFE}));
  ASSERT_TRUE(store->ending);
  EXPECT_EQ(store->ending->transfer_background, image_range(0x42000, 0x1000));
  EXPECT_EQ(store->tilesets.entries.size(), 7u);
  EXPECT_EQ(store->tilesets.extra_8e80, image_range(0x1F800, 80));
  EXPECT_TRUE(store->arena_layout);
  EXPECT_EQ(store->hud.window_y, 136);
  EXPECT_EQ(store->hud.template_tiles.front(), 0x70);
  EXPECT_EQ(store->tile_anim_rows, image_range(0x76680, 0x1000));
  // 58 patches, 16 cursor poses and 15 screens are the counts printed for route_patches.json.
  EXPECT_EQ(store->overworld.patches.size(), 58u);
  EXPECT_EQ(store->overworld.cursor_poses.size(), 16u);
  EXPECT_EQ(store->overworld.screens.size(), 15u);
  EXPECT_EQ(store->zone_animations.size(), 1152u);
}

}  // namespace
}  // namespace orv2::extract

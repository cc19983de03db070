// A level of the asset-folder kit runs its scene script through the engine's own services: the
// store's script table and tilesets reach the level, the transfer bursts land in the level's
// tile blocks and the swap replaces its tiles and metatiles.

#include <algorithm>

#include <gtest/gtest.h>

#include "core/level/level_context.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "tests/support/asset_kit.hpp"

namespace orv2::asset_store {
namespace {

TEST(KitSceneLevel, ScriptTransfersTilesThenSwapsTheTileset) {
  const auto store = load_assets(test::asset_kit().source(), [](std::string_view) {});
  ASSERT_TRUE(store) << store.error().message();
  const std::uint8_t index = 3;
  const auto assets = store->level(index);
  ASSERT_TRUE(assets) << assets.error();
  auto built = level::LevelContext::build(static_cast<std::uint8_t>(index + 1), assets->get(), 0, 0x05, 0, 0,
                                          0, 0, level::LevelScenes{store->scene_scripts, store->tilesets},
                                          std::nullopt, store->tile_anim_rows, store->hud, store->objects);
  ASSERT_TRUE(built) << built.error();
  level::LevelContext& ctx = *built;
  const std::vector<std::uint8_t> background_before = ctx.working_background;

  // A screen transition starts: the camera reads the screen's script number.
  ctx.camera.scene_at(ctx.camera.x, ctx.camera.y);
  ASSERT_EQ(ctx.camera.pending_scene, 2);

  const auto step = [&] { ctx.step({}, false, false, false, false, 0, {}); };
  step();  // the script starts
  EXPECT_EQ(ctx.scene_script.running, 1);
  step();  // $B3: the first burst
  const auto source = store->scene_scripts.transfers().find_source(11, 0x4000, 1024);
  ASSERT_TRUE(source);
  EXPECT_TRUE(std::equal(source->begin(), source->begin() + 64, ctx.working_background.begin() + 0x300));
  EXPECT_EQ(ctx.working_background[0x340], background_before[0x340]);
  for (int i = 0; i < 15; ++i) step();
  EXPECT_TRUE(std::equal(source->begin(), source->end(), ctx.working_background.begin() + 0x300))
      << "1024 bytes at 0x8B00 in 16 bursts";
  EXPECT_TRUE(std::equal(source->begin(), source->end(), ctx.draw->object_tiles.begin() + 0xB00))
      << "0x8B00..0x8EFF is object tile memory too";
  EXPECT_EQ(ctx.arena, 0);

  step();  // the transfer is found finished
  step();  // $62: the swap
  const scene::TilesetEntry& entry = store->tilesets.entries[1];
  ASSERT_EQ(entry.index, 2);
  EXPECT_TRUE(
      std::equal(entry.bg_tiles.begin(), entry.bg_tiles.end(), ctx.working_background.begin() + 0xA00));
  EXPECT_TRUE(
      std::equal(entry.obj_tiles.begin(), entry.obj_tiles.end(), ctx.working_background.begin() + 0x300));
  EXPECT_EQ(ctx.manifest.metatiles, *level_docs::MetatileTable::from_bytes(entry.metatiles));
  EXPECT_EQ(ctx.player.tileset, 2);
  EXPECT_EQ(ctx.arena, level::kTilesetSwapped);
  EXPECT_EQ(ctx.blank, 1);

  step();  // 0xFF
  EXPECT_EQ(ctx.camera.pending_scene, 0);
  EXPECT_EQ(ctx.scene_script.running, 0);
  EXPECT_TRUE(ctx.scene_script.unapplied.empty());
  EXPECT_EQ(ctx.failed_transfers, 0u);
}

}  // namespace
}  // namespace orv2::asset_store

// The player inside the whole level frame: the level context's own order of calls.

#include <gtest/gtest.h>

#include "core/player/cells.hpp"
#include "tests/support/player_run.hpp"

namespace orv2::player {
namespace {

TEST(PlayerInLevel, ExitCellClearsTheLevelAndDecidesTheExit) {
  auto level = test::flat_ground(4, 0x200);
  // Puts an exit cell (0x4A) in the path of the 60 frames of walking right.
  level.cell(0x24, 7, 0x4A);
  level::LevelContext ctx = level.context();
  std::vector<test::JoypadFrame> walk(60);
  for (auto& f : walk) f.held.right = true;
  test::run_script(ctx, walk);
  ASSERT_EQ(ctx.player.level_clear, 1);
  // Song 3 and checkpoint 0 are what the exit cell sets in test_body_cells.
  EXPECT_EQ(ctx.player.music_request, 3);
  EXPECT_EQ(ctx.player.checkpoint, 0);
  const std::uint16_t x_at_exit = ctx.player.x;
  // 0xC0 frames match the countdown the exit cell puts in timer. When it ends, finished is set and
  // the stage counter rises from 0 to 0x01.
  test::run_idle(ctx, 0xC0);
  EXPECT_EQ(ctx.player.x, x_at_exit);  // the countdown takes the buttons away
  EXPECT_EQ(ctx.player.finished, 1);
  EXPECT_EQ(ctx.player.stage_counter, 0x01);
  // The exit is decided one frame after finished.
  test::run_idle(ctx, 1);
  // The fixture's node table sends every node to progress byte 0; node 0 moves to node 20.
  EXPECT_EQ(ctx.exit, (LevelExit{0, 0, 0, 1, 6, 0, 0, 2, 20, 20}));
  EXPECT_EQ(ctx.player.progress[0], 0x80);
  EXPECT_EQ(ctx.player.exit_decided, 1);
}

TEST(PlayerInLevel, RunningAndJumpingMovesTheCameraAlong) {
  auto level = test::flat_ground(8, 0x60);
  level.camera_start(0x50, 0x48);
  level::LevelContext ctx = level.context();
  std::vector<test::JoypadFrame> script(300);
  for (std::size_t i = 0; i < script.size(); ++i) {
    script[i].held.right = true;
    script[i].held.b = true;
    // A is held for the first 30 frames of every 60 and pressed on the first of them, so the
    // player keeps hopping while running with B held.
    script[i].held.a = (i % 60) < 30;
    script[i].a = (i % 60) == 0;
  }
  test::run_script(ctx, script);
  EXPECT_GT(ctx.player.x, 0x60 + 300);
  EXPECT_GT(ctx.camera.x, 0x50 + 250);
  EXPECT_EQ(ctx.player.hurt, 0);
  EXPECT_EQ(ctx.player.y, test::kStandingY);
}

TEST(PlayerInLevel, CoinBlockBumpedThroughTheFrameGivesACoin) {
  auto level = test::flat_ground(4, 0x200);
  level.cell(0x20, 5, 0x01);
  level::LevelContext ctx = level.context();
  std::vector<test::JoypadFrame> jump(40);
  for (auto& f : jump) f.held.a = true;
  jump[0].a = true;
  test::run_script(ctx, jump);
  EXPECT_EQ(ctx.player.coins_low, 0x01);
  EXPECT_EQ(ctx.player.coin_pending, 0);
  test::run_idle(ctx, 60);
  // After the bump and 60 more frames, the coin block's cell reads 0x07, the used block, and no
  // effect sprite is left.
  EXPECT_EQ(*cell_at(ctx.player.overrides, ctx.layout_view(), ctx.player.dims, 0x208, 0x58), 0x07);
  EXPECT_TRUE(ctx.player.effect_sprites.empty());
}

}  // namespace
}  // namespace orv2::player

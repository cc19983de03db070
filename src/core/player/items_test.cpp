/*
 * Drives the player through PlayerRun frames on flat ground to test coins, lives, items and
 * fireballs. Coin sums are BCD and cap at 999, taken coin cells become overrides, and lives cap at
 * 99. Each mailbox item moves to the player in one frame and acts in the next. Fireballs fly,
 * bounce, fizzle at a wall, or break a fire brick.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "core/bcd/bcd.hpp"
#include "core/player/cells.hpp"
#include "tests/support/player_run.hpp"

namespace orv2::player {
namespace {

using test::PlayerRun;

// Coins are two bytes. low is a BCD pair for tens and ones, and high is the hundreds. For example,
// 0x99 with high 8 plus 1 gives 0x00 with high 9, and 0x60 plus 50 carries to 0x10 with high 1.
TEST(PlayerCoins, CountInDecimalAndStopAt999) {
  struct Case {
    std::uint8_t low, high;
    unsigned add;
    std::uint8_t want_low, want_high;
  };
  const Case cases[] = {
      {0x00, 0, 1, 0x01, 0}, {0x09, 0, 1, 0x10, 0}, {0x99, 0, 1, 0x00, 1},  {0x99, 8, 1, 0x00, 9},
      {0x98, 9, 1, 0x99, 9}, {0x99, 9, 1, 0x99, 9}, {0x60, 0, 50, 0x10, 1}, {0x80, 9, 50, 0x99, 9},
  };
  for (const Case& c : cases) {
    const bcd::Coins got = bcd::coins_add({c.low, c.high}, c.add);
    EXPECT_EQ(got.low, c.want_low) << int(c.high) << std::hex << int(c.low) << " + " << c.add;
    EXPECT_EQ(got.high, c.want_high) << int(c.high) << std::hex << int(c.low) << " + " << c.add;
  }
}

// Starting from 998, the first coin reaches 999. The other two are still taken and their cells
// cleared, but the count stays capped.
TEST(PlayerCoins, WalkingThroughCoinCellsCollectsAndClearsThem) {
  auto level = test::flat_ground(4, 0x200);
  // Three coins at the body's height ahead, one of them the dark kind.
  level.cell(0x23, 7, 0x48).cell(0x24, 7, 0x49).cell(0x25, 7, 0x48);
  PlayerRun run(level);
  run.player().coins_low = 0x98;
  run.player().coins_high = 9;
  run.frames(test::hold_right(), 120);
  EXPECT_EQ(run.player().coins_low, 0x99);
  EXPECT_EQ(run.player().coins_high, 9);
  auto cell = [&](int x) {
    return *cell_at(run.player().overrides, run.layout(), run.player().dims, x, 0x78);
  };
  // Both coin kinds give cell 0x60, the dark coin cell 0x49 gives 0x7F, and each change is one
  // override record.
  EXPECT_EQ(cell(0x230), 0x60);
  EXPECT_EQ(cell(0x240), 0x7F);
  EXPECT_EQ(cell(0x250), 0x60);
  EXPECT_EQ(run.player().overrides.size(), 3u);
}

// Lives are BCD: 0x09 plus one gives 0x10, 0x97 plus three caps at 0x99, and 0x19 plus two gives
// 0x21.
TEST(PlayerLives, StopAt99) {
  struct Case {
    const char* name;
    std::uint8_t lives;
    std::uint8_t item;   // 5 = one life
    std::uint8_t extra;  // lives from the object world
    std::uint8_t want;
  };
  const Case cases[] = {
      {"item", 0x09, 5, 0, 0x10},
      {"item at 98", 0x98, 5, 0, 0x99},
      {"item at 99", 0x99, 5, 0, 0x99},
      {"three from objects", 0x97, 0, 3, 0x99},
      {"two from objects", 0x19, 0, 2, 0x21},
  };
  for (const Case& c : cases) {
    PlayerRun run(test::flat_ground(4, 0x200));
    run.player().lives = c.lives;
    run.world().mailbox.pickup = c.item;
    run.world().mailbox.extra_lives = c.extra;
    // Two frames are needed, one for the mailbox hand-over and one for the item to act.
    run.frames({}, 2);
    EXPECT_EQ(run.player().lives, c.want) << c.name;
    EXPECT_EQ(run.world().mailbox.extra_lives, 0) << c.name;
    EXPECT_EQ(run.player().item, 0) << c.name;
  }
}

TEST(PlayerItems, EachItemActsOnceThroughTheMailbox) {
  struct Case {
    const char* name;
    std::uint8_t item;
    std::uint8_t power, sound_1, sound_2, blink, flags, checkpoint, auto_walk, star_high, music;
    std::uint8_t coins_low;
  };
  // blink is 0x3F because the 0x40 set by power_up is counted down once by the pose in the same
  // frame.
  const Case cases[] = {
      {"big", 1, 1, 0, 0x14, 0x3F, 0, 0, 0, 0, 0, 0x00},
      {"fire", 2, 3, 0, 0x14, 0x3F, 0, 0, 0, 0, 0, 0x00},
      {"ears", 3, 2, 0, 0x14, 0x3F, 0, 0, 0, 0, 0, 0x00},
      {"star", 4, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0x00},
      {"checkpoint", 7, 0, 0x15, 0, 0, 0, 0xFF, 0, 0, 0, 0x00},
      {"shield", 8, 0, 0, 0x14, 0, 0x04, 0, 0, 0, 0, 0x00},
      {"fifty coins", 9, 0, 0x07, 0, 0, 0, 0, 0, 0, 0, 0x50},
      {"auto-walk", 6, 0, 0x0C, 0, 0, 0, 0, 1, 0, 0, 0x00},
  };
  for (const Case& c : cases) {
    PlayerRun run(test::flat_ground(4, 0x200));
    run.world().mailbox.pickup = c.item;
    run.frame({});  // the mailbox hands the item over
    ASSERT_EQ(run.player().item, c.item) << c.name;
    EXPECT_EQ(run.world().mailbox.pickup, 0) << c.name;
    run.frame({});  // the physics take it
    const PlayerSim& p = run.player();
    EXPECT_EQ(p.item, 0) << c.name;
    EXPECT_EQ(p.power, c.power) << c.name;
    EXPECT_EQ(p.sound_1, c.sound_1) << c.name;
    EXPECT_EQ(p.sound_2, c.sound_2) << c.name;
    EXPECT_EQ(p.blink_timer, c.blink) << c.name;
    EXPECT_EQ(p.flags, c.flags) << c.name;
    EXPECT_EQ(p.checkpoint, c.checkpoint) << c.name;
    EXPECT_EQ(p.auto_walk, c.auto_walk) << c.name;
    EXPECT_EQ(p.star_high, c.star_high) << c.name;
    EXPECT_EQ(p.music_request, c.music) << c.name;
    EXPECT_EQ(p.coins_low, c.coins_low) << c.name;
  }
}

TEST(PlayerItems, StarAfterAnEarlierStarRestartsTheKillChain) {
  // star_high 0 with star_low 0xFF is the state after a star ran out, so only that case sets
  // star_started. star_low is reset to 0x40 in both cases.
  for (const std::uint8_t low : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
    PlayerRun run(test::flat_ground(4, 0x200));
    run.player().star_low = low;
    run.player().item = 4;
    run.frame({});
    EXPECT_EQ(run.player().star_started, low == 0xFF ? 1 : 0) << int(low);
    EXPECT_EQ(run.player().star_low, 0x40);
  }
}

TEST(PlayerFire, FireballsFlyBounceAndFizzleAtAWall) {
  auto level = test::flat_ground(4, 0x200);
  level.cell(0x24, 6, 0x10).cell(0x24, 7, 0x10);  // a wall ahead, on screen
  PlayerRun run(level);
  run.follow = false;
  run.camera_x = 0x200;
  run.player().power = 3;
  // The last button argument is B, the throw button.
  run.frame(test::buttons(false, false, false, false, false, true));
  ASSERT_EQ(run.player().fireballs[0].active, 1);
  EXPECT_EQ(run.player().sound_1, 0x0B);
  EXPECT_EQ(run.player().fireball_sprites.size(), 1u);
  // The projectile test of the same frame has already consumed the hit record.
  EXPECT_EQ(run.player().fireball_hit_1.flag, 0);  // taken by the frame's projectile test
  // A second throw takes the second slot; a third finds none.
  run.frame({});
  run.frame(test::buttons(false, false, false, false, false, true));
  run.frame({});
  run.frame(test::buttons(false, false, false, false, false, true));
  EXPECT_EQ(run.player().fireballs[1].active, 1);
  // lowest keeps the largest y of the first slot, which is its lowest point.
  int lowest = 0;
  int frames = 0;
  while ((run.player().fireballs[0].active || run.player().fireballs[1].active) && frames < 60) {
    run.frame({});
    lowest = std::max<int>(lowest, run.player().fireballs[0].y());
    ++frames;
  }
  EXPECT_EQ(run.player().fireballs[0].active, 0);
  EXPECT_EQ(run.player().fireballs[1].active, 0);
  EXPECT_TRUE(run.player().fireball_sprites.empty());
  // The last sound request is the fizzle at the wall.
  EXPECT_EQ(run.player().sound_1, 0x02);
  // Each fireball flew 3 pixels a frame from x 0x210 to the wall at x 0x240 (cells at x - 8).
  EXPECT_LT(frames, 20);
  EXPECT_LE(lowest, 0x80 + 16 + 2);  // bounced on the floor, never sank into it
}

TEST(PlayerFire, FireballBreaksAFireBrick) {
  auto level = test::flat_ground(4, 0x200);
  // A fire brick two cells high at column 0x26, rows 6 and 7, in the ball's path.
  level.cell(0x26, 6, 0x06).cell(0x26, 7, 0x06);
  PlayerRun run(level);
  run.follow = false;
  run.camera_x = 0x200;
  run.player().power = 3;
  run.frame(test::buttons(false, false, false, false, false, true));
  int frames = 0;
  while (run.player().fireballs[0].active && frames < 60) {
    run.frame({});
    ++frames;
  }
  // The break sound from break_fire_brick stays in sound_3 after the ball is gone.
  EXPECT_EQ(run.player().sound_3, 0x01);
  run.idle(45);
  const auto broken = [&](int row) {
    return *cell_at(run.player().overrides, run.layout(), run.player().dims, 0x260, row * 16);
  };
  // Either row may be the one broken, depending on the ball's height when it reached the brick.
  EXPECT_EQ(broken(6) == 0x60 || broken(7) == 0x60, true);
}

}  // namespace
}  // namespace orv2::player

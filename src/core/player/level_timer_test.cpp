/*
 * Tests the level clock three ways. One due tick is checked at chosen times and songs. Then the
 * 48-frame cadence and its three stop conditions are checked. Last, whole frames run through
 * PlayerRun, where the clock's kill at 000 becomes a death.
 */
#include <gtest/gtest.h>

#include "core/player/player_sim.hpp"
#include "tests/support/player_run.hpp"

namespace orv2::player {
namespace {

// One due tick of the level time (second counter at 1).
TEST(PlayerLevelTimer, HurryAt100AndDeathAt000) {
  struct Case {
    const char* name;
    std::uint8_t high, low;  // time before
    std::uint8_t level_music;
    std::uint8_t star_high;
    std::uint8_t pipe_state;
    std::uint8_t want_high, want_low;
    std::uint8_t music;  // music request after (0xEE: unchanged)
    std::uint8_t warning;
    std::uint8_t sound_2;
    std::uint8_t hurt;
  };
  const Case cases[] = {
      {"300 to 299", 3, 0x00, 0x05, 0, 0, 2, 0x99, 0xEE, 0, 0, 0},
      {"101 to 100 hurries", 1, 0x01, 0x05, 0, 0, 1, 0x00, 0x09, 0, 0, 0},
      {"100 to 099 level music", 1, 0x00, 0x05, 0, 0, 0, 0x99, 0x05, 0, 0, 0},
      {"below 100 song 0x21 hurried", 0, 0x50, 0x21, 0, 0, 0, 0x49, 0x25, 0, 0, 0},
      {"below 100 with a star", 0, 0x50, 0x05, 2, 0, 0, 0x49, 0x04, 0, 0, 0},
      {"song 0x22 wins over the star", 0, 0x50, 0x22, 2, 0, 0, 0x49, 0x26, 0, 0, 0},
      {"in a pipe no music", 0, 0x50, 0x05, 0, 0x10, 0, 0x49, 0xEE, 0, 0, 0},
      {"011 to 010 warns", 0, 0x11, 0x05, 0, 0, 0, 0x10, 0x05, 1, 0x0E, 0},
      {"010 to 009", 0, 0x10, 0x05, 0, 0, 0, 0x09, 0x05, 1, 0x0E, 0},
      {"001 to 000", 0, 0x01, 0x05, 0, 0, 0, 0x00, 0x05, 1, 0x0E, 0},
      {"000 kills", 0, 0x00, 0x05, 0, 0, 0, 0x00, 0xEE, 0, 0, 0x80},
  };
  for (const Case& c : cases) {
    PlayerSim p;
    p.time_high = c.high;
    p.time_low = c.low;
    p.level_music = c.level_music;
    p.star_high = c.star_high;
    p.pipe_state = c.pipe_state;
    p.second_counter = 1;
    // 0xEE and 0x55 are markers that show whether the tick wrote the music or the warning; only
    // the cases that warn or kill check timer_warning.
    p.music_request = 0xEE;
    p.timer_warning = 0x55;
    p.tick_level_timer();
    EXPECT_EQ(p.time_high, c.want_high) << c.name;
    EXPECT_EQ(p.time_low, c.want_low) << c.name;
    EXPECT_EQ(p.music_request, c.music) << c.name;
    if (c.warning != 0 || c.hurt != 0) {
      EXPECT_EQ(p.timer_warning, c.warning) << c.name;
    }
    EXPECT_EQ(p.sound_2, c.sound_2) << c.name;
    EXPECT_EQ(p.hurt, c.hurt) << c.name;
    EXPECT_EQ(p.sound_1, c.hurt != 0 ? 0x0F : 0) << c.name;
    // Every due tick reloads the counter to 48, including the one that kills.
    EXPECT_EQ(p.second_counter, 48) << c.name;
  }
}

TEST(PlayerLevelTimer, CountsEvery48FramesAndStandsStill) {
  PlayerSim p;
  p.time_high = 3;
  p.second_counter = 48;
  // Over 47 ticks the counter runs from 48 down to 1. The 48th tick is due and turns 300 (time_low
  // left at 0) into 299.
  for (int i = 0; i < 47; ++i) p.tick_level_timer();
  EXPECT_EQ(p.time_high, 3);
  p.tick_level_timer();
  EXPECT_EQ(p.time_high, 2);
  EXPECT_EQ(p.time_low, 0x99);

  struct Stop {
    const char* name;
    std::uint8_t timer_stop, hurt, auto_walk;
  };
  // Each stop cause leaves the counter at 1 and the time untouched.
  for (const Stop s : {Stop{"timer stop", 1, 0, 0}, Stop{"hurt", 0, 0x0F, 0}, Stop{"auto-walk", 0, 0, 1}}) {
    PlayerSim q;
    q.time_high = 1;
    q.second_counter = 1;
    q.timer_stop = s.timer_stop;
    q.hurt = s.hurt;
    q.auto_walk = s.auto_walk;
    q.tick_level_timer();
    EXPECT_EQ(q.second_counter, 1) << s.name;
    EXPECT_EQ(q.time_high, 1) << s.name;
  }
}

TEST(PlayerLevelTimer, TimeRunningOutKillsAStandingPlayer) {
  test::PlayerRun run(test::flat_ground(4, 0x200));
  PlayerSim& p = run.player();
  p.power = 3;
  p.time_high = 0;
  p.time_low = 0x01;
  p.second_counter = 1;
  // This frame's tick counts 001 down to 000 without a kill. The next 47 frames are not due, and
  // the one after them finds 000 and kills.
  run.idle(1);
  EXPECT_EQ(p.time_low, 0x00);
  EXPECT_EQ(p.hurt, 0);
  run.idle(47);
  EXPECT_EQ(p.hurt, 0);
  run.idle(1);  // the tick kills, and the same frame's physics start the death at any power
  EXPECT_EQ(p.hurt, 0xFF);
  EXPECT_EQ(p.sound_1, 0x0F);
  EXPECT_EQ(p.time_low, 0x00);
  EXPECT_EQ(p.time_high, 0x00);
}

}  // namespace
}  // namespace orv2::player

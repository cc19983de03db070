/*
 * Drives the coin room through CastleRoom::step and checks its state machine: the walk-in, the
 * full run from walk-in to award, the prize pick from reel and pointer, the slowing reel, the
 * prize table's awards and sounds, the miss mark, the tile phase, and that nothing changes without
 * the blobs. RoomRun holds the room, the record and a running frame byte, so a test can set game
 * fields by hand and then take one step or many. Most tests jump straight into a state by setting
 * its state and counter instead of playing the room up to it.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/bonus_room/castle_room.hpp"
#include "core/joypad/joypad_byte.hpp"
#include "tests/support/bonus_room_fixture.hpp"

namespace orv2::bonus_room {
namespace {

// Steps a room with the map's frame counter running from 1, as after the map's own increment.
struct RoomRun {
  explicit RoomRun(CastleRoom r) : room(std::move(r)) {}

  CastleRoom room;
  RoomRecord record;
  std::uint8_t node = 110;
  // Tests that need an even first frame set this to 2 or 4.
  unsigned frame = 1;

  void step(std::uint8_t pressed = 0, std::uint8_t held = 0) {
    // Only the low byte reaches the room, so long runs wrap at 256.
    const auto f = static_cast<std::uint8_t>(frame++);
    room.step({pressed, held, f, node, 0, f}, record);
  }
};

TEST(CoinRoom, PlayerWalksInForThirtyTwoFrames) {
  RoomRun run{CastleRoom::coin_room(test::bonus_room_scripts(), 12)};
  // 31 steps take y from 156 to 125, which is not below 125, so the room is still walking in with
  // sprite 36.
  for (int n = 0; n < 31; ++n) run.step();
  EXPECT_EQ(run.room.player.y, 125);
  EXPECT_EQ(run.room.game.state, 4);
  EXPECT_EQ(run.room.player.sprite, 36);
  run.step();
  EXPECT_EQ(run.room.player.y, 124);
  EXPECT_EQ(run.room.game.state, 0);
  EXPECT_EQ(run.room.player.sprite, 20);
}

TEST(CoinRoom, RunsItsStatesInOrderToTheAward) {
  // Every place of the reel holds prize 5: three lives.
  RoomRun run{
      CastleRoom::coin_room(test::bonus_room_scripts({{"coin_room_items", assets::Bytes(40, 5)}}), 12)};
  // Record fields run result flag, power-up, lives, coins low, coins high: power-up 1, 5 lives and
  // 240 coins.
  run.record = {0, 1, 0x05, 0x40, 0x02};
  run.room.complete_coin_room(1, {0x40, 0});

  std::vector<std::uint8_t> states{run.room.game.state};
  int spin_start = -1;  // the step that requests the spin music
  int prize_step = -1;  // the step that picks the prize
  unsigned after_prize_frames = 0;
  for (int n = 0; n < 2000 && run.room.game.state != 3; ++n) {
    // A is pressed only on steps where the room is waiting with the lamp at list 7.
    const bool ready = run.room.game.state == 0 && run.room.objects[2].list == 7;
    run.step(ready ? joypad::kPadA : 0);
    const std::uint8_t state = run.room.game.state;
    if (state != states.back()) {
      if (state == 2) prize_step = n;
      states.push_back(state);
    }
    // The sound is cleared after every step, so music 8 marks only the step that asks for it.
    if (run.room.sound.music == 8) spin_start = n;
    if (state == 6) ++after_prize_frames;
    run.room.sound = {};
  }
  EXPECT_EQ(states, (std::vector<std::uint8_t>{4, 0, 5, 1, 2, 6, 3}));
  EXPECT_EQ(prize_step - spin_start + 1, 150) << "the reel spins 150 frames, the prize frame included";
  EXPECT_EQ(after_prize_frames, 100u);
  EXPECT_EQ(run.room.game.prize, 5);
  // Three lives take 0x05 to 0x08 and set the result flag; the power-up and coins stay as they
  // were.
  EXPECT_EQ(run.record, (RoomRecord{1, 1, 0x08, 0x40, 0x02}));
  EXPECT_EQ(run.room.player.sprite, 30) << "power-up 1 standing";
  EXPECT_TRUE(run.room.finished());
}

TEST(CoinRoom, PrizeComesFromTheRowShownAndThePointerHeight) {
  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint8_t reel;
    std::uint8_t pointer_y;
    std::uint8_t prize;
    std::uint8_t reel_after;
  };
  // Row 8 and band 3 come from 0x20 >> 2 = 8 and (64 >> 3) - 5 = 3. Node 112 reads the offset
  // entry two places after node 110's. Node 0 reads an entry whose sum misses the items, which
  // gives prize 0 and no win music.
  const Case cases[] = {
      {"room 0, row 8, band 3", 110, 0x20, 64, 3, 0x20},
      {"room 2 reads 16 items on", 112, 0x20, 64, 7, 0x20},
      {"room 3", 113, 0x20, 64, 3, 0x20},
      {"row 31 stops at 29", 110, 0x7C, 40, 5, 0x74},
      {"row 30 stops at 29", 110, 0x78, 40, 5, 0x70},
      {"band wraps to 15", 110, 0x00, 32, 7, 0x00},
      {"no door node: the offset misses the items", 0, 0x20, 64, 0, 0x20},
  };
  for (const Case& c : cases) {
    RoomRun run{CastleRoom::coin_room(test::bonus_room_scripts(), 12)};
    run.node = c.node;
    // An even frame lets the prize state, run in the same step, count 90 down to 89.
    run.frame = 2;
    run.room.game.state = 1;
    // A counter of 1 makes this step the last of the spin.
    run.room.game.counter = 1;
    run.room.game.reel_position = c.reel;
    run.room.objects[1].y = c.pointer_y;
    run.step();
    EXPECT_EQ(run.room.game.state, 2) << c.name;
    EXPECT_EQ(run.room.game.prize, c.prize) << c.name;
    EXPECT_EQ(run.room.game.reel_position, c.reel_after) << c.name;
    EXPECT_EQ(run.room.sound.music, c.prize != 0 ? 22 : 0) << c.name;
    EXPECT_EQ(run.room.game.counter, 89) << c.name << ": the prize state ran in the same frame";
    EXPECT_EQ(run.room.objects[4].y, 56) << c.name;
  }
}

TEST(CoinRoom, TheReelSlowsDownByTheSpeedTable) {
  struct Case {
    std::uint8_t counter;
    std::uint8_t reel, remainder, pointer_frame, pointer_list;
  };
  // Speeds: 3 above counter 80, 2 above 40, else 1; above 120 and at 0 the reel turns by 2.
  const Case cases[] = {
      {150, 98, 0, 0, 2}, {121, 98, 0, 0, 2}, {120, 97, 0, 0, 2},
      {41, 98, 2, 0, 2},  {40, 99, 1, 1, 3},  {0, 98, 0, 0, 2},
  };
  for (const Case& c : cases) {
    RoomRun run{CastleRoom::coin_room(test::bonus_room_scripts(), 12)};
    run.room.game.state = 1;
    run.room.game.counter = c.counter;
    run.room.game.reel_position = 100;
    run.room.game.jump_step = 30;  // the jump is over
    run.room.objects[1].y = 69;    // y & 7 == 5: the pointer holds still
    run.step();
    EXPECT_EQ(run.room.game.reel_position, c.reel) << int{c.counter};
    // The clock ticks once whether the speed table or the fixed turn moved the reel.
    EXPECT_EQ(run.room.game.animation_clock, 1) << int{c.counter};
    EXPECT_EQ(run.room.game.reel_remainder, c.remainder) << int{c.counter};
    EXPECT_EQ(run.room.game.pointer_frame, c.pointer_frame) << int{c.counter};
    EXPECT_EQ(run.room.objects[1].list, c.pointer_list) << int{c.counter};
    EXPECT_EQ(run.room.objects[1].y, 69) << int{c.counter};
  }
}

TEST(CoinRoom, AwardsFollowThePrizeTable) {
  struct Case {
    const char* name;
    std::uint8_t prize;
    RoomRecord before;
    RoomRecord after;
    std::uint8_t effect;
  };
  // Frame 4 is even and counter 1 is below 60, so a single step drops the prize and awards it.
  // Lives and coins are BCD and stop at 99 and 999. Prize 2's sound goes to held_sound, and prize
  // 12 changes nothing.
  const Case cases[] = {
      {"power-up 1", 1, {0, 0, 0x05, 0, 0}, {1, 1, 0x05, 0, 0}, 41},
      {"power-up 3", 3, {0, 2, 0x05, 0, 0}, {1, 3, 0x05, 0, 0}, 43},
      {"power-up 2, its sound kept back", 2, {0, 0, 0x05, 0, 0}, {1, 2, 0x05, 0, 0}, 0},
      {"one life", 4, {0, 0, 0x05, 0, 0}, {1, 0, 0x06, 0, 0}, 44},
      {"one life at 99", 4, {0, 0, 0x99, 0, 0}, {1, 0, 0x99, 0, 0}, 44},
      {"three lives at 96", 5, {0, 0, 0x96, 0, 0}, {1, 0, 0x99, 0, 0}, 45},
      {"three lives at 95", 5, {0, 0, 0x95, 0, 0}, {1, 0, 0x98, 0, 0}, 45},
      {"five lives at 94", 6, {0, 0, 0x94, 0, 0}, {1, 0, 0x99, 0, 0}, 46},
      {"five lives at 93", 6, {0, 0, 0x93, 0, 0}, {1, 0, 0x98, 0, 0}, 46},
      {"fifty lives at 12", 7, {0, 0, 0x12, 0, 0}, {1, 0, 0x62, 0, 0}, 47},
      {"fifty lives at 49", 7, {0, 0, 0x49, 0, 0}, {1, 0, 0x99, 0, 0}, 47},
      {"fifty lives at 74", 7, {0, 0, 0x74, 0, 0}, {1, 0, 0x99, 0, 0}, 47},
      {"99 lives", 8, {0, 0, 0x03, 0, 0}, {1, 0, 0x99, 0, 0}, 48},
      {"300 coins", 9, {0, 0, 0x05, 0x25, 0x01}, {1, 0, 0x05, 0x25, 0x04}, 49},
      {"300 coins past 999", 9, {0, 0, 0x05, 0x00, 0x08}, {1, 0, 0x05, 0x99, 0x09}, 49},
      {"500 coins at 800", 10, {0, 0, 0x05, 0x00, 0x08}, {1, 0, 0x05, 0x99, 0x09}, 50},
      {"500 coins at 405", 10, {0, 0, 0x05, 0x05, 0x04}, {1, 0, 0x05, 0x05, 0x09}, 50},
      {"twenty lives at 10", 11, {0, 0, 0x10, 0, 0}, {1, 0, 0x30, 0, 0}, 51},
      {"twenty lives at 80", 11, {0, 0, 0x80, 0, 0}, {1, 0, 0x99, 0, 0}, 51},
      {"a life caps coins above 999", 4, {0, 0, 0x05, 0x34, 0x12}, {1, 0, 0x06, 0x99, 0x09}, 44},
      {"prize 12 gives nothing", 12, {0, 0, 0x05, 0, 0x12}, {0, 0, 0x05, 0, 0x12}, 0},
  };
  for (const Case& c : cases) {
    RoomRun run{CastleRoom::coin_room(test::bonus_room_scripts(), 12)};
    run.room.game.state = 2;
    run.room.game.counter = 1;
    run.room.game.prize = c.prize;
    // y 60 is away from 77, so no miss mark is set.
    run.room.objects[4].y = 60;
    run.room.sound = {};
    run.record = c.before;
    run.frame = 4;
    run.step();
    EXPECT_EQ(run.record, c.after) << c.name;
    EXPECT_EQ(run.room.sound.effect, c.effect) << c.name;
    EXPECT_EQ(run.room.sound.held_sound, c.prize == 2 ? 20 : 0) << c.name;
    EXPECT_EQ(run.room.game.state, 6) << c.name;
    EXPECT_EQ(run.room.game.counter, 100) << c.name;
    EXPECT_EQ(run.room.game.old_power_up, c.before.power_up) << c.name;
    EXPECT_EQ(run.room.game.new_power_up, c.after.power_up) << c.name;
    EXPECT_EQ(run.room.objects[4].list, 0xFF) << c.name;
  }
}

TEST(CoinRoom, AMissShowsTheMarkAndAwardsNothing) {
  RoomRun run{CastleRoom::coin_room(test::bonus_room_scripts(), 12)};
  run.room.game.state = 2;
  run.room.game.counter = 30;
  run.room.game.prize = 0;
  run.room.game.reel_position = 0x20;
  run.room.objects[1].y = 64;
  // y 77 makes this step the one that sets the miss mark.
  run.room.objects[4].y = 77;
  run.room.sound = {};
  run.record = {0, 0, 0x05, 0, 0};
  run.frame = 2;
  run.step();
  EXPECT_EQ(run.room.game.miss_marker, 130) << "130 + row 2 - (8 + 3) mod 3";
  EXPECT_EQ(run.room.sound.effect, 17);
  EXPECT_EQ(run.room.objects[4], (RoomObject{32, 78, 11}));
  while (run.room.game.state == 2) run.step();
  EXPECT_EQ(run.room.game.state, 6);
  EXPECT_EQ(run.record, (RoomRecord{0, 0, 0x05, 0, 0}));

  // A copy of the room, given a prize, shows that the mark needs a miss.
  RoomRun hit = run;
  hit.room.game.state = 2;
  hit.room.game.counter = 30;
  hit.room.game.prize = 4;
  hit.room.game.miss_marker = 0;
  hit.room.objects[4].y = 77;
  hit.frame = 2;
  hit.step();
  EXPECT_EQ(hit.room.game.miss_marker, 0) << "no mark with a prize";
}

TEST(CoinRoom, PrizeMachineTilesTurnWhileAPrizeIsSet) {
  RoomRun run{CastleRoom::coin_room(test::bonus_room_scripts(), 12)};
  run.room.game.state = 0;
  run.room.objects[2].list = 0;
  // Frame 4 is a multiple of 4, yet without a prize the phase does not move.
  run.frame = 4;
  run.step();
  EXPECT_EQ(run.room.game.tiles_changed, 0) << "no prize yet";
  run.room.game.prize = 9;
  std::vector<std::uint8_t> phases;
  for (int n = 0; n < 12; ++n) {
    run.step();
    phases.push_back(run.room.game.tile_phase);
  }
  // Frames 5..16: the phase moves on frames 8, 12 and 16.
  EXPECT_EQ(phases, (std::vector<std::uint8_t>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0}));
  EXPECT_EQ(run.room.game.tiles_changed, 1);
}

TEST(CoinRoom, DoesNothingWithoutItsBlobs) {
  // Each blob is needed on its own: removing any one leaves the room and the record unchanged
  // through 100 steps with A pressed.
  for (const char* missing : {"coin_room_script", "coin_room_tables", "coin_room_items"}) {
    RoomRun run{CastleRoom::coin_room(
        test::castle_scripts_of(test::without_blob(test::bonus_room_blobs(), missing)), 12)};
    run.record = {0, 2, 0x05, 0, 0};
    const CastleRoom before = run.room;
    for (int n = 0; n < 100; ++n) run.step(joypad::kPadA);
    EXPECT_EQ(run.room, before) << missing;
    EXPECT_EQ(run.record, (RoomRecord{0, 2, 0x05, 0, 0})) << missing;
  }
}

}  // namespace
}  // namespace orv2::bonus_room

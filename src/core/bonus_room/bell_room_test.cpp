/*
 * Runs both bell rooms through CastleRoom frame by frame with the shared test scripts and checks
 * their public state. RoomRun steps a room as the map would and records each frame's sound
 * requests. bell_a and bell_b build rooms with the entry frame already stepped. Each test then
 * either plays a room through, or sets a state and objects by hand and steps once. State numbers,
 * object indices and list numbers appear as plain numbers matching the rooms' constants.
 */
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/bonus_room/castle_room.hpp"
#include "core/joypad/joypad_byte.hpp"
#include "tests/support/bonus_room_fixture.hpp"

namespace orv2::bonus_room {
namespace {

using joypad::kPadA;
using joypad::kPadLeft;
using joypad::kPadRight;

// Steps a room as the map does, the frame counter running from 1; collects the sound requests
// the map would forward.
struct RoomRun {
  explicit RoomRun(CastleRoom r) : room(std::move(r)) {}

  CastleRoom room;
  // Result flag, power-up, lives (BCD) and two further fields start at 0, 0, 0x05, 0, 0.
  RoomRecord record{0, 0, 0x05, 0, 0};
  unsigned frame = 1;
  std::uint8_t divider = 0;
  std::vector<std::uint8_t> effects;
  std::vector<std::uint8_t> music;

  void step(std::uint8_t pressed = 0, std::uint8_t held = 0) {
    // The frame byte wraps after 255. The same byte goes in first as the frame and last, with the
    // divider byte in between.
    const auto f = static_cast<std::uint8_t>(frame++);
    room.step({pressed, held, f, 0, divider, f}, record);
    // Requests are read and cleared after each step, so each one is recorded once.
    if (room.sound.effect != 0) effects.push_back(room.sound.effect);
    if (room.sound.music != 0) music.push_back(room.sound.music);
    room.sound.effect = 0;
    room.sound.music = 0;
  }
  void step_until(std::uint8_t state, int limit = 5000) {
    // The limit ends a run that never reaches the state, and the tests then check the state
    // themselves.
    for (int n = 0; n < limit && room.game.state != state; ++n) step();
  }
};

constexpr std::size_t kClaw = 2;

RoomRun bell_a() {
  RoomRun run{CastleRoom::bell_room_a(test::bonus_room_scripts(), 0)};
  // Clearing the entry frame's requests leaves only the game's own.
  run.step();  // the entry requests are forwarded on the first frame
  run.effects.clear();
  run.music.clear();
  return run;
}

// Walks bell room A in and lets the claw down; returns with the claw closing at the bottom and
// every item slot parked, so that only the items a test places can be caught.
void drop_claw(RoomRun& run) {
  // Waits for the crane to start, then lets it swing for 9 frames.
  run.step_until(1);
  ASSERT_EQ(run.room.player.x, 32);
  for (int n = 0; n < 9; ++n) run.step();
  // Waiting slots with countdown 255 never launch.
  for (std::size_t s = 0; s < 5; ++s) {
    run.room.items.state[s] = 3;
    run.room.items.slots[s].countdown = 255;
  }
  // Pressing A starts the drop (state 2). The claw is at y 73 when closing begins (state 3).
  run.step(kPadA);
  ASSERT_EQ(run.room.game.state, 2);
  run.step_until(3);
  ASSERT_EQ(run.room.objects[kClaw].y, 73);
}

TEST(BellRoomA, AnItemCaughtAndCarriedBackIsWon) {
  RoomRun run = bell_a();
  drop_claw(run);
  // An item of kind 3 (one life) rides under the claw.
  run.room.items.state[0] = 0;
  // Slot fields are kind, y and countdown. At the claw's own x the item is 12 past the window
  // start, well inside it.
  run.room.items.slots[0] = {3, 96, 0};
  run.room.items.x[0] = run.room.objects[kClaw].x;
  run.step();
  EXPECT_EQ(run.room.items.state[0], 1);
  EXPECT_EQ(run.room.game.caught, 1);

  run.step_until(10);
  EXPECT_EQ(run.room.game.state, 10);
  // Spin music came with the A press and win music at the top of the rise. The lives effect came
  // with the award.
  EXPECT_EQ(run.music, (std::vector<std::uint8_t>{8, 22}));
  EXPECT_EQ(run.effects, (std::vector<std::uint8_t>{9}));
  // One life is won, 5 becomes 6, and the result flag is set.
  EXPECT_EQ(run.record, (RoomRecord{1, 0, 0x06, 0, 0}));
  EXPECT_EQ(run.room.game.prize, 3);
  EXPECT_EQ(run.room.player.x, 232);
  EXPECT_EQ(run.room.objects[12].list, 0xFF) << "the lives sign rose and left";
  EXPECT_TRUE(run.room.finished());
}

TEST(BellRoomA, AnEmptyClawGivesUpAtItsBottom) {
  RoomRun run = bell_a();
  drop_claw(run);
  run.step_until(9, 100);
  EXPECT_EQ(run.room.game.state, 9);
  // close_claw raised the empty claw one pixel from 73 and gave up at once. 17 is the miss effect.
  EXPECT_EQ(run.room.objects[kClaw].y, 72);
  EXPECT_EQ(run.effects, (std::vector<std::uint8_t>{17}));
  run.step_until(10);
  EXPECT_EQ(run.room.game.state, 10);
  EXPECT_EQ(run.record, (RoomRecord{0, 0, 0x05, 0, 0}));
}

TEST(BellRoomA, TheClawCatchesItemsOverItsWidth) {
  struct Case {
    std::uint8_t claw_x;
    std::uint8_t item_x;
    std::uint8_t kind;
    bool caught;
  };
  // The window runs from claw x - 11 to claw x + 4, wrapping at 256. Kind 5 is never caught.
  const Case cases[] = {
      {100, 88, 1, false}, {100, 89, 1, true}, {100, 104, 1, true}, {100, 105, 1, false},
      {5, 250, 1, true},   {5, 249, 1, false}, {100, 100, 4, true}, {100, 100, 5, false},
  };
  for (const Case& c : cases) {
    RoomRun run = bell_a();
    run.room.game.state = 3;
    run.room.objects[kClaw] = {c.claw_x, 73, 33};
    run.room.items.state.fill(3);
    for (auto& slot : run.room.items.slots) slot.countdown = 255;
    run.room.items.state[1] = 0;
    run.room.items.slots[1] = {c.kind, 96, 0};
    run.room.items.x[1] = c.item_x;
    // The step runs with frame byte 3, which is odd and not a multiple of 4, so neither the item
    // nor the claw moves before the catch test.
    run.frame = 3;
    run.step();
    EXPECT_EQ(run.room.items.state[1], c.caught ? 1 : 0) << int{c.claw_x} << "/" << int{c.item_x};
    EXPECT_EQ(run.room.game.caught, c.caught ? 1 : 0);
  }
}

TEST(BellRoomA, AFallenItemGivesItsPrize) {
  struct Case {
    std::uint8_t kind;
    std::uint8_t lives_before, lives_after;
    std::uint8_t new_power_up;
    bool effect;
  };
  // Kinds 0 and 2 give power-ups 1 and 3. Kind 3 adds one life and kind 4 three, and the cases
  // expect lives to stop at 0x99.
  const Case cases[] = {
      {0, 0x05, 0x05, 1, false}, {2, 0x05, 0x05, 3, false}, {3, 0x98, 0x99, 2, true},
      {3, 0x99, 0x99, 2, true},  {4, 0x97, 0x99, 2, true},  {4, 0x05, 0x08, 2, true},
  };
  for (const Case& c : cases) {
    RoomRun run = bell_a();
    run.record = {0, 2, c.lives_before, 0, 0};
    run.room.game.state = 7;
    run.room.game.counter = 10;
    run.room.items.state[2] = 2;
    // At y 103 the item passes 103 on this step and lands.
    run.room.items.slots[2] = {c.kind, 103, 0};
    run.step();
    EXPECT_EQ(run.room.game.state, 8) << int{c.kind};
    EXPECT_EQ(run.room.game.counter, 20);
    EXPECT_EQ(run.room.game.prize, c.kind);
    EXPECT_EQ(run.room.items.state[2], 3);
    EXPECT_EQ(run.room.items.slots[2].countdown, 255) << "that slot rides no more";
    EXPECT_EQ(run.record.lives, c.lives_after) << int{c.kind};
    EXPECT_EQ(run.room.game.new_power_up, c.new_power_up) << int{c.kind};
    EXPECT_EQ(run.room.game.old_power_up, 2);
    EXPECT_EQ(run.effects, c.effect ? std::vector<std::uint8_t>{9} : std::vector<std::uint8_t>{})
        << int{c.kind};

    run.step_until(9);
    EXPECT_EQ(run.record.power_up, c.new_power_up) << int{c.kind};
    EXPECT_EQ(run.record.result_flag, 1);
    // After the award the sprite list is 20 + 10 x the new power-up.
    EXPECT_EQ(run.room.player.sprite, 20 + 10 * c.new_power_up);
  }
}

TEST(BellRoomA, ItemsRideInTheSlotTablesOrder) {
  RoomRun run = bell_a();
  std::vector<std::uint8_t> launched;
  std::array<std::uint8_t, 5> before = run.room.items.state;
  // Records each slot's kind as it turns from waiting to riding. Launched items start at x 142 and
  // show 24 + kind unless the kind is 5.
  for (int n = 0; n < 1200 && launched.size() < 7; ++n) {
    run.step();
    for (std::size_t s = 0; s < 5; ++s) {
      if (before[s] != 0 && run.room.items.state[s] == 0) {
        const std::uint8_t kind = run.room.items.slots[s].kind;
        launched.push_back(kind);
        EXPECT_EQ(run.room.objects[7 + s].list, kind == 5 ? 0xFF : 24 + kind);
        EXPECT_EQ(run.room.objects[7 + s].x, 142);
      }
    }
    before = run.room.items.state;
  }
  EXPECT_EQ(launched, (std::vector<std::uint8_t>{3, 0, 5, 1, 4, 2, 3})) << "kind 6 restarts the table";
  // The crane swings between 79 and 120, the claw and ropes with it.
  for (int n = 0; n < 400; ++n) {
    run.step();
    const std::uint8_t x = run.room.objects[1].x;
    ASSERT_GE(x, 79);
    ASSERT_LE(x, 120);
    for (std::size_t k = 2; k <= 6; ++k) ASSERT_EQ(run.room.objects[k].x, x);
  }
}

// Bell room B with a rung at cell 360 (row 11, column 8) that turns the marker right.
RoomRun bell_b() {
  // A blank map except for the right-turning rung.
  assets::Bytes map(1024, 0);
  map[360] = 61;
  RoomRun run{CastleRoom::bell_room_b(test::bonus_room_scripts(), map)};
  run.step();
  run.effects.clear();
  run.music.clear();
  return run;
}

TEST(BellRoomB, TheMarkerClimbsTheLadderToItsPrize) {
  RoomRun run = bell_b();
  run.record.power_up = 1;
  run.step_until(1);
  EXPECT_EQ(run.room.player.x, 40);
  // Right held for one frame walks the player from 40, and move_step stops the walk at 72.
  run.step(0, kPadRight);
  EXPECT_EQ(run.room.game.state, 3);
  run.step_until(1);
  EXPECT_EQ(run.room.player.x, 72);
  run.step(0, kPadA);
  EXPECT_EQ(run.room.game.state, 4);
  run.step_until(5);
  // x 72 selects column (160 >> 5) & 3 = 1, which is list-2 entry 10. The marker starts at 72 - 4
  // = 68.
  EXPECT_EQ(run.room.extras[10].list, 1) << "the piece under column 1";
  EXPECT_EQ(run.room.player.y, 124) << "the jump comes back down";
  EXPECT_EQ(run.room.objects[14].x, 68);

  std::uint8_t widest = 0;
  while (run.room.game.state == 5) {
    run.step();
    widest = std::max(widest, run.room.objects[14].x);
  }
  // Climbing from y 105 to 104 at x 68, the marker checks cell 360, meets the rung and goes 32
  // pixels right. x 100 gives prize column 2 and a sign at x 96.
  EXPECT_EQ(widest, 100) << "one rung: 32 pixels to the right";
  EXPECT_EQ(run.room.game.state, 6);
  EXPECT_EQ(run.room.game.prize, 2);
  EXPECT_EQ(run.room.objects[15], (RoomObject{96, 100, 39}));

  run.step_until(10);
  EXPECT_EQ(run.music, (std::vector<std::uint8_t>{8, 22}));
  EXPECT_TRUE(run.effects.empty());
  // Bell prize 2 takes power-up 3 from the prize table, lives stay unchanged, and the result flag
  // is set.
  EXPECT_EQ(run.record, (RoomRecord{1, 3, 0x05, 0, 0})) << "bell prize 2 is power-up 3";
  EXPECT_EQ(run.room.objects[3].list, 0xFF) << "the prize fell and went";
  EXPECT_GT(run.room.player.x, 72) << "the player walked after the prize";
}

TEST(BellRoomB, ALivesPrizeRaisesTheSignBesideThePlayer) {
  RoomRun run = bell_b();
  run.record.lives = 0x42;
  // Prize 3 is object 4. Standing at y 111, it lands on this step and adds one life to 0x42.
  run.room.game.state = 6;
  run.room.game.prize = 3;
  run.room.objects[15].list = 0xFF;
  run.room.objects[4].y = 111;
  run.room.player.x = 120;
  run.step();
  EXPECT_EQ(run.room.game.state, 7);
  EXPECT_EQ(run.room.objects[4].list, 0xFF);
  EXPECT_EQ(run.record.lives, 0x43);
  EXPECT_EQ(run.effects, (std::vector<std::uint8_t>{9}));
  std::set<std::uint8_t> lists;
  std::set<std::uint8_t> xs;
  // While awarding, the sign only ever shows list 29 at x 116.
  while (run.room.game.state == 7) {
    run.step();
    if (run.room.objects[15].list != 0xFF) {
      lists.insert(run.room.objects[15].list);
      xs.insert(run.room.objects[15].x);
    }
  }
  EXPECT_EQ(lists, (std::set<std::uint8_t>{29}));
  EXPECT_EQ(xs, (std::set<std::uint8_t>{116}));
  EXPECT_EQ(run.room.objects[15], (RoomObject{176, 97, 0xFF})) << "risen from 116 to 97, then parked";
  EXPECT_EQ(run.room.game.state, 9);
  EXPECT_EQ(run.record.result_flag, 1);
}

TEST(BellRoomB, TheBellsNeverShareAPlaceOrLeaveTheNine) {
  RoomRun run = bell_b();
  run.room.game.state = 1;
  for (int n = 0; n < 2000; ++n) {
    // A divider byte that changes every frame.
    run.divider = static_cast<std::uint8_t>(n * 37 + 11);
    run.step();
    // Skips the frames before the first redraw, which comes on frame 8.
    if (run.frame <= 8) continue;
    const auto& places = run.room.ladder.bell_places;
    ASSERT_LE(places[0], 8);
    ASSERT_LE(places[1], 8);
    ASSERT_NE(places[0], places[1]) << "frame " << run.frame;
    int shown = 0;
    for (std::size_t k = 5; k <= 13; ++k) shown += run.room.objects[k].list == 37 ? 1 : 0;
    // Exactly two of the nine bell objects show list 37.
    ASSERT_EQ(shown, 2);
  }
}

TEST(BellRoomB, BellPlacesComeFromTheQueueThenTheDividerByte) {
  // Queue empty: the divider byte 0 gives 0 until k >> 6 reaches 1 on the third try.
  RoomRun plain = bell_b();
  plain.room.game.state = 1;
  plain.room.random_sum = 0;
  plain.frame = 8;
  plain.room.step({0, 0, 8, 0, 0, 0}, plain.record);
  // First place: g 0, 0, 1 give sums 0, 0, 17 and candidates 0 (the other bell's place), 0, 1.
  // Second place: sums 17, 17, 34 give candidates 1 (taken by the first), 1, 2.
  EXPECT_EQ(plain.room.ladder.bell_places, (std::array<std::uint8_t, 2>{1, 2}));
  EXPECT_EQ(plain.room.random_sum, 34);

  // Queued bytes go first, one a try, then the divider byte.
  RoomRun queued = bell_b();
  queued.room.game.state = 1;
  queued.room.random_sum = 0;
  queued.room.divider_queue = DividerQueue(8);
  for (const std::uint8_t b : {0x10, 0x20, 0x30}) queued.room.divider_queue.push(b);
  queued.room.step({0, 0, 8, 0, 0x01, 8}, queued.record);
  // The first bell tries 0x10 (sum 25, candidate 9, too high), then 0x20 (sum 67, candidate 3).
  // The second tries 0x30 (sum 126, candidate 14), then divider 1 plus 0 (sum 151, candidate 7).
  EXPECT_EQ(queued.room.ladder.bell_places, (std::array<std::uint8_t, 2>{3, 7}));
  EXPECT_EQ(queued.room.random_sum, 151);
  EXPECT_EQ(queued.room.divider_queue.remaining(), 0u);
}

TEST(BellRoomB, LadderPiecesTurnTheMarkerWithinTheirBlob) {
  using test::TestPiece;
  struct Case {
    const char* name;
    std::vector<TestPiece> records;
    bool drop_terminator;    // the pieces end the blob without their 255
    std::uint8_t map_left;   // tile of the map cell p (60 turns left)
    std::uint8_t direction;  // 0 down, 1 right, 2 left
  };
  // 256 filler records put the rung at record 257, past the cap. 255 fillers put it at 256, which
  // is still read.
  std::vector<TestPiece> many(256, TestPiece{0, 0, 61});
  many.push_back({8, 11, 61});
  std::vector<TestPiece> late(255, TestPiece{0, 0, 61});
  late.push_back({8, 11, 61});
  const Case cases[] = {
      {"a rung piece", {{3, 3, 5}, {8, 11, 61}}, false, 0, 1},
      {"the last match wins", {{8, 11, 61}, {8, 11, 5}}, false, 0, 0},
      {"the 256th record still counts", late, false, 0, 1},
      {"no 257th record", many, false, 0, 0},
      {"the blob's end ends the piece", {{8, 11, 61}}, true, 0, 1},
      {"a map rung to the left", {}, false, 60, 2},
  };
  for (const Case& c : cases) {
    // Builds the metasprite blob at 0x51B1 with the case's records as piece 0.
    assets::Bytes pieces = test::room_sprite_table(0x51B1, {{37, {{0, 0, 37, 0}}}}, {{0, c.records}});
    if (c.drop_terminator) pieces.pop_back();
    assets::Bytes map(1024, 0);
    map[359] = c.map_left;
    RoomRun run{CastleRoom::bell_room_b(test::bonus_room_scripts({{"room_metasprites", pieces}}), map)};
    run.room.game.state = 5;
    // Only entry 0 is visible, at 0, 0 with list 0, so its records land on cells exactly as given.
    run.room.extras.fill({0xFF, 0xFF, 0xFF});
    run.room.extras[0] = {0, 0, 0};
    // The marker is at x 68, y 105. This step takes it to 104 and checks cell 360 for a right rung
    // and 359 for a left one.
    run.room.objects[14] = {68, 105, 42};
    run.room.ladder.descent_direction = 0;
    // Frame 1 is odd with bit 1 clear, so the marker moves and keeps its list.
    run.frame = 1;
    run.step();
    EXPECT_EQ(run.room.objects[14].y, 104) << c.name;
    EXPECT_EQ(run.room.ladder.descent_direction, c.direction) << c.name;
    EXPECT_EQ(run.room.objects[14].x, c.direction == 1 ? 69 : c.direction == 2 ? 67 : 68) << c.name;
  }
}

TEST(BellRoomB, LeftWalksThePlayerLeft) {
  RoomRun run = bell_b();
  run.room.game.state = 1;
  run.room.player.x = 104;
  run.step(0, kPadLeft);
  EXPECT_EQ(run.room.game.state, 2);
  std::set<std::uint8_t> sprites;
  while (run.room.game.state == 2) {
    run.step();
    sprites.insert(run.room.player.sprite);
  }
  // From 104 the walk stops at 72.
  EXPECT_EQ(run.room.player.x, 72);
  EXPECT_TRUE(sprites.contains(25) || sprites.contains(26) || sprites.contains(27)) << "left-walking sprites";
  // Back in state 1 the sprite is 20, the list for power-up 0.
  EXPECT_EQ(run.room.player.sprite, 20);
}

}  // namespace
}  // namespace orv2::bonus_room

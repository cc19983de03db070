/*
 * Drives MapSim::step frame by frame against a MapFixture's tables and checks the MapStepResult
 * and the map's state afterwards. Map-screen cases build a map with map_entered or MapSim::make
 * and set walker, clock and progress fields directly before stepping. Room cases wrap a CastleRoom
 * with map_with_room and check what crosses between room and map: random sum, divider queue, sound
 * requests, lives, coins, power-up, carry and save. steps_until_standing repeats empty frames
 * until the cursor stops, so a walk can be timed and checked for accidental level starts.
 */
#include <gtest/gtest.h>

#include "core/map_sim/map_sim.hpp"
#include "tests/support/bonus_room_fixture.hpp"
#include "tests/support/map_fixture.hpp"

namespace orv2::map_sim {
namespace {

using bonus_room::CastleRoom;
using bonus_room::RoomKind;
using test::map_entered;
using test::MapFixture;

TEST(MapStep, HubRunsInputBeforeTheAnimation) {
  MapFixture fixture;
  // A door on the hub: the zone is entered and the hub's animation does not run.
  MapSim door = map_entered(kHub, 25);
  // Node 25 is a hub door to screen 2; because step skips the animation once the hub is left, the
  // frame counter stays at 0.
  const MapStepResult entered = door.step(MapInput{joypad::kPadA, joypad::kPadA, 0}, fixture.data());
  EXPECT_TRUE(entered.transition);
  EXPECT_EQ(door.screen, 2);
  EXPECT_EQ(door.clocks.counters[anim::kFrame], 0);
  EXPECT_FALSE(entered.begin_level) << "a door starts no level";

  // A zone exit: the zone animates first.
  MapSim exit = map_entered(3, 64);
  // Node 64 on screen 3 exits with no button; the zone animates before input, so the counter goes
  // from 10 to 11 on the exit frame.
  exit.clocks.counters[anim::kFrame] = 10;
  const MapStepResult left = exit.step(MapInput{0, 0, 0}, fixture.data());
  EXPECT_TRUE(left.transition);
  EXPECT_EQ(exit.screen, kHub);
  EXPECT_EQ(exit.clocks.counters[anim::kFrame], 11);
}

// Steps with no buttons until the cursor stands; returns the frames taken.
int steps_until_standing(MapSim& map, const MapData& data) {
  int frames = 0;
  // The 500-frame cap ends the loop if the cursor never stops, and each frame checks that no level
  // began on the way.
  while (map.walk.walking != 0 && frames < 500) {
    const MapStepResult result = map.step(MapInput{}, data);
    EXPECT_FALSE(result.begin_level);
    ++frames;
  }
  return frames;
}

TEST(MapStep, ScriptedRunWalksToALevelAndStartsIt) {
  MapFixture fixture;
  // Node 3 sits at x 40, and a two-byte path right leads to node 4, which holds level 7 with
  // progress index 0.
  fixture.record(3, 0, 0, 40, 76).level(4, 7).progress_index(4, 0);
  fixture.path(3, WalkDirection::kRight, {0x01, 0x01}, 4);
  fixture.record(25, 0, 0, 120, 76);
  fixture.path(35, WalkDirection::kUp, {0x04, 0x04, 0x04}, 36);
  fixture.level(36, 9).progress_index(36, 1);
  const MapData data = fixture.data();

  MapSim map = MapSim::make();
  map.node = 3;
  map.enter_screen(kHub, 0, data.node_records);
  // Progress byte 0 is what node 4's level reports as level_progress.
  map.progress[0] = 0x41;
  EXPECT_FALSE(map.step(MapInput{joypad::kPadRight, joypad::kPadRight, 0}, data).begin_level);
  // The hub walk from node 3 to node 4 takes 16 frames and moves the cursor 16 to the right.
  EXPECT_EQ(steps_until_standing(map, data), 16);
  EXPECT_EQ(map.node, 4);
  EXPECT_EQ(map.cursor_x, 40 + 16);
  const MapStepResult hub_level = map.step(MapInput{joypad::kPadA, joypad::kPadA, 0}, data);
  EXPECT_TRUE(hub_level.begin_level);
  EXPECT_EQ(hub_level.level_id, 7);
  EXPECT_EQ(hub_level.level_progress, 0x41);
  EXPECT_TRUE(hub_level.save);
  // 255 is kStopMusic, requested with every level start.
  EXPECT_EQ(hub_level.music_id, 255);

  // Through the hub door at node 25 into screen 2, then up to its first stage.
  map.node = 25;
  const MapStepResult door = map.step(MapInput{joypad::kPadA, joypad::kPadA, 0}, data);
  EXPECT_TRUE(door.transition);
  EXPECT_FALSE(door.begin_level);
  ASSERT_EQ(map.screen, 2);
  ASSERT_EQ(map.node, 35);
  map.step(MapInput{joypad::kPadUp, joypad::kPadUp, 0}, data);
  EXPECT_GT(steps_until_standing(map, data), 24) << "zone screens walk 5 frames of 8";
  EXPECT_EQ(map.node, 36);
  // Three path bytes up from node 35 leave the cursor 24 above the door's y of 158.
  EXPECT_EQ(map.cursor_y, 158 - 24);
  // held is 0 here, so Start in the pressed byte alone is enough.
  const MapStepResult zone_level = map.step(MapInput{0, joypad::kPadStart, 0}, data);
  EXPECT_TRUE(zone_level.begin_level);
  EXPECT_EQ(zone_level.level_id, 9);
}

TEST(MapStep, LevelActivation) {
  MapFixture fixture;
  // Node 36 holds level 4 and a path right to node 37, which the A-and-right case starts walking.
  fixture.level(36, 4).progress_index(36, 2);
  fixture.path(36, WalkDirection::kRight, {0x01}, 37);
  struct Case {
    const char* name;
    std::uint8_t screen;
    std::uint8_t held, pressed;
    std::uint8_t walking, look_around;
    bool begins;
  };
  // held only: A is held but not newly pressed. looking around: with B held beside A on the hub,
  // the step itself blocks the start.
  const Case cases[] = {
      {"A", 1, joypad::kPadA, joypad::kPadA, 0, 0, true},
      {"Start", 1, 0, joypad::kPadStart, 0, 0, true},
      {"held only", 1, joypad::kPadA, 0, 0, 0, false},
      {"walking", 1, joypad::kPadA, joypad::kPadA, 255, 0, false},
      {"A and right starts the walk", 1, 0, joypad::kPadA | joypad::kPadRight, 0, 0, false},
      {"on the hub", kHub, joypad::kPadA, joypad::kPadA, 0, 0, true},
      {"looking around", kHub, joypad::kPadA | joypad::kPadB, joypad::kPadA, 0, 0, false},
  };
  for (const Case& c : cases) {
    MapSim map = map_entered(c.screen, 36);
    // 255 is the value enter_door writes after moving a free door's cursor.
    map.arrival_handled = 255;
    map.walk.walking = c.walking;
    map.walk.countdown = 9;
    map.walk.look_around = c.look_around;
    const MapStepResult result = map.step(MapInput{c.held, c.pressed, 0}, fixture.data());
    EXPECT_EQ(result.begin_level, c.begins) << c.name;
    if (c.begins) {
      EXPECT_EQ(result.level_id, 4) << c.name;
      // 22 is kLevelEffect.
      EXPECT_EQ(result.effect_id, 22) << c.name;
    }
  }
}

TEST(MapStep, PathRulesOnlyOnScreensUpTo8) {
  MapFixture fixture;
  // Node 20's path up lets the path rules start a walk with no button on screens up to kLastZone.
  fixture.path(20, WalkDirection::kUp, {0x04}, 19);
  MapSim zone = map_entered(1, 20);
  zone.step(MapInput{}, fixture.data());
  EXPECT_NE(zone.walk.walking, 0) << "node 20 walks up by itself";

  // Screen 15 gets no path rules, so the cursor stands: one stand call and one animation frame.
  MapSim beyond = map_entered(15, 20);
  beyond.step(MapInput{}, fixture.data());
  EXPECT_EQ(beyond.walk.walking, 0);
  EXPECT_EQ(beyond.walk.pose_counter, 1) << "stands";
  EXPECT_EQ(beyond.clocks.counters[anim::kFrame], 1);
}

TEST(MapStep, PendingEffectAndTheQueue) {
  MapFixture fixture;
  // With this figure and frame set-up, the step ends with 6 in the pending-effect byte, and that
  // is what it reports.
  MapSim map = map_entered(2, 60);
  map.figures[9].figure = 100;
  map.clocks.counters[anim::kFrame] = 15;
  map.queue.push(1);
  map.queue.push(2);
  const MapStepResult result = map.step(MapInput{}, fixture.data());
  EXPECT_TRUE(result.effect);
  EXPECT_EQ(result.effect_id, 6);
  EXPECT_EQ(map.queue.remaining(), 0u) << "the queue is emptied after each step";

  // An effect the step set itself wins over the pending one.
  fixture.level(36, 4).progress_index(36, 2);
  MapSim level = map_entered(2, 36);
  level.arrival_handled = 255;
  level.figures[9].figure = 100;
  level.clocks.counters[anim::kFrame] = 15;
  const MapStepResult started = level.step(MapInput{joypad::kPadA, joypad::kPadA, 0}, fixture.data());
  EXPECT_TRUE(started.begin_level);
  EXPECT_EQ(started.effect_id, 22);
  // The pending byte stays set; only the report gives way to kLevelEffect.
  EXPECT_EQ(level.zone[zone_byte::kPendingEffect], 6);
}

// A room without script blobs: its step does nothing, so a test sees only what the map does.
CastleRoom idle_room(RoomKind kind) {
  CastleRoom room = CastleRoom::from_scripts(castle::CastleScripts{});
  room.game.kind = static_cast<std::uint8_t>(kind);
  return room;
}

MapSim map_with_room(std::uint8_t screen, CastleRoom room, std::uint8_t node = 111) {
  MapSim map = MapSim::make();
  map.screen = screen;
  map.node = node;
  map.room = std::move(room);
  return map;
}

TEST(MapStep, RoomRequestsRandomSumAndCarryGoThroughTheMap) {
  CastleRoom room = idle_room(RoomKind::Coin);
  room.sound.music = 22;
  room.sound.effect = 17;
  room.random_sum = 99;
  room.game.reel_position = 0x7C;  // row 31: the carry brings it back to row 29
  room.game.animation_clock = 0x21;
  // Screen 10 lies in the coin-room range, so the carry and panel row are refreshed after the room
  // step.
  MapSim map = map_with_room(10, room);
  map.zone[zone_byte::kRandomSum] = 40;
  map.lives = 0x05;
  map.coins_low = 0x99;
  const MapStepResult result = map.step(MapInput{joypad::kPadLeft, joypad::kPadA, 0x3C}, MapFixture().data());
  EXPECT_TRUE(result.music);
  EXPECT_EQ(result.music_id, 22);
  EXPECT_TRUE(result.effect);
  EXPECT_EQ(result.effect_id, 17);
  ASSERT_TRUE(map.room);
  EXPECT_EQ(map.room->sound.music, 0);
  EXPECT_EQ(map.room->sound.effect, 0);
  // The map's sum of 40 replaced the room's 99 before the step. The idle room left it alone, so 40
  // came back to the zone byte.
  EXPECT_EQ(map.room->random_sum, 40) << "the room took the map's random sum";
  EXPECT_EQ(map.zone[zone_byte::kRandomSum], 40);
  EXPECT_EQ(map.room_carry, (std::array<std::uint8_t, 2>{0x74, 0x21}));
  EXPECT_EQ(map.room->panel_row, 29);
  // Lives and coins make a round trip through the RoomRecord unchanged, and result_flag stays 0,
  // so nothing is saved.
  EXPECT_EQ(map.lives, 0x05);
  EXPECT_EQ(map.coins_low, 0x99);
  EXPECT_FALSE(result.save);
  EXPECT_EQ(map.save_due, 0);
}

TEST(MapStep, AnAwardTakesThePowerUpAndSaves) {
  CastleRoom room = CastleRoom::bell_room_a(test::bonus_room_scripts(), 0);
  room.game.state = 8;  // the award, on its last step
  room.game.counter = 1;
  room.game.prize = 1;
  // new_power_up 2 reaches map.room_index through record.power_up.
  room.game.new_power_up = 2;
  MapSim map = map_with_room(13, room, 40);
  map.clocks.counters[anim::kFrame] = 3;  // the room's frame 4: a flag frame
  const MapStepResult result = map.step(MapInput{}, MapFixture().data());
  EXPECT_EQ(map.room_index, 2);
  EXPECT_TRUE(result.save);
  EXPECT_EQ(map.save_due, 1);
  EXPECT_EQ(map.room->game.state, 9);
  EXPECT_EQ(result.music_id, 21) << "the room's own request from its set-up";
}

TEST(MapStep, RoomDrawsFromTheMapsDividerQueue) {
  // Bell room B draws new bell places on frames that are multiples of 8.
  const castle::CastleScripts scripts = test::bonus_room_scripts();
  const CastleRoom room = CastleRoom::bell_room_b(scripts, {});
  const std::vector<std::uint8_t> recorded{0x11, 0x93, 0x27, 0xC4, 0x5A, 0x6B, 0x01, 0xF0};

  MapSim map = map_with_room(14, room, 40);
  // The map's animation moves the counter from 7 to 8 and takes the first queued byte as random_1.
  // The room then sees frame 8, a multiple of 8, and draws from the remaining seven bytes.
  map.clocks.counters[anim::kFrame] = 7;
  map.zone[zone_byte::kFrameByte] = 3;
  for (const std::uint8_t b : recorded) map.queue.push(b);
  map.step(MapInput{0, 0, 0x40}, MapFixture().data());
  EXPECT_EQ(map.clocks.random_1, 0x11) << "the map's frame takes the first byte";
  EXPECT_EQ(map.queue.remaining(), 0u);
  EXPECT_EQ(map.room->divider_queue.capacity(), 0u) << "the queue went back to the map";

  // The same room stepped alone with the bytes the map left: the same draws.
  CastleRoom alone = room;
  // The comparison room gets bytes 1 to 7 and the inputs step_room would pass: frame 8, node 40,
  // divider 0x40 and frame byte 3.
  alone.divider_queue = bonus_room::DividerQueue(kDividerQueueCapacity);
  for (std::size_t k = 1; k < recorded.size(); ++k) alone.divider_queue.push(recorded[k]);
  bonus_room::RoomRecord record{0, 0, 0, 0, 0};
  alone.step(bonus_room::RoomInput{0, 0, 8, 40, 0x40, 3}, record);
  EXPECT_EQ(map.room->ladder.bell_places, alone.ladder.bell_places);
  EXPECT_EQ(map.room->random_sum, alone.random_sum);
  EXPECT_LT(alone.divider_queue.remaining(), recorded.size() - 1) << "the room drew from the queue";
}

TEST(MapStep, HoldingLeftGivesUpABellRoom) {
  struct Case {
    const char* name;
    std::uint8_t screen;
    std::uint8_t state;
    std::uint8_t held;
    std::uint8_t want_state;
    std::uint8_t want_counter;
  };
  // Room 13 gives up in states 4 and 6 with left held, even alongside A, but not in state 7. Room
  // 14 gives up in state 5, leaving counter 20, but not in state 4. Giving up means state 9.
  const Case cases[] = {
      {"room 13 state 4", 13, 4, joypad::kPadLeft, 9, 0},
      {"room 13 state 6", 13, 6, joypad::kPadLeft | joypad::kPadA, 9, 0},
      {"room 13 state 7", 13, 7, joypad::kPadLeft, 7, 0},
      {"room 13 without left", 13, 5, joypad::kPadRight, 5, 0},
      {"room 14 state 5", 14, 5, joypad::kPadLeft, 9, 20},
      {"room 14 state 4", 14, 4, joypad::kPadLeft, 4, 0},
  };
  for (const Case& c : cases) {
    CastleRoom room = idle_room(c.screen == 13 ? RoomKind::BellA : RoomKind::BellB);
    room.game.state = c.state;
    MapSim map = map_with_room(c.screen, room, 40);
    // Left is only held, not pressed; give_up_on_left reads the held byte.
    map.step(MapInput{c.held, 0, 0}, MapFixture().data());
    EXPECT_EQ(map.room->game.state, c.want_state) << c.name;
    EXPECT_EQ(map.room->game.counter, c.want_counter) << c.name;
  }
}

TEST(MapStep, FinishedCoinRoomReturnsToScreen8) {
  MapFixture fixture;
  fixture.record(111, 0, 0, 100, 120);
  CastleRoom room = idle_room(RoomKind::Coin);
  // In state 3 the idle coin room counts as finished, so step_room closes it.
  room.game.state = 3;
  MapSim map = map_with_room(11, room);
  const MapStepResult result = map.step(MapInput{}, fixture.data());
  EXPECT_FALSE(map.room);
  EXPECT_EQ(map.screen, kLastZone);
  EXPECT_TRUE(result.music);
  // 13 is the music enter_screen returns for the last zone, and the cursor x comes from node 111's
  // record.
  EXPECT_EQ(result.music_id, 13);
  EXPECT_EQ(map.cursor_x, 100);
  EXPECT_EQ(map.figures[0], (ZoneFigure{8, 16, 66}));

  // A bell room in state 3, or finished in state 10, stays for the session to end it.
  for (const std::uint8_t state : {3, 10}) {
    CastleRoom bell = idle_room(RoomKind::BellA);
    bell.game.state = state;
    MapSim kept = map_with_room(13, bell, 40);
    kept.step(MapInput{}, fixture.data());
    // step_room closes only coin rooms; bell rooms stay until something else ends them.
    EXPECT_TRUE(kept.room) << int(state);
    EXPECT_EQ(kept.screen, 13) << int(state);
  }
}

}  // namespace
}  // namespace orv2::map_sim

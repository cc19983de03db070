/*
 * Calls enter_door, node_action and activate_level directly on maps built by map_at, without a
 * full step, and checks the map and MapStepResult afterwards. Door cases cover the BCD payment for
 * paid doors, hub doors into zones, the keep-direction and set-command flags, the last-zone
 * placement and building a coin room. Zone-exit cases go through kZoneExits with each kind of
 * button need, hub cases check which nodes take a door or stand, and level cases check which
 * progress bytes, nodes and buttons start a level.
 */
#include <gtest/gtest.h>

#include "core/map_sim/doors.hpp"
#include "core/map_sim/map_sim.hpp"
#include "tests/support/bonus_room_fixture.hpp"
#include "tests/support/map_fixture.hpp"

namespace orv2::map_sim {
namespace {

using test::map_at;
using test::MapFixture;

TEST(Doors, PaidDoorsSubtractTheirBcdCost) {
  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint8_t low, high;  // coins before
    bool opens;
    std::uint8_t want_low, want_high;
  };
  // Node 110 costs 0x030, 111 costs 0x050, 112 costs 0x200 and 113 costs 0x999. For 200 from 1234
  // the digits go 4-0, 3-0, 2-2, 1-0, giving low 0x34 and high 0x10. 999 from 998 borrows out of
  // the thousands, so it is refused and the coins are unchanged.
  const Case cases[] = {
      {"30 pays 30", 110, 0x30, 0x00, true, 0x00, 0x00},
      {"29 cannot pay 30", 110, 0x29, 0x00, false, 0x29, 0x00},
      {"borrow through the tens", 111, 0x00, 0x01, true, 0x50, 0x00},
      {"200 from 1234", 112, 0x34, 0x12, true, 0x34, 0x10},
      {"999 from 1000", 113, 0x00, 0x10, true, 0x01, 0x00},
      {"999 from 998", 113, 0x98, 0x09, false, 0x98, 0x09},
  };
  for (const Case& c : cases) {
    MapSim map = map_at(kLastZone, c.node);
    map.coins_low = c.low, map.coins_high = c.high;
    MapStepResult result;
    EXPECT_EQ(map.enter_door(MapFixture().data(), result), c.opens) << c.name;
    EXPECT_EQ(map.coins_low, c.want_low) << c.name;
    EXPECT_EQ(map.coins_high, c.want_high) << c.name;
    EXPECT_EQ(result.save, c.opens) << c.name;
    if (c.opens) {
      EXPECT_EQ(map.screen, door_entry(c.node)->screen) << c.name;
      // 21 is the music every paid door row requests.
      EXPECT_EQ(result.music_id, 21) << c.name;
      EXPECT_EQ(map.node, c.node) << c.name << ": a paid door keeps the node";
    } else {
      EXPECT_EQ(map.screen, kLastZone) << c.name;
      EXPECT_TRUE(result.effect) << c.name;
      EXPECT_EQ(result.effect_id, 19) << c.name;
    }
  }
}

TEST(Doors, HubDoorsEnterTheirZone) {
  MapFixture fixture;
  MapSim map = map_at(kHub, 2);
  map.walk.command = 0x38;
  // enter_door clears speed_pattern, then enter_screen, which runs after the clear, leaves it at
  // 146 for screen 2.
  map.walk.speed_pattern = 7;
  MapStepResult result;
  ASSERT_TRUE(map.enter_door(fixture.data(), result));
  EXPECT_EQ(map.screen, 2);
  EXPECT_EQ(map.node, 35);
  EXPECT_EQ(map.cursor_x, 48);
  EXPECT_EQ(map.cursor_y, 158);
  // 255 is written after a free door moves the cursor.
  EXPECT_EQ(map.arrival_handled, 255);
  EXPECT_TRUE(result.transition);
  EXPECT_EQ(result.direction, 4);
  EXPECT_FALSE(result.music) << "door 2 requests no music of its own";
  EXPECT_EQ(map.figures[0], (ZoneFigure{68, 17, 0})) << "the zone's figures are set up";
  EXPECT_EQ(map.walk.speed_pattern, 146);
}

TEST(Doors, DoorFlags) {
  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint8_t command_before;
    std::uint8_t want_command;
    bool music;
  };
  // Door 103 masks 0x38 to the direction bit 0x08 and also requests music; door 27 sets command
  // 33; door 17 has neither flag.
  const Case cases[] = {
      {"keep direction drops the short-step bit", 103, 0x38, 0x08, true},
      {"set command", 27, 0x01, 33, false},
      {"plain door keeps the command", 17, 0x31, 0x31, false},
  };
  for (const Case& c : cases) {
    MapSim map = map_at(kHub, c.node);
    map.walk.command = c.command_before;
    MapStepResult result;
    ASSERT_TRUE(map.enter_door(MapFixture().data(), result)) << c.name;
    EXPECT_EQ(map.walk.command, c.want_command) << c.name;
    EXPECT_EQ(result.music, c.music) << c.name;
  }
}

TEST(Doors, ZoneEightDoorPlacesTheCursorAfterTheEntry) {
  MapFixture fixture;
  // Node 114's record holds another position, so the check shows the door's own 212, 131 wins over
  // what enter_screen reads.
  fixture.record(114, 0, 0, 1, 2);
  MapSim map = map_at(kHub, 21);
  MapStepResult result;
  ASSERT_TRUE(map.enter_door(fixture.data(), result));
  EXPECT_EQ(map.screen, kLastZone);
  EXPECT_EQ(map.node, 114);
  EXPECT_EQ(map.cursor_x, 212);
  EXPECT_EQ(map.cursor_y, 131);
}

TEST(Doors, CoinRoomDoorBuildsTheRoom) {
  const auto at_door = [] {
    MapSim map = map_at(kLastZone, 111);
    // 0x99 coins cover node 111's cost of 0x050.
    map.coins_low = 0x99;
    map.room_index = 3;
    map.room_carry = {0x44, 0x55};
    map.clocks.counters[anim::kFrame] = 77;
    return map;
  };
  MapStepResult result;
  MapSim without = at_door();
  ASSERT_TRUE(without.enter_door(MapFixture().data(), result));
  // Without castle scripts the screen still changes, but no room is built.
  EXPECT_FALSE(without.room) << "no scripts, no room";
  EXPECT_EQ(without.screen, 11);

  MapSim map = at_door();
  map.set_castle_scripts(std::make_shared<const castle::CastleScripts>(test::bonus_room_scripts()));
  ASSERT_TRUE(map.enter_door(MapFixture().data(), result));
  ASSERT_TRUE(map.room);
  EXPECT_EQ(map.room->kind(), bonus_room::RoomKind::Coin);
  EXPECT_EQ(map.room->game.state, 4) << "walking in";
  EXPECT_EQ(map.room->game.power_up, 3);
  EXPECT_EQ(map.room->game.reel_position, 0x44);
  EXPECT_EQ(map.room->game.animation_clock, 0x55);
  EXPECT_EQ(map.clocks.counters[anim::kFrame], 0);
  EXPECT_EQ(map.screen, 11);
  // Coin-room doors do not enter a screen, so no transition is reported.
  EXPECT_FALSE(result.transition);
}

TEST(NodeAction, ZoneExits) {
  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint8_t pressed;
    bool exits;
    std::uint8_t destination, command, direction;
  };
  // Node 35 needs down alone, so adding A refuses it. Node 92 accepts right or down, with or
  // without B, but not left. Node 36 has no exit row.
  const Case cases[] = {
      {"35 down", 35, joypad::kPadDown, true, 25, 8, 8},
      {"35 down with A", 35, joypad::kPadDown | joypad::kPadA, false, 0, 0, 0},
      {"35 nothing", 35, 0, false, 0, 0, 0},
      {"45 on the first standing frame", 45, 0, true, 121, 8, 8},
      {"48 any button", 48, joypad::kPadB, true, 122, 8, 4},
      {"50 left", 50, joypad::kPadLeft, true, 27, 34, 2},
      {"64", 64, 0, true, 26, 2, 2},
      {"70 up", 70, joypad::kPadUp, true, 30, 4, 4},
      {"74", 74, 0, true, 101, 4, 4},
      {"80 left", 80, joypad::kPadLeft, true, 29, 2, 2},
      {"92 down", 92, joypad::kPadDown | joypad::kPadB, true, 100, 1, 1},
      {"92 right", 92, joypad::kPadRight, true, 100, 1, 1},
      {"92 left", 92, joypad::kPadLeft, false, 0, 0, 0},
      {"116 left", 116, joypad::kPadLeft, true, 23, 2, 2},
      {"no exit here", 36, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    MapFixture fixture;
    // The destination record gives the values the exit is expected to copy into scroll_x (96) and
    // cursor_y (76) through set_node.
    fixture.record(c.destination, 96, 48, 75, 76);
    MapSim map = map_at(3, c.node);
    map.walk.speed_pattern = 146;
    // walking starts at 255, so the checks can tell that only node 50 stops it and that a refused
    // exit stands.
    map.walk.walking = 255;
    MapStepResult result;
    EXPECT_FALSE(map.node_action(MapInput{0, c.pressed, 0}, fixture.data(), result)) << c.name;
    EXPECT_EQ(result.transition, c.exits) << c.name;
    if (!c.exits) {
      EXPECT_EQ(map.screen, 3) << c.name;
      EXPECT_EQ(map.walk.walking, 0) << c.name << ": stands";
      continue;
    }
    EXPECT_EQ(map.screen, kHub) << c.name;
    EXPECT_EQ(map.node, c.destination) << c.name;
    EXPECT_EQ(map.scroll_x, 96) << c.name;
    EXPECT_EQ(map.cursor_y, 76) << c.name;
    EXPECT_EQ(map.walk.command, c.command) << c.name;
    EXPECT_EQ(map.walk.speed_pattern, 0) << c.name;
    EXPECT_EQ(map.walk.walking, c.node == 50 ? 0 : 255) << c.name;
    EXPECT_EQ(result.direction, c.direction) << c.name;
    EXPECT_TRUE(result.music) << c.name;
    EXPECT_EQ(result.music_id, 6) << c.name;
  }
}

TEST(NodeAction, HubNodesTakeDoorsOrStand) {
  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint8_t pressed;
    std::uint8_t special_walk;
    bool door;
  };
  // Node 21 with no press and node 13 with B count as Start. Node 4 has no door, so even Start
  // stands. Node 45 exits only off the hub.
  const Case cases[] = {
      {"door with A", 25, joypad::kPadA, 0, true},
      {"door without A", 25, 0, 0, false},
      {"node 21 takes any frame as Start", 21, 0, 0, true},
      {"node 13 likewise", 13, joypad::kPadB, 0, true},
      {"node 13 at the end of the special walk", 13, 0, 1, true},
      {"no door", 4, joypad::kPadStart, 0, false},
      {"a zone exit node does not exit on the hub", 45, 0, 0, false},
  };
  for (const Case& c : cases) {
    MapSim map = map_at(kHub, c.node);
    map.walk.special_walk = c.special_walk;
    MapStepResult result;
    EXPECT_EQ(map.node_action(MapInput{0, c.pressed, 0}, MapFixture().data(), result), c.door) << c.name;
    if (!c.door) {
      EXPECT_EQ(map.screen, kHub) << c.name;
      // A first stand call gives pose_counter 1 and pose 12 + ((1 >> 3) & 3) = 12.
      EXPECT_EQ(map.walk.pose_counter, 1) << c.name;
      EXPECT_EQ(map.walk.pose, 12) << c.name;
      EXPECT_EQ(map.walk.countdown, 8) << c.name;
    }
  }
}

TEST(LevelActivation, StartsTheNodesLevel) {
  MapFixture fixture;
  fixture.level(36, 3).progress_index(36, 1);      // a stage
  fixture.level(39, 7).progress_index(39, 5);      // a boss stage
  fixture.level(41, 8).progress_index(41, 50);     // progress index past the block
  fixture.level(42, 255).progress_index(42, 254);  // the castle
  fixture.progress_index(10, 3);                   // byte 140: must not be node 140's level id
  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint8_t pressed;
    std::size_t byte;
    std::uint8_t value;
    bool begins;
    std::uint8_t level;
    std::uint8_t progress;
    std::uint8_t effect;  // 0: none
  };
  // Index 1 is not a shard byte, so bit 7 there still starts the stage. Index 5 with bit 7 set
  // blocks the beaten boss with no effect. Index 50 is past the block and reads as 0. Node 112
  // with A gets kBlockedEffect, 2, and with Start nothing. Nodes 50 and 140 start nothing.
  const Case cases[] = {
      {"stage", 36, joypad::kPadA, 1, 0x41, true, 3, 0x41, 22},
      {"cleared stage again", 36, joypad::kPadStart, 1, 0x80, true, 3, 0x80, 22},
      {"boss", 39, joypad::kPadA, 5, 0x01, true, 7, 0x01, 22},
      {"beaten boss", 39, joypad::kPadA, 5, 0x80, false, 0, 0, 0},
      {"index past the block gives 0", 41, joypad::kPadA, 1, 0xFF, true, 8, 0, 22},
      {"castle", 42, joypad::kPadA, 1, 0, true, 255, 0, 22},
      {"no level past the rooms' first node", 112, joypad::kPadA, 1, 0, false, 0, 0, 2},
      {"no level, Start only", 112, joypad::kPadStart, 1, 0, false, 0, 0, 0},
      {"no level on a path", 50, joypad::kPadA, 1, 0, false, 0, 0, 0},
      {"node past the tables", 140, joypad::kPadA, 1, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Screen 1 is arbitrary here; activate_level does not read the screen.
    MapSim map = map_at(1, c.node);
    map.progress[c.byte] = c.value;
    MapStepResult result;
    map.activate_level(c.pressed, fixture.nodes, result);
    EXPECT_EQ(result.begin_level, c.begins) << c.name;
    // save_due and result.save are set only when a level begins.
    EXPECT_EQ(map.save_due, c.begins ? 1 : 0) << c.name;
    EXPECT_EQ(result.save, c.begins) << c.name;
    EXPECT_EQ(result.effect_id, c.effect) << c.name;
    if (c.begins) {
      EXPECT_EQ(result.level_id, c.level) << c.name;
      EXPECT_EQ(result.level_progress, c.progress) << c.name;
      EXPECT_TRUE(result.music) << c.name;
      EXPECT_EQ(result.music_id, 255) << c.name;
    }
  }
}

}  // namespace
}  // namespace orv2::map_sim

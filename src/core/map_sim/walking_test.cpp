/*
 * Tests how the cursor moves between map nodes: apply_path_rules rewrites the pressed byte and may
 * move the node depending on node and progress; handle_input chooses between stepping a running
 * walk, the stage hold-back, the special walk, hub look-around, starting a walk and the node's
 * action; walk_step plays one frame of a walk stream. MapFixture builds the node tables and walk
 * table, and its path call writes a command stream for a node and direction, ending in a
 * destination, and returns the stream's address. Here map_at takes the screen first, then the
 * node.
 */
#include <gtest/gtest.h>

#include "core/map_sim/map_sim.hpp"
#include "tests/support/map_fixture.hpp"

namespace orv2::map_sim {
namespace {

using test::map_at;
using test::MapFixture;

// Each case feeds one pressed byte at one hub node, optionally with one progress byte set, and
// checks the returned byte and the node afterwards. Some nodes replace the byte outright, as node
// 20 turns 0 into Up; branch nodes move only when the pressed direction's progress bit is set,
// with Right deciding over Left at node 53, and the branch from 106 lands on 108 with the byte
// already rewritten to Right.
TEST(PathRules, SteerThePressedByteAndTheNode) {
  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint8_t pressed;
    std::size_t progress_byte;  // 255: none
    std::uint8_t progress_value;
    std::uint8_t want_node;
    std::uint8_t want_pressed;
  };
  const Case cases[] = {
      {"node 20 turns nothing into up", 20, 0, 255, 0, 20, joypad::kPadUp},
      {"node 23 turns A into left", 23, joypad::kPadA, 255, 0, 23, joypad::kPadLeft},
      {"node 100 right", 100, joypad::kPadDown, 255, 0, 100, joypad::kPadRight},
      {"node 17 Start", 17, 0, 255, 0, 17, joypad::kPadStart},
      {"branch A right once byte 13 is cleared", 53, joypad::kPadRight | joypad::kPadA, 13, 0x80, 54,
       joypad::kPadRight},
      {"branch A right before", 53, joypad::kPadRight, 13, 0x7F, 53, joypad::kPadRight},
      {"branch A right and left: right decides", 53, joypad::kPadRight | joypad::kPadLeft, 35, 0x80, 53,
       joypad::kPadRight | joypad::kPadLeft},
      {"branch A left once byte 35 is cleared", 53, joypad::kPadLeft, 35, 0x80, 55, joypad::kPadLeft},
      {"branch B up once route 11 is open", 50, joypad::kPadUp | joypad::kPadB, 11, 0x01, 57, joypad::kPadUp},
      {"branch B needs bit 0", 50, joypad::kPadUp, 11, 0x80, 50, joypad::kPadUp},
      {"branch C goes on to node 108's rule", 106, joypad::kPadRight | joypad::kPadDown, 35, 0x80, 108,
       joypad::kPadRight},
      {"node 0 moves to 20 once byte 0 is cleared", 0, joypad::kPadA, 0, 0x80, 20, joypad::kPadA},
      {"node 0 stays before", 0, joypad::kPadA, 0, 0x40, 0, joypad::kPadA},
      {"plain node", 5, joypad::kPadLeft, 255, 0, 5, joypad::kPadLeft},
  };
  const MapFixture fixture;
  for (const Case& c : cases) {
    MapSim map = map_at(kHub, c.node);
    if (c.progress_byte != 255) map.progress[c.progress_byte] = c.progress_value;
    EXPECT_EQ(map.apply_path_rules(c.pressed, fixture.nodes), c.want_pressed) << c.name;
    EXPECT_EQ(map.node, c.want_node) << c.name;
  }
}

// On a first, non-walking call at a stage node whose progress index is below 40, the pressed byte
// becomes the retreat mask unless the next stage's byte has bit 7, and arrival_handled becomes
// 255. The second call always returns A, so the rule fires once per arrival; index 41 uses the
// mask whatever byte 5 holds, and a walking cursor leaves arrival_handled at 0.
TEST(PathRules, ArrivalRuleAtZoneNodes) {
  MapFixture fixture;
  // Node 36's stage is progress index 3, whose next stage (the arrival table) is byte 5.
  fixture.progress_index(36, 3).retreat_mask(3, joypad::kPadLeft);
  fixture.progress_index(33, 41).retreat_mask(41, joypad::kPadDown);
  fixture.progress_index(38, 254);
  // Node 140 lies past the node tables: its lookups must not reach byte 270 (mask 10).
  fixture.progress_index(10, 3).retreat_mask(10, joypad::kPadUp);

  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint8_t byte5;
    std::uint8_t arrival;
    std::uint8_t walking;
    std::uint8_t want_pressed;
    std::uint8_t want_arrival;
  };
  const Case cases[] = {
      {"arrival, next stage not cleared: the mask", 36, 0x00, 0, 0, joypad::kPadLeft, 255},
      {"arrival handled before: the buttons", 36, 0x00, 21, 0, joypad::kPadA, 21},
      {"arrival, next stage cleared", 36, 0x80, 0, 0, joypad::kPadA, 255},
      {"index 40 and above: always the mask", 33, 0x80, 0, 0, joypad::kPadDown, 255},
      {"no progress index", 38, 0x00, 0, 0, joypad::kPadA, 255},
      {"walking: not yet arrived", 36, 0x00, 0, 255, joypad::kPadA, 0},
      {"node past the tables", 140, 0x00, 0, 0, joypad::kPadA, 255},
      {"hub node", 29, 0x00, 0, 0, joypad::kPadA, 0},
  };
  for (const Case& c : cases) {
    MapSim map = map_at(1, c.node);
    map.progress[5] = c.byte5;
    map.arrival_handled = c.arrival;
    map.walk.walking = c.walking;
    EXPECT_EQ(map.apply_path_rules(joypad::kPadA, fixture.nodes), c.want_pressed) << c.name;
    EXPECT_EQ(map.arrival_handled, c.want_arrival) << c.name;
    EXPECT_EQ(map.apply_path_rules(joypad::kPadA, fixture.nodes), joypad::kPadA)
        << c.name << ": later frames";
  }
  // A missing node table leaves the byte alone.
  MapSim map = map_at(1, 36);
  EXPECT_EQ(map.apply_path_rules(joypad::kPadA, {}), joypad::kPadA);
}

// Steps a started walk until it ends; returns the frames it took (the starting frame included).
int walk_to_the_end(MapSim& map, const MapFixture& fixture, int limit = 200) {
  int frames = 1;
  while (map.walk.walking != 0 && frames < limit) {
    map.walk_step(fixture.walk);
    ++frames;
  }
  return frames;
}

// A first command lasts 9 frames, or 5 when its high nibble is exactly 1, and every frame moves a
// pixel except the one reading the terminator. Trace {0x01, 0x31}: frames 1 to 8 move, frame 9
// switches to 0x31, which as a later short step gets countdown 4 and moves on frames 9 to 12, and
// frame 13 reads the 0 and sets node 6: 12 pixels in 13 frames.
TEST(Walking, CommandsLastTheirCountdowns) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> commands;
    int moves;   // pixels right
    int frames;  // until the node changes
  };
  const Case cases[] = {
      {"plain first command: 9", {0x01}, 8, 9},
      {"first short step: 5", {0x11}, 4, 5},
      {"first 0x31: 9", {0x31}, 8, 9},
      {"later short step: 4", {0x01, 0x31}, 12, 13},
      {"later plain command: 8", {0x01, 0x01}, 16, 17},
      {"a pause moves nothing", {0x00 | 0x20, 0x01}, 8, 17},
  };
  // 0x20 has no direction bit, so its 9 frames pass without moving before 0x01 walks 8 pixels, 17
  // frames in all.
  for (const Case& c : cases) {
    MapFixture fixture;
    fixture.path(5, WalkDirection::kRight, c.commands, 6);
    MapSim map = map_at(1, 5);
    map.cursor_x = 40;
    map.cursor_y = 60;
    MapStepResult result;
    // MapInput takes held, then pressed; handle_input starts the walk and steps it once.
    EXPECT_FALSE(map.handle_input(MapInput{joypad::kPadRight, joypad::kPadRight, 0}, fixture.data(), result))
        << c.name;
    EXPECT_EQ(map.walk.walking, 255) << c.name;
    EXPECT_EQ(walk_to_the_end(map, fixture), c.frames) << c.name;
    EXPECT_EQ(map.node, 6) << c.name;
    EXPECT_EQ(map.cursor_x, 40 + c.moves) << c.name;
    EXPECT_EQ(map.cursor_y, 60) << c.name;
  }
}

// walk_step rotates speed_pattern right each call and skips the frame when the bit shifted out is
// 1. Of eight calls, one in handle_input and seven in the loop, three are skipped and five move
// down, and eight rotations restore 146.
TEST(Walking, SpeedPatternSkipsFramesItsBitsMark) {
  MapFixture fixture;
  fixture.path(5, WalkDirection::kDown, {0x08, 0x08, 0x08}, 6);
  MapSim map = map_at(1, 5);
  map.walk.speed_pattern = 146;  // 1001 0010: out bits 0,1,0,0,1,0,0,1
  MapStepResult result;
  map.handle_input(MapInput{0, joypad::kPadDown, 0}, fixture.data(), result);
  for (int frame = 1; frame < 8; ++frame) map.walk_step(fixture.walk);
  EXPECT_EQ(map.cursor_y, 5);
  EXPECT_EQ(map.walk.speed_pattern, 146);
}

// One walk_step with countdown 9 never ends the command, so the pointer past the table is never
// read. A step off the hub's hold point (75, 76) scrolls one pixel and pulls the cursor back,
// unless the scroll sits at 0 or its limit (352 across, 368 down); look_around keeps the scroll
// but not the pull-back. Edge cases sit one pixel past each screen limit.
TEST(Walking, TheHubScrollsUnderTheCursor) {
  struct Case {
    const char* name;
    std::uint8_t command;
    std::uint16_t scroll_x, scroll_y;
    std::uint8_t x, y;
    std::uint8_t look_around;
    std::uint16_t want_scroll_x, want_scroll_y;
    std::uint8_t want_x, want_y;
  };
  const Case cases[] = {
      {"right scrolls", 0x01, 100, 0, 75, 76, 0, 101, 0, 75, 76},
      {"right at the limit walks on", 0x01, 352, 0, 75, 76, 0, 352, 0, 76, 76},
      {"left scrolls", 0x02, 100, 0, 75, 76, 0, 99, 0, 75, 76},
      {"left at 0 walks on", 0x02, 0, 0, 75, 76, 0, 0, 0, 74, 76},
      {"up scrolls", 0x04, 0, 200, 75, 76, 0, 0, 199, 75, 76},
      {"down scrolls", 0x08, 0, 200, 75, 76, 0, 0, 201, 75, 76},
      {"down at the limit walks on", 0x08, 0, 368, 75, 76, 0, 0, 368, 75, 77},
      {"diagonal scrolls both", 0x09, 10, 10, 75, 76, 0, 11, 11, 75, 76},
      {"looking around the cursor is not held", 0x01, 100, 0, 75, 76, 255, 101, 0, 76, 76},
      {"right edge", 0x01, 0, 0, 148, 50, 0, 0, 0, 148, 50},
      {"left edge", 0x02, 0, 0, 7, 50, 0, 0, 0, 7, 50},
      {"top edge", 0x04, 0, 0, 50, 7, 0, 0, 0, 50, 7},
      {"bottom edge", 0x08, 0, 0, 50, 138, 0, 0, 0, 50, 138},
  };
  for (const Case& c : cases) {
    MapFixture fixture;
    fixture.path(3, WalkDirection::kRight, {c.command}, 4);
    MapSim map = map_at(kHub, 3);
    map.scroll_x = c.scroll_x, map.scroll_y = c.scroll_y, map.cursor_x = c.x, map.cursor_y = c.y;
    map.walk.look_around = c.look_around;
    map.walk.pointer = static_cast<std::uint16_t>(kWalkTableAddress + 1024);
    map.walk.command = c.command;
    map.walk.walking = 255;
    map.walk.countdown = 9;
    map.walk_step(fixture.walk);
    EXPECT_EQ(map.scroll_x, c.want_scroll_x) << c.name;
    EXPECT_EQ(map.scroll_y, c.want_scroll_y) << c.name;
    EXPECT_EQ(map.cursor_x, c.want_x) << c.name;
    EXPECT_EQ(map.cursor_y, c.want_y) << c.name;
  }
}

// pose_counter rises before each pose is read. Vertical poses use (counter >> 2) & 3, four frames
// each; horizontal walking resets the counter once bits 2 and 3 are both set, so 12 gives the
// first pose again; a pause uses counter >> 3, half speed.
TEST(Walking, PosesCycle) {
  struct Case {
    const char* name;
    std::uint8_t command;
    std::vector<std::uint8_t> poses;  // after each frame from pose counter 0
  };
  const Case cases[] = {
      // Horizontal: the counter restarts at 12, so frames 0..2 only.
      {"right", 0x01, {4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 4, 4, 4, 4, 5}},
      {"left", 0x02, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0, 1}},
      {"up", 0x04, {8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 11, 8}},
      {"down", 0x08, {12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15, 12}},
      {"pause: half speed", 0x20, {12, 12, 12, 12, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 13, 14}},
  };
  for (const Case& c : cases) {
    MapFixture fixture;
    MapSim map = map_at(1, 0);
    map.cursor_x = map.cursor_y = 60;
    map.walk.command = c.command;
    map.walk.walking = 255;
    for (std::size_t f = 0; f < c.poses.size(); ++f) {
      map.walk.countdown = 9;  // the command never runs out here
      map.walk_step(fixture.walk);
      EXPECT_EQ(map.walk.pose, c.poses[f]) << c.name << " frame " << f;
    }
  }
}

// Dropping two bytes removes the terminator and destination. On frame 9 the read fails, so
// walk_step ends anyway: the pointer still advances twice to at + 2 and the failed destination
// read leaves node 5.
TEST(Walking, StreamsThatLeaveTheTable) {
  MapFixture fixture;
  // The stream's last command is the table's last byte: the walk ends without a node.
  const std::uint16_t at = fixture.path(5, WalkDirection::kRight, {0x01}, 6);
  fixture.walk.resize(fixture.walk.size() - 2);
  MapSim map = map_at(1, 5);
  MapStepResult result;
  map.handle_input(MapInput{0, joypad::kPadRight, 0}, fixture.data(), result);
  EXPECT_EQ(walk_to_the_end(map, fixture), 9);
  EXPECT_EQ(map.node, 5);
  EXPECT_EQ(map.walk.pointer, at + 2);
}

// Each direction leads to its own destination, so the one reached shows the winner: Left over Up
// over Down over Right, with A ignored.
TEST(HandleInput, ChoosesTheStreamByPriority) {
  MapFixture fixture;
  fixture.path(5, WalkDirection::kLeft, {0x02}, 1);
  fixture.path(5, WalkDirection::kUp, {0x04}, 2);
  fixture.path(5, WalkDirection::kDown, {0x08}, 3);
  fixture.path(5, WalkDirection::kRight, {0x01}, 4);
  struct Case {
    std::uint8_t pressed;
    std::uint8_t destination;
  };
  const Case cases[] = {{joypad::kPadDirections, 1},
                        {joypad::kPadRight | joypad::kPadDown | joypad::kPadUp, 2},
                        {joypad::kPadRight | joypad::kPadDown, 3},
                        {joypad::kPadRight | joypad::kPadA, 4}};
  for (const Case& c : cases) {
    MapSim map = map_at(1, 5);
    MapStepResult result;
    map.handle_input(MapInput{0, c.pressed, 0}, fixture.data(), result);
    walk_to_the_end(map, fixture);
    EXPECT_EQ(map.node, c.destination) << int(c.pressed);
  }
}

// The node's action runs only when no pointer exists; a pointer whose stream byte cannot be read
// returns without walking or acting. pose_counter stepping from 7 to 8 marks the action.
TEST(HandleInput, PointersThatLeadNowhere) {
  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint16_t pointer;  // 0: leave the fixture's 0xFFFF
    bool stands;            // the node's action ran (the cursor stands)
  };
  const Case cases[] = {
      {"no path", 5, 0, true},
      {"below the table", 5, 0x5639, false},
      {"past the table's end", 5, static_cast<std::uint16_t>(kWalkTableAddress + 1024), false},
      {"node 128 has no pointers", 128, 0, true},
  };
  for (const Case& c : cases) {
    MapFixture fixture;
    if (c.pointer != 0) fixture.pointer(c.node, WalkDirection::kRight, c.pointer);
    MapSim map = map_at(1, c.node);
    map.walk.pose_counter = 7;
    MapStepResult result;
    EXPECT_FALSE(map.handle_input(MapInput{0, joypad::kPadRight, 0}, fixture.data(), result)) << c.name;
    EXPECT_EQ(map.walk.walking, 0) << c.name;
    EXPECT_EQ(map.walk.pose_counter, c.stands ? 8 : 7) << c.name;
  }
  // A walk table too short for a node's pointers stands as well.
  MapFixture fixture;
  MapSim map = map_at(1, 5);
  MapStepResult result;
  // The lookup of node 5's pointers fails in a 41-byte table, so the node's action runs and
  // pose_counter reaches 1.
  map.handle_input(MapInput{0, joypad::kPadRight, 0},
                   MapData{fixture.nodes, std::span(fixture.walk).first(41), {}}, result);
  EXPECT_EQ(map.walk.pose_counter, 1);
}

// Node 36's stage has retreat mask Right and Up. Holding a masked direction while byte 3 lacks bit
// 7 sends handle_input to the node's action; a cleared stage, Left, or screen kHub skips the
// hold-back.
TEST(HandleInput, UnclearedStageHoldsTheCursorBack) {
  MapFixture fixture;
  fixture.level(36, 3).progress_index(36, 3).retreat_mask(3, joypad::kPadRight | joypad::kPadUp);
  fixture.path(36, WalkDirection::kRight, {0x01}, 37);
  fixture.path(36, WalkDirection::kLeft, {0x02}, 35);
  struct Case {
    const char* name;
    std::uint8_t held;
    std::uint8_t progress;
    std::uint8_t screen;
    bool walks;
  };
  const Case cases[] = {
      {"blocked direction", joypad::kPadRight, 0x00, 1, false},
      {"stage cleared", joypad::kPadRight, 0x80, 1, true},
      {"open direction", joypad::kPadLeft, 0x00, 1, true},
      {"not on the hub", joypad::kPadRight, 0x00, kHub, true},
  };
  for (const Case& c : cases) {
    MapSim map = map_at(c.screen, 36);
    map.progress[3] = c.progress;
    MapStepResult result;
    map.handle_input(MapInput{c.held, c.held, 0}, fixture.data(), result);
    EXPECT_EQ(map.walk.walking != 0, c.walks) << c.name;
  }
}

// With B held on the hub each held direction scrolls one pixel within the limits, Right before
// Left and Up before Down: at 352 Right is blocked and Left gives 351, at 0 Right gives 1 and Left
// returns to 0.
TEST(HandleInput, LookAroundScrollsTheHub) {
  struct Case {
    const char* name;
    std::uint8_t held;
    std::uint16_t x, y;
    std::uint16_t want_x, want_y;
  };
  const Case cases[] = {
      {"right and left cancel", joypad::kPadB | joypad::kPadRight | joypad::kPadLeft, 100, 100, 100, 100},
      {"right and left at the right limit", joypad::kPadB | joypad::kPadRight | joypad::kPadLeft, 352, 100,
       351, 100},
      {"right and left at 0", joypad::kPadB | joypad::kPadRight | joypad::kPadLeft, 0, 100, 0, 100},
      {"up and down at the bottom", joypad::kPadB | joypad::kPadUp | joypad::kPadDown, 10, 368, 10, 368},
      {"up and down at the top", joypad::kPadB | joypad::kPadUp | joypad::kPadDown, 10, 0, 10, 1},
      {"up at 0", joypad::kPadB | joypad::kPadUp, 10, 0, 10, 0},
      {"down", joypad::kPadB | joypad::kPadDown, 10, 0, 10, 1},
  };
  const MapFixture fixture;
  for (const Case& c : cases) {
    MapSim map = map_at(kHub, 3);
    map.scroll_x = c.x, map.scroll_y = c.y;
    MapStepResult result;
    EXPECT_FALSE(map.handle_input(MapInput{c.held, 0, 0}, fixture.data(), result)) << c.name;
    EXPECT_EQ(map.walk.look_around, 255) << c.name;
    EXPECT_EQ(map.scroll_x, c.want_x) << c.name;
    EXPECT_EQ(map.scroll_y, c.want_y) << c.name;
  }
}

// With look_around set and B released, handle_input re-enters the hub: node 3's record sets
// scroll_x 200, music 6 is reported and the entry clears look_around.
TEST(HandleInput, ReleasingBEntersTheHubAgain) {
  MapFixture fixture;
  fixture.record(3, 200, 100, 75, 76);
  MapSim map = map_at(kHub, 3);
  map.walk.look_around = 255;
  map.scroll_x = 10;
  MapStepResult result;
  EXPECT_TRUE(map.handle_input(MapInput{0, 0, 0}, fixture.data(), result));
  EXPECT_TRUE(result.screen_entered);
  EXPECT_TRUE(result.music);
  EXPECT_EQ(result.music_id, 6);
  EXPECT_EQ(map.scroll_x, 200);
  EXPECT_EQ(map.walk.look_around, 0);
}

// A press of only A, only Start, or both starts the special walk at nodes 12 and 30; B alongside
// falls through. Music and special_walk are set before the stream is read, so a short table still
// reports music 25.
TEST(HandleInput, SpecialWalkAtNodes12And30) {
  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint8_t pressed;
    bool long_table;
    bool music;
    bool walks;
  };
  const Case cases[] = {
      {"A at node 12", 12, joypad::kPadA, true, true, true},
      {"Start at node 30", 30, joypad::kPadStart, true, true, true},
      {"A and Start", 12, joypad::kPadA | joypad::kPadStart, true, true, true},
      {"A with B", 12, joypad::kPadA | joypad::kPadB, true, false, false},
      {"short walk table: music only", 12, joypad::kPadA, false, true, false},
      {"other node", 4, joypad::kPadA, true, false, false},
  };
  for (const Case& c : cases) {
    MapFixture fixture;
    if (c.long_table) fixture.special_walk({0x02, 0x04}, 13);
    MapSim map = map_at(kHub, c.node);
    MapStepResult result;
    EXPECT_FALSE(map.handle_input(MapInput{0, c.pressed, 0}, fixture.data(), result)) << c.name;
    EXPECT_EQ(result.music, c.music) << c.name;
    if (c.music) {
      EXPECT_EQ(result.music_id, 25) << c.name;
    }
    EXPECT_EQ(map.walk.special_walk, c.music ? 1 : 0) << c.name;
    EXPECT_EQ(map.walk.walking != 0, c.walks) << c.name;
    if (c.walks) {
      EXPECT_EQ(map.walk.pointer, kSpecialWalkAddress) << c.name;
    }
  }
}

}  // namespace
}  // namespace orv2::map_sim

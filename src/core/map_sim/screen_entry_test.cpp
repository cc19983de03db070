/*
 * Exercises MapSim::enter_screen, which switches the map to a screen, resets that screen's state
 * and returns its music id, and, in one test, animate_zone, which plays a route reveal frame by
 * frame. Each test builds a fresh map at a chosen node, sets progress bytes, the reveal argument
 * or MapFixture node records, enters a screen and compares figures, slots, overlay cells, zone
 * bytes, cursor and progress. Progress bytes steer most outcomes: bit 7 raises stage flags and
 * moves figures, and bit 0 marks routes already revealed.
 */
#include <gtest/gtest.h>

#include "core/map_sim/map_sim.hpp"
#include "tests/support/map_fixture.hpp"

namespace orv2::map_sim {
namespace {

using test::MapFixture;

// Starts from MapSim::make() and overrides only the node and arrival_handled, so every case begins
// from the same defaults; the first-arrival cases pass 255 for an arrival already handled.
MapSim map_at(std::uint8_t node, std::uint8_t arrival_handled = 0) {
  MapSim map = MapSim::make();
  map.node = node;
  map.arrival_handled = arrival_handled;
  return map;
}

// The tile the overlay shows at (column, row), or -1.
int overlay_tile(const MapSim& map, std::size_t column, std::size_t row) {
  // The overlay is row-major with 32 cells per row, so (16, 11) reads cell 11 * 32 + 16 = 368.
  // Only tag 1 counts as shown, so a cell whose tag was cleared reads -1 even though it keeps its
  // tile byte.
  const OverlayCell& cell = map.overlay[row * 32 + column];
  return cell.tag == 1 ? cell.tile : -1;
}

// Screens 0 through 14 are entered from the same node; each must return its own music id and leave
// map.screen set to it. Screens 9 through 14 share id 6 with screen 0.
TEST(EnterScreen, MusicOfEachScreen) {
  const std::array<std::uint8_t, 15> music{6, 30, 16, 5, 28, 18, 27, 14, 13, 6, 6, 6, 6, 6, 6};
  for (std::uint8_t screen = 0; screen < music.size(); ++screen) {
    MapSim map = map_at(3);
    EXPECT_EQ(map.enter_screen(screen, 0, {}), music[screen]) << int(screen);
    EXPECT_EQ(map.screen, screen);
  }
}

// Every field that entry resets is first filled with nonzero values, so a field the entry misses
// fails on that screen.
TEST(EnterScreen, ResetsTheScreensState) {
  for (const std::uint8_t screen : {0, 1, 3, 8, 9, 13}) {
    MapSim map = map_at(3);
    map.slots.ids.fill(5);
    map.slots.positions.fill(SlotPosition{3, 4});
    map.overlay[7] = OverlayCell{1, 0x42};
    map.alternate_shown = 1;
    map.reveal = 1;
    map.zone[24] = 9, map.zone[25] = 9;
    // Tiles a, b and c each hold a flag and a frame, followed by the step counter. Entry clears
    // the three flags but keeps the frames, and resets the step counter only on screens 1 and 2.
    map.tiles = TileStates{{1, 2}, {1, 3}, {1, 1}, 5, 6};
    map.walk.walking = 255;
    map.walk.look_around = 255;
    map.hub_objects[0].x = 1;
    map.enter_screen(screen, 0, {});
    for (const std::uint8_t id : map.slots.ids) EXPECT_EQ(id, kEmptySlot) << int(screen);
    EXPECT_EQ(map.overlay[7], (OverlayCell{0, 0x42})) << int(screen) << ": only the tag is cleared";
    EXPECT_EQ(map.alternate_shown, 0);
    EXPECT_EQ(map.reveal, 0);
    EXPECT_EQ(map.zone[24], 0);
    EXPECT_EQ(map.zone[25], 0);
    EXPECT_EQ(map.tiles.a.flag | map.tiles.b.flag | map.tiles.c.flag, 0) << int(screen);
    EXPECT_EQ(map.tiles.a.frame, 2) << int(screen);
    const bool clock_reset = screen == 1 || screen == 2;
    EXPECT_EQ(map.tiles.step_counter, clock_reset ? 0 : 5) << int(screen);
    EXPECT_EQ(map.walk.walking, 0);
    EXPECT_EQ(map.walk.look_around, 0);
    // Hub object 0 returns to x 76, the first row of kHubObjectDefaults, on every screen sampled,
    // not only on the hub.
    EXPECT_EQ(map.hub_objects[0].x, 76) << int(screen);
  }
}

// Hub entry reads node 20's record: its first two values become scroll_x and scroll_y and the
// third cursor_x. Walk and clock state are reset selectively, while the zone figures survive.
TEST(EnterScreen, HubPlacesTheCursorAndTheShardMarkers) {
  MapFixture fixture;
  fixture.record(20, 300, 200, 75, 76);
  MapSim map = map_at(20);
  map.screen = 4;
  // Bit 7 of progress byte 23 gives hub object 8, one of the shard markers, figure 2.
  map.progress[23] = 0x80;
  map.walk.special_walk = 3;
  map.walk.speed_pattern = 146;
  map.clocks.counters = {1, 2, 3, 4, 5, 6, 7, 8};
  map.figures[0] = ZoneFigure{1, 2, 3};
  EXPECT_EQ(map.enter_screen(kHub, 1, fixture.records), 6);
  EXPECT_EQ(map.scroll_x, 300);
  EXPECT_EQ(map.scroll_y, 200);
  EXPECT_EQ(map.cursor_x, 75);
  EXPECT_EQ(map.hub_objects[8].figure, 2) << "object 8 marks byte 23";
  EXPECT_EQ(map.walk.special_walk, 0);
  EXPECT_EQ(map.walk.speed_pattern, 0);
  EXPECT_EQ(map.clocks.counters, (std::array<std::uint8_t, 8>{1, 2, 3, 0, 5, 0, 7, 8}));
  EXPECT_EQ(map.figures[0], (ZoneFigure{1, 2, 3})) << "the hub keeps the zone figures";
}

// Screen 7 is entered with a nonzero scroll and clock so their resets show; its table fills figure
// entries 0 to 3, sets entry 4 to 255 and loads speed pattern 146.
TEST(EnterScreen, ZoneScreensFillTheirFigures) {
  MapSim map = map_at(60);
  map.scroll_x = 99;
  map.clocks.counters[7] = 50;
  map.enter_screen(7, 0, {});
  EXPECT_EQ(map.figures[0], (ZoneFigure{25, 32, 52}));
  EXPECT_EQ(map.figures[3], (ZoneFigure{112, 98, 57}));
  EXPECT_EQ(map.figures[4], (ZoneFigure{255, 255, 255}));
  EXPECT_EQ(map.scroll_x, 0);
  EXPECT_EQ(map.walk.speed_pattern, 146);
  EXPECT_EQ(map.clocks.counters[7], 0);
  EXPECT_EQ(map.zone[10], 0);
  EXPECT_EQ(map.zone[11], 1);
  EXPECT_EQ(map.zone[13], 23);
  // Zone bytes 15 and 16 receive kScreen7PlainPalettes, the unlit pair.
  EXPECT_EQ(map.zone[15], 225);
  EXPECT_EQ(map.zone[16], 57);

  // The bonus rooms keep whatever figures the map had.
  map.enter_screen(10, 0, {});
  EXPECT_EQ(map.figures[0], (ZoneFigure{25, 32, 52}));
}

// Each case names a screen, the progress byte of one of its stages and the figure entry showing
// it. Bit 7 gives the flag figure 14; 0x7F sets every other bit and must leave 255, so only bit 7
// counts.
TEST(EnterScreen, StageFlagsShowClearedStages) {
  struct Case {
    std::uint8_t screen;
    std::size_t byte;
    std::size_t entry;
  };
  const Case cases[] = {
      {1, 6, 3},  {1, 9, 6},  {2, 1, 4},   {2, 5, 8},  {3, 11, 4}, {3, 14, 7}, {3, 35, 0},
      {4, 16, 4}, {4, 17, 5}, {4, 41, 10}, {5, 21, 4}, {5, 23, 6}, {6, 26, 7}, {6, 29, 10},
  };
  for (const Case& c : cases) {
    MapSim cleared = map_at(60);
    cleared.progress[c.byte] = 0x80;
    cleared.enter_screen(c.screen, 0, {});
    EXPECT_EQ(cleared.figures[c.entry].figure, 14) << int(c.screen) << " byte " << c.byte;
    MapSim open = map_at(60);
    open.progress[c.byte] = 0x7F;
    open.enter_screen(c.screen, 0, {});
    EXPECT_EQ(open.figures[c.entry].figure, 255) << int(c.screen) << " byte " << c.byte;
  }
}

// Each case sets one progress byte, optionally enters with reveal 1, and compares a whole figure
// entry, covering rules that move a figure as well as those that change it. Screen 2's entry 9,
// for example, shows 109 with byte 2's bit 0 and 106 with byte 2 clear but reveal 1.
TEST(EnterScreen, RuleFigures) {
  struct Case {
    const char* name;
    std::uint8_t screen;
    std::size_t byte;
    std::uint8_t value;
    std::uint8_t reveal;
    std::size_t entry;
    ZoneFigure want;
  };
  const Case cases[] = {
      {"screen 1 wanderer leaves with byte 9", 1, 9, 0x80, 0, 2, {24, 16, 255}},
      {"screen 2 figure leaves with byte 5", 2, 5, 0x80, 0, 0, {68, 17, 255}},
      {"screen 2 entry 9 grown", 2, 2, 0x01, 0, 9, {128, 132, 109}},
      {"screen 2 entry 9 grown and lit", 2, 36, 0x80, 0, 9, {128, 132, 255}},
      {"screen 2 entry 9 seed on first arrival", 2, 2, 0x00, 1, 9, {128, 132, 106}},
      {"screen 5 entry 10 full", 5, 22, 0x01, 0, 10, {148, 16, 129}},
      {"screen 5 entry 10 seed", 5, 22, 0x00, 1, 10, {148, 16, 125}},
      {"screen 5 entry 10 hidden", 5, 22, 0x00, 0, 10, {148, 16, 255}},
      {"screen 6 entry 2 moved", 6, 29, 0x80, 0, 2, {92, 19, 35}},
      {"screen 6 entry 2 in place", 6, 28, 0x80, 0, 2, {76, 16, 35}},
  };
  for (const Case& c : cases) {
    MapSim map = map_at(60);
    map.progress[c.byte] = c.value;
    map.enter_screen(c.screen, c.reveal, {});
    EXPECT_EQ(map.figures[c.entry], c.want) << c.name;
  }
  // Both bits together: byte 2 opened the route and byte 36 lit it.
  MapSim map = map_at(60);
  map.progress[2] = 0x01;
  map.progress[36] = 0x80;
  map.enter_screen(2, 0, {});
  // Byte 2's bit 0 alone gives 109 and byte 36's bit 7 alone gives 255, so 124 shows the two bits
  // combine into a third figure rather than one overriding the other.
  EXPECT_EQ(map.figures[9].figure, 124);
}

// Each listed node's record sets cursor_x to the node number, so cursor_x shows which record
// placed the cursor and 0 means none did. Cases check the node entry moves to, whether
// arrival_handled becomes 255, and the one progress byte marked, if any.
TEST(EnterScreen, FirstArrivalsMoveTheCursorAndMarkTheRoute) {
  MapFixture fixture;
  for (const std::uint8_t node : {37, 39, 44, 47, 67, 69, 107, 108}) fixture.record(node, 0, 0, node, 1);
  struct Case {
    const char* name;
    std::uint8_t screen;
    std::uint8_t node;
    std::uint8_t reveal;
    std::uint8_t arrival;
    std::uint8_t want_node;
    std::uint8_t want_arrival;
    std::size_t byte;  // the progress byte the entry marks, 255 none
    std::uint8_t bits;
    bool placed;  // the cursor is placed at the new node
  };
  const Case cases[] = {
      {"screen 1 at 44", 1, 44, 1, 0, 44, 0, 7, 0x01, true},
      {"screen 1 at 47", 1, 47, 1, 0, 47, 0, 8, 0x01, true},
      {"screen 1 without reveal", 1, 44, 0, 0, 44, 0, 255, 0, false},
      {"screen 2 first arrival", 2, 36, 1, 0, 37, 0, 2, 0x01, true},
      {"screen 2 back at 38", 2, 38, 0, 0, 39, 255, 255, 0, true},
      {"screen 2 at 38 after a first arrival", 2, 38, 1, 255, 39, 255, 255, 0, true},
      {"screen 3 first arrival at 50", 3, 50, 1, 0, 107, 0, 11, 0x01, true},
      {"screen 3 at 106", 3, 106, 0, 0, 108, 255, 35, 0x80, true},
      {"screen 3 again at 50", 3, 50, 1, 255, 50, 255, 255, 0, false},
      {"screen 4 first arrival", 4, 60, 1, 0, 67, 0, 16, 0x01, true},
      {"screen 4 back at 68", 4, 68, 0, 0, 69, 255, 255, 0, true},
      {"screen 5 first arrival", 5, 75, 1, 0, 75, 0, 22, 0x01, false},
  };
  for (const Case& c : cases) {
    MapSim map = map_at(c.node, c.arrival);
    map.enter_screen(c.screen, c.reveal, fixture.records);
    EXPECT_EQ(map.node, c.want_node) << c.name;
    EXPECT_EQ(map.arrival_handled, c.want_arrival) << c.name;
    EXPECT_EQ(map.cursor_x, c.placed ? c.want_node : 0) << c.name;
    // The whole block is compared with a zero block holding at most one set byte, so any extra
    // byte the entry marks fails the case.
    save::ProgressBlock want{};
    if (c.byte != 255) want[c.byte] = c.bits;
    EXPECT_EQ(map.progress, want) << c.name;
  }
}

// Entering screen 1 at node 44 with reveal 1 starts a reveal in slot 0 with id 31, drawing only
// the first patch at (16, 11); the rest come from animate_zone.
TEST(EnterScreen, RouteRevealOnScreen1) {
  MapSim map = map_at(44);
  map.enter_screen(1, 1, {});
  EXPECT_EQ(map.slots.ids[0], 31);
  EXPECT_EQ(map.reveal, 1);
  EXPECT_EQ(overlay_tile(map, 16, 11), 0x1E);
  EXPECT_EQ(overlay_tile(map, 17, 11), -1);

  // Patches 32..38 follow one every 8 frames with effect 6; the step to 39 empties the slot.
  std::vector<std::pair<int, std::uint8_t>> effects;  // frame, effect
  // Seventy frames run past frame 64, showing no effect follows the finished reveal.
  for (int frame = 1; frame <= 70; ++frame) {
    map.animate_zone(0x01);
    // Only frames with a nonzero pending effect are recorded, pairing each effect with its frame;
    // 6 is kEffectStep and 21 kEffectDone.
    if (map.zone[zone_byte::kPendingEffect] != 0)
      effects.emplace_back(frame, map.zone[zone_byte::kPendingEffect]);
  }
  const std::vector<std::pair<int, std::uint8_t>> want{{8, 6},  {16, 6}, {24, 6}, {32, 6},
                                                       {40, 6}, {48, 6}, {56, 6}, {64, 21}};
  EXPECT_EQ(effects, want);
  EXPECT_EQ(map.slots.ids[0], kEmptySlot);
  for (const auto& [column, row] : {std::pair{16, 11}, {17, 11}, {17, 14}, {17, 17}}) {
    EXPECT_EQ(overlay_tile(map, column, row), 0x1E) << column << "," << row;
  }
}

// With byte 7's bit 0 already set, entry draws the route at once: reveal stays 0 despite the
// argument 1, yet slot 0 still gets id 31.
TEST(EnterScreen, OpenedRoutesAreDrawnAtOnce) {
  MapSim map = map_at(44);
  map.progress[7] = 0x01;
  map.enter_screen(1, 1, {});
  EXPECT_EQ(map.reveal, 0);
  EXPECT_EQ(map.slots.ids[0], 31);
  for (const auto& [column, row] : {std::pair{16, 11}, {17, 11}, {17, 17}}) {
    EXPECT_EQ(overlay_tile(map, column, row), 0x1E) << column << "," << row;
  }
  EXPECT_EQ(overlay_tile(map, 3, 5), -1) << "route 8 is still closed";

  MapSim screen3 = map_at(50);
  screen3.progress[11] = 0x01;
  screen3.enter_screen(3, 0, {});
  EXPECT_EQ(overlay_tile(screen3, 2, 14), 0x20);
  EXPECT_EQ(overlay_tile(screen3, 1, 7), 0x26);
  EXPECT_EQ(overlay_tile(screen3, 11, 7), 0x2E);
  EXPECT_EQ(screen3.slots.ids[0], 30);
}

// Unlike screen 1, screen 3's reveal moves the node before starting: entry from 50 lands on 107
// with slot id 16.
TEST(EnterScreen, Screen3RevealStartsAtNode107) {
  MapSim map = map_at(50);
  map.enter_screen(3, 1, {});
  EXPECT_EQ(map.node, 107);
  EXPECT_EQ(map.slots.ids[0], 16);
  EXPECT_EQ(map.reveal, 1);
  EXPECT_EQ(map.walk.command, 33);
}

// Screen 4's flyer keeps its state in zone byte 4 and a countdown in zone byte 5. A first arrival
// sets state 1 and countdown 60; once byte 16's bit 0 marks the landing, entry sets state 3, shows
// figures 112 and 123 and draws two tiles, and byte 41's bit 7 switches slot 0 from 51 to 57 and
// tile (15, 5) from 0x1C to 0x2C.
TEST(EnterScreen, Screen4SetsUpItsFlyer) {
  struct Case {
    const char* name;
    std::uint8_t byte16;
    std::uint8_t byte41;
    std::uint8_t reveal;
    std::uint8_t state, countdown;
    std::uint8_t entry7, entry9;
    std::uint8_t slot0, slot1;
  };
  const Case cases[] = {
      {"first arrival", 0x00, 0, 1, 1, 60, 255, 117, 47, 255},
      {"plain", 0x00, 0, 0, 0, 0, 255, 255, 255, 255},
      {"landed before", 0x01, 0, 0, 3, 0, 112, 123, 51, 52},
      {"landed and byte 41", 0x01, 0x80, 0, 3, 0, 112, 123, 57, 52},
  };
  for (const Case& c : cases) {
    MapSim map = map_at(60);
    map.progress[16] = c.byte16;
    map.progress[41] = c.byte41;
    // Cleared first so the 60 of the first arrival can only come from entry itself.
    map.zone[5] = 0;
    map.enter_screen(4, c.reveal, {});
    EXPECT_EQ(map.zone[4], c.state) << c.name;
    EXPECT_EQ(map.zone[5], c.countdown) << c.name;
    EXPECT_EQ(map.figures[7].figure, c.entry7) << c.name;
    EXPECT_EQ(map.figures[9].figure, c.entry9) << c.name;
    EXPECT_EQ(map.slots.ids[0], c.slot0) << c.name;
    EXPECT_EQ(map.slots.ids[1], c.slot1) << c.name;
    const bool landed = c.byte16 != 0;
    EXPECT_EQ(overlay_tile(map, 15, 5), landed ? (c.byte41 != 0 ? 0x2C : 0x1C) : -1) << c.name;
    EXPECT_EQ(overlay_tile(map, 14, 10), landed ? 0x15 : -1) << c.name;
  }
}

// Slots 0 and 1 are fixed; bit 7 of byte 27 switches slot 2 from 6 to 8, and bit 7 of byte 28
// switches slot 3 from 9 to 11.
TEST(EnterScreen, Screen6TurningPatches) {
  struct Case {
    std::uint8_t byte27, byte28;
    std::uint8_t slot2, slot3;
  };
  for (const Case& c : {Case{0, 0, 6, 9}, Case{0x80, 0, 8, 9}, Case{0, 0x80, 6, 11}}) {
    MapSim map = map_at(80);
    map.progress[27] = c.byte27;
    map.progress[28] = c.byte28;
    map.enter_screen(6, 0, {});
    EXPECT_EQ(map.slots.ids[0], 0);
    EXPECT_EQ(map.slots.ids[1], 3);
    EXPECT_EQ(map.slots.ids[2], c.slot2);
    EXPECT_EQ(map.slots.ids[3], c.slot3);
    EXPECT_EQ(map.slots.positions[1], (SlotPosition{14, 7}));
    EXPECT_EQ(overlay_tile(map, 4, 7), 0x52) << "patch 0 at (4, 7)";
  }
}

}  // namespace
}  // namespace orv2::map_sim

/*
 * Drives screens 4 to 7 by entering a screen through test::map_entered and calling animate_zone
 * once per frame, mostly with divider byte 0x02, then checks figures, slot ids, overlay cells,
 * scroll and palette bytes and pending effects at chosen frames. Random bytes come from map.queue:
 * tests push known bytes and use queue.remaining() to count how many a frame drew, and in what
 * order. Setting the frame counter to c - 1 before a call makes that call run at frame c, so
 * single calls can hit the multiples of 4, 8 and 16 the rules key on. Table-driven cases cover
 * screen 6's route building and screen 7's wanderer, each case on a fresh map.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/map_sim/map_sim.hpp"
#include "tests/support/map_fixture.hpp"

namespace orv2::map_sim {
namespace {

// Enters the screen with the fixture's 60 and the given reveal; the flyer and growth tests pass 1.
MapSim on_screen(std::uint8_t screen, std::uint8_t reveal = 0) {
  return test::map_entered(screen, 60, reveal);
}

// State 1 moves only on odd frames. Its countdown ends at frame 119 with the jump to (168, 14),
// ten descent frames land the flyer at 129, and the 20-frame shake ends with the done effect at
// 149.
TEST(Screen4, FlyerLandsAndOpensTheRoute) {
  MapSim map = on_screen(4, 1);
  ASSERT_EQ(map.zone[zone_byte::kScreen4FlyerState], 1);
  std::vector<std::pair<int, std::uint8_t>> effects;
  for (int frame = 1; frame <= 160; ++frame) {
    map.animate_zone(0x02);
    // Records each frame's nonzero pending effect with its frame number; animate_zone clears the
    // effect at the start of every frame.
    if (const std::uint8_t e = map.zone[zone_byte::kPendingEffect]; e != 0) effects.emplace_back(frame, e);
    const ZoneFigure flyer = map.figures[7];
    switch (frame) {
      case 2:
        EXPECT_EQ(flyer, (ZoneFigure{251, 141, 111})) << "odd frame 1 moved it";
        EXPECT_EQ(map.figures[8], (ZoneFigure{251, 141, 113}));
        break;
      case 118:
        EXPECT_EQ(flyer, (ZoneFigure{169, 223, 111}));
        break;
      case 119:
        EXPECT_EQ(flyer, (ZoneFigure{168, 14, 111}));
        EXPECT_EQ(map.figures[8].figure, 255);
        break;
      case 128:
        EXPECT_EQ(flyer, (ZoneFigure{150, 32, 111}));
        break;
      case 129:
        EXPECT_EQ(flyer, (ZoneFigure{156, 36, 112}));
        EXPECT_EQ(map.slots.ids[0], 56);
        EXPECT_EQ(map.slots.ids[1], 52);
        // The slot ids set on the landing frame already show in the overlay, because write_slots
        // runs after the screen rules.
        EXPECT_EQ(map.overlay[5 * 32 + 15], (OverlayCell{1, 0x1C}));
        break;
      case 130:
        EXPECT_EQ(flyer, (ZoneFigure{140, 36, 255}));
        // Countdown 19, bit 1 of the frame set: the screen shakes by 9.
        EXPECT_EQ(map.zone[zone_byte::kScrollX], 9);
        EXPECT_EQ(map.zone[zone_byte::kScrollY], 0xF6);
        break;
      case 132:
        EXPECT_EQ(map.zone[zone_byte::kScrollX], 0) << "bit 1 clear: still";
        break;
      case 160:
        EXPECT_EQ(map.zone[zone_byte::kScrollX], 0);
        EXPECT_EQ(map.zone[zone_byte::kScreen4FlyerCountdown], 0);
        break;
      default:
        break;
    }
  }
  // The step effects every 8 frames from 8 to 48 are entry 9 growing from 117 to 123; then come
  // the landing at 129 and the done effect at 149.
  const std::vector<std::pair<int, std::uint8_t>> want{{8, 6},  {16, 6}, {24, 6},   {32, 6},
                                                       {40, 6}, {48, 6}, {129, 24}, {149, 21}};
  EXPECT_EQ(effects, want);
  EXPECT_EQ(map.figures[9].figure, 123);
}

TEST(Screen4, GrowingFigureCopiesTheFiguresFirst) {
  MapSim map = on_screen(4, 1);
  // Eight frames reach c 8, the first growth tick: alternate keeps 117 while figures shows 118.
  for (int frame = 1; frame <= 8; ++frame) map.animate_zone(0x02);
  EXPECT_EQ(map.alternate_shown, 1);
  EXPECT_EQ(map.alternate[9].figure, 117);
  EXPECT_EQ(map.figures[9].figure, 118);
  map.animate_zone(0x02);
  EXPECT_EQ(map.alternate_shown, 0) << "every frame clears the flag before the rules";
}

TEST(Screen4, BlinkTakesItsByteOnlyWhenIdle) {
  MapSim map = on_screen(4);
  // A long countdown of 200 keeps random_2 from drawing during these 20 frames.
  map.clocks.long_countdown = 200;
  map.zone[zone_byte::kFrameByte] = 0;
  // Frames 1..3 take one byte each (random byte 1); frame 4 takes a second for the blink:
  // 0 + (8 >> 4) + 17 x 8 + 0 = 136, a multiple of 8.
  for (const std::uint8_t b :
       {1, 2, 3, 4, 8, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}) {
    map.queue.push(b);
  }
  std::vector<std::uint8_t> blink;
  for (int frame = 1; frame <= 20; ++frame) {
    map.animate_zone(0x02);
    if (frame % 4 == 0) blink.push_back(map.figures[0].figure);
  }
  // The blink starts at frame 4, shows 75, 74 and 73 at frames 8, 12 and 16, and shows the last 73
  // at 20 as it reaches 0. No second blink byte is drawn, so the sum stays 136.
  EXPECT_EQ(blink, (std::vector<std::uint8_t>{73, 75, 74, 73, 73}));
  EXPECT_EQ(map.zone[zone_byte::kRandomSum], 136);
  EXPECT_EQ(map.queue.remaining(), 25u - 21u) << "20 frames and one blink start";
}

TEST(Screen4, RecordedDividerBytesInTheirOrder) {
  // On a frame that is a multiple of 4, with the long countdown expiring and the blink idle,
  // three bytes are taken: random byte 1, random byte 2, then the blink's.
  MapSim map = on_screen(4);
  // Frame counter 3 and long countdown 1 make this call run at c 4 with the countdown expiring.
  map.clocks.counters[anim::kFrame] = 3;
  map.clocks.long_countdown = 1;
  map.clocks.random_1 = 0;
  map.clocks.random_2 = 0;
  map.zone[zone_byte::kRandomSum] = 5;
  map.zone[zone_byte::kFrameByte] = 9;
  for (const std::uint8_t b : {0xA1, 0xB2, 0x13, 0x77}) map.queue.push(b);
  map.animate_zone(0x02);
  EXPECT_EQ(map.clocks.random_1, 0xA1);
  EXPECT_EQ(map.clocks.random_2, 0xB2);
  EXPECT_EQ(map.zone[zone_byte::kRandomSum], static_cast<std::uint8_t>(5 + (0x13 >> 4) + 17 * 0x13 + 9));
  EXPECT_EQ(map.queue.remaining(), 1u);
}

TEST(Screen4, AppearingFiguresAndTheDrifter) {
  MapSim map = on_screen(4);
  map.clocks.counters[anim::kFrame] = 7;
  map.animate_zone(0x0A);  // c = 8: k = 1; place (0x0A >> 1) & 15 = 5
  EXPECT_EQ(map.figures[1].figure, 68);
  EXPECT_EQ(map.figures[2], (ZoneFigure{144, 128, 67}));
  EXPECT_EQ(map.figures[3].figure, 255);

  map.clocks.counters[anim::kFrame] = 23;
  map.animate_zone(0x0A);  // c = 24: k = 3, nobody is placed
  EXPECT_EQ(map.figures[1].figure, 255);
  EXPECT_EQ(map.figures[2], (ZoneFigure{144, 128, 69}));

  // The drifter (entry 6) sinks one pixel every 4 frames from y 224; when y wraps to 0 its x
  // becomes that frame's divider byte.
  MapSim drift = on_screen(4);
  // 127 frames add 31 to y (224 to 255) and take 127 from x. The 128th frame wraps y and sets x
  // from d, and c 128 picks drifter figure 70.
  for (int frame = 1; frame < 128; ++frame) drift.animate_zone(0x02);
  EXPECT_EQ(drift.figures[6].y, 255);
  EXPECT_EQ(drift.figures[6].x, 224 - 127);
  drift.animate_zone(0x5E);
  EXPECT_EQ(drift.figures[6].y, 0);
  EXPECT_EQ(drift.figures[6].x, 0x5E);
  EXPECT_EQ(drift.figures[6].figure, 70);
}

// Counts only frames with c % 4 == 3, the crosser's step frames. From 160 down through 0 to 192 is
// 224 steps, then from 192 up through 0 to 176 is 240; frames caps each loop.
TEST(Screen5, CrosserWrapsThroughZero) {
  MapSim map = on_screen(5);
  ASSERT_EQ(map.zone[zone_byte::kScreen5CrosserX], 160);
  int steps = 0;
  int frames = 0;
  while ((map.zone[zone_byte::kScreen5CrosserDirection] & 1) == 0 && frames < 2000) {
    map.animate_zone(0x02);
    ++frames;
    if (map.clocks.counters[anim::kFrame] % 4 == 3) ++steps;
  }
  EXPECT_EQ(steps, 160 + 256 - 192);
  EXPECT_EQ(map.figures[9], (ZoneFigure{192, 120, 51}));
  steps = 0;
  while ((map.zone[zone_byte::kScreen5CrosserDirection] & 1) == 1 && frames < 4000) {
    map.animate_zone(0x02);
    ++frames;
    if (map.clocks.counters[anim::kFrame] % 4 == 3) ++steps;
  }
  EXPECT_EQ(steps, 256 - 192 + 176);
  EXPECT_EQ(map.figures[9], (ZoneFigure{176, 64, 50}));
}

TEST(Screen5, RisingFiguresAndTileState) {
  MapSim map = on_screen(5);
  map.clocks.counters[anim::kFrame] = 35;
  map.animate_zone(0x02);  // c = 36: phase 2
  EXPECT_EQ(map.tiles.c, (TileState{1, 2}));
  EXPECT_EQ(map.figures[1].figure, 44);
  EXPECT_EQ(map.figures[3].figure, 44);
  EXPECT_EQ(map.figures[7].figure, 48);
  EXPECT_EQ(map.figures[8].y, 80 - 9);
  EXPECT_EQ(map.figures[7].y, 64 - 9);
  EXPECT_EQ(map.figures[0].figure, 39) << "38 + ((36 >> 5) & 3)";

  // c 48 is a multiple of 16, so tiles.c keeps phase 2 while the figures already show phase 3.
  map.clocks.counters[anim::kFrame] = 47;
  map.animate_zone(0x02);  // c = 48: the tile state stays
  EXPECT_EQ(map.tiles.c, (TileState{1, 2}));
  EXPECT_EQ(map.figures[1].figure, 45);
}

// Without the flag only random_1 draws, 32 bytes in 32 frames; with it, frames 16 and 32 each draw
// one more.
TEST(Screen5, RandomByteEvery16FramesOnceByte37IsSet) {
  for (const bool set : {false, true}) {
    MapSim map = on_screen(5);
    map.progress[37] = set ? 0x80 : 0;
    map.clocks.long_countdown = 200;
    for (int b = 0; b < 40; ++b) map.queue.push(static_cast<std::uint8_t>(b));
    for (int frame = 1; frame <= 32; ++frame) map.animate_zone(0x02);
    EXPECT_EQ(map.queue.remaining(), set ? 6u : 8u) << set;
    if (set) {
      // Frame 16 takes byte 16 (after bytes 0..15), frame 32 byte 33.
      std::uint8_t sum = 0;
      for (const std::uint8_t g : {16, 33}) sum = static_cast<std::uint8_t>(sum + (g >> 4) + 17 * g);
      EXPECT_EQ(map.zone[zone_byte::kRandomSum], sum);
      EXPECT_EQ(map.slots.ids[0], 53 + (sum & 1));
    } else {
      EXPECT_EQ(map.figures[0].figure, 38 + 1);
      EXPECT_EQ(map.slots.ids[0], kEmptySlot);
    }
  }
}

// Entry 10 grows at frames 16, 32, 48 and 64, from 125 to 129, and the last step gives the done
// effect.
TEST(Screen5, GrowingFigure) {
  MapSim map = on_screen(5, 1);
  ASSERT_EQ(map.figures[10].figure, 125);
  std::vector<std::uint8_t> effects;
  for (int frame = 1; frame <= 80; ++frame) {
    map.animate_zone(0x02);
    if (map.zone[zone_byte::kPendingEffect] != 0) effects.push_back(map.zone[zone_byte::kPendingEffect]);
  }
  EXPECT_EQ(effects, (std::vector<std::uint8_t>{6, 6, 6, 21}));
  EXPECT_EQ(map.figures[10].figure, 129);
}

// Samples one slot at each 16-frame tick: flag 26 grows slot 2, flag 27 grows slot 3 unless 28 is
// also set, and no flag leaves slot 2 as it started.
TEST(Screen6, RoutesBuildPieceByPiece) {
  struct Case {
    const char* name;
    std::uint8_t b26, b27, b28;
    std::size_t slot;
    std::vector<std::uint8_t> ids;  // the slot at frames 16, 32, 48, 64
  };
  const Case cases[] = {
      {"byte 26: slot 2", 0x80, 0, 0, 2, {7, 8, 8, 8}},
      {"byte 27: slot 3", 0, 0x80, 0, 3, {10, 11, 11, 11}},
      {"byte 27 and 28: slot 3 stays", 0, 0x80, 0x80, 3, {11, 11, 11, 11}},
      {"nothing", 0, 0, 0, 2, {6, 6, 6, 6}},
  };
  for (const Case& c : cases) {
    MapSim map = on_screen(6);
    map.progress[26] = c.b26, map.progress[27] = c.b27, map.progress[28] = c.b28;
    // Entering again after the progress bytes are set makes each case start from the slot ids
    // entered with those bytes.
    map.enter_screen(6, 0, {});
    std::vector<std::uint8_t> ids;
    for (int frame = 1; frame <= 64; ++frame) {
      map.animate_zone(0x02);
      if (frame % 16 == 0) ids.push_back(map.slots.ids[c.slot]);
    }
    EXPECT_EQ(ids, c.ids) << c.name;
  }
}

// At c 96, j = 3 selects patches 1 and 12, and k = 6 selects the seventh entry of each figure
// table.
TEST(Screen6, TurningPatchesAndFigures) {
  MapSim map = on_screen(6);
  map.clocks.counters[anim::kFrame] = 95;
  map.animate_zone(0x02);  // c = 96: j = 3, k = 6
  EXPECT_EQ(map.slots.ids[0], 1);
  EXPECT_EQ(map.slots.ids[1], 12);
  EXPECT_EQ(map.figures[6].figure, 32);
  EXPECT_EQ(map.figures[0].y, 35);
  EXPECT_EQ(map.figures[1].y, 35);
  EXPECT_EQ(map.figures[3].x, 72);
  EXPECT_EQ(map.figures[4].x, 92);
}

// 80 frames give entry 2 twenty 4-frame ticks, ending at (92, 19), and entry 5 reaches its limit
// of 74 after four even frames.
TEST(Screen6, FiguresFollowTheProgressAndTheCursor) {
  MapSim map = on_screen(6);
  map.progress[28] = 0x80;
  map.cursor_x = 46;
  map.figures[5].x = 70;
  for (int frame = 1; frame <= 80; ++frame) map.animate_zone(0x02);
  EXPECT_EQ(map.figures[2].x, 92);
  EXPECT_EQ(map.figures[2].y, 19);
  EXPECT_EQ(map.figures[5].x, 74) << "entry 5 walks while the cursor is right of 45";

  // With flag 29 also set, entry 2 no longer moves, and cursor_x 45 keeps entry 5 still.
  MapSim still = MapSim::make();
  still.progress[28] = 0x80;
  still.progress[29] = 0x80;
  still.enter_screen(6, 0, {});
  still.cursor_x = 45;
  still.figures[5].x = 70;
  for (int frame = 1; frame <= 10; ++frame) still.animate_zone(0x02);
  EXPECT_EQ(still.figures[5].x, 70);
  EXPECT_EQ(still.figures[2].x, 92) << "byte 29 placed it already";
}

// 0x81 clears bits 1..6 only at frame 4, so the star shows there at x 112. The recorded zone bytes
// 15 and 16 then alternate as the flash goes 1, 2, 0 and stays at 0 on frame 16.
TEST(Screen7, ShootingStarAndFlash) {
  MapSim map = on_screen(7);
  std::vector<std::pair<std::uint8_t, std::uint8_t>> palettes;
  for (int frame = 1; frame <= 16; ++frame) {
    const std::uint8_t d = frame == 4 ? 0x81 : 0x02;  // bits 1..6 clear only at frame 4
    map.animate_zone(d);
    if (frame == 4) {
      EXPECT_EQ(map.figures[2].figure, 56);
      EXPECT_EQ(map.figures[2].x, 112);
    }
    if (frame % 4 == 0) palettes.emplace_back(map.zone[15], map.zone[16]);
  }
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> want{{30, 198}, {225, 57}, {30, 198}, {225, 57}};
  EXPECT_EQ(palettes, want);
  EXPECT_EQ(map.figures[2].figure, 255);
  EXPECT_EQ(map.figures[1].figure, 53 + 2) << "two phase steps in 16 frames";
}

// Each case sets the wanderer's direction, countdown, step counter and bias, runs one even frame,
// and checks the new direction, countdown and figure. For "idle picks up", d 0 and u 0: 0 is
// skipped as u, 1 and 2 are walks, so 3 is picked, and step 4 shows figure 63 + 1.
TEST(Screen7, WandererRules) {
  struct Case {
    const char* name;
    std::uint8_t u, rest, steps;  // direction, idle countdown, step counter before
    std::uint8_t x, y;
    std::uint8_t d, bias;
    std::uint8_t want_u, want_rest, want_x, want_y, want_figure;
  };
  const Case cases[] = {
      {"climbing up, hidden", 3, 7, 0, 60, 60, 0x02, 0, 3, 7, 60, 56, 255},
      {"climbed up: walks left", 3, 7, 0, 60, 53, 0x02, 0, 1, 7, 60, 53, 63},
      {"climbed down near the left: walks right", 4, 7, 0, 40, 98, 0x02, 0, 2, 30, 40, 98, 63},
      {"climbing down", 4, 7, 0, 40, 97, 0x02, 0, 4, 7, 40, 101, 255},
      {"walks left", 1, 7, 0, 60, 40, 0x02, 0, 1, 7, 59, 40, 58},
      {"walks left, still on even steps", 1, 7, 1, 60, 40, 0x02, 0, 1, 7, 60, 40, 59},
      {"walks right", 2, 7, 0, 60, 40, 0x02, 0, 2, 7, 61, 40, 61},
      {"behind the house", 1, 7, 0, 65, 80, 0x02, 0, 1, 7, 64, 80, 255},
      {"turn to a climb", 1, 7, 0, 39, 40, 0x01, 0, 3, 30, 39, 40, 58},
      {"turn skips the walks", 1, 7, 0, 39, 40, 0x05, 0, 3, 30, 39, 40, 58},
      {"turn to idle", 2, 7, 0, 120, 40, 0x08, 0, 0, 30, 120, 40, 61},
      {"turn down", 2, 7, 0, 120, 40, 0x04, 0, 4, 30, 120, 40, 61},
      {"idle counts down", 0, 5, 0, 80, 70, 0x00, 0, 0, 4, 80, 70, 63},
      {"idle picks up", 0, 0, 3, 80, 70, 0x00, 0, 3, 30, 80, 70, 64},
      {"idle picks down", 0, 0, 3, 80, 70, 0x04, 0, 4, 30, 80, 70, 64},
      {"idle never walks", 0, 0, 3, 80, 70, 0x05, 0, 3, 30, 80, 70, 64},
      {"bias moves the pick", 0, 0, 3, 80, 70, 0x00, 4, 4, 30, 80, 70, 64},
  };
  for (const Case& c : cases) {
    MapSim map = on_screen(7);
    map.clocks.counters[anim::kFrame] = 1;  // c = 2: an even frame, no star or flash tick
    map.zone[zone_byte::kWandererDirection] = c.u;
    map.zone[zone_byte::kWandererCountdown] = c.rest;
    map.zone[zone_byte::kWandererSteps] = c.steps;
    map.zone[zone_byte::kWandererBias] = c.bias;
    map.figures[3] = ZoneFigure{c.x, c.y, 0};
    map.animate_zone(c.d);
    EXPECT_EQ(map.zone[zone_byte::kWandererDirection], c.want_u) << c.name;
    EXPECT_EQ(map.zone[zone_byte::kWandererCountdown], c.want_rest) << c.name;
    EXPECT_EQ(map.figures[3], (ZoneFigure{c.want_x, c.want_y, c.want_figure})) << c.name;
  }
  // Odd frames leave the wanderer alone.
  MapSim map = on_screen(7);
  map.zone[zone_byte::kWandererDirection] = 1;
  map.figures[3] = ZoneFigure{60, 40, 0};
  map.animate_zone(0x02);
  EXPECT_EQ(map.figures[3], (ZoneFigure{60, 40, 0}));
}

}  // namespace
}  // namespace orv2::map_sim

/*
 * Tests MapSim's per-frame zone animation and its band scrolling. Each test builds a map already
 * entered on one screen through the fixture. It then calls animate_zone with a chosen divider byte
 * once per simulated frame and checks objects, figures, tiles, clocks and zone bytes against
 * traced values. Clocks, progress bytes and queued random bytes are set before the first call,
 * because the frames read them from the start. advance_band_scroll is driven by itself, without
 * animate_zone.
 */
#include <gtest/gtest.h>

#include "core/map_sim/map_sim.hpp"
#include "tests/support/map_fixture.hpp"

namespace orv2::map_sim {
namespace {

// Every test enters its screen with the same second fixture argument, so results differ only by
// screen and by the setup each test adds.
MapSim on_screen(std::uint8_t screen) {
  return test::map_entered(screen, 60);
}

TEST(AnimateZone, RandomBytesComeFromTheQueueInOrder) {
  // Frame 40 of the long countdown: random byte 1 takes the first byte, random byte 2 the next.
  MapSim map = on_screen(kHub);
  // At 1, this call is the one where the countdown runs out and is reloaded to 40, which is when
  // the random bytes are redrawn.
  map.clocks.long_countdown = 1;
  map.clocks.random_1 = 0x0F;
  map.clocks.random_2 = 0xF0;
  // Three bytes are queued but only two are consumed, so remaining() == 1 shows one byte per
  // random byte, taken in push order.
  map.queue.push(0x11);
  map.queue.push(0x22);
  map.queue.push(0x33);
  map.animate_zone(0xAA);
  // Each random byte becomes its old value XOR its queued byte: 0x0F ^ 0x11 = 0x1E and 0xF0 ^ 0x22
  // = 0xD2.
  EXPECT_EQ(map.clocks.random_1, 0x0F ^ 0x11);
  EXPECT_EQ(map.clocks.random_2, 0xF0 ^ 0x22);
  EXPECT_EQ(map.clocks.long_countdown, 40);
  EXPECT_EQ(map.queue.remaining(), 1u);

  // Without queued bytes every random byte is the divider byte itself.
  MapSim plain = on_screen(kHub);
  plain.clocks.long_countdown = 1;
  plain.animate_zone(0x5C);
  EXPECT_EQ(plain.clocks.random_1, 0x5C);
  EXPECT_EQ(plain.clocks.random_2, 0x5C);
  // One call advances the frame counter once, from the fixture's starting value to 1.
  EXPECT_EQ(plain.clocks.counters[anim::kFrame], 1);
}

TEST(AnimateZone, HubTwinkleShowsAndHides) {
  MapSim map = on_screen(kHub);
  // Divider bytes: bits 1, 4, 5, 6 clear start the twinkle on a frame that is a multiple of 4.
  const std::uint8_t start = 0x8D;  // 1000 1101: (d >> 1) & 7 = 6, (d >> 5) & 7 = 4
  std::vector<std::uint8_t> shown;
  for (int frame = 1; frame <= 20; ++frame) {
    // The start byte is fed only on frames 3 and 4 and 0x02 on every other frame, so only frame 4,
    // the multiple of 4, can start the twinkle.
    const std::uint8_t d = frame == 3 || frame == 4 ? start : 0x02;
    map.animate_zone(d);
    // Five samples over 20 frames; figure 255 is the hidden state.
    if (frame % 4 == 0) shown.push_back(map.hub_objects[16].figure);
    if (frame == 4) {
      EXPECT_EQ(map.hub_objects[16].x, 214);
      EXPECT_EQ(map.hub_objects[16].y, 180);
      EXPECT_EQ(map.hub_objects[17].x, 1);
      EXPECT_EQ(map.hub_objects[17].y, 176);
      EXPECT_EQ(map.hub_objects[17].figure, 10);
    }
  }
  // Frame 3 is not a multiple of 4; frame 4 starts it: show, hide, show, hide.
  EXPECT_EQ(shown, (std::vector<std::uint8_t>{10, 255, 10, 255, 255}));
}

TEST(AnimateZone, HubShardMarkersAndDriftingObjects) {
  MapSim map = on_screen(kHub);
  // Bit 7 of progress byte 9 belongs to object 4; refresh_shard_markers is called after setting it
  // so the markers reflect it before any frame runs.
  map.progress[9] = 0x80;  // object 4
  map.refresh_shard_markers();
  std::vector<std::uint8_t> figures;
  for (int frame = 1; frame <= 24; ++frame) {
    map.animate_zone(0x02);
    // One sample every 8 frames: figures 3, 4, 2 over 24 frames.
    if (frame % 8 == 0) figures.push_back(map.hub_objects[4].figure);
  }
  EXPECT_EQ(figures, (std::vector<std::uint8_t>{3, 4, 2}));
  EXPECT_EQ(map.hub_objects[5].figure, 255) << "hidden markers stay hidden";
  // Objects 1..3 drift left while bit 6 of their clock is clear: 6 steps in 24 frames.
  EXPECT_EQ(map.hub_objects[1].x, 120 - 6);
  EXPECT_EQ(map.hub_objects[3].x, 192 - 6);
}

TEST(AnimateZone, HubSpecialWalk) {
  MapSim map = on_screen(kHub);
  // special_walk counts one per call here: 86 loop calls plus 2 more take it from 1 to 89.
  map.walk.special_walk = 1;
  // One checkpoint: a frame, object 14's expected x and figure, and the figures of objects 10..13
  // and 15, where 255 means hidden.
  struct Expect {
    int frame;
    std::uint8_t x, figure;
    std::array<std::uint8_t, 5> trail;  // objects 10..13, 15
  };
  // Object 14 starts at x 136.
  const Expect checks[] = {
      {1, 135, 5, {11, 255, 255, 255, 255}},  // v 1: x 135, k = (175 >> 3) & 7 = 5
      {14, 122, 5, {11, 11, 255, 255, 255}},
      {15, 121, 6, {11, 11, 255, 255, 255}},  // v 15: 5 + ((14 >> 3) & 3)
      {22, 114, 7, {11, 11, 11, 255, 255}},
      {42, 94, 6, {11, 11, 11, 11, 11}},  // the last step left
      {43, 95, 5, {11, 11, 11, 11, 11}},  // v + 1 = 44: back to the right
      {60, 112, 5, {11, 11, 11, 255, 255}},
      {86, 138, 5, {255, 255, 255, 255, 255}},
  };
  std::size_t next = 0;
  // The loop ends as soon as the last checkpoint (frame 86) is met, so only the two calls below
  // follow it.
  for (int frame = 1; frame <= 90 && next < std::size(checks); ++frame) {
    map.animate_zone(0x02);
    if (frame != checks[next].frame) continue;
    const Expect& e = checks[next++];
    EXPECT_EQ(map.hub_objects[14].x, e.x) << "frame " << frame;
    EXPECT_EQ(map.hub_objects[14].figure, e.figure) << "frame " << frame;
    const std::array<std::uint8_t, 5> trail{map.hub_objects[10].figure, map.hub_objects[11].figure,
                                            map.hub_objects[12].figure, map.hub_objects[13].figure,
                                            map.hub_objects[15].figure};
    EXPECT_EQ(trail, e.trail) << "frame " << frame;
  }
  // Fails if any checkpoint frame was passed without a match, so the list must be in increasing
  // frame order.
  EXPECT_EQ(next, std::size(checks));
  // From 88 on the walker stands with figure 5.
  map.animate_zone(0x02);
  map.animate_zone(0x02);
  EXPECT_EQ(map.hub_objects[14].x, 138);
  EXPECT_EQ(map.hub_objects[14].figure, 5);
  EXPECT_EQ(map.walk.special_walk, 89);
}

TEST(AnimateZone, Screen1PathClosesAfter80Steps) {
  MapSim map = on_screen(1);
  // A known countdown start fixes the step pattern: 160 frames at 20 steps per 40 frames give 80
  // steps, one full path, so the step counter wraps back to 0.
  map.clocks.long_countdown = 40;
  const ZoneFigure start = map.figures[2];
  // The path steps whenever the long countdown leaves an odd value: 20 times per 40 frames.
  for (int frame = 0; frame < 160; ++frame) map.animate_zone(0x02);
  EXPECT_EQ(map.clocks.counters[anim::kScreen1PathStep], 0);
  EXPECT_EQ(map.figures[2].x, start.x);
  EXPECT_EQ(map.figures[2].y, start.y);
  EXPECT_EQ(map.figures[2].figure, 25) << "step 0's byte 0x19 faces right";
}

TEST(AnimateZone, Screen1Figures) {
  MapSim map = on_screen(1);
  map.clocks.long_countdown = 40;
  map.animate_zone(0x02);  // long countdown 39: step 1 (0x19)
  EXPECT_EQ(map.figures[0].figure, 15);
  EXPECT_EQ(map.figures[1].figure, 18);
  EXPECT_EQ(map.figures[2].x, 25);
  EXPECT_EQ(map.figures[2].y, 15);
  EXPECT_EQ(map.figures[2].figure, 25);
  // Seven more calls make eight frames in all.
  for (int frame = 2; frame <= 8; ++frame) map.animate_zone(0x02);
  EXPECT_EQ(map.figures[0].figure, 15) << "phase 8";
  EXPECT_EQ(map.figures[1].figure, 20);
  EXPECT_EQ(map.figures[1].y, 53) << "every 8 frames entry 1 bobs";

  MapSim gone = on_screen(1);
  // Bit 7 of progress byte 9 hides figure 2 (figure 255) from the first frame on screen 1.
  gone.progress[9] = 0x80;
  gone.animate_zone(0x02);
  EXPECT_EQ(gone.figures[2].figure, 255);
}

TEST(AnimateZone, TileFramesChangeEvery14Frames) {
  MapSim map = on_screen(1);
  // With bit 7 of progress byte 39 set, tile set a changes on frames 14 and 28 below.
  map.progress[39] = 0x80;
  std::vector<std::pair<int, TileState>> changes;
  // Only changes are recorded, each with the frame it happened on.
  TileState last = map.tiles.a;
  for (int frame = 1; frame <= 45; ++frame) {
    map.animate_zone(0x02);
    if (map.tiles.a != last) changes.emplace_back(frame, map.tiles.a);
    last = map.tiles.a;
  }
  // Frame 42 takes frame 5 again.
  const std::vector<std::pair<int, TileState>> want{{14, {1, 4}}, {28, {1, 5}}};
  EXPECT_EQ(changes, want);
  // Three steps ran (frames 14, 28 and 42), although frame 42 left the state unchanged.
  EXPECT_EQ(map.tiles.step, 3);

  MapSim screen2 = on_screen(2);
  screen2.progress[36] = 0x80;
  // 56 frames are four 14-frame steps of tile set b, ending at {1, 3}.
  for (int frame = 1; frame <= 14 * 4; ++frame) screen2.animate_zone(0x02);
  EXPECT_EQ(screen2.tiles.b, (TileState{1, 3}));
}

TEST(AnimateZone, Screen2Figures) {
  MapSim map = on_screen(2);
  map.progress[3] = 0x80;
  // (0x20 >> 4) & 3 = 2 becomes entry 0's figure.
  map.clocks.random_2 = 0x20;
  // After the first call the countdown is 9, so entry 1 gets 4 + ((9 >> 1) & 1) = 4.
  map.clocks.long_countdown = 10;
  map.figures[9].figure = 107;
  map.animate_zone(0x02);
  EXPECT_EQ(map.figures[6].figure, 14) << "stage flag of byte 3";
  EXPECT_EQ(map.figures[5].figure, 255);
  EXPECT_EQ(map.figures[0].figure, 2) << "(random byte 2 >> 4) & 3";
  EXPECT_EQ(map.figures[1].figure, 4 + ((9 >> 1) & 1));
  for (int frame = 2; frame <= 10; ++frame) map.animate_zone(0x02);
  // Phase 17 after 10 frames: figure 87 + (17 >> 2 & 4) + (17 & 3), moving left and down.
  EXPECT_EQ(map.figures[2].figure, 87 + 4 + 1);
  EXPECT_EQ(map.figures[2].x, 27);
  EXPECT_EQ(map.figures[2].y, 51);

  std::vector<std::uint8_t> effects;
  // Each pending effect is nonzero on a single frame only, so 6 and 21 are each recorded once.
  for (int frame = 11; frame <= 48; ++frame) {
    map.animate_zone(0x02);
    if (map.zone[zone_byte::kPendingEffect] != 0) effects.push_back(map.zone[zone_byte::kPendingEffect]);
  }
  EXPECT_EQ(effects, (std::vector<std::uint8_t>{6, 21}));
  EXPECT_EQ(map.figures[9].figure, 109);
}

TEST(AnimateZone, Screen8CoinDigits) {
  struct Case {
    std::uint8_t low, high;
    std::array<std::uint8_t, 3> figures;
  };
  // Each figure is 0x60 plus a digit: the high byte's low nibble, then the low byte's high and low
  // nibbles. In the second case the high byte's upper nibble 1 has no effect.
  for (const Case& c : {Case{0x23, 0x01, {0x61, 0x62, 0x63}}, Case{0x34, 0x12, {0x62, 0x63, 0x64}}}) {
    MapSim map = on_screen(8);
    map.coins_low = c.low;
    map.coins_high = c.high;
    map.animate_zone(0x02);
    EXPECT_EQ(map.figures[3].figure, c.figures[0]);
    EXPECT_EQ(map.figures[4].figure, c.figures[1]);
    EXPECT_EQ(map.figures[5].figure, c.figures[2]);
  }
  // Entries 0 and 1 close in for 128 frames, then part.
  MapSim map = on_screen(8);
  for (int frame = 1; frame <= 128; ++frame) map.animate_zone(0x02);
  // 8 - 15 + 1 = -6 wraps to 250 as a byte; entry 1 ends at 142.
  EXPECT_EQ(map.figures[0].x, static_cast<std::uint8_t>(8 - 15 + 1));
  EXPECT_EQ(map.figures[1].x, 128 + 15 - 1);
}

TEST(BandScroll, ThreeBandsOnScreen7Only) {
  MapSim map = on_screen(7);
  // After 64 frames: top 0 - 16 = 240, middle 23 - 8 = 15 (one step per 8 frames), bottom 256 - 4
  // = 252.
  for (int frame = 0; frame < 64; ++frame) map.advance_band_scroll();
  EXPECT_EQ(map.zone[zone_byte::kBandTop], static_cast<std::uint8_t>(-16));
  EXPECT_EQ(map.zone[zone_byte::kBandMiddle], 23 - 8);
  EXPECT_EQ(map.zone[zone_byte::kBandBottom], static_cast<std::uint8_t>(-4));
  // The middle band runs 23 down to 0 and starts again at 23.
  for (int frame = 0; frame < 8 * 16; ++frame) map.advance_band_scroll();
  EXPECT_EQ(map.zone[zone_byte::kBandMiddle], 23);

  MapSim hub = on_screen(kHub);
  hub.advance_band_scroll();
  // On the hub the call leaves the band clock at 0.
  EXPECT_EQ(hub.clocks.counters[anim::kBandClock], 0);
}

}  // namespace
}  // namespace orv2::map_sim

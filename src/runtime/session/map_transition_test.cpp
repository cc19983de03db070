/*
 * Checks MapTransition's frame counts, which map each kind of walk moves, when the zone's carried
 * bytes reach the hub, and the packed fade palettes. Each test builds maps that differ only in
 * their screen, sets the transition's fields directly and steps or queries it. Walk lengths are
 * counted by calling step until it returns true, so an entering walk's fade frames count too.
 */
#include <gtest/gtest.h>

#include "runtime/session/map_transition.hpp"

namespace orv2::session {
namespace {

// Only the screen is set, since step and palettes read just that to pick screen 7's shorter walk
// and its own palettes.
map_sim::MapSim map_on(std::uint8_t screen) {
  map_sim::MapSim map = map_sim::MapSim::make();
  map.screen = screen;
  return map;
}

// Steps until the walk reports its end; the number of steps.
int steps_to_end(MapTransition& t, map_sim::MapSim& live) {
  // The cap keeps a walk that never reports its end from looping forever; it returns -1, which
  // fails any expected count.
  for (int n = 1; n <= 1000; ++n) {
    if (t.step(live, 0)) return n;
  }
  return -1;
}

TEST(MapTransition, WalkLengths) {
  struct Case {
    const char* name;
    std::uint8_t from, to;
    std::uint16_t limit;
    int steps;
  };
  // An entering walk first holds for limit frames, then walks 100 frames (96 on screen 7). Walking
  // out has no hold, so the limit does not change it. Example: into a zone, step returns false for
  // n < 48; after that f = n - 48 and it ends when f + 1 >= 100, so on call 148.
  const Case cases[] = {
      {"into a zone", 0, 1, kTransitionFade, 48 + 100},
      {"into a zone in colour", 0, 1, kTransitionFadeColour, 36 + 100},
      {"into screen 7", 0, 7, kTransitionFade, 48 + 96},
      {"out to the hub", 3, 0, kTransitionFade, 100},
      {"out to the hub in colour", 3, 0, kTransitionFadeColour, 100},
  };
  for (const Case& c : cases) {
    map_sim::MapSim live = map_on(c.to);
    // Entering is 1 exactly when the walk starts on the hub (screen 0); direction 4 is up.
    MapTransition t{map_on(c.from), 0, c.limit, static_cast<std::uint8_t>(c.from == 0 ? 1 : 0), 4};
    EXPECT_EQ(steps_to_end(t, live), c.steps) << c.name;
  }
}

TEST(MapTransition, EnteringWalkMovesTheLiveMapAfterTheFade) {
  map_sim::MapSim live = map_on(1);
  live.cursor_y = 100;
  MapTransition t{map_on(0), 0, kTransitionFade, 1, map_sim::walk_bits::kUp};
  // Until the counter reaches the limit, step returns before it touches any map.
  for (int n = 0; n < kTransitionFade; ++n) t.step(live, 0);
  EXPECT_EQ(live.cursor_y, 100);  // the hub only fades
  EXPECT_EQ(live.walk.pose_counter, 0);
  steps_to_end(t, live);
  // Moves on f mod 5 in {1, 3} for f < 20 (8 moves), then on even f up to 99 (40 moves).
  EXPECT_EQ(live.cursor_y, 100 - 48);
  // The snapshot's cursor stays put, so only the live map walked.
  EXPECT_EQ(t.snapshot.cursor_y, 0);
}

TEST(MapTransition, WalkOutCarriesTheZonesBytesIntoTheHub) {
  map_sim::MapSim zone = map_on(3);
  zone.clocks.random_2 = 0x5A;
  zone.clocks.counters[map_sim::anim::kFrame] = 0x33;
  zone.cursor_x = 50;
  map_sim::MapSim hub = map_on(0);
  MapTransition t{zone, 0, kTransitionFade, 0, map_sim::walk_bits::kRight};
  // Through 99 steps f + 1 stays below 100, so step returns false and applies no carry block; the
  // 100th step applies the snapshot's block to the hub.
  for (int n = 0; n < 99; ++n) ASSERT_FALSE(t.step(hub, 0));
  EXPECT_EQ(hub.clocks.random_2, 0);
  EXPECT_EQ(hub.carry_applied, 0);
  // A walk out moves the snapshot: direction right adds one to cursor_x on each moving frame.
  EXPECT_GT(t.snapshot.cursor_x, 50);  // the zone's cursor walks out
  EXPECT_EQ(hub.cursor_x, 0);
  ASSERT_TRUE(t.step(hub, 0));
  EXPECT_EQ(hub.clocks.random_2, 0x5A);
  // The zone's frame counter ran on during the walk; the hub takes it as it ends.
  EXPECT_NE(t.snapshot.clocks.counters[map_sim::anim::kFrame], 0x33);
  EXPECT_EQ(hub.clocks.counters[map_sim::anim::kFrame], t.snapshot.clocks.counters[map_sim::anim::kFrame]);
  EXPECT_EQ(hub.carry_applied, 1);
}

TEST(MapTransition, TwoDirectionBitsTurnThePoseWithoutMoving) {
  map_sim::MapSim hub = map_on(0);
  // Direction 3 sets right and left, so popcount is 2 and the switch is skipped; pose_counter
  // still rises on each moving frame.
  MapTransition t{map_on(2), 0, kTransitionFade, 0, 3};
  t.snapshot.cursor_x = 60;
  t.snapshot.cursor_y = 60;
  steps_to_end(t, hub);
  EXPECT_EQ(t.snapshot.cursor_x, 60);
  EXPECT_EQ(t.snapshot.cursor_y, 60);
  EXPECT_GT(t.snapshot.walk.pose_counter, 0);
}

TEST(MapTransition, FadePalettes) {
  struct Case {
    const char* name;
    std::uint8_t entering;
    std::uint16_t counter;
    std::uint8_t live_screen;
    std::uint8_t bgp, obp;
    std::uint8_t obp1;
  };
  // Worked cases: walking out, counter 85 gives (85 - 80) / 5 = 1, so BGP 0xE4 << 2 masked to 0x90
  // and OBP entry 3 (0x80). Entering, 12 / 12 = 1 gives the same; 47 / 12 = 3 leaves 0x00. Fading
  // in, (53 - 48) / 5 = 1 picks entry 2 (0x40); from +15 on, the step is capped at 3, entry 4.
  const Case cases[] = {
      {"walk out, full", 0, 0, 0, 0xE4, 0xD0, 0xD0},
      {"walk out, counter 79", 0, 79, 0, 0xE4, 0xD0, 0xD0},
      {"walk out, counter 84", 0, 84, 0, 0xE4, 0xD0, 0xD0},
      {"walk out, counter 85", 0, 85, 0, 0x90, 0x80, 0x80},
      {"walk out, counter 90", 0, 90, 0, 0x40, 0x40, 0x40},
      {"walk out, counter 95", 0, 95, 0, 0x00, 0x00, 0x00},
      {"walk out, counter 99", 0, 99, 0, 0x00, 0x00, 0x00},
      {"hub fades, counter 0", 1, 0, 1, 0xE4, 0xD0, 0xD0},
      {"hub fades, counter 12", 1, 12, 1, 0x90, 0x80, 0x80},
      {"hub fades, counter 47", 1, 47, 1, 0x00, 0x00, 0x00},
      {"zone fades in, limit", 1, 48, 1, 0x00, 0x00, 0x00},
      {"zone fades in, +5", 1, 53, 1, 0x40, 0x40, 0x40},
      {"zone fades in, +10", 1, 58, 1, 0x90, 0x80, 0x80},
      {"zone fades in, +15", 1, 63, 1, 0xE4, 0xD0, 0xD0},
      {"zone fades in, late", 1, 140, 1, 0xE4, 0xD0, 0xD0},
      {"screen 7 after the fade", 1, 48, 7, 0xE1, 0xD0, 0x39},
  };
  for (const Case& c : cases) {
    // The snapshot's screen only mirrors where such a walk starts; the direction has no effect on
    // palettes.
    const MapTransition t{map_on(c.entering != 0 ? 0 : 3), c.counter, kTransitionFade, c.entering, 1};
    const std::uint32_t p = t.palettes(c.live_screen);
    // Unpacks BGP from bits 0 to 7, OBP0 from 8 to 15 and OBP1 from 16 to 23.
    EXPECT_EQ(p & 0xFF, c.bgp) << c.name;
    EXPECT_EQ((p >> 8) & 0xFF, c.obp) << c.name;
    EXPECT_EQ((p >> 16) & 0xFF, c.obp1) << c.name;
  }
}

}  // namespace
}  // namespace orv2::session

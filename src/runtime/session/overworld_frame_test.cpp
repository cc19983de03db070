#include <string>

#include <gtest/gtest.h>

#include "runtime/session/session.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session {
namespace {

using test::kA;
using test::kNoButtons;

// Hub node 5 starts level 3 (stage byte 3); node 4 starts level 7, whose files are broken; node
// 7 is the castle; node 9 is zone 1's door.
test::MapFixture hub_map() {
  test::MapFixture map;
  map.level(5, 3).progress_index(5, 3);
  map.level(4, 7).progress_index(4, 4);
  map.level(7, 255);
  return map;
}

asset_store::AssetStore hub_store() {
  test::AssetKit kit = test::with_map_tables(test::session_kit(), hub_map());
  kit.leave_out("levels/level08.manifest.json");  // level 7
  return test::load_session_kit(kit);
}

const map_sim::MapSim& map_of(const Session& s) {
  return *s.overworld();
}

TEST(OverworldFrame, HubDoorWalkFadesThenEntersTheZone) {
  test::SessionDriver d(hub_store());
  ASSERT_TRUE(d.session.walk_in_through_hub_door(1));
  ASSERT_TRUE(d.session.transition);
  EXPECT_EQ(d.session.transition->entering, 1);
  EXPECT_EQ(map_of(d.session).screen, 1);
  EXPECT_EQ(d.session.room_music, (FlaggedByte{1, 1}));
  EXPECT_FALSE(d.session.hub_tiles);
  EXPECT_EQ(d.session.sound.music_request, audio::kStopMusic);
  // The hub fades in steps of 12 frames, then the zone fades in from white.
  struct Sample {
    int tick;
    std::uint8_t bgp;
  };
  const Sample samples[] = {{11, 0xE4}, {12, 0x90}, {24, 0x40}, {47, 0x00}, {53, 0x40}, {63, 0xE4}};
  int ticks = 0;
  for (const Sample& sample : samples) {
    for (; ticks < sample.tick; ++ticks) d.tick();
    ASSERT_TRUE(d.session.transition) << sample.tick;
    EXPECT_EQ(d.session.transition->palettes(map_of(d.session).screen) & 0xFF, sample.bgp) << sample.tick;
  }
  // The zone's music comes with its fade-in; the walk ends 100 frames after the fade.
  EXPECT_EQ(d.session.sound.current_song, 30);
  for (; ticks < 147; ++ticks) d.tick();
  EXPECT_TRUE(d.session.transition);
  d.tick();
  EXPECT_FALSE(d.session.transition);
  EXPECT_EQ(d.session.mode(), SessionMode::Overworld);
  EXPECT_EQ(map_of(d.session).screen, 1);
}

TEST(OverworldFrame, DoorErrors) {
  test::SessionDriver d(hub_store());
  EXPECT_EQ(d.session.walk_in_through_hub_door(0).error(), "screen 0 has no hub door (1..=8)");
  EXPECT_EQ(d.session.walk_in_through_hub_door(9).error(), "screen 9 has no hub door (1..=8)");
  // Without the door's node records the walk still opens; with no node table the warp fails.
  test::AssetKit kit = test::session_kit();
  kit.leave_out("map/nodes.bin");
  test::SessionDriver bare(test::load_session_kit(kit));
  EXPECT_EQ(bare.session.walk_in_through_hub_door(2).error(), "no overworld node table is loaded");
}

TEST(OverworldFrame, LevelStartGoesLiveAfterItsInterlude) {
  struct Case {
    const char* name;
    std::uint8_t easy;
    bool colour;
    int live_on;  // ticks after the node action
  };
  const Case cases[] = {{"plain", 0, false, 73},
                        {"plain in colour", 0, true, 61},
                        {"easy", 1, false, 137},
                        {"easy in colour", 1, true, 125}};
  for (const Case& c : cases) {
    test::SessionDriver d(hub_store());
    if (c.colour) d.session.set_vivid_presentation(test::fake_presentation(), 0);
    d.session.easy_mode = c.easy;
    ASSERT_TRUE(d.session.warp_to_screen(0, 5)) << c.name;
    d.tick();
    const TickOutput action = d.tick(kA);
    ASSERT_TRUE(d.session.pending_start) << c.name;
    EXPECT_EQ(d.session.pending_start->kind, c.easy) << c.name;
    EXPECT_EQ(d.session.pending_start->level_id, 3) << c.name;
    // The node's save point, and its effect behind the music stop.
    EXPECT_EQ(action.saves.size(), 1u) << c.name;
    EXPECT_TRUE(action.save_due) << c.name;
    EXPECT_EQ(d.session.sound.pulse_request, 22) << c.name;
    for (int n = 1; n < c.live_on; ++n) d.tick();
    ASSERT_EQ(d.session.mode(), SessionMode::Overworld) << c.name;
    d.tick();
    ASSERT_EQ(d.session.mode(), SessionMode::Level) << c.name;
    EXPECT_EQ(d.session.live_level()->objects.setup.easy_mode, c.easy) << c.name;
    EXPECT_EQ(d.session.live_level()->objects.setup.vivid, c.colour ? 1 : 0) << c.name;
    EXPECT_FALSE(d.session.pending_start) << c.name;
  }
}

// Vivid Mode turned on or off while a map start's interlude runs: the level takes the colour
// edition's behaviour of the moment it goes live, not of the moment it was built.
TEST(OverworldFrame, VividModeChangedDuringTheInterludeCountsAtGoLive) {
  struct Case {
    const char* name;
    bool colour_at_start;
    bool colour_at_go_live;
  };
  const Case cases[] = {{"turned off", true, false}, {"turned on", false, true}};
  for (const Case& c : cases) {
    test::SessionDriver d(hub_store());
    const auto presentation = [](bool colour) { return colour ? test::fake_presentation() : nullptr; };
    d.session.set_vivid_presentation(presentation(c.colour_at_start), 0);
    ASSERT_TRUE(d.session.warp_to_screen(0, 5)) << c.name;
    d.tick();
    d.tick(kA);
    ASSERT_TRUE(d.session.pending_start) << c.name;
    d.tick();
    d.session.set_vivid_presentation(presentation(c.colour_at_go_live), 0);
    ASSERT_TRUE(d.idle_until([](const Session& s) { return s.mode() == SessionMode::Level; }, 100)) << c.name;
    EXPECT_EQ(d.session.live_level()->objects.setup.vivid, c.colour_at_go_live ? 1 : 0) << c.name;
  }
}

TEST(OverworldFrame, LevelThatCannotBePreparedKeepsTheMapAndItsMusic) {
  test::SessionDriver d(hub_store());
  ASSERT_TRUE(d.session.warp_to_screen(0, 4));
  d.hold(kNoButtons, 3);
  d.tick(kA);
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_EQ(d.messages[0], "failed to load level 7: No such file or directory");
  EXPECT_FALSE(d.session.pending_start);
  EXPECT_EQ(d.session.mode(), SessionMode::Overworld);
  // The node's music stop is taken back: the map's song starts again.
  EXPECT_EQ(d.session.sound.current_song, 6);
}

TEST(OverworldFrame, CastleNodeOpensTheDoor) {
  test::SessionDriver d(hub_store());
  ASSERT_TRUE(d.session.warp_to_screen(0, 7));
  d.session.counters.stages = 0x12;
  auto& map = *std::get<std::unique_ptr<map_sim::MapSim>>(d.session.state);
  map.progress[9] = 0x80;
  map.progress[3] = 0x80;
  d.tick();
  d.tick(kA);
  ASSERT_EQ(d.session.mode(), SessionMode::CastleReveal);
  const auto& door = std::get<castle::CastleDoor>(d.session.state);
  EXPECT_EQ(door.state, castle::kDoorMenuEntry);
  EXPECT_EQ(door.shard_bytes[1], 0x80);
  EXPECT_EQ(door.shards_placed_count, 1);
  EXPECT_EQ(door.stages, 0x12);
  EXPECT_EQ(d.session.progress[3], 0x80);
  EXPECT_EQ(d.session.castle_return, (CastleReturn{0, 7, 0, 0, 0}));
}

TEST(OverworldFrame, WalkOutThenTheHubsArrivalPause) {
  test::SessionDriver d(hub_store());
  ASSERT_TRUE(d.session.warp_to_screen(1, 40));
  d.tick();
  d.tick(test::kDown);  // zone 1's exit takes Down alone
  ASSERT_TRUE(d.session.transition);
  EXPECT_EQ(d.session.transition->entering, 0);
  EXPECT_EQ(map_of(d.session).screen, 0);
  EXPECT_TRUE(d.session.hub_tiles);
  d.hold(kNoButtons, 99);
  ASSERT_TRUE(d.session.transition);
  d.tick();
  ASSERT_FALSE(d.session.transition);
  EXPECT_EQ(d.session.interludes.arrival, (Interlude{1, 0}));
  EXPECT_EQ(map_of(d.session).carry_applied, 1);
  // The hub's music on the 20th frame of the pause, the map's own steps after its 32nd.
  d.hold(kNoButtons, 19);
  EXPECT_NE(d.session.sound.current_song, 6);
  d.tick();
  EXPECT_EQ(d.session.sound.current_song, 6);
  d.hold(kNoButtons, 11);
  EXPECT_EQ(d.session.interludes.arrival.flag, 1);
  d.tick();
  EXPECT_EQ(d.session.interludes.arrival.flag, 0);
}

TEST(OverworldFrame, BellRoomExitLengthFollowsTheDeferredClear) {
  struct Case {
    const char* name;
    std::uint8_t node;  // the level's node, which leads to the map screen below
    std::uint16_t limit;
  };
  const Case cases[] = {{"to the hub", 12, 84}, {"to zone 1", 42, 58}, {"to zone 3", 52, 59}};
  for (const Case& c : cases) {
    test::SessionDriver d(hub_store());
    d.session.enter_bell_room(13, c.node, 0);
    auto& map = *std::get<std::unique_ptr<map_sim::MapSim>>(d.session.state);
    map.room->game.state = 10;
    d.tick();
    ASSERT_EQ(d.session.interludes.bell_room_exit.flag, 1) << c.name;
    EXPECT_EQ(d.session.interludes.bell_room_exit_limit, c.limit) << c.name;
    d.hold(kNoButtons, c.limit);
    EXPECT_EQ(d.session.interludes.bell_room_exit.counter, c.limit) << c.name;
    EXPECT_GE(d.session.overworld()->screen, 13) << c.name;
    d.tick();
    EXPECT_EQ(d.session.interludes.bell_room_exit.flag, 0) << c.name;
    EXPECT_EQ(d.session.deferred_clear.flag, 0) << c.name;
    EXPECT_FALSE(d.session.overworld()->room) << c.name;
  }
}

}  // namespace
}  // namespace orv2::session

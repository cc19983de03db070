/*
 * Tests what the session does when a level ends: a clear returns to the node with a save, a lost
 * life returns without a clear, an auto-walk exit goes through a bell room, and a boss clear flies
 * its shard to the castle door. Each level case sets the player's end flags (and, where needed,
 * the level's exit) and runs one tick. The castle cases then check each door outcome: back to the
 * map, into the castle level (level 24) or to the title. They also check which node a save is
 * written for.
 */
#include <gtest/gtest.h>

#include "runtime/session/session.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session {
namespace {

using test::kNoButtons;

// Node 45 (zone 1) is level 3's, its stage at progress byte 3; node 12 (the hub) is level 4's.
asset_store::AssetStore store_with_map() {
  test::MapFixture map;
  map.level(45, 3).progress_index(45, 3);
  map.level(12, 4).progress_index(12, 6);
  return test::load_session_kit(test::with_map_tables(test::session_kit(), map));
}

level::LevelContext& level_of(Session& s) {
  return *std::get<std::unique_ptr<level::LevelContext>>(s.state);
}

// overworld() returns a pointer, which is dereferenced without a check, so this may only be used
// after the mode is known to be Overworld.
const map_sim::MapSim& map_of(const Session& s) {
  return *s.overworld();
}

TEST(LevelEnd, ClearReturnsToTheNodeWithASave) {
  test::SessionDriver d(store_with_map());
  d.session.chosen_slot = {1, 0};
  ASSERT_TRUE(d.session.begin_level(3, 0));
  player::PlayerSim& player = level_of(d.session).player;
  player.map_node = 45;
  player.level_clear = 1;
  player.finished = 1;
  player.coins_low = 0x42;
  player.stage_counter = 0x03;
  // The clear sets bit 7 of node 45's stage byte (3) and copies coins and stages. It saves once,
  // to slot 0 because chosen_slot names it, with the record's kind equal to the node.
  const TickOutput out = d.tick();
  ASSERT_EQ(d.session.mode(), SessionMode::Overworld);
  EXPECT_EQ(map_of(d.session).screen, 1);
  EXPECT_EQ(map_of(d.session).node, 45);
  EXPECT_EQ(map_of(d.session).progress[3] & 0x80, 0x80);
  EXPECT_EQ(d.session.counters.coins_low, 0x42);
  EXPECT_EQ(d.session.counters.stages, 0x03);
  EXPECT_EQ(d.session.interludes.arrival.flag, 0);  // only the hub pauses
  ASSERT_EQ(out.saves.size(), 1u);
  EXPECT_EQ(out.saves[0].kind, 45);
  EXPECT_EQ(d.session.save_image.slots[0], out.saves[0]);
}

TEST(LevelEnd, ClearOnTheHubStartsTheArrivalPauseLate) {
  test::SessionDriver d(store_with_map());
  ASSERT_TRUE(d.session.begin_level(4, 0));
  player::PlayerSim& player = level_of(d.session).player;
  player.map_node = 12;
  player.level_clear = 1;
  player.finished = 1;
  d.tick();
  ASSERT_EQ(d.session.mode(), SessionMode::Overworld);
  EXPECT_EQ(map_of(d.session).screen, 0);
  // Only a clear on the hub node (12) starts the arrival interlude, and it starts at 20.
  EXPECT_EQ(d.session.interludes.arrival, (Interlude{1, 20}));
}

TEST(LevelEnd, LifeLostReturnsWithoutAClear) {
  test::SessionDriver d(store_with_map());
  d.session.counters.power_up = 2;
  ASSERT_TRUE(d.session.begin_level(3, 0));
  level::LevelContext& level = level_of(d.session);
  level.player.map_node = 45;
  level.player.lives = 0x03;
  level.player.finished = 1;
  level.player.exit_decided = 1;
  level.exit = player::LevelExit{0, 1, 1, 0, 0, 0, 0, 0, 45, 0};
  // No progress bit is set and nothing is saved. Lives carry over, but the power-up counter drops
  // from 2 to 0, and arrival_handled is 255.
  const TickOutput out = d.tick();
  ASSERT_EQ(d.session.mode(), SessionMode::Overworld);
  EXPECT_EQ(map_of(d.session).screen, 1);
  EXPECT_EQ(map_of(d.session).arrival_handled, 255);
  EXPECT_EQ(map_of(d.session).progress[3], 0);
  EXPECT_EQ(d.session.counters.lives, 0x03);
  EXPECT_EQ(d.session.counters.power_up, 0);
  EXPECT_TRUE(out.saves.empty());
}

TEST(LevelEnd, AutoWalkExitGoesThroughABellRoom) {
  struct Case {
    std::uint8_t node;
    std::uint8_t screen;
  };
  // Node 45's exit lands on screen 14 and node 12's on screen 13. In each case a bell room opens
  // and the clear is deferred to that node.
  for (const Case c : {Case{45, 14}, Case{12, 13}}) {
    test::SessionDriver d(store_with_map());
    ASSERT_TRUE(d.session.begin_level(3, 0));
    level::LevelContext& level = level_of(d.session);
    level.player.level_clear = 1;
    level.player.finished = 1;
    level.player.exit_decided = 1;
    level.exit = player::LevelExit{1, 0, 0, 0, 0, 0, 0, 0, c.node, 0};
    d.tick();
    ASSERT_EQ(d.session.mode(), SessionMode::Overworld) << int{c.node};
    const map_sim::MapSim& map = map_of(d.session);
    EXPECT_EQ(map.screen, c.screen) << int{c.node};
    EXPECT_EQ(map.node, c.node) << int{c.node};
    ASSERT_TRUE(map.room) << int{c.node};
    EXPECT_EQ(d.session.deferred_clear, (DeferredClear{1, c.node, 0})) << int{c.node};
    EXPECT_EQ(d.session.interludes.room_pause, (Interlude{1, 0})) << int{c.node};
    // Seven frames without map steps.
    const std::uint8_t frame = map.clocks.counters[map_sim::anim::kFrame];
    d.hold(kNoButtons, 7);
    EXPECT_EQ(map_of(d.session).clocks.counters[map_sim::anim::kFrame], frame) << int{c.node};
    d.tick();
    EXPECT_EQ(d.session.interludes.room_pause.flag, 0) << int{c.node};
  }
}

// Level 13 with the castle flag set goes to the castle reveal instead of the map. Its stage
// progress (0x81) fills door slot 5 and progress byte 29, the same pair set_ember_shard(5) writes.
// The earlier shard at byte 5 fills slot 0, so two shards are placed.
TEST(LevelEnd, BossShardFliesToTheCastleGate) {
  test::SessionDriver d(store_with_map());
  ASSERT_TRUE(d.session.begin_level(13, 0));
  player::PlayerSim& player = level_of(d.session).player;
  player.map_node = 45;
  player.level_clear = 1;
  player.finished = 1;
  player.castle_flag = 1;
  player.stage_progress = 0x81;
  player.stage_counter = 0x07;
  player.progress[5] = 0x80;  // an earlier shard
  d.tick();
  ASSERT_EQ(d.session.mode(), SessionMode::CastleReveal);
  const auto& door = std::get<castle::CastleDoor>(d.session.state);
  EXPECT_EQ(door.state, castle::kDoorPlacementEntry);
  EXPECT_EQ(door.slot, 13);
  EXPECT_EQ(door.shard_bytes[5], 0x81);  // level 13's slot
  EXPECT_EQ(door.shard_bytes[0], 0x80);
  EXPECT_EQ(door.shards_placed_count, 2);
  EXPECT_EQ(door.keep_stages, 1);
  EXPECT_EQ(door.stages, 0x07);
  EXPECT_EQ(d.session.progress[29], 0x81);
  EXPECT_EQ(d.session.castle_return.screen, 1);
  EXPECT_EQ(d.session.castle_return.node, 45);
  // The castle save node is recorded as the level's node 45.
  EXPECT_EQ(d.session.castle_save_node, (FlaggedByte{1, 45}));
}

TEST(LevelEnd, BossShardByteTable) {
  // Levels 0, 24 and 200, which are not boss levels, give byte 0.
  const std::pair<std::uint8_t, std::uint8_t> table[] = {{5, 5},  {9, 9},  {13, 29}, {16, 23}, {19, 17},
                                                          {23, 14}, {0, 0}, {24, 0},  {200, 0}};
  for (const auto& [level, byte] : table) EXPECT_EQ(boss_shard_byte(level), byte) << int{level};
}

// A door one step from its end.
castle::CastleDoor door_before(castle::DoorOutcome outcome) {
  castle::CastleDoor door;
  switch (outcome) {
    case castle::DoorOutcome::ToOverworld:
      door.state = castle::kDoorMenu;
      door.menu = 1;  // walking away
      door.walk_countdown = 1;
      break;
    case castle::DoorOutcome::CastleLevel:
      door.state = castle::kDoorMenu;
      door.menu = 3;  // faded out
      break;
    default:
      door.state = castle::kDoorCongrats;
      door.timer = 100;
      break;
  }
  return door;
}

// The save is written for the castle save node (44), not for the node the map returns to (45); the
// save node's flag is then cleared.
TEST(CastleReveal, BackToTheMapSavesAtTheCastleSaveNode) {
  test::SessionDriver d(store_with_map());
  d.session.chosen_slot = {1, 1};
  d.session.counters.coins_low = 0x25;
  d.session.start_castle_reveal(door_before(castle::DoorOutcome::ToOverworld), 1, 45, 0);
  d.session.castle_save_node = {1, 44};
  const TickOutput out = d.tick();
  ASSERT_EQ(d.session.mode(), SessionMode::Overworld);
  EXPECT_EQ(map_of(d.session).screen, 1);
  EXPECT_EQ(map_of(d.session).node, 45);
  EXPECT_EQ(map_of(d.session).arrival_handled, 1);  // the walk-away end
  EXPECT_EQ(map_of(d.session).coins_low, 0x25);
  EXPECT_EQ(d.session.castle_return.kind, 2);
  EXPECT_EQ(d.session.castle_save_node.flag, 0);
  ASSERT_EQ(out.saves.size(), 1u);
  EXPECT_EQ(out.saves[0].kind, 44);
  EXPECT_EQ(d.session.save_image.slots[1], out.saves[0]);
}

// With the return's kind already 2, the walk-away outcome does not leave the castle screen.
TEST(CastleReveal, BackToTheMapWithoutAReturnStays) {
  test::SessionDriver d(store_with_map());
  d.session.start_castle_reveal(door_before(castle::DoorOutcome::ToOverworld), 1, 45, 0);
  d.session.castle_return.kind = 2;
  d.tick();
  EXPECT_EQ(d.session.mode(), SessionMode::CastleReveal);
}

// The castle level takes its node from start_castle_reveal's argument (7) and its stage counter
// from the door (0x31). In easy mode a pending start with limit 65 keeps the door unchanged for 64
// more frames, and the level goes live on the tick after.
TEST(CastleReveal, IntoTheCastleLevel) {
  for (const std::uint8_t easy : {0, 1}) {
    test::SessionDriver d(store_with_map());
    d.session.easy_mode = easy;
    castle::CastleDoor door = door_before(castle::DoorOutcome::CastleLevel);
    door.stages = 0x31;  // the session takes the door's stages every frame
    d.session.start_castle_reveal(door, 0, 7, 0);
    d.session.castle_save_node = {1, 3};
    d.tick();
    EXPECT_EQ(d.session.castle_return.kind, 2) << int{easy};
    EXPECT_EQ(d.session.castle_save_node.flag, 0) << int{easy};
    if (easy == 0) {
      ASSERT_EQ(d.session.mode(), SessionMode::Level);
    } else {
      // The door stays for the easy-mode card, then the castle goes live.
      ASSERT_EQ(d.session.mode(), SessionMode::CastleReveal);
      ASSERT_TRUE(d.session.pending_start);
      EXPECT_EQ(d.session.pending_start->limit, 65);
      EXPECT_EQ(d.session.pending_start->map_frames, 1);
      const castle::CastleDoor kept = std::get<castle::CastleDoor>(d.session.state);
      d.hold(kNoButtons, 64);
      EXPECT_EQ(std::get<castle::CastleDoor>(d.session.state), kept);
      d.tick();
      ASSERT_EQ(d.session.mode(), SessionMode::Level);
    }
    const player::PlayerSim& player = level_of(d.session).player;
    EXPECT_EQ(level_of(d.session).objects.setup.level, 24);
    EXPECT_EQ(player.map_node, 7) << int{easy};
    EXPECT_EQ(player.stage_counter, 0x31) << int{easy};
  }
}

// Level 24's manifest is the level25 file. When it fails to load, the store's error is reported,
// the session falls back to the map at node 7, and it still saves.
TEST(CastleReveal, CastleLevelThatCannotBePreparedReturnsToTheMap) {
  test::AssetKit kit = test::session_kit();
  kit.leave_out("levels/level25.manifest.json");  // the castle, level 24
  test::SessionDriver d(test::load_session_kit(kit));
  d.session.start_castle_reveal(door_before(castle::DoorOutcome::CastleLevel), 0, 7, 0);
  const TickOutput out = d.tick();
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_EQ(d.messages[0], "No such file or directory");
  ASSERT_EQ(d.session.mode(), SessionMode::Overworld);
  EXPECT_EQ(map_of(d.session).node, 7);
  EXPECT_EQ(out.saves.size(), 1u);
}

// Start on the congratulations door ends on the title and forgets the chosen slot.
TEST(CastleReveal, CongratulationsEndOnTheTitle) {
  test::SessionDriver d(store_with_map());
  d.session.chosen_slot = {1, 2};
  d.session.start_castle_reveal(door_before(castle::DoorOutcome::Title), 0, 7, 0);
  d.tick(test::kStart);
  ASSERT_EQ(d.session.mode(), SessionMode::Title);
  EXPECT_EQ(d.session.chosen_slot.flag, 0);
  EXPECT_EQ(d.session.castle_return.kind, 2);
}

}  // namespace
}  // namespace orv2::session

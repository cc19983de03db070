/*
 * Calls the session's entry points into play directly on a Session built from the test asset kit:
 * attract demos, resuming from a save slot record, coin and bell rooms, the castle reveal,
 * begin_level and player_from_map. Kits with files left out or broken show how each entry fails.
 * Each case checks the mode entered, the counters and carry bytes taken or kept, and the state
 * built for the new mode.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/session/session.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session {
namespace {

save::SaveSlot slot_with(std::uint8_t node, std::uint8_t lives, std::uint8_t stages) {
  // The arguments give coins 0x31 low and 0x01 high, the given stages and lives, and a fifth byte
  // of 1. The resume test reads each of these back into the counters.
  const save::ProgressBlock progress{};
  return save::SaveSlot::build(node, progress, 0x31, 0x01, stages, lives, 1);
}

TEST(StartPlay, DemoTwoPlaysLevel14AsTheFirstCharacter) {
  Session s = Session::create(test::load_session_kit());
  // The session's character choice is 1 and a presentation is attached.
  s.set_vivid_presentation(test::fake_presentation(), 1);
  s.counters.coins_low = 0x50;
  s.counters.lives = 0x02;
  ASSERT_TRUE(s.start_attract_demo(2));
  ASSERT_EQ(s.mode(), SessionMode::AttractDemo);
  const DemoPlayback& demo = *std::get<std::unique_ptr<DemoPlayback>>(s.state);
  EXPECT_EQ(demo.level_id, 14);
  EXPECT_EQ(demo.demo_index, 2);
  // The demo's player starts from 5 lives and no coins, not from the session counters set above.
  // It also plays character 0 whatever the session chose.
  EXPECT_EQ(demo.level->player.lives, 0x05);
  EXPECT_EQ(demo.level->player.coins_low, 0);
  EXPECT_EQ(demo.level->player.character_flag, 0);
  EXPECT_EQ(demo.level->objects.setup.vivid, 1);
  ASSERT_TRUE(demo.level->player.character_table);
  // Character 0 gets the base movement handle.
  EXPECT_EQ(demo.level->player.character_table->front(), kMovementHandleBase);
  EXPECT_EQ(s.settings.character, 1);  // the session's choice stays
  EXPECT_EQ(s.sound.music_request, audio::kStopMusic);
}

TEST(StartPlay, DemoWhoseLevelFailsChangesNothing) {
  test::AssetKit kit = test::session_kit();
  kit.leave_out("levels/level15.manifest.json");  // level 14
  Session s = Session::create(test::load_session_kit(kit));
  s.reset_to_title();
  // Index 6 selects demo 2, whose level 14 is left out of the kit. The call fails and the title
  // stays.
  EXPECT_FALSE(s.start_attract_demo(6));  // demo 2
  EXPECT_EQ(s.mode(), SessionMode::Title);
}

TEST(StartPlay, ResumeRefusesAnInvalidRecord) {
  Session s = Session::create(test::load_session_kit());
  s.reset_to_title();
  auto bytes = slot_with(5, 3, 4).to_bytes();
  bytes[69] ^= 1;  // checksum
  EXPECT_FALSE(s.resume_from_save_slot(bytes));
  EXPECT_EQ(s.mode(), SessionMode::Title);
  // A 74-byte prefix of an otherwise intact record is refused as well.
  EXPECT_FALSE(s.resume_from_save_slot(std::span(bytes).first(74)));
}

TEST(StartPlay, ResumeTakesTheRecordsCountersAndKeepsThePowerUp) {
  Session s = Session::create(test::load_session_kit());
  s.reset_to_title();
  s.counters.power_up = 2;
  s.level_carry.player_bytes = {7, 7, 7, 7};
  // The record is for node 5 with 3 lives and 4 stages.
  ASSERT_TRUE(s.resume_from_save_slot(slot_with(5, 0x03, 0x04).to_bytes()));
  ASSERT_EQ(s.mode(), SessionMode::Overworld);
  EXPECT_EQ(s.counters.lives, 0x03);
  EXPECT_EQ(s.counters.coins_low, 0x31);
  EXPECT_EQ(s.counters.coins_high, 0x01);
  EXPECT_EQ(s.counters.stages, 0x04);
  EXPECT_EQ(s.counters.power_up, 2);
  EXPECT_EQ(s.level_carry.fifth_save_byte, 1);
  // Carry bytes 0 to 2 are zeroed by the resume; byte 3 keeps the 7 set above.
  EXPECT_EQ(s.level_carry.player_bytes, (std::array<std::uint8_t, 4>{0, 0, 0, 7}));
  EXPECT_EQ(s.overworld()->node, 5);
  EXPECT_EQ(s.overworld()->lives, 0x03);
  // Coins 0x01 high and 0x31 low read back as 131.
  EXPECT_EQ(s.coins(), 131);
}

TEST(StartPlay, CoinRoomsStandOnTheirDoorNodes) {
  struct Case {
    std::uint8_t screen, node;
  };
  // Each coin-room screen stands the map on its own door node. The room takes the power-up counter
  // both as its game power-up and as the map's room index.
  for (const Case c : {Case{9, 113}, Case{10, 112}, Case{11, 111}, Case{12, 110}}) {
    Session s = Session::create(test::load_session_kit());
    s.counters.coins_low = 0x20;
    s.counters.power_up = 3;
    s.enter_coin_room(c.screen);
    const map_sim::MapSim& map = *s.overworld();
    EXPECT_EQ(map.screen, c.screen);
    EXPECT_EQ(map.node, c.node) << int{c.screen};
    ASSERT_TRUE(map.room);
    EXPECT_EQ(map.room->kind(), bonus_room::RoomKind::Coin);
    EXPECT_EQ(map.room->game.power_up, 3);
    EXPECT_EQ(map.coins_low, 0x20);
    EXPECT_EQ(map.room_index, 3);
  }
}

TEST(StartPlay, BellRoomBWithoutItsTileMap) {
  for (const bool with_maps : {true, false}) {
    test::AssetKit kit = test::session_kit();
    if (!with_maps) kit.leave_out("map/tilemaps.bin");
    Session s = Session::create(test::load_session_kit(kit));
    s.enter_bell_room(14, 33, 1);
    const map_sim::MapSim& map = *s.overworld();
    EXPECT_EQ(map.screen, 14);
    EXPECT_EQ(map.node, 33);
    ASSERT_TRUE(map.room);
    EXPECT_EQ(map.room->kind(), bonus_room::RoomKind::BellB);
    // Room B's map is the 1024-byte slice of the tile maps, or empty when the tile map file is
    // missing.
    EXPECT_EQ(map.room->blobs.room_map.size(), with_maps ? 1024u : 0u);
    EXPECT_EQ(s.deferred_clear, (DeferredClear{1, 33, 1}));
  }
}

TEST(StartPlay, CastleRevealFromTheTitleKeepsOnlyTheDoorsShards) {
  Session s = Session::create(test::load_session_kit());
  s.reset_to_title();
  // This byte is not a shard position and is lost, because from the title the reveal starts from
  // an empty progress block.
  s.progress[3] = 0x80;
  castle::CastleDoor door;
  for (std::size_t i = 0; i < 6; ++i) door.shard_bytes[i] = static_cast<std::uint8_t>(0x80 | i);
  s.start_castle_reveal(door, 4, 50, 1);
  ASSERT_EQ(s.mode(), SessionMode::CastleReveal);
  save::ProgressBlock expected{};
  // Shard positions 5, 9, 14, 17, 23 and 29 take the door's bytes in order.
  expected[5] = 0x80;
  expected[9] = 0x81;
  expected[14] = 0x82;
  expected[17] = 0x83;
  expected[23] = 0x84;
  expected[29] = 0x85;
  EXPECT_EQ(s.progress, expected);
  EXPECT_EQ(s.castle_return, (CastleReturn{4, 50, 1, 0, 0}));
  // The castle's save record resumes the map at the return's node.
  EXPECT_EQ(s.save_slot_record().kind, 50);
}

TEST(StartPlay, BeginLevelGoesLiveOrReportsTheStoresError) {
  test::AssetKit kit = test::session_kit();
  kit.break_file("levels/level05.manifest.json");
  Session s = Session::create(test::load_session_kit(kit));
  s.counters.lives = 0x07;
  s.easy_mode = 1;
  // Level 4's manifest is broken, so the call returns a store error and the session stays on the
  // overworld.
  const auto failed = s.begin_level(4, 0);
  ASSERT_FALSE(failed);
  EXPECT_FALSE(failed.error().empty());
  EXPECT_EQ(s.mode(), SessionMode::Overworld);
  EXPECT_EQ(s.begin_level(40, 0).error(), "level 40 is not loaded");
  ASSERT_TRUE(s.begin_level(3, 0));
  ASSERT_EQ(s.mode(), SessionMode::Level);
  // The live level takes the session's lives and easy mode. Vivid is 0 because no presentation is
  // attached.
  EXPECT_EQ(s.live_level()->player.lives, 0x07);
  EXPECT_EQ(s.live_level()->objects.setup.easy_mode, 1);
  EXPECT_EQ(s.live_level()->objects.setup.vivid, 0);
}

// A level that goes live at once takes the Vivid flag from the presentation of that moment.
TEST(StartPlay, LevelsGoingLiveAtOnceTakeTheVividFlag) {
  struct Case {
    const char* name;
    bool demo;
    bool colour;
  };
  const Case cases[] = {{"level in colour", false, true},
                        {"level in shade", false, false},
                        {"demo in colour", true, true},
                        {"demo in shade", true, false}};
  for (const Case& c : cases) {
    Session s = Session::create(test::load_session_kit());
    // A null presentation stands for shade; the character choice is 0 in every case.
    s.set_vivid_presentation(c.colour ? test::fake_presentation() : nullptr, 0);
    if (c.demo) {
      ASSERT_TRUE(s.start_attract_demo(0)) << c.name;
    } else {
      ASSERT_TRUE(s.begin_level(3, 0)) << c.name;
    }
    EXPECT_EQ(s.live_level()->objects.setup.vivid, c.colour ? 1 : 0) << c.name;
  }
}

TEST(StartPlay, PackShardBytes) {
  save::ProgressBlock progress{};
  for (std::size_t i = 0; i < 6; ++i)
    progress[save::kShardProgressBytes[i]] = static_cast<std::uint8_t>(i + 1);
  // The first shard position lands in the lowest byte. Values 1 to 6 therefore pack to
  // 0x060504030201.
  EXPECT_EQ(pack_shard_bytes(save::kShardProgressBytes, progress), 0x060504030201u);
}

}  // namespace
}  // namespace orv2::session

namespace orv2::session {
namespace {

TEST(StartPlay, PlayerFromMapClearsItsNodeUnlessTheArrivalWasHandled) {
  map_sim::MapSim map = map_sim::MapSim::make();
  map.coins_low = 0x42;
  map.lives = 0x03;
  map.room_index = 2;
  // A node table of 302 bytes, each 254, gives the level clear the table it reads.
  const std::vector<std::uint8_t> node_table(302, 254);
  // Node 0 cleared cleanly leads to node 20 and marks progress byte 0.
  const PlayerFromMap cleared = player_from_map(map, 0, 0, node_table);
  EXPECT_EQ(cleared.exit.node, 20);
  EXPECT_EQ(cleared.player.progress[0], 0x80);
  EXPECT_EQ(cleared.player.coins_low, 0x42);
  EXPECT_EQ(cleared.player.lives, 0x03);
  // The map's room index comes back as the player's power.
  EXPECT_EQ(cleared.player.power, 2);
  // With the arrival handled, the player keeps its node and nothing is cleared.
  map.arrival_handled = 255;
  // With arrival_handled 255 the secret exit is still handed on, but node 0 is kept and progress
  // byte 0 stays clear.
  const PlayerFromMap kept = player_from_map(map, 0, 1, node_table);
  EXPECT_EQ(kept.exit.node, 0);
  EXPECT_EQ(kept.exit.has_zone, 0);
  EXPECT_EQ(kept.player.progress[0], 0);
  EXPECT_EQ(kept.player.secret_exit, 1);
}

}  // namespace
}  // namespace orv2::session

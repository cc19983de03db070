/*
 * Tests the session's debug actions (warps, counter edits, power-ups, progress and shard edits)
 * and its debug overlays (the framed screen rect, the level origin and hit boxes). Each test
 * builds a fresh Session from the route store below and checks results through the public
 * accessors or the state variant. The level_of and map_of helpers pull the live level or map out
 * of that variant, so they may only be used while the session is in that mode.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "runtime/session/session.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session {
namespace {

// Two route stages (progress bytes 3 and 6, the second named twice) and level 3 at node 45.
asset_store::AssetStore store_with_routes() {
  test::MapFixture map;
  map.level(45, 3).progress_index(45, 3);
  map.level(12, 4).progress_index(12, 6);
  map.level(13, 4).progress_index(13, 6);
  map.level(14, 254).progress_index(14, 8);  // no level: not a route stage
  // The route nodes are added as map tables over the default kit before it is loaded, so every
  // test starts on the overworld with these nodes present.
  return test::load_session_kit(test::with_map_tables(test::session_kit(), map));
}

// std::get throws std::bad_variant_access if the state holds any other mode, so call this only
// after begin_level or warp_to_level has succeeded.
level::LevelContext& level_of(Session& s) {
  return *std::get<std::unique_ptr<level::LevelContext>>(s.state);
}

map_sim::MapSim& map_of(Session& s) {
  return *std::get<std::unique_ptr<map_sim::MapSim>>(s.state);
}

TEST(DebugActions, WarpToScreenChecksItsArguments) {
  Session s = Session::create(store_with_routes());
  // Screens are checked against an inclusive range and nodes against a half-open one, so 129 is
  // the last node accepted (see the next two lines).
  EXPECT_EQ(s.warp_to_screen(9, 0).error(), "screen 9 is not an overworld screen (0..=8)");
  EXPECT_EQ(s.warp_to_screen(0, 130).error(), "node 130 is outside the node table (0..130)");
  ASSERT_TRUE(s.warp_to_screen(0, 129));
  EXPECT_EQ(s.overworld()->node, 129);
}

// Warping out of a level moves the player's counters and progress onto the new map and drops every
// pending interlude, deferred clear and pause.
TEST(DebugActions, WarpToScreenFromALevelKeepsItsCountersAndClearsTheInterludes) {
  Session s = Session::create(store_with_routes());
  ASSERT_TRUE(s.begin_level(3, 0));
  player::PlayerSim& player = level_of(s).player;
  player.coins_low = 0x77;
  player.lives = 0x08;
  player.power = 2;
  player.progress[3] = 0x80;
  s.interludes.arrival = {1, 4};
  s.deferred_clear = {1, 3, 0};
  s.castle_return = CastleReturn{1, 2, 0, 0, 0};
  s.sound.paused = 1;
  ASSERT_TRUE(s.warp_to_screen(2, 33));
  ASSERT_EQ(s.mode(), SessionMode::Overworld);
  const map_sim::MapSim& map = map_of(s);
  EXPECT_EQ(map.screen, 2);
  EXPECT_EQ(map.coins_low, 0x77);
  EXPECT_EQ(map.lives, 0x08);
  // The map's room index takes the player's power value (2 here).
  EXPECT_EQ(map.room_index, 2);
  EXPECT_EQ(map.progress[3], 0x80);
  EXPECT_EQ(s.interludes, Interludes{});
  EXPECT_EQ(s.deferred_clear, DeferredClear{});
  // The castle return was set with kind 1 above; the warp overwrites its kind with 2 instead of
  // keeping it.
  EXPECT_EQ(s.castle_return.kind, 2);
  EXPECT_EQ(s.room_music, (FlaggedByte{1, 2}));
  EXPECT_EQ(s.sound.paused, 0);
  EXPECT_EQ(s.sound.music_request, 16);
  EXPECT_FALSE(s.hub_tiles);
}

// Node 44 does not name level 3, so the progress byte is found through the fixture's node 45 (byte
// 3), while the player's node stays 44.
TEST(DebugActions, WarpToLevelTakesItsNodesProgressByte) {
  Session s = Session::create(store_with_routes());
  ASSERT_TRUE(s.warp_to_screen(1, 44));
  map_of(s).progress[3] = 0x88;
  ASSERT_TRUE(s.warp_to_level(3));
  ASSERT_EQ(s.mode(), SessionMode::Level);
  const player::PlayerSim& player = level_of(s).player;
  EXPECT_EQ(player.stage_progress, 0x88);
  EXPECT_EQ(player.progress[3], 0x88);
  EXPECT_EQ(player.map_node, 44);
  // A level no node names starts with progress byte 0.
  ASSERT_TRUE(s.warp_to_level(9));
  EXPECT_EQ(level_of(s).player.stage_progress, 0);
  EXPECT_EQ(level_of(s).player.map_node, 44);  // the player's node carries over
}

// Level 3's manifest is the file named level04, so leaving it out makes the load fail; the store's
// error text is returned and the session stays on the map.
TEST(DebugActions, WarpToLevelPassesTheStoresError) {
  test::AssetKit kit = test::session_kit();
  kit.leave_out("levels/level04.manifest.json");
  Session s = Session::create(test::load_session_kit(kit));
  EXPECT_EQ(s.warp_to_level(3).error(), "No such file or directory");
  EXPECT_EQ(s.mode(), SessionMode::Overworld);
}

// Each case starts from 30 coins and then applies the deltas. Coins clamp to 0..9999 and lives to
// 0..99. For example, 30 - 50 gives 0, and 30 + 100000 gives 9999. In a level, 30 + 1234 gives
// 1264, and adding 3 lives gives 8, so that level starts with 5.
TEST(DebugActions, CountersSaturateAndClamp) {
  struct Case {
    const char* name;
    bool in_level;
    std::int64_t coins;
    std::int64_t lives;
    std::uint16_t coins_after;
    std::uint8_t lives_after;
  };
  const Case cases[] = {
      {"down past 0 on the map", false, -50, -10, 0, 0},
      {"up past the top on the map", false, 100000, 1000, 9999, 99},
      {"in a level", true, 1234, 3, 1264, 8},
      {"extremes", true, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), 0, 99},
  };
  for (const Case& c : cases) {
    Session s = Session::create(store_with_routes());
    if (c.in_level) {
      ASSERT_TRUE(s.begin_level(3, 0));
    }
    s.add_coins(30);
    s.add_coins(c.coins);
    s.add_lives(c.lives);
    EXPECT_EQ(s.coins(), c.coins_after) << c.name;
    EXPECT_EQ(s.lives(), c.lives_after) << c.name;
    // coins_high packs the thousands digit into the high nibble and the hundreds digit into the
    // low nibble: 1264 gives 1 << 4 | 2 = 0x12, and 9999 gives 0x99.
    EXPECT_EQ(s.counters.coins_high, (c.coins_after / 1000) << 4 | (c.coins_after / 100) % 10) << c.name;
  }
}

TEST(DebugActions, PowerUpAndStar) {
  Session s = Session::create(store_with_routes());
  EXPECT_EQ(s.set_power_up(4).error(), "power-up tier 4 does not exist (0..=3)");
  EXPECT_EQ(s.give_star().error(), "a star only works inside a level");
  ASSERT_TRUE(s.set_power_up(3));
  // On the map, the power-up tier is written to both the map's room index and the session counter.
  EXPECT_EQ(map_of(s).room_index, 3);
  EXPECT_EQ(s.counters.power_up, 3);
  ASSERT_TRUE(s.begin_level(3, 0));
  // Inside a level a tier becomes a pickup item rather than a direct power: tiers 2 and 3 give
  // items 3 and 2.
  const std::pair<std::uint8_t, std::uint8_t> pickups[] = {{1, 1}, {2, 3}, {3, 2}};
  for (const auto& [tier, item] : pickups) {
    ASSERT_TRUE(s.set_power_up(tier));
    EXPECT_EQ(level_of(s).player.item, item) << int{tier};
  }
  level_of(s).player.power = 3;
  // Tier 0 is applied straight to the player's power (3 to 0) rather than as an item.
  ASSERT_TRUE(s.set_power_up(0));
  EXPECT_EQ(level_of(s).player.power, 0);
  ASSERT_TRUE(s.give_star());
  EXPECT_EQ(level_of(s).player.item, player::kItemStar);
  s.reset_to_title();
  // With no map and no level live, setting the tier still updates the session counter.
  ASSERT_TRUE(s.set_power_up(1));
  EXPECT_EQ(s.counters.power_up, 1);
}

// The fixture names stages at bytes 3 and 6 (6 through two nodes), and byte 8 belongs to a node
// without a level. clear_all_stages therefore reports 2 and sets bit 7 of bytes 3 and 6 only,
// which moves stages from 1 to 3. wipe_progress then subtracts what was cleared and zeroes the
// block.
TEST(DebugActions, ProgressEditsMoveTheStagesCounter) {
  Session s = Session::create(store_with_routes());
  s.counters.stages = 0x01;
  EXPECT_EQ(s.clear_all_stages(), 2u);
  EXPECT_EQ(map_of(s).progress[3], 0x80);
  EXPECT_EQ(map_of(s).progress[6], 0x80);
  EXPECT_EQ(map_of(s).progress[8], 0x00);
  EXPECT_EQ(s.counters.stages, 0x03);
  s.wipe_progress();
  EXPECT_EQ(s.counters.stages, 0x01);
  EXPECT_EQ(map_of(s).progress, save::ProgressBlock{});
  s.wipe_progress();  // nothing cleared: the count stays
  EXPECT_EQ(s.counters.stages, 0x01);
  // Never below 0.
  s.clear_all_stages();
  s.counters.stages = 0x00;
  // Clearing set 2 stages but the count was forced to 0 first; the subtraction stops at 0 instead
  // of wrapping.
  s.wipe_progress();
  EXPECT_EQ(s.counters.stages, 0x00);
}

TEST(DebugActions, ShardsAndSecretPaths) {
  Session s = Session::create(store_with_routes());
  // Shard 6 is out of range and changes nothing; shard 5 sets bit 7 of progress byte 29, both in
  // the map and in the session's own copy.
  s.set_ember_shard(6, true);
  EXPECT_EQ(map_of(s).progress, save::ProgressBlock{});
  s.set_ember_shard(5, true);
  EXPECT_EQ(map_of(s).progress[29], 0x80);
  EXPECT_EQ(s.progress[29], 0x80);
  s.set_ember_shard(5, false);
  EXPECT_EQ(map_of(s).progress[29], 0x00);
  s.open_secret_paths();
  // Opening the secret paths sets bit 0 in each of these six bytes.
  for (const std::size_t byte : {2, 7, 8, 11, 16, 22}) EXPECT_EQ(map_of(s).progress[byte], 0x01) << byte;
  // On the castle screen the door's shard bytes follow.
  s.start_castle_reveal(castle::CastleDoor{}, 0, 7, 0);
  s.set_ember_shard(1, true);
  const auto& door = std::get<castle::CastleDoor>(s.state);
  EXPECT_EQ(door.shard_bytes[1], 0x80);
  // On the castle screen, a placed shard also raises the door's placed count.
  EXPECT_EQ(door.shards_placed_count, 1);
}

TEST(DebugOverlays, OriginalScreenRect) {
  Session s = Session::create(store_with_routes());
  // A view exactly 160x144, or one narrower than 160, gives no rect. A larger view centres the
  // screen: (200 - 160) / 2 = 20 and (180 - 144) / 2 = 18.
  EXPECT_EQ(s.original_screen_rect(160, 144), std::nullopt);
  EXPECT_EQ(s.original_screen_rect(150, 200), std::nullopt);
  EXPECT_EQ(s.original_screen_rect(200, 180), (ScreenRect{20, 18, 160, 144}));
  s.reset_to_title();
  // On the title there is no rect to draw.
  EXPECT_EQ(s.original_screen_rect(200, 180), std::nullopt);
  ASSERT_TRUE(s.begin_level(3, 0));
  const std::optional<ScreenRect> rect = s.original_screen_rect(240, 176);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->width, 160);
  // In a level the rect starts at the level screen origin, which is lifted off centre as the next
  // test shows.
  EXPECT_EQ(*rect, (ScreenRect{s.level_screen_origin(240, 176).x, s.level_screen_origin(240, 176).y, 160, 144}));
}

TEST(DebugOverlays, LevelScreenOriginOutsideALevelIsTheCentredScreen) {
  Session s = Session::create(store_with_routes());
  // 240 wide centres at (240 - 160) / 2 = 40; 176 high centres at (176 - 144) / 2 = 16 before the
  // lift is added.
  EXPECT_EQ(s.level_screen_origin(160, 144), (ViewPixel{0, 0}));
  // Lift (176 - 144) / 4 = 8 over the centring.
  EXPECT_EQ(s.level_screen_origin(240, 176), (ViewPixel{40, 8 + 16}));
}

TEST(DebugOverlays, HitBoxes) {
  Session s = Session::create(store_with_routes());
  // Outside a level there are no hit boxes.
  EXPECT_TRUE(s.hitbox_rects(160, 144).empty());
  ASSERT_TRUE(s.begin_level(3, 0));
  level::LevelContext& level = level_of(s);
  level.objects.snapshot.player_x = 100;
  level.objects.snapshot.player_y = 60;
  level.objects.view.camera_x = 40;
  level.objects.view.camera_y = 20;
  const ViewPixel origin = s.level_screen_origin(160, 144);
  struct Case {
    std::uint8_t power, crouch;
    int a;
  };
  // a shifts the box top and shrinks its height together: a powered, standing player gets a box 8
  // px higher and 29 tall, and a small, crouching one a box 8 px lower and 13 tall. Both powered
  // and crouching returns to 21 tall.
  for (const Case c : {Case{0, 0, 0}, Case{1, 0, -8}, Case{0, 1, 8}, Case{1, 1, 0}}) {
    level.objects.snapshot.power = c.power;
    level.objects.snapshot.crouch = c.crouch;
    const std::vector<HitBox> boxes = s.hitbox_rects(160, 144);
    ASSERT_FALSE(boxes.empty());
    // The box is at the player's position minus the camera plus (84, 82) from the origin. For the
    // first case that is origin + (144, 122).
    EXPECT_EQ(boxes[0], (HitBox{origin.x + 100 - 40 + 84, origin.y + 60 - 20 + c.a + 82, 10, 21 - c.a, 0}))
        << int{c.power} << int{c.crouch};
  }
  // The status bar's style moves the boxes down a row.
  s.settings.hud_style = 1;
  // The loop left power 1 and crouch 1, whose offset a is 0, so only the status bar's 8 px is
  // added.
  EXPECT_EQ(s.hitbox_rects(160, 144)[0].y, origin.y + 60 - 20 + 82 + 8);
}

}  // namespace
}  // namespace orv2::session

/*
 * Tests the debug actions alone and inside the app. A table runs every action code against a fresh
 * `GameHost` built on one shared store, and further tests cover a warp with no node tables and a
 * save write that works or fails. The app tests check that the status line keeps the last outcome,
 * that a held key is blocked only after a successful warp, that F1 toggles the panel, and that the
 * warp level list exists once a game loads.
 */
#include "desktop/app/debug_actions.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "desktop/app/app_core.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::app {
namespace {

using Code = DebugActionCode;

// Two route stages (progress bytes 3 and 6) and level 3 at node 45, on the playthrough's hub
// whose zone 1 door opens.
asset_store::AssetStore store_with_routes() {
  test::MapFixture map = test::playthrough_map();
  map.level(45, 3).progress_index(45, 3);
  map.level(12, 4).progress_index(12, 6);
  // The fixture map is merged into the session kit's tables before the store is loaded, so the
  // session sees the added route stages and level.
  return test::load_session_kit(test::with_map_tables(test::session_kit(), map));
}

GameHost host(asset_store::AssetStore store, std::optional<std::filesystem::path> save = std::nullopt) {
  // With no save path the host still reports "saved" for SaveGame, as the "save without a path"
  // case expects.
  return GameHost(session::Session::create(std::move(store)), std::move(save), false, {}, {}, {});
}

TEST(DebugActions, EachCodeCallsItsOperationAndSaysWhatHappened) {
  struct Case {
    const char* name;
    DebugAction action;
    DebugOutcome want;
    // Runs on the fresh session before the action to set starting coins or lives, or to enter
    // level 3 for the in-level star case.
    std::function<void(session::Session&)> before = [](session::Session&) {};
  };
  // The expected lives follow from a fresh session holding 5: "−1 life" reads 04, and "+1 life at
  // 99" shows that adding 100 and then 1 stays at 99.
  const Case cases[] = {
      {"Hub", {.code = Code::WarpToScreen, .screen = 0, .node = 0}, {"warped to Hub · node $00", false, true}},
      {"Teleport", {.code = Code::WarpToScreen, .screen = 1, .node = 0x28}, {"warped to Gourdin · node $28", false, true}},
      {"screen 9", {.code = Code::WarpToScreen, .screen = 9, .node = 0},
       {"screen 9 is not an overworld screen (0..=8)", true, false}},
      {"zone door", {.code = Code::HubDoor, .screen = 1}, {"entering Gourdin", false, true}},
      {"no door", {.code = Code::HubDoor, .screen = 0}, {"screen 0 has no hub door (1..=8)", true, false}},
      {"level", {.code = Code::WarpToLevel, .level_id = 3}, {"level 3 live", false, true}},
      {"level 40", {.code = Code::WarpToLevel, .level_id = 40}, {"level 40 is not loaded", true, false}},
      {"clear", {.code = Code::ClearAllStages}, {"3 stages marked cleared"}},
      {"secret", {.code = Code::OpenSecretPaths}, {"secret paths opened"}},
      {"wipe", {.code = Code::WipeProgress}, {"progress wiped"}},
      {"untick", {.code = Code::SetShard, .shard = 2, .set = false}, {"ember shard 3 removed"}},
      {"tick", {.code = Code::SetShard, .shard = 2, .set = true}, {"ember shard 3 collected"}},
      {"−100 from 50", {.code = Code::AddCoins, .amount = -100}, {"coins 0000"},
       [](session::Session& s) { s.add_coins(50); }},
      {"+100 from 9950", {.code = Code::AddCoins, .amount = 100}, {"coins 9999"},
       [](session::Session& s) { s.add_coins(9950); }},
      {"+10", {.code = Code::AddCoins, .amount = 10}, {"coins 0010"}},
      {"+1 life at 99", {.code = Code::AddLives, .amount = 1}, {"lives 99"},
       [](session::Session& s) { s.add_lives(100); }},
      {"−1 life", {.code = Code::AddLives, .amount = -1}, {"lives 04"}},
      {"Fire", {.code = Code::SetPowerUp, .tier = 3}, {"power-up: Fire"}},
      {"Glidra", {.code = Code::SetPowerUp, .tier = 2}, {"power-up: Glidra"}},
      {"tier 7", {.code = Code::SetPowerUp, .tier = 7}, {"power-up tier 7 does not exist (0..=3)", true, false}},
      {"star on the map", {.code = Code::GiveStar}, {"a star only works inside a level", true, false}},
      {"star in a level", {.code = Code::GiveStar}, {"star"},
       [](session::Session& s) { ASSERT_TRUE(s.begin_level(3, 0)); }},
      {"save without a path", {.code = Code::SaveGame}, {"saved"}},
  };
  // Loaded once and passed by value to `host`, so each case works on its own copy of the store.
  const asset_store::AssetStore store = store_with_routes();
  for (const Case& c : cases) {
    // A new host per case keeps one case's coins, progress or warp from leaking into the next.
    GameHost game = host(store);
    c.before(game.session());
    // The case name in the message tells which row failed.
    EXPECT_EQ(run_debug_action(game, c.action), c.want) << c.name << ": " << run_debug_action(game, c.action).status;
  }
}

TEST(DebugActions, WarpWithoutNodeTablesFails) {
  asset_store::AssetStore store = test::load_session_kit();
  // Emptying the node tables makes the warp refuse. The check is that the session's text passes
  // through unchanged, marked failed and not warped.
  store.map_nodes = {};
  GameHost game = host(std::move(store));
  EXPECT_EQ(run_debug_action(game, {.code = Code::WarpToScreen, .screen = 1, .node = 0x28}),
            (DebugOutcome{"no overworld node table is loaded", true, false}));
}

TEST(DebugActions, SaveWritesTheFileOrSaysWhyItCouldNot) {
  const test::TempDir dir;
  GameHost saved = host(store_with_routes(), dir / "game.sav");
  EXPECT_EQ(run_debug_action(saved, {.code = Code::SaveGame}), (DebugOutcome{"saved"}));
  // A successful write leaves a 240-byte file at the given path.
  EXPECT_EQ(std::filesystem::file_size(dir / "game.sav"), 240u);

  // A folder stands where the file should go: the write fails with the system's text.
  std::filesystem::create_directories(dir / "taken.sav" / "inside");
  // The directory in the save's place makes the host's write fail.
  GameHost refused = host(store_with_routes(), dir / "taken.sav");
  const DebugOutcome outcome = run_debug_action(refused, {.code = Code::SaveGame});
  EXPECT_TRUE(outcome.failed);
  EXPECT_TRUE(outcome.status.starts_with("save failed: ")) << outcome.status;
  // The prefix must be followed by the system's own reason, not stand alone.
  EXPECT_GT(outcome.status.size(), std::string("save failed: ").size()) << outcome.status;
  // The failed write leaves the existing folder and its contents in place.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.sav" / "inside"));
}

TEST(DebugActionsInTheApp, StatusLineKeepsTheLastOutcomeAndNothingHappensWithoutAGame) {
  const test::TempDir empty;
  auto without = test::app_on_kit(empty.path(), false);
  ASSERT_EQ(without->game(), nullptr);
  // With no game, `apply_debug_action` returns before running anything, so the status stays unset.
  without->apply_debug_action(DebugAction{.code = Code::AddCoins, .amount = 10});
  EXPECT_FALSE(without->debug_panel().debug_status);

  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), true);
  ASSERT_NE(app->game(), nullptr);
  app->apply_debug_action(DebugAction{.code = Code::GiveStar});
  EXPECT_EQ(app->debug_panel().debug_status, "a star only works inside a level");
  EXPECT_TRUE(app->debug_panel().debug_status_is_error);
  // An empty request leaves both the text and the error flag from the star refusal.
  app->apply_debug_action(std::nullopt);
  EXPECT_EQ(app->debug_panel().debug_status, "a star only works inside a level");
  // A success clears the error flag; lives read 06 after +1 from a fresh session's 5.
  app->apply_debug_action(DebugAction{.code = Code::AddLives, .amount = 1});
  EXPECT_EQ(app->debug_panel().debug_status, "lives 06");
  EXPECT_FALSE(app->debug_panel().debug_status_is_error);
}

TEST(DebugActionsInTheApp, KeyHeldThroughASuccessfulWarpActsOnlyAfterAFreshPress) {
  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), true);
  const input::Button right = input::Button::key_named("ArrowRight");
  const input::Bindings& bindings = app->settings().bindings;
  input::InputState& input = app->input();

  // A refused warp leaves the held key alone.
  input.set(right, true);
  // Screen 9 is refused, so no block is set and the key still reads as held.
  app->apply_debug_action(DebugAction{.code = Code::WarpToScreen, .screen = 9, .node = 0});
  EXPECT_TRUE(input.action_states(bindings).right);

  app->apply_debug_action(DebugAction{.code = Code::WarpToScreen, .screen = 1, .node = 0x28});
  EXPECT_EQ(app->debug_panel().debug_status, "warped to Gourdin · node $28");
  EXPECT_FALSE(input.action_states(bindings).right);
  // A second read is still blocked, so the block lasts until the key is released and not just for
  // one read.
  EXPECT_FALSE(input.action_states(bindings).right);
  input.set(right, false);
  // Releasing and pressing again lifts the block.
  input.set(right, true);
  EXPECT_TRUE(input.action_states(bindings).right);

  // The same after a level warp, and the game's own ticks see nothing while the key stays held.
  app->apply_debug_action(DebugAction{.code = Code::WarpToLevel, .level_id = 3});
  EXPECT_EQ(app->debug_panel().debug_status, "level 3 live");
  // A level warp blocks the still-held key the same way as a screen warp.
  EXPECT_FALSE(input.action_states(bindings).right);
}

TEST(DebugActionsInTheApp, F1OpensAndClosesThePanel) {
  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), true);
  const auto frame_with = [&](const char* key) {
    FrameEvents events;
    events.now_ns = 1'000'000;
    // Each frame carries the key's press and its release, so the panel toggles once per frame.
    events.keys.push_back({key, true, false});
    events.keys.push_back({key, false, false});
    FrameRequests requests;
    app->begin_frame(events, requests);
    app->end_frame(events, requests);
  };
  frame_with("F1");
  EXPECT_TRUE(app->debug_open());
  frame_with("F1");
  EXPECT_FALSE(app->debug_open());
}

TEST(DebugActionsInTheApp, LevelListIsBuiltWhenTheGameLoads) {
  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), true);
  // All 32 level ids 0..31 load in this kit; entry 5 follows "L{:02} {stem}" with stem "06".
  ASSERT_EQ(app->debug_panel().warp_levels.size(), 32u);
  EXPECT_EQ(app->debug_panel().warp_levels[5].label, "L05 06");
}

}  // namespace
}  // namespace orv2::desktop::app

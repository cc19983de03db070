/*
 * Checks the debug panel's model functions, which build the text and values the widgets show,
 * without drawing anything. Most tests build a Session over store_with_routes and move it into one
 * mode, either through Session's own calls or by assigning its state directly. They then compare
 * labels, mode blocks, readouts and summaries with exact strings. The summary tests fix which copy
 * of progress counts: the map's on the overworld, the level's inside a level, and the session's
 * elsewhere. The warp tests edit a loaded asset store in place to get failed levels, empty
 * graphics stems and removed levels.
 */
#include "desktop/app/debug_panel.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "core/castle/castle_door.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::desktop::app {
namespace {

using session::Session;
using session::SessionMode;

// Route stages at progress bytes 3 and 6 (the second named by two nodes), a node without a level,
// and a node whose progress index lies past the 42-byte block.
asset_store::AssetStore store_with_routes() {
  // Stages are counted by distinct progress byte, so bytes 3, 6 and 50 make the three stages the
  // summary test expects. Node 13 adds none because it repeats byte 6, and node 14 is left out by
  // its level 254.
  test::MapFixture map;
  map.level(45, 3).progress_index(45, 3);
  map.level(12, 4).progress_index(12, 6);
  map.level(13, 4).progress_index(13, 6);
  map.level(14, 254).progress_index(14, 8);
  map.level(15, 7).progress_index(15, 50);
  return test::load_session_kit(test::with_map_tables(test::session_kit(), map));
}

// std::get throws std::bad_variant_access when the session is in another mode, so these helpers
// are used only after entering the matching mode.
level::LevelContext& level_of(Session& s) { return *std::get<std::unique_ptr<level::LevelContext>>(s.state); }
map_sim::MapSim& map_of(Session& s) { return *std::get<std::unique_ptr<map_sim::MapSim>>(s.state); }

// The cases sit on each boundary of the screen ranges: zone names up to 8, coin rooms 9 to 12,
// bell rooms 13 and 14, and any other byte shown as a plain screen number, up to 255.
TEST(DebugPanelLabels, ZoneOrRoomLabelNamesZonesRoomsAndOtherScreens) {
  const std::pair<std::uint8_t, const char*> cases[] = {
      {0, "Hub"},          {1, "Gourdin"},       {4, "Astrel"},         {8, "Castle"},
      {9, "coin room 9"},  {12, "coin room 12"}, {13, "bell room 13"},  {14, "bell room 14"},
      {15, "screen 15"},   {255, "screen 255"},
  };
  // int{screen} makes a failure message print the byte as a number rather than as a character.
  for (const auto& [screen, want] : cases) EXPECT_EQ(zone_or_room_label(screen), want) << int{screen};
}

// Only the last path component counts: "v1.2/cave" ignores the dot in its directory, while
// "dir/.hidden" gives an empty stem because the name starts with its first dot.
TEST(DebugPanelLabels, GraphicsStemKeepsTheNameBeforeItsFirstDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"gfx/levels/05.2bpp", "05"}, {"a/b/tiles.lz.bin", "tiles"}, {"plain", "plain"}, {"dir/name", "name"},
      {"name.ext", "name"},         {"v1.2/cave", "cave"},          {"dir/.hidden", ""}, {"", ""},
      {"dir/", ""},
  };
  for (const auto& [file, want] : cases) EXPECT_EQ(graphics_stem(file), want) << file;
}

// "Gourdin · node $28" shows that the scene label writes the node in hex after a dollar sign (0x28
// is given to warp_to_screen).
TEST(DebugPanelLabels, SceneLabelForEveryMode) {
  struct Case {
    const char* want;
    std::function<void(Session&)> enter;
  };
  const Case cases[] = {
      {"title", [](Session& s) { s.reset_to_title(); }},
      {"loading file select", [](Session& s) { s.state = session::LoadingInterlude{}; }},
      {"file select", [](Session& s) { s.start_file_select(); }},
      {"demo 2", [](Session& s) { ASSERT_TRUE(s.start_attract_demo(2)); }},
      {"Gourdin · node $28", [](Session& s) { ASSERT_TRUE(s.warp_to_screen(1, 0x28)); }},
      {"coin room 9 · node $", [](Session& s) { s.enter_coin_room(9); }},
      {"level 3", [](Session& s) { ASSERT_TRUE(s.begin_level(3, 0)); }},
      {"castle reveal 1B", [](Session& s) { s.start_castle_reveal(castle::CastleDoor::make({}), 8, 0, 0); }},
      {"game over", [](Session& s) { s.state = std::make_unique<session::GameOverScreen>(); }},
  };
  for (const Case& c : cases) {
    // A fresh session per case keeps one mode's leftovers out of the next case.
    Session s = Session::create(store_with_routes());
    c.enter(s);
    // The coin room's node is whatever its door is; only the start of that label is fixed.
    EXPECT_TRUE(scene_label(s).starts_with(c.want)) << c.want << " / " << scene_label(s);
  }
}

// Bytes are formatted in fixed widths: random_1 0xAB reads "RNG AB", the game-over timer 7 reads
// "Fade 007", and shard mask 0x05 reads as six binary digits, "000101".
TEST(DebugPanelReadouts, ModeBlocksNameTheModeAndItsValues) {
  using Kind = ModeLine::Kind;
  Session s = Session::create(store_with_routes());
  s.reset_to_title();
  ModeBlock block = mode_block(s);
  EXPECT_EQ(block.heading, "Title");
  EXPECT_EQ(block.lines, (std::vector<ModeLine>{{Kind::Readout, "Timer 0540"}}));

  ASSERT_TRUE(s.warp_to_screen(2, 33));
  map_of(s).clocks.random_1 = 0xAB;
  block = mode_block(s);
  EXPECT_EQ(block.heading, "Overworld");
  EXPECT_EQ(block.lines, (std::vector<ModeLine>{{Kind::Readout, "Screen 2  node 33"},
                                                {Kind::Readout, "Camera 0, 0  RNG AB"}}));

  s.start_castle_reveal(castle::CastleDoor::make({}), 8, 0, 0);
  block = mode_block(s);
  EXPECT_EQ(block.heading, "Castle reveal");
  EXPECT_EQ(block.lines, (std::vector<ModeLine>{{Kind::Readout, "State 1B  menu 0  fade E4/D0"}}));

  auto over = std::make_unique<session::GameOverScreen>();
  over->player.timer = 7;
  over->player.shard_mask = 0x05;
  s.state = std::move(over);
  block = mode_block(s);
  EXPECT_EQ(block.heading, "Game over");
  EXPECT_EQ(block.lines, (std::vector<ModeLine>{{Kind::Readout, "Fade 007  shards 000101"}}));
}

// The four states 0, 1, 2 and 200 show that any state from 2 up reads "Active". The position joins
// the hi and lo bytes: x 0x01,0x02 gives 0x102 = 258, and y 0x00,0x30 gives 48.
TEST(DebugPanelReadouts, LevelBlockListsSlotsAndOnlyNamesUnportedHandlersWhenThereAreAny) {
  using Kind = ModeLine::Kind;
  Session s = Session::create(store_with_routes());
  ASSERT_TRUE(s.begin_level(3, 0));
  level::LevelContext& level = level_of(s);
  level.player.x = 300;
  level.player.y = 40;
  level.player.speed = 0x8A;
  level.player.vertical_index = 0x1C;
  level.player.paused = 1;
  // Emptying every slot first leaves the other twelve of the sixteen at Inactive (0, 0), so only
  // the four set here differ.
  level.objects.slots = {};
  const std::uint8_t states[] = {0, 1, 2, 200};
  for (std::size_t i = 0; i < 4; ++i) level.objects.slots[i].state = states[i];
  level.objects.slots[3].x_hi = 0x01;
  level.objects.slots[3].x_lo = 0x02;
  level.objects.slots[3].y_hi = 0x00;
  level.objects.slots[3].y_lo = 0x30;
  // With no unported keys the block has exactly five lines, ending with the easy-mode line; adding
  // keys appends a sixth, Text line that lists them.
  level.objects.unported_keys.clear();

  ModeBlock block = mode_block(s);
  EXPECT_EQ(block.heading, "Level 3");
  ASSERT_EQ(block.lines.size(), 5u);
  EXPECT_EQ(block.lines[0], (ModeLine{Kind::Readout, "Player 300, 40  velocity 8A/1C"}));
  EXPECT_TRUE(block.lines[2].text.ends_with("game pause true")) << block.lines[2].text;
  EXPECT_EQ(block.lines[3], (ModeLine{Kind::ObjectSlots, "Object slots"}));
  EXPECT_EQ(block.lines[4], (ModeLine{Kind::Readout, "Easy mode: false"}));
  ASSERT_EQ(block.object_slots.size(), 16u);
  EXPECT_EQ(block.object_slots[0], "00: Inactive (0, 0)");
  EXPECT_EQ(block.object_slots[1], "01: Standby (0, 0)");
  EXPECT_EQ(block.object_slots[2], "02: Active (0, 0)");
  EXPECT_EQ(block.object_slots[3], "03: Active (258, 48)");

  level.objects.unported_keys = {7, 300000};
  block = mode_block(s);
  EXPECT_EQ(block.lines.back(), (ModeLine{Kind::Text, "Unported handlers: [7, 300000]"}));
}

// The second member of chosen_slot picks the slot: 2 reads "Some(2)" and "pipe C", and 0 reads
// "pipe A".
TEST(DebugPanelReadouts, SoundLineShowsTheLivesByteAndTheChosenSlot) {
  Session s = Session::create(store_with_routes());
  s.counters.lives = 0x05;
  s.sound.current_song = 7;
  EXPECT_EQ(sound_readout(s), "Song 7  |  lives 05  |  slot None");
  s.chosen_slot = {1, 2};
  EXPECT_EQ(sound_readout(s), "Song 7  |  lives 05  |  slot Some(2)");
  EXPECT_EQ(save_button_label(&s), "Save to pipe C");
  s.chosen_slot = {1, 0};
  EXPECT_EQ(save_button_label(&s), "Save to pipe A");
  s.tick_count = 1234;
  EXPECT_EQ(tick_readout(s, 3), "Tick 1234  |  zoom 3×");
}

// With nullptr every readout falls back to zeros, the first power-up tier and the generic save
// label.
TEST(DebugPanelSummary, WithoutAGameEverythingReadsZero) {
  const DebugSummary summary = debug_summary(nullptr);
  EXPECT_EQ(summary_readout(summary), "no game loaded  ·  coins 0000  ·  lives 00");
  EXPECT_EQ(stages_readout(nullptr, summary.progress), "0/0 stages cleared");
  for (std::size_t i = 0; i < SHARD_LEVELS.size(); ++i) EXPECT_FALSE(shard_held(summary.progress, i)) << i;
  EXPECT_EQ(summary.power_up, POWER_UP_BUTTONS[0].tier);  // "Small"
  EXPECT_EQ(save_button_label(nullptr), "Save slots");
}

TEST(DebugPanelSummary, ValuesFollowTheCurrentModesCopy) {
  Session s = Session::create(store_with_routes());
  s.add_lives(200);
  s.add_coins(1234);
  // 200 added lives read as "lives 99", and the 1234 coins as four digits.
  EXPECT_EQ(summary_readout(debug_summary(&s)), "Hub · node $00  ·  coins 1234  ·  lives 99");

  // On the overworld the map's copy counts, not the session's own.
  map_of(s).progress[3] = 0x80;
  map_of(s).progress[9] = 0x80;  // shard 2
  map_of(s).room_index = 3;
  // The session's own byte 6 is set here but ignored: only the map's byte 3 makes the 1 in "1/3".
  s.progress[6] = 0x80;
  DebugSummary summary = debug_summary(&s);
  // Three route stages; byte 50 lies past the block and never counts as cleared.
  EXPECT_EQ(stages_readout(&s, summary.progress), "1/3 stages cleared");
  EXPECT_TRUE(shard_held(summary.progress, 1));
  EXPECT_FALSE(shard_held(summary.progress, 0));
  EXPECT_EQ(summary.power_up, 3);

  // In a level the level's copy counts.
  ASSERT_TRUE(s.warp_to_level(3));
  level::LevelContext& level = level_of(s);
  // The level's copy is emptied first, so that only the two bytes set below are set.
  level.player.progress = {};
  level.player.progress[6] = 0x80;
  level.player.progress[5] = 0x80;
  level.player.power = 2;
  summary = debug_summary(&s);
  EXPECT_EQ(summary.label, "level 3");
  EXPECT_EQ(stages_readout(&s, summary.progress), "1/3 stages cleared");
  EXPECT_TRUE(shard_held(summary.progress, 0));
  EXPECT_FALSE(shard_held(summary.progress, 1));
  EXPECT_EQ(summary.power_up, 2);

  // Elsewhere the session's own.
  s.reset_to_title();
  // At the title the session's progress is emptied, so no stage reads cleared. The total stays 3
  // because it comes from the map tables, not from progress.
  s.progress = {};
  s.counters.power_up = 1;
  summary = debug_summary(&s);
  EXPECT_EQ(stages_readout(&s, summary.progress), "0/3 stages cleared");
  EXPECT_EQ(summary.power_up, 1);
}

// Level 4 failed to load (it is stored as an error string), level 6 has an empty graphics file,
// and level 31 is removed. Of ids 0 to 30 only 4 is dropped, which leaves 30 entries, and level
// 6's label keeps the space before its empty stem.
TEST(DebugPanelWarp, LevelListSkipsFailedLevelsAndKeepsTheSpaceOfAnEmptyStem) {
  asset_store::AssetStore store = test::load_session_kit();
  store.levels[4] = std::string("levels/level04.manifest.json: broken");
  std::get<level_docs::LevelAssets>(store.levels.at(6)).manifest.graphics.file = "";
  store.levels.erase(31);
  const std::vector<WarpLevel> levels = warp_level_list(store);
  ASSERT_EQ(levels.size(), 30u);
  // The kit's graphics files are numbered from 1: level 5's is "gfx/levels/06.2bpp".
  EXPECT_EQ(levels[0].label, "L00 01");
  EXPECT_EQ(levels[4].id, 5);
  EXPECT_EQ(levels[4].label, "L05 06");
  EXPECT_EQ(levels[5].id, 6);
  EXPECT_EQ(levels[5].label, "L06 ");
  EXPECT_EQ(levels.back().id, 30);
}

// Node bytes 254 and 255 read as path points, and a node index past the table (6, 200) has no
// description. Unlike the warp list, no space is added for a failed level (4), an empty stem (6's
// "gfx/.2bpp") or an absent level (40).
TEST(DebugPanelWarp, NodeDescriptions) {
  asset_store::AssetStore store = test::load_session_kit();
  store.levels[4] = std::string("broken");
  std::get<level_docs::LevelAssets>(store.levels.at(6)).manifest.graphics.file = "gfx/.2bpp";
  const std::vector<std::uint8_t> nodes = {254, 255, 4, 6, 5, 40};
  const std::pair<std::uint8_t, std::optional<std::string>> cases[] = {
      {0, "path point"}, {1, "path point"}, {2, "→ L4"},      {3, "→ L6"},
      {4, "→ L5 06"},    {5, "→ L40"},      {6, std::nullopt}, {200, std::nullopt},
  };
  for (const auto& [node, want] : cases) EXPECT_EQ(node_description(store, nodes, node), want) << int{node};
  // Without node tables no node has a description.
  EXPECT_EQ(node_description(store, {}, 0), std::nullopt);
}

// The shard boxes must use the same progress bytes as save::kShardProgressBytes, index for index.
// Power-up tiers past the named four read "?".
TEST(DebugPanelTables, SlotNamesShardBoxesAndPowerUpNames) {
  EXPECT_STREQ(slot_state_name(0), "Inactive");
  EXPECT_STREQ(slot_state_name(1), "Standby");
  EXPECT_STREQ(slot_state_name(2), "Active");
  EXPECT_STREQ(slot_state_name(255), "Active");
  EXPECT_EQ(shard_label(0), "Shard 1 · L5");
  EXPECT_EQ(shard_label(2), "Shard 3 · L23");
  EXPECT_EQ(shard_label(5), "Shard 6 · L13");
  for (std::size_t i = 0; i < SHARD_LEVELS.size(); ++i) {
    EXPECT_EQ(SHARD_LEVELS[i].progress_byte, save::kShardProgressBytes[i]) << i;
  }
  const char* names[] = {"Small", "Super", "Glidra", "Fire", "?"};
  for (std::uint8_t tier = 0; tier < 5; ++tier) EXPECT_STREQ(power_up_name(tier), names[tier]);
}

}  // namespace
}  // namespace orv2::desktop::app

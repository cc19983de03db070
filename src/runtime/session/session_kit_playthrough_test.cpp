// The asset kit played the way a player plays it, through the buttons only: the title, a new
// game, the overworld's walk past two stages, the castle's gate reached and left, the door into
// zone 1 and back out to the hub, and the first stage: run into its pit for a life, then run,
// stomp and jump through to its exit for a clear and a save. Then zone 1's boss stage: three
// stomps beat the boss, its Ember Shard flies to the castle gate and the map returns with it
// saved. A second part starts from a save file one shard short of six: the boss again, the
// sixth shard opens the gate, and the castle leads into its final room, where three stomps beat
// the king; he walks out, the final walk (its buttons made up by the game) drops the player off
// the room's edge, the screen fades and the ending plays. Each step holds some buttons for some
// ticks (or until what it waits for shows) and then checks what the player would see.

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/save/save_image.hpp"
#include "runtime/session/session.hpp"
#include "tests/support/asset_kit.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/kit_boss.hpp"
#include "tests/support/kit_levels.hpp"
#include "tests/support/kit_world.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/session_picture.hpp"

namespace orv2::session {
namespace {

using namespace test::kit_world;
namespace course = test::kit_course;
using Until = std::function<bool(const Session&)>;
using Check = std::function<void(const Session&)>;

struct Step {
  std::string_view what;  // what the player does
  joypad::Joypad held;    // the buttons held
  int ticks;              // ticks held; with `until`, the most ticks to wait for it
  Until until = nullptr;  // the step ends as soon as this holds, and fails when it never does
  Check check = nullptr;  // what the player sees at the step's end
};

const joypad::Joypad kUp = test::buttons(false, false, true);

Until in(SessionMode mode) {
  return [mode](const Session& s) { return s.mode() == mode; };
}

// The cursor stands still at `node` of `screen`, the map taking buttons again.
Until standing_at(std::uint8_t screen, std::uint8_t node) {
  return [=](const Session& s) {
    const map_sim::MapSim* map = s.overworld();
    const Interludes& i = s.interludes;
    return s.mode() == SessionMode::Overworld && map->screen == screen && map->node == node &&
           map->walk.walking == 0 && !s.transition && i.arrival.flag == 0 && i.room_pause.flag == 0 &&
           i.bell_room_exit.flag == 0 && !s.pending_start;
  };
}

constexpr std::size_t kFirstStageByte = 1;  // the first stage's progress byte
constexpr std::size_t kBossStageByte = 5;   // the boss stage's, which holds its Ember Shard
constexpr std::uint8_t kFinalRoom = 6;      // the room of the castle's final level

const joypad::Joypad kRun = test::buttons(true, false, false, false, false, true);
const joypad::Joypad kRunJump = test::buttons(true, false, false, false, true, true);

const level::LevelContext& level_of(const Session& s) {
  return *std::get<std::unique_ptr<level::LevelContext>>(s.state);
}

// The live level's player has run as far as level x `x` (the middle of its sprite).
Until ran_to(int x) {
  return [x](const Session& s) { return s.mode() == SessionMode::Level && level_of(s).player.x + 8 >= x; };
}

// The player's middle is over metatile columns `first` to `last`.
void over_columns(const Session& s, int first, int last) {
  const int column = (level_of(s).player.x + 8) / 16;
  EXPECT_GE(column, first);
  EXPECT_LE(column, last);
}

// The boss room: the boss is its object in slot 0.
const objects::ObjectSlot& room_boss(const Session& s) {
  return level_of(s).objects.slots[0];
}

Until in_boss_room() {
  return [](const Session& s) { return s.mode() == SessionMode::Level && level_of(s).camera.room >= 16; };
}

// The boss stands on the room's floor, between its climb out of the ground and its sinking back.
Until boss_standing() {
  return [](const Session& s) {
    const objects::ObjectSlot& boss = room_boss(s);
    return in_boss_room()(s) && (boss.phase == 5 || boss.phase == 7) &&
           boss.screen_y == test::kit_boss::kFloorY;
  };
}

// The live level's player has walked back left to level x `x` (the middle of its sprite).
Until ran_back_to(int x) {
  return [x](const Session& s) { return s.mode() == SessionMode::Level && level_of(s).player.x + 8 <= x; };
}

// The boss has sunk out of sight under the floor.
Until boss_underground() {
  return [](const Session& s) {
    return in_boss_room()(s) && room_boss(s).screen_y > test::kit_boss::kFloorY + 24;
  };
}

// The boss shows its flat picture: a stomp hurt it.
Until boss_pressed_flat() {
  return [](const Session& s) { return in_boss_room()(s) && room_boss(s).phase == 1; };
}

Check boss_health_is(int health) {
  return [health](const Session& s) {
    EXPECT_EQ(level_of(s).objects.boss.room_health, health);
    EXPECT_EQ(level_of(s).player.hurt, 0);
  };
}

// The final room's king has woken: the flame has dropped onto him and his fight has begun.
Until king_awake() {
  return [](const Session& s) {
    return in_boss_room()(s) && room_boss(s).phase >= 3 && room_boss(s).phase <= 7;
  };
}

// The king walks at the player and has come within `reach` pixels of them.
Until king_walks_up_within(int reach) {
  return [reach](const Session& s) {
    if (!in_boss_room()(s)) return false;
    const level::LevelContext& level = level_of(s);
    const objects::ObjectSlot& king = room_boss(s);
    const int across = int{king.screen_x} - int{level.objects.room.player_screen_x};
    const bool toward = (king.phase == 4 && across > 0) || (king.phase == 5 && across < 0);
    return toward && std::abs(across) < reach;
  };
}

Until boss_health_down_to(int health) {
  return [health](const Session& s) {
    return s.mode() == SessionMode::Level && level_of(s).objects.boss.room_health == health;
  };
}

// The player's x in the room's screen space has reached `x` (running right) or fallen to it
// (running left).
Until player_screen_x_reached(int x, bool rightward) {
  return [=](const Session& s) {
    if (!in_boss_room()(s)) return false;
    const int px = level_of(s).objects.room.player_screen_x;
    return rightward ? px >= x : px <= x;
  };
}

Until final_walk_began() {
  return [](const Session& s) {
    return s.mode() == SessionMode::Level && level_of(s).camera.room_value == level::kRoomValueFinalWalk;
  };
}

Until level_phase_is(std::uint8_t kind) {
  return
      [kind](const Session& s) { return s.mode() == SessionMode::Level && level_of(s).phase.kind == kind; };
}

Check unhurt(std::uint8_t health) {
  return [health](const Session& s) {
    EXPECT_EQ(level_of(s).objects.boss.room_health, health);
    EXPECT_EQ(level_of(s).player.hurt, 0);
    EXPECT_EQ(s.lives(), 5);
  };
}

Until door_menu(std::uint8_t menu) {
  return [menu](const Session& s) {
    return s.mode() == SessionMode::CastleReveal && std::get<castle::CastleDoor>(s.state).menu == menu;
  };
}

// The castle screen shows the won Ember Shard on its way down.
Until shard_flying() {
  return [](const Session& s) {
    if (s.mode() != SessionMode::CastleReveal) return false;
    const castle::CastleDoor& door = std::get<castle::CastleDoor>(s.state);
    return door.state == castle::kDoorPlacement && door.sprite_shown != 0 && door.player_y == 48;
  };
}

Until file_select_standing() {
  return [](const Session& s) {
    return s.mode() == SessionMode::FileSelect &&
           std::get<front_end::FileSelect>(s.state).state == front_end::kFileSelectStanding;
  };
}

// The picture on screen equals tests/golden/<name>.png.
Check shows(std::string_view name) {
  return [name](const Session& s) { EXPECT_EQ(test::compare_golden(test::session_picture(s), name), ""); };
}

Check all_of(std::vector<Check> checks) {
  return [checks = std::move(checks)](const Session& s) {
    for (const Check& c : checks) c(s);
  };
}

// Runs the parts of a script one after the other.
void run(test::SessionDriver& d, const std::vector<std::vector<Step>>& parts) {
  for (const std::vector<Step>& part : parts) {
    for (const Step& step : part) {
      SCOPED_TRACE(step.what);
      int ticks = 0;
      if (step.until) {
        while (ticks < step.ticks && !step.until(d.session)) d.tick(step.held), ++ticks;
        ASSERT_TRUE(step.until(d.session)) << "still waiting after " << ticks << " ticks";
      } else {
        d.hold(step.held, step.ticks);
      }
      if (step.check) step.check(d.session);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// The zone boss by buttons, from its stage node on: run into the room, and three times wait for
// the boss to stand and jump onto it; the last stomp sends its Ember Shard to the castle.
// `standing` checks the picture of the boss standing for the first time.
std::vector<Step> boss_fight(Check standing = nullptr) {
  const joypad::Joypad none = test::kNoButtons;
  return {
      {"A starts the boss stage", test::kA, 1},
      {"the stage goes live", none, 100, in(SessionMode::Level)},
      {"B and Right run through the first screen into the boss room", kRun, 400, in_boss_room()},
      {"Left walks a few steps back", test::kLeft, 60, ran_back_to(test::kit_boss::kJumpFromX)},
      {"the boss rises out of the ground and stands", none, 600, boss_standing(), standing},
      {"A, B and Right jump onto it", kRunJump, 60, boss_pressed_flat(), boss_health_is(4)},
      {"Left walks back while it flashes", test::kLeft, 60, ran_back_to(test::kit_boss::kJumpFromX)},
      {"it sinks into the ground", none, 300, boss_underground()},
      {"it rises again and stands", none, 300, boss_standing()},
      {"a second jump onto it", kRunJump, 60, boss_pressed_flat(), boss_health_is(2)},
      {"Left walks back", test::kLeft, 60, ran_back_to(test::kit_boss::kJumpFromX)},
      {"", none, 300, boss_underground()},
      {"", none, 300, boss_standing()},
      {"the third jump beats it, and its Ember Shard flies to the castle", kRunJump, 60,
       in(SessionMode::CastleReveal),
       [](const Session& s) {
         EXPECT_EQ(std::get<castle::CastleDoor>(s.state).state, castle::kDoorPlacementEntry);
         EXPECT_EQ(s.progress[kBossStageByte], 0x00) << "the shard is placed when it lands";
       }},
  };
}

asset_store::AssetStore kit_store() {
  auto store = asset_store::AssetStore::load(test::asset_kit().source(), [](std::string_view) {});
  return std::move(*store);
}

TEST(SessionKitPlaythrough, FromTheTitleToTheCastlesFinalRoomByButtons) {
  test::SessionDriver d(kit_store());
  d.session.reset_to_title();
  const joypad::Joypad none = test::kNoButtons;

  const std::vector<Step> to_the_boss = {
      {"the title waits out its quiet frames", none, 64, nullptr,
       all_of({[](const Session& s) { EXPECT_EQ(s.mode(), SessionMode::Title); }, shows("kit_title")})},
      {"Start leaves the title", test::kStart, 1},
      {"the file select comes up", none, 200, file_select_standing()},
      {"Down takes the first slot's pipe to a new game", test::kDown, 1},
      {"the map fades in at the start", none, 200, standing_at(0, kStartNode),
       all_of({[](const Session& s) {
                 EXPECT_EQ(s.chosen_slot, (FlaggedByte{1, 0}));
                 EXPECT_EQ(s.lives(), 5);
                 EXPECT_EQ(s.coins(), 0);
               },
               shows("kit_map_start")})},
      {"Right walks to the first stage", test::kRight, 1},
      {"the cursor arrives there", none, hub_walk_frames(4) + 10, standing_at(0, kFirstStageNode)},
      {"Right walks on to the second stage", test::kRight, 1},
      {"the map scrolls along", none, hub_walk_frames(5) + 10, standing_at(0, kSecondStageNode),
       [](const Session& s) {
         EXPECT_EQ(s.overworld()->scroll_x, 21);
         EXPECT_EQ(s.overworld()->cursor_x, 75);
       }},
      {"Up walks to the castle", kUp, 1},
      {"the cursor stands at its gate", none, hub_walk_frames(4) + 10, standing_at(0, kCastleNode),
       shows("kit_map_castle_node")},
      {"A goes to the castle", test::kA, 1, nullptr,
       [](const Session& s) { EXPECT_TRUE(in(SessionMode::CastleReveal)(s)); }},
      {"the player walks up to the gate", none, 200, door_menu(2),
       all_of(
           {[](const Session& s) { EXPECT_EQ(std::get<castle::CastleDoor>(s.state).shards_placed_count, 0); },
            shows("kit_castle_gate")})},
      {"A without the six Ember Shards leaves the gate shut", test::kA, 1, nullptr,
       [](const Session& s) { EXPECT_TRUE(door_menu(2)(s)); }},
      {"Down turns back", test::kDown, 1},
      {"the player walks away and the map returns", none, 300, standing_at(0, kCastleNode),
       [&d](const Session& s) {
         EXPECT_EQ(s.save_image.slots[0].kind, kCastleNode);
         EXPECT_GE(d.saves_due, 1);
       }},
      {"Down walks back to the second stage", test::kDown, 1},
      {"", none, hub_walk_frames(4) + 10, standing_at(0, kSecondStageNode)},
      {"Right walks to the door of zone 1, which opens by itself", test::kRight, 1},
      {"the walk into the zone ends at its arrival node", none, 400, standing_at(1, kZoneArrivalNode),
       shows("kit_zone_1")},
      {"Up climbs to the boss stage", kUp, 1},
      {"", none, 80, standing_at(1, kBossNode)},
      {"Down walks back", test::kDown, 1},
      {"", none, 80, standing_at(1, kZoneArrivalNode)},
      {"Down again leaves the zone", test::kDown, 1},
      {"the walk out ends at the door's return node on the hub", none, 300, standing_at(0, kZoneReturnNode)},
      {"Left walks to where the zone's boss route ends", test::kLeft, 1},
      {"", none, hub_walk_frames(5) + 10, standing_at(0, kBossRouteNode)},
      {"Up walks back to the second stage", kUp, 1},
      {"", none, hub_walk_frames(4) + 10, standing_at(0, kSecondStageNode)},
      {"Left walks back to the first stage", test::kLeft, 1},
      {"", none, hub_walk_frames(5) + 10, standing_at(0, kFirstStageNode)},
      {"A starts the first stage", test::kA, 1, nullptr,
       [](const Session& s) {
         ASSERT_TRUE(s.pending_start);
         EXPECT_EQ(s.pending_start->level_id, kFirstStageLevel);
       }},
      {"the map whitens and the stage goes live", none, 100, in(SessionMode::Level),
       [](const Session& s) {
         EXPECT_EQ(level_of(s).objects.setup.level, kFirstStageLevel);
         EXPECT_EQ(s.lives(), 5);
       }},
      {"B and Right run up to the walker", kRun, 300, ran_to(course::kWalkerX - 65)},
      {"a short hop lands on it", kRunJump, 6},
      {"the run goes on into the pit", kRun, 400,
       [](const Session& s) { return s.mode() == SessionMode::Level && level_of(s).player.hurt != 0; },
       [](const Session& s) { over_columns(s, course::kPitFirstColumn, course::kPitLastColumn); }},
      {"the player falls and the map returns at the first stage", none, 800, standing_at(0, kFirstStageNode),
       [](const Session& s) {
         EXPECT_EQ(s.lives(), 4);
         EXPECT_EQ(s.overworld()->progress[kFirstStageByte] & 0x80, 0) << "not cleared";
       }},
      {"A starts the first stage again", test::kA, 1},
      {"", none, 100, in(SessionMode::Level), [](const Session& s) { EXPECT_EQ(s.lives(), 4); }},
      {"B and Right run up to the walker", kRun, 300, ran_to(course::kWalkerX - 65)},
      {"a short hop lands on it", kRunJump, 6},
      {"the run goes on to the pit's edge", kRun, 200, ran_to(course::kPitFirstColumn * 16 - 66),
       [](const Session& s) {
         EXPECT_NE(level_of(s).objects.defeat_count, 0) << "the walker stomped";
         EXPECT_EQ(level_of(s).player.hurt, 0);
       }},
      {"A held jumps the pit", kRunJump, 25},
      {"the run goes on to the hopper", kRun, 200, ran_to(course::kHopperX - 78)},
      {"A held jumps it", kRunJump, 25},
      {"the run goes on to the pipe", kRun, 200, ran_to(course::kPipeColumn * 16 - 78)},
      {"A held jumps the pipe, the flier and the fast walker", kRunJump, 25},
      {"the run ends in the exit", kRun, 300,
       [](const Session& s) { return s.mode() == SessionMode::Level && level_of(s).player.level_clear != 0; },
       [](const Session& s) {
         EXPECT_EQ(level_of(s).player.hurt, 0);
         over_columns(s, course::kExitColumn, course::kExitColumn);
       }},
      {"the clear plays out and the map returns at the first stage", none, 1500,
       standing_at(0, kFirstStageNode),
       [&d](const Session& s) {
         EXPECT_EQ(s.overworld()->progress[kFirstStageByte] & 0x80, 0x80) << "cleared";
         EXPECT_EQ(s.counters.stages, 0x01);
         EXPECT_EQ(s.lives(), 4);
         EXPECT_EQ(s.save_image.slots[0].stage_counter, 0x01);
         EXPECT_EQ(s.save_image.slots[0].lives, 0x04);
         ASSERT_FALSE(d.saves.empty());
         EXPECT_EQ(d.saves.back().stage_counter, 0x01);
       }},
      {"Right walks to the second stage", test::kRight, 1},
      {"", none, hub_walk_frames(5) + 10, standing_at(0, kSecondStageNode)},
      {"Right walks into zone 1", test::kRight, 1},
      {"", none, 400, standing_at(1, kZoneArrivalNode)},
      {"Up climbs to the boss stage", kUp, 1},
      {"", none, 80, standing_at(1, kBossNode)},
  };
  const std::vector<Step> after_the_boss = {
      {"the shard falls in from the top of the screen", none, 300, shard_flying(), shows("kit_shard_flight")},
      {"it lands in its place by the gate", none, 300, door_menu(1)},
      {"the map returns on the hub, where the boss's route ends", none, 1500, standing_at(0, kBossRouteNode),
       [&d](const Session& s) {
         EXPECT_EQ(s.overworld()->progress[kBossStageByte], 0x80);
         EXPECT_EQ(s.counters.stages, 0x02);
         EXPECT_EQ(s.lives(), 4);
         ASSERT_FALSE(d.saves.empty());
         EXPECT_EQ(d.saves.back().data[kBossStageByte], 0x80) << "the shard saved";
         EXPECT_EQ(d.saves.back().stage_counter, 0x02);
       }},
  };
  run(d, {to_the_boss, boss_fight(shows("kit_boss_room")), after_the_boss});
  EXPECT_TRUE(d.messages.empty()) << d.messages.front();
  if (::testing::Test::HasFatalFailure()) return;

  // The second part starts from a save file one shard short of six, as a player who has beaten
  // the other zones' bosses has it (the kit's world has no other zones to walk to).
  test::SessionDriver p(kit_store());
  const auto saved = save::SaveImage::from_bytes(test::kit_save_one_shard_short());
  ASSERT_TRUE(saved.has_value()) << saved.error();
  p.session.save_image = *saved;
  p.session.reset_to_title();
  const std::vector<Step> to_the_last_boss = {
      {"the title waits out its quiet frames", none, 64},
      {"Start leaves the title", test::kStart, 1},
      {"the file select comes up, the first slot's board showing its five cleared stages", none, 200,
       file_select_standing(), shows("kit_file_select_saved")},
      {"Down takes the first slot's pipe into the saved game", test::kDown, 1},
      {"the map fades in at the second stage", none, 200, standing_at(0, kSecondStageNode),
       [](const Session& s) {
         EXPECT_EQ(s.chosen_slot, (FlaggedByte{1, 0}));
         EXPECT_EQ(s.lives(), 5);
         EXPECT_EQ(s.counters.stages, 0x05);
         EXPECT_EQ(s.overworld()->progress[kBossStageByte], 0x00) << "zone 1's shard still to win";
       }},
      {"Right walks into zone 1", test::kRight, 1},
      {"", none, 400, standing_at(1, kZoneArrivalNode)},
      {"Up climbs to the boss stage", kUp, 1},
      {"", none, 80, standing_at(1, kBossNode)},
  };
  const std::vector<Step> into_the_castle = {
      {"the sixth shard falls in from the top of the screen", none, 300, shard_flying()},
      {"it lands, and the gate opens step by step", none, 900, door_menu(2)},
      {"the gate stands open", none, 600, door_menu(3),
       all_of(
           {[](const Session& s) { EXPECT_EQ(std::get<castle::CastleDoor>(s.state).shards_placed_count, 6); },
            shows("kit_castle_gate_open")})},
      {"the map returns on the hub, where the boss's route ends", none, 600, standing_at(0, kBossRouteNode),
       [&p](const Session& s) {
         EXPECT_EQ(s.overworld()->progress[kBossStageByte], 0x80);
         EXPECT_EQ(s.counters.stages, 0x06);
         ASSERT_FALSE(p.saves.empty());
         EXPECT_EQ(p.saves.back().data[kBossStageByte], 0x80) << "the sixth shard saved";
       }},
      {"Up walks to the second stage", kUp, 1},
      {"", none, hub_walk_frames(4) + 10, standing_at(0, kSecondStageNode)},
      {"Up walks to the castle", kUp, 1},
      {"", none, hub_walk_frames(4) + 10, standing_at(0, kCastleNode)},
      {"A goes to the castle", test::kA, 1},
      {"the player walks up to the open gate", none, 200, door_menu(2)},
      {"A with the six Ember Shards goes in", test::kA, 1, nullptr,
       [](const Session& s) { EXPECT_TRUE(door_menu(3)(s)); }},
      {"the castle fades out and its final level goes live", none, 300, in(SessionMode::Level),
       [](const Session& s) { EXPECT_EQ(level_of(s).objects.setup.level, test::kit_final_room::kLevel); }},
      {"B and Right run into the final room", kRun, 400, in_boss_room(),
       [](const Session& s) { EXPECT_EQ(level_of(s).objects.room.number, kFinalRoom); }},
      {"a flame drops onto the king and the fight begins", none, 600, king_awake(), shows("kit_final_room")},
  };
  const std::vector<Step> the_last_fight = {
      {"the king walks up", none, 600, king_walks_up_within(70)},
      {"A held jumps as he hops", test::kA, 14},
      {"the player comes down on him", none, 100, boss_health_down_to(4), unhurt(4)},
      {"B and Right run past him while he flashes", kRun, 200, player_screen_x_reached(137, true)},
      {"he turns and walks up again", none, 600, king_walks_up_within(70)},
      {"A held jumps", test::kA, 14},
      {"", none, 100, boss_health_down_to(2), unhurt(2)},
      {"B and Left run back past him", test::buttons(false, true, false, false, false, true), 200,
       player_screen_x_reached(63, false)},
      {"", none, 600, king_walks_up_within(70)},
      {"A held jumps", test::kA, 14},
      {"the third stomp beats him", none, 100, boss_health_down_to(0), unhurt(0)},
      {"he falls, lies still, kneels and walks out of the room; the final walk begins", none, 1500,
       final_walk_began(), [](const Session& s) { EXPECT_EQ(room_boss(s).state, 0) << "the king has left"; }},
      {"the game walks the player off the room's edge, and the drop starts the fade", none, 600,
       level_phase_is(level::kPhaseFadeOut),
       [](const Session& s) {
         EXPECT_GE((level_of(s).player.x + 8) / 16, 26) << "past the room's last column";
         EXPECT_EQ(level_of(s).player.hurt, 0);
       }},
      {"the fade ends and the ending takes over", none, 600, level_phase_is(level::kPhaseEndingRunning),
       [](const Session& s) { EXPECT_EQ(s.lives(), 5); }},
      {"the ending's picture comes up", none, 600,
       [](const Session& s) {
         return level_phase_is(level::kPhaseEndingRunning)(s) && level_of(s).ending_scene.current_step >= 5;
       },
       shows("kit_ending")},
  };
  run(p, {to_the_last_boss, boss_fight(), into_the_castle, the_last_fight});
  EXPECT_TRUE(p.messages.empty()) << p.messages.front();
}

}  // namespace
}  // namespace orv2::session

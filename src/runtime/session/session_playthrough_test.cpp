// A long scripted run on the asset kit: the title, the file select, levels started from the
// map, a life lost, a clear, the walk into a zone, a boss whose shard flies to the castle gate,
// a bell room, the castle level and its ending. The kit's levels have no exit cell and no boss,
// so the script marks a clear, a boss beaten and the castle's last boss the way the level's own
// objects would (the clear flag with its countdown, the object world's boss request, the final
// walk's room value); everything else runs through the buttons.

#include <gtest/gtest.h>

#include "core/level/level_phase.hpp"
#include "runtime/session/session.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session {
namespace {

using test::kA;
using test::kNoButtons;
using test::kRight;

bool in(const Session& s, SessionMode mode) {
  return s.mode() == mode;
}

level::LevelContext& level_of(Session& s) {
  return *std::get<std::unique_ptr<level::LevelContext>>(s.state);
}

const map_sim::MapSim& map_of(const Session& s) {
  return *s.overworld();
}

// The map's cursor standing still at its node.
bool standing(const Session& s) {
  const map_sim::MapSim* map = s.overworld();
  const Interludes& i = s.interludes;
  return map != nullptr && map->walk.walking == 0 && !s.transition && i.arrival.flag == 0 &&
         i.bell_room_exit.flag == 0 && i.room_pause.flag == 0 && !s.pending_start;
}

// Plays the live level for `frames` frames: right held, a jump every 32 frames.
void play(test::SessionDriver& d, int frames) {
  for (int n = 0; n < frames && in(d.session, SessionMode::Level); ++n) {
    d.tick(n % 32 < 8 ? test::buttons(true, false, false, false, true) : kRight);
  }
}

void start_level_at_node(test::SessionDriver& d, std::uint8_t level_id) {
  ASSERT_TRUE(d.idle_until(standing, 200));
  d.press(kA);
  ASSERT_TRUE(d.session.pending_start);
  EXPECT_EQ(d.session.pending_start->level_id, level_id);
  ASSERT_TRUE(d.idle_until([](const Session& s) { return in(s, SessionMode::Level); }, 80));
}

TEST(SessionPlaythrough, TitleToTheEnding) {
  test::SessionDriver d(test::load_session_kit(test::with_map_tables(test::session_kit(), test::playthrough_map())));
  d.session.reset_to_title();

  // The title, the file select and a new game in slot 0.
  d.title_to_file_select();
  d.press(test::kDown);
  ASSERT_TRUE(d.idle_until([](const Session& s) { return in(s, SessionMode::Overworld); }, 70));
  EXPECT_EQ(d.session.chosen_slot, (FlaggedByte{1, 0}));
  EXPECT_EQ(map_of(d.session).node, 0);
  EXPECT_EQ(d.session.lives(), 5);

  // Walk to node 3 and start level 3; the clock runs out there.
  ASSERT_TRUE(d.idle_until(standing, 50));
  d.press(kRight);
  ASSERT_TRUE(d.idle_until(standing, 100));
  ASSERT_EQ(map_of(d.session).node, 3);
  start_level_at_node(d, 3);
  EXPECT_EQ(level_of(d.session).objects.setup.level, 3);
  play(d, 200);
  ASSERT_TRUE(in(d.session, SessionMode::Level));
  level_of(d.session).player.time_high = 0;
  level_of(d.session).player.time_low = 0x02;
  ASSERT_TRUE(d.idle_until([](const Session& s) { return in(s, SessionMode::Overworld); }, 2000));
  EXPECT_EQ(d.session.lives(), 4);
  EXPECT_EQ(map_of(d.session).node, 3);
  EXPECT_EQ(map_of(d.session).arrival_handled, 255);
  EXPECT_EQ(d.session.interludes.arrival, (Interlude{1, 20}));

  // Level 3 again, cleared this time: the stage counts and the slot is saved.
  start_level_at_node(d, 3);
  play(d, 150);
  ASSERT_TRUE(in(d.session, SessionMode::Level));
  level_of(d.session).player.level_clear = 1;
  level_of(d.session).player.timer = 0xC0;
  ASSERT_TRUE(d.idle_until([](const Session& s) { return in(s, SessionMode::Overworld); }, 400));
  EXPECT_EQ(map_of(d.session).node, 3);
  EXPECT_EQ(map_of(d.session).progress[3] & 0x80, 0x80);
  EXPECT_EQ(d.session.counters.stages, 0x01);
  EXPECT_EQ(d.session.save_image.slots[0].stage_counter, 0x01);
  EXPECT_EQ(d.session.save_image.slots[0].lives, 0x04);

  // On to zone 1's door and through it.
  ASSERT_TRUE(d.idle_until(standing, 100));
  d.press(kRight);
  ASSERT_TRUE(d.idle_until(standing, 100));
  ASSERT_EQ(map_of(d.session).node, 9);
  d.press(kA);
  ASSERT_TRUE(d.session.transition);
  ASSERT_TRUE(d.idle_until([](const Session& s) { return !s.transition; }, 200));
  EXPECT_EQ(map_of(d.session).screen, 1);
  EXPECT_EQ(map_of(d.session).node, 40);

  // Up to node 42 and its boss: the shard flies to the castle gate, then the map resumes.
  ASSERT_TRUE(d.idle_until(standing, 100));
  d.press(test::buttons(false, false, true));
  ASSERT_TRUE(d.idle_until(standing, 100));
  ASSERT_EQ(map_of(d.session).node, 42);
  start_level_at_node(d, 5);
  play(d, 100);
  ASSERT_TRUE(in(d.session, SessionMode::Level));
  level_of(d.session).objects.requests.boss_defeated = 1;
  ASSERT_TRUE(d.idle_until([](const Session& s) { return in(s, SessionMode::CastleReveal); }, 50));
  EXPECT_EQ(std::get<castle::CastleDoor>(d.session.state).state, castle::kDoorPlacementEntry);
  EXPECT_EQ(d.session.progress[5], 0x00) << "the shard is placed once it has landed";
  ASSERT_TRUE(d.idle_until([](const Session& s) { return in(s, SessionMode::Overworld); }, 2000));
  EXPECT_EQ(map_of(d.session).screen, 0);
  EXPECT_EQ(map_of(d.session).node, 25);
  EXPECT_EQ(map_of(d.session).progress[5], 0x80);
  EXPECT_EQ(d.session.save_image.slots[0].data[5], 0x80);
  EXPECT_EQ(d.session.castle_return.kind, 2);

  // A bell room: the crane drops on A, the room plays out and its deferred clear leads on.
  d.hold(kNoButtons, 40);
  d.session.enter_bell_room(13, 12, 0);
  ASSERT_TRUE(d.idle_until([](const Session& s) { return s.overworld()->room->game.state == 1; }, 200));
  d.press(kA);
  ASSERT_TRUE(d.idle_until([](const Session& s) { return s.interludes.bell_room_exit.flag != 0; }, 3000));
  ASSERT_TRUE(d.idle_until([](const Session& s) { return s.interludes.bell_room_exit.flag == 0; }, 100));
  EXPECT_FALSE(map_of(d.session).room);
  EXPECT_EQ(d.session.deferred_clear.flag, 0);
  EXPECT_LE(map_of(d.session).screen, 8);

  // The castle with all six shards: the door menu, then the castle level.
  for (std::uint8_t shard = 0; shard < 6; ++shard) d.session.set_ember_shard(shard, true);
  ASSERT_TRUE(d.session.warp_to_screen(0, 7));
  d.tick();
  d.press(kA);
  ASSERT_TRUE(in(d.session, SessionMode::CastleReveal));
  ASSERT_TRUE(d.idle_until(
      [](const Session& s) { return std::get<castle::CastleDoor>(s.state).menu == 2; }, 200));
  EXPECT_EQ(std::get<castle::CastleDoor>(d.session.state).shards_placed_count, 6);
  d.press(test::buttons(false, false, true));
  ASSERT_TRUE(d.idle_until([](const Session& s) { return in(s, SessionMode::Level); }, 400));
  EXPECT_EQ(level_of(d.session).objects.setup.level, 24);
  EXPECT_EQ(level_of(d.session).player.progress[29], 0x80);

  // The castle's last boss falls: the final walk, the fade and the ending. The kit's castle has
  // no final room to walk through, so the script starts the fade the final walk ends in.
  play(d, 100);
  ASSERT_TRUE(in(d.session, SessionMode::Level));
  level_of(d.session).camera.room_value = level::kRoomValueFinalWalk;
  d.hold(kNoButtons, 30);
  level_of(d.session).phase.kind = level::kPhaseFadeOut;
  level_of(d.session).player.timer = 0x100;
  ASSERT_TRUE(d.idle_until(
      [](const Session& s) {
        return in(s, SessionMode::Level) &&
               std::get<std::unique_ptr<level::LevelContext>>(s.state)->phase.kind == level::kPhaseEndingRunning;
      },
      3000));
  d.hold(kNoButtons, 3000);
  ASSERT_TRUE(in(d.session, SessionMode::Level));
  EXPECT_EQ(level_of(d.session).phase.kind, level::kPhaseEndingRunning);
  // The ending's sequence has moved on through its steps.
  EXPECT_GT(level_of(d.session).ending_scene.current_step, 0);
  EXPECT_TRUE(d.messages.empty()) << d.messages.front();
}

}  // namespace
}  // namespace orv2::session

/*
 * Tests how the values LevelCarry keeps pass between levels: the share each way into a level
 * receives, what is read back from a running level every tick and at its end, and the fifth save
 * byte's path into save slots. It also covers the map's carry block, which travels through the
 * level's memory image, and the sound status the level and the sound driver exchange each tick.
 * Each test drives a Session through SessionDriver over the playthrough map, setting level fields
 * directly and ticking.
 */
#include "runtime/session/level_carry.hpp"

#include <functional>
#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include "runtime/session/session.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session {
namespace {

using test::kA;
using test::kNoButtons;

level::LevelContext& level_of(Session& s) {
  return *std::get<std::unique_ptr<level::LevelContext>>(s.state);
}

test::SessionDriver playthrough_driver() {
  return test::SessionDriver(
      test::load_session_kit(test::with_map_tables(test::session_kit(), test::playthrough_map())));
}

// A carry every byte of which differs from a new level's own.
LevelCarry marked_carry() {
  LevelCarry carry;
  carry.tile_anim = {7, 2};
  carry.carried_word = 0x1234;
  carry.status = 0x56;
  carry.player_bytes = {0x11, 0x22, 0x33, 0x44};
  carry.fifth_save_byte = 0x07;
  return carry;
}

// Only a level started from the map gets the fourth player byte (0x44), and the attract demo gets
// no fifth save byte. All three paths get the carried word, the status and the first three player
// bytes.
TEST(LevelCarry, EachWayIntoALevelGetsItsShareOfTheCarry) {
  struct Case {
    std::string name;
    std::function<void(test::SessionDriver&)> start;
    std::uint8_t fourth_player_byte;  // given only to a level built on the map
    std::uint8_t fifth_save_byte;     // not given to a demo
  };
  const std::vector<Case> cases{
      {"begin_level", [](test::SessionDriver& d) { ASSERT_TRUE(d.session.begin_level(3, 0)); }, 0, 0x07},
      {"attract demo", [](test::SessionDriver& d) { ASSERT_TRUE(d.session.start_attract_demo(0)); }, 0, 0},
      {"map start",
       [](test::SessionDriver& d) {
         // The level starts from node 3: one tick settles the map, A queues a pending start, and
         // the level must go live within 80 idle frames.
         ASSERT_TRUE(d.session.warp_to_screen(0, 3));
         d.tick();
         d.press(kA);
         ASSERT_TRUE(d.session.pending_start);
         ASSERT_TRUE(d.idle_until([](const Session& s) { return s.mode() == SessionMode::Level; }, 80));
       },
       0x44, 0x07},
  };
  for (const Case& c : cases) {
    test::SessionDriver d = playthrough_driver();
    d.session.level_carry = marked_carry();
    c.start(d);
    // live_level returns null when no level is running, so it is checked before dereferencing.
    const level::LevelContext* level = d.session.live_level();
    ASSERT_NE(level, nullptr) << c.name;
    EXPECT_EQ(level->handed_on.carried_word, 0x1234) << c.name;
    EXPECT_EQ(level->handed_on.status, 0x56) << c.name;
    EXPECT_EQ(level->handed_on.fifth_save_byte, c.fifth_save_byte) << c.name;
    EXPECT_EQ(level->player.carried, (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, c.fourth_player_byte}))
        << c.name;
  }
}

TEST(LevelCarry, ValuesSetInOneLevelReachTheNextLevelAndTheSaveSlot) {
  test::SessionDriver d = playthrough_driver();
  d.session.chosen_slot = {1, 0};
  ASSERT_TRUE(d.session.begin_level(3, 0));
  level::LevelContext& first = level_of(d.session);
  first.handed_on = {0xBEEF, 0x42, 0x09};
  first.player.carried = {1, 2, 3, 4};
  // One tick is enough for the carried word and status to be read back, and for the third
  // handed-on byte (0x09) to reach the save record's fifth byte.
  d.tick();
  EXPECT_EQ(d.session.level_carry.carried_word, 0xBEEF);
  EXPECT_EQ(d.session.level_carry.status, 0x42);
  EXPECT_EQ(d.session.save_slot_record().fifth, 0x09);
  // The player bytes stay with the level until it ends.
  EXPECT_EQ(d.session.level_carry.player_bytes, (std::array<std::uint8_t, 4>{}));

  // Cleared at node 3: the map saves with the level's fifth save byte.
  level_of(d.session).player.map_node = 3;
  // A clear with the level finished ends it on this tick: the map saves once, writing 0x09 to byte
  // 68 of slot 0 (the chosen slot), and the player bytes are taken only now.
  level_of(d.session).player.level_clear = 1;
  level_of(d.session).player.finished = 1;
  const TickOutput out = d.tick();
  ASSERT_EQ(d.session.mode(), SessionMode::Overworld);
  ASSERT_EQ(out.saves.size(), 1u);
  EXPECT_EQ(out.saves[0].fifth, 0x09);
  EXPECT_EQ(d.session.save_image.slots[0].to_bytes()[68], 0x09);
  EXPECT_EQ(d.session.level_carry.player_bytes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));

  // The next level, started from the map, continues all of it.
  ASSERT_TRUE(d.idle_until(
      [](const Session& s) { return s.interludes.arrival.flag == 0 && s.overworld()->walk.walking == 0; },
      100));
  d.press(kA);
  ASSERT_TRUE(d.idle_until([](const Session& s) { return s.mode() == SessionMode::Level; }, 80));
  const level::LevelContext& next = level_of(d.session);
  EXPECT_EQ(next.handed_on, (level::HandedOnBytes{0xBEEF, 0x42, 0x09}));
  EXPECT_EQ(next.player.carried, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

// Game over takes the player bytes as a clear does, but resets the fifth save byte to 0 in both
// the carry and the save record.
TEST(LevelCarry, GameOverTakesThePlayerBytesAndForgetsTheFifthSaveByte) {
  test::SessionDriver d = playthrough_driver();
  ASSERT_TRUE(d.session.begin_level(3, 0));
  level::LevelContext& level = level_of(d.session);
  level.handed_on.fifth_save_byte = 0x05;
  level.player.carried = {9, 8, 7, 6};
  level.player.game_over = 1;
  level.player.finished = 1;
  d.tick();
  ASSERT_EQ(d.session.mode(), SessionMode::GameOver);
  EXPECT_EQ(d.session.level_carry.fifth_save_byte, 0);
  EXPECT_EQ(d.session.level_carry.player_bytes, (std::array<std::uint8_t, 4>{9, 8, 7, 6}));
  EXPECT_EQ(d.session.save_slot_record().fifth, 0);
}

TEST(LevelCarry, MapCarryGoesThroughTheLevelsMemoryImage) {
  test::SessionDriver d = playthrough_driver();
  map_sim::CarryBlock block{};
  // The bytes count up from 0x60, so a byte landing at the wrong offset is detected.
  std::iota(block.begin(), block.end(), std::uint8_t{0x60});
  d.session.map_carry = block;
  ASSERT_TRUE(d.session.begin_level(3, 0));
  level::LevelContext& level = level_of(d.session);
  // begin_level has put the block into the memory image, and it reads back unchanged.
  EXPECT_EQ(take_map_carry(level), block);
  EXPECT_EQ(d.session.map_carry, block);
  // The block's first byte lies at image offset 150; the session reads it back after each step.
  level.memory_image[150 / 4][150 % 4] = 0xA5;
  d.tick();
  EXPECT_EQ(d.session.map_carry[0], 0xA5);
  // Only the written byte changes; the rest of the block comes back as it went in.
  EXPECT_EQ(d.session.map_carry[18], block[18]);
}

TEST(LevelCarry, LevelSoundStatusReachesTheDriverAndTheSongComesBack) {
  test::SessionDriver d = playthrough_driver();
  ASSERT_TRUE(d.session.begin_level(3, 0));
  level::LevelContext& level = level_of(d.session);
  level.sound_status.quiet = 1;
  level.objects.mailbox.kill_chain = 3;
  // A song request of the first frames clears the driver's quiet flag; the level's is written
  // again before every tick. The effect parameter is the level's kill chain.
  d.hold(kNoButtons, 3);
  EXPECT_EQ(d.session.sound.quiet, 1);
  EXPECT_EQ(level.sound_status.effect_parameter, 3);
  EXPECT_EQ(d.session.sound.effect_parameter, 3);
  // While the level asks for quiet, the driver's master volume is 0x33; it goes to 0x77 after
  // quiet is cleared and one tick runs.
  EXPECT_EQ(d.session.sound.master_volume, 0x33);
  // The driver's current song is copied back into both the level's driver status and the player's
  // current music.
  EXPECT_EQ(level.sound_status.driver_status, d.session.sound.current_song);
  EXPECT_EQ(level.player.current_music, d.session.sound.current_song);

  level.sound_status.quiet = 0;
  d.tick();
  EXPECT_EQ(d.session.sound.master_volume, 0x77);
}

}  // namespace
}  // namespace orv2::session

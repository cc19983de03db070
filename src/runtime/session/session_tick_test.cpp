/*
 * Drives the session one tick at a time through test::SessionDriver and checks the modes and state
 * each tick leaves behind. The flows covered are title to loading interlude to file select to
 * overworld, attract demos started by the title timer or by held buttons, a demo whose level fails
 * to load, game over, room music requests, erasing a save slot, save-point output and the view
 * geometry a level receives. Each test builds a fresh driver and sets a starting mode with
 * reset_to_title or begin_level. It then feeds joypad states with tick, press and hold, and reads
 * the session's state variant through the helpers below.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "runtime/session/session.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session {
namespace {

using test::buttons;
using test::kDown;
using test::kNoButtons;
using test::kStart;

bool in(const Session& s, SessionMode mode) {
  return s.mode() == mode;
}

// std::get throws std::bad_variant_access when the state holds another mode, so callers assert the
// mode first.
const TitleScreen& title_of(const Session& s) {
  return std::get<TitleScreen>(s.state);
}

// An attract demo is held in the state variant behind a unique_ptr, so the helper dereferences it.
const DemoPlayback& demo_of(const Session& s) {
  return *std::get<std::unique_ptr<DemoPlayback>>(s.state);
}

TEST(SessionTick, TitleToFileSelectToTheOverworld) {
  test::SessionDriver d;
  d.session.reset_to_title();
  d.title_to_file_select();
  ASSERT_TRUE(in(d.session, SessionMode::FileSelect));
  const auto& file_select = std::get<front_end::FileSelect>(d.session.state);
  // 40 is the file-select figure's standing place over slot 0. The erase test walks back to it
  // before choosing slot 0, and one place to the right is x 72.
  EXPECT_EQ(file_select.x, 40);
  // The empty save image gives slot 0 a new game.
  d.press(kDown);
  ASSERT_TRUE(d.idle_until([](const Session& s) { return in(s, SessionMode::Overworld); }, 70));
  // The flag is set and the byte is 0: slot 0 was chosen.
  EXPECT_EQ(d.session.chosen_slot, (FlaggedByte{1, 0}));
  const map_sim::MapSim& map = *d.session.overworld();
  EXPECT_EQ(map.screen, 0);
  EXPECT_EQ(map.node, 0);
  // A new game starts with 5 lives and no coins.
  EXPECT_EQ(d.session.lives(), 5);
  EXPECT_EQ(d.session.coins(), 0);
  EXPECT_TRUE(d.messages.empty());
  // The hub's room music is requested on the first overworld tick.
  EXPECT_EQ(d.session.room_music, (FlaggedByte{1, 0}));
  EXPECT_EQ(d.session.sound.current_song, 6);
}

TEST(SessionTick, TitleTakesStartAfterItsFirst64Frames) {
  // The Start press lands on tick `frame`, after frame - 1 idle ticks. On tick 64 Start is still
  // ignored; on tick 65 it is taken.
  for (const int frame : {64, 65}) {
    test::SessionDriver d;
    d.session.reset_to_title();
    d.hold(kNoButtons, frame - 1);
    d.tick(kStart);
    EXPECT_EQ(in(d.session, SessionMode::LoadingFileSelect), frame == 65) << frame;
  }
}

TEST(SessionTick, LoadingInterludeLastsSixTicks) {
  test::SessionDriver d;
  d.session.reset_to_title();
  d.hold(kNoButtons, 64);
  d.tick(kStart);  // held into the interlude's first tick: stored as the previous byte there
  ASSERT_TRUE(in(d.session, SessionMode::LoadingFileSelect));
  const std::uint8_t previous_at_entry = d.session.previous.joypad_byte;
  // This is the interlude's first full tick, the only one that stores the pad as the previous
  // byte. Right is held here.
  d.tick(buttons(true));
  EXPECT_EQ(d.session.previous.joypad_byte, joypad::kPadRight);
  // Ticks 2 to 5 hold Left, yet the previous byte stays Right. The mode stays LoadingFileSelect
  // throughout.
  for (int i = 2; i <= 5; ++i) {
    d.tick(buttons(false, true));
    EXPECT_TRUE(in(d.session, SessionMode::LoadingFileSelect)) << i;
  }
  EXPECT_EQ(d.session.previous.joypad_byte, joypad::kPadRight);  // only the first tick reads
  // The sixth tick ends the interlude.
  d.tick();
  EXPECT_TRUE(in(d.session, SessionMode::FileSelect));
  EXPECT_EQ(previous_at_entry, joypad::kPadStart);
}

TEST(SessionTick, AttractDemoStartsOnThe1089thTitleFrame) {
  test::SessionDriver d;
  d.session.reset_to_title();
  // After 1088 idle ticks the title timer reads 256. The 1089th tick starts demo 0 on level 0.
  d.hold(kNoButtons, 1088);
  EXPECT_TRUE(in(d.session, SessionMode::Title));
  EXPECT_EQ(title_of(d.session).timer, 256);
  d.tick();
  ASSERT_TRUE(in(d.session, SessionMode::AttractDemo));
  EXPECT_EQ(demo_of(d.session).demo_index, 0);
  EXPECT_EQ(demo_of(d.session).level_id, 0);
}

TEST(SessionTick, UpAndSelectChooseTheDemo) {
  struct Case {
    joypad::Joypad held;
    std::uint8_t demo, level;
  };
  // The fifth and sixth buttons() arguments act as bits 0 and 1 of the demo index. For example,
  // both set gives demo 3, which plays level 20. The held buttons land on tick 65, the first tick
  // Start counts on the title.
  const Case cases[] = {
      {buttons(false, false, true, false, false, false, false, true), 0, 0},
      {buttons(false, false, true, false, true, false, false, true), 1, 17},
      {buttons(false, false, true, false, false, true, false, true), 2, 14},
      {buttons(false, false, true, false, true, true, false, true), 3, 20},
  };
  for (const Case& c : cases) {
    test::SessionDriver d;
    d.session.reset_to_title();
    d.hold(kNoButtons, 64);
    d.tick(c.held);
    ASSERT_TRUE(in(d.session, SessionMode::AttractDemo)) << int{c.demo};
    EXPECT_EQ(demo_of(d.session).demo_index, c.demo);
    EXPECT_EQ(demo_of(d.session).level_id, c.level);
  }
}

TEST(SessionTick, DemoPlaysItsTapeAndHandsOverToTheNextDemo) {
  test::SessionDriver d;
  d.session.reset_to_title();
  d.hold(kNoButtons, 64);
  d.tick(buttons(false, false, true, false, true, false, false, true));  // demo 1: 41 frames
  ASSERT_TRUE(in(d.session, SessionMode::AttractDemo));
  // The tape, not the host's idle pad, drives the player. After 41 ticks it has held Right and
  // stands at position 4.
  d.hold(kNoButtons, 41);
  ASSERT_TRUE(in(d.session, SessionMode::AttractDemo));
  EXPECT_EQ(demo_of(d.session).level->frame_counter, 41u);
  EXPECT_EQ(demo_of(d.session).tape.last_buttons, joypad::kPadRight);
  EXPECT_EQ(demo_of(d.session).tape.position, 4u);
  EXPECT_GT(demo_of(d.session).level->player.speed, 0x80);  // running right, as the tape held
  // The 42nd tick reads the tape's end marker. The session goes back to the title with the next
  // demo queued, the timer restarted and the room music flag cleared.
  d.tick();  // the end marker
  ASSERT_TRUE(in(d.session, SessionMode::Title));
  EXPECT_EQ(title_of(d.session).next_demo, 2);
  EXPECT_EQ(title_of(d.session).timer, kTitleTimerStart);
  EXPECT_EQ(d.session.room_music.flag, 0);
}

TEST(SessionTick, StartEndsTheDemo) {
  test::SessionDriver d;
  d.session.reset_to_title();
  // These are the 1089 idle ticks that start demo 0 (see above). Start five ticks later returns to
  // the title with demo 1 queued next.
  d.hold(kNoButtons, 1089);
  ASSERT_TRUE(in(d.session, SessionMode::AttractDemo));
  d.hold(kNoButtons, 5);
  d.tick(kStart);
  ASSERT_TRUE(in(d.session, SessionMode::Title));
  EXPECT_EQ(title_of(d.session).next_demo, 1);
}

TEST(SessionTick, FailingDemoIsReportedAndStartStillWorks) {
  test::AssetKit kit = test::session_kit();
  kit.leave_out("levels/level01.manifest.json");  // level 0: demo 0's level
  test::SessionDriver d(test::load_session_kit(kit));
  d.session.reset_to_title();
  d.hold(kNoButtons, 1089);
  EXPECT_TRUE(in(d.session, SessionMode::Title));
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_EQ(d.messages[0], "front end: attract demo 0 could not load");
  // The retry runs every frame, past the 256 frames in which the timer's high byte is 0.
  d.hold(kNoButtons, 400);
  // That makes one message from tick 1089 plus one for each of the 400 further ticks. The title
  // keeps taking Start regardless.
  EXPECT_EQ(d.messages.size(), 401u);
  d.tick(kStart);
  EXPECT_TRUE(in(d.session, SessionMode::LoadingFileSelect));
}

TEST(SessionTick, GameOverReturnsToTheTitleOnStartAlone) {
  test::SessionDriver d;
  // Begins level 3 directly; the driver is not on the title here.
  ASSERT_TRUE(d.session.begin_level(3, 0));
  level::LevelContext& level = *d.session.live_level();
  level.player.game_over = 1;
  // With the game-over flag set, one tick moves to GameOver and a single save is recorded. The
  // lives counter is reset to 0x05 whatever the level held.
  level.player.lives = 0x99;
  d.tick();
  ASSERT_TRUE(in(d.session, SessionMode::GameOver));
  EXPECT_EQ(d.session.counters.lives, 0x05);
  EXPECT_EQ(d.saves.size(), 1u);
  const auto& screen = *std::get<std::unique_ptr<GameOverScreen>>(d.session.state);
  EXPECT_EQ(screen.player.timer, 255);
  // The screen timer starts at 255 and drops by one per tick, reaching 1 after 254 idle ticks.
  d.hold(kNoButtons, 254);
  EXPECT_EQ(screen.player.timer, 1);
  d.press(buttons(false, false, false, false, true, false, true));  // Start with A: ignored
  EXPECT_TRUE(in(d.session, SessionMode::GameOver));
  // Start held alone returns to the title and clears the chosen slot's flag.
  d.tick(kStart);
  ASSERT_TRUE(in(d.session, SessionMode::Title));
  EXPECT_EQ(d.session.chosen_slot.flag, 0);
}

TEST(SessionTick, RoomMusicOnlyWhenTheScreenChanges) {
  test::SessionDriver d;
  // The fresh driver is on the overworld hub, whose screen asks for song 6 on the first tick.
  d.tick();
  EXPECT_EQ(d.session.sound.current_song, 6);
  d.session.sound.music_request = audio::kStopMusic;
  d.tick();
  EXPECT_EQ(d.session.sound.current_song, 0);  // no new request on the same screen
  // Changing the screen to 3 makes a new request, song 5, and records screen 3 as the room music
  // byte.
  std::get<std::unique_ptr<map_sim::MapSim>>(d.session.state)->screen = 3;
  d.tick();
  EXPECT_EQ(d.session.sound.current_song, 5);
  EXPECT_EQ(d.session.room_music, (FlaggedByte{1, 3}));
}

}  // namespace
}  // namespace orv2::session

namespace orv2::session {
namespace {

// Moves the standing file-select figure `places` standing places to the right (or left).
void walk(test::SessionDriver& d, bool right, int places) {
  // Each place needs one press and then 32 idle ticks. A net move of one place right takes x from
  // 40 to 72.
  for (int i = 0; i < places; ++i) {
    d.press(right ? test::kRight : test::buttons(false, true));
    d.hold(test::kNoButtons, 32);
  }
}

void hit_block(test::SessionDriver& d) {
  // Presses the fifth buttons() argument, then idles 56 ticks for the bump to finish. From three
  // places right this sets erase mode.
  d.press(test::buttons(false, false, false, false, true));
  d.hold(test::kNoButtons, 56);
}

save::SaveSlot valid_slot(std::uint8_t node) {
  // The build arguments give zero coins (low, high), 1 stage, 5 lives and a fifth byte of 0, in
  // the order slot_with uses.
  const save::ProgressBlock progress{};
  return save::SaveSlot::build(node, progress, 0, 0, 1, 5, 0);
}

TEST(SessionSaves, ErasingIsDueOnlyWhenTheSlotHeldSomething) {
  test::SessionDriver d;
  d.session.save_image.slots[1] = valid_slot(4);
  d.session.reset_to_title();
  d.title_to_file_select();
  const auto& file_select = std::get<front_end::FileSelect>(d.session.state);
  // Slot 0 is already the default slot: erasing it changes nothing.
  walk(d, true, 3);
  hit_block(d);
  ASSERT_EQ(file_select.erase_mode, 1);
  walk(d, false, 3);
  ASSERT_EQ(file_select.x, 40);
  d.press(kDown);
  // Slot 0 already equals the default slot, so the erase leaves the image as it was and no save
  // falls due.
  d.hold(kNoButtons, 200);
  EXPECT_EQ(d.saves_due, 0);
  // Slot 1 held a game.
  walk(d, true, 3);
  hit_block(d);
  // From the erase block, two places left stands on slot 1 at x 72.
  walk(d, false, 2);
  ASSERT_EQ(file_select.x, 72);
  d.press(kDown);
  d.hold(kNoButtons, 64);
  EXPECT_EQ(d.saves_due, 1);
  // Erasing resets the slot to its default and marks the image due. It adds no save record to the
  // tick output.
  EXPECT_EQ(d.session.save_image.slots[1], save::SaveSlot::make_default());
  EXPECT_TRUE(d.saves.empty());
}

TEST(SessionSaves, SavePointWritesTheChosenSlotOnlyAndIsAlwaysDue) {
  for (const bool chosen : {false, true}) {
    test::SessionDriver d;
    // When chosen, the flag is set and slot 2 is the chosen slot. Otherwise no slot is chosen.
    if (chosen) d.session.chosen_slot = {1, 2};
    ASSERT_TRUE(d.session.begin_level(3, 0));
    d.session.live_level()->player.game_over = 1;
    const session::TickOutput out = d.tick();
    ASSERT_EQ(d.session.mode(), SessionMode::GameOver);
    ASSERT_EQ(out.saves.size(), 1u);
    EXPECT_TRUE(out.save_due);
    // The game-over save record lands in slot 2 only when that slot was chosen. It is reported and
    // due either way.
    EXPECT_EQ(d.session.save_image.slots[2] == out.saves[0], chosen);
    // Slot 0 keeps its value-initialised record in both cases.
    EXPECT_EQ(d.session.save_image.slots[0], save::SaveSlot{});
  }
}

}  // namespace
}  // namespace orv2::session

namespace orv2::session {
namespace {

TEST(SessionTick, LevelGetsTheViewGeometry) {
  struct Case {
    std::uint64_t width, height;
    std::uint16_t margin_x, margin_y, lift;
  };
  // Margins are half the excess over 160x144 on each axis, and 0 where the view is narrower. For
  // example, 240x160 gives (80/2, 16/2) = (40, 8), and 150 wide gives x margin 0. In the two wider
  // cases the lift is half the vertical margin (8 to 4, 72 to 36).
  const Case cases[] = {{160, 144, 0, 0, 0}, {240, 160, 40, 8, 4}, {150, 200, 0, 28, 0}, {320, 288, 80, 72, 36}};
  for (const Case& c : cases) {
    test::SessionDriver d;
    ASSERT_TRUE(d.session.begin_level(3, 0));
    d.session.view = {c.width, c.height};
    d.tick();
    const objects::ViewState& world = d.session.live_level()->objects.view;
    EXPECT_EQ(world.view_margin_x, c.margin_x) << c.width << "x" << c.height;
    EXPECT_EQ(world.view_margin_y, c.margin_y) << c.width << "x" << c.height;
    EXPECT_EQ(world.camera_lift, c.lift) << c.width << "x" << c.height;
    // Offsets are checked only at the native size, where they must be zero.
    if (c.width == 160 && c.height == 144) {
      EXPECT_EQ(world.view_offset_x, 0);
      EXPECT_EQ(world.view_offset_y, 0);
    }
  }
}

}  // namespace
}  // namespace orv2::session

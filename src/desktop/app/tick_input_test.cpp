/*
 * Checks the desktop's driven input cases one by one: walking the file-select figure, Start for
 * the title's Play, and reading probes from a real session.
 */
#include "desktop/app/tick_input.hpp"

#include <gtest/gtest.h>

#include "tests/support/session_fixture.hpp"

namespace orv2::desktop::app {
namespace {

using joypad::Joypad;

// A probe of the file select with the figure standing (phase 1) at x, and the title gate closed.
constexpr ModeProbe kFileSelectStanding(std::uint8_t x) { return ModeProbe{0, 1, 1, x}; }

TEST(BuildTickInput, FileSelectDriveWalksToTheTargetAndPressesThere) {
  const Joypad none{};
  const Joypad jump{.a = true};
  struct Case {
    const char* name;
    ModeProbe probe;
    Joypad states;
    FileSelectTarget target;
    Joypad want;
    bool finished;
  };
  // Each case gives the probe, the player's buttons, the target, the expected joypad, and whether
  // the drive ends.
  const Case cases[] = {
      {"left of pipe walks right", kFileSelectStanding(20), none, {0, 40}, {.right = true}, false},
      {"right of pipe walks left", kFileSelectStanding(90), none, {0, 72}, {.left = true}, false},
      {"at pipe presses down", kFileSelectStanding(40), none, {0, 40}, {.down = true}, true},
      {"block: walks to 136", kFileSelectStanding(100), none, {1, 0}, {.right = true}, false},
      {"block: jumps at 136", kFileSelectStanding(136), none, {1, 1}, {.a = true}, true},
      {"right edge: walks right", kFileSelectStanding(120), none, {2, 1}, {.right = true}, false},
      {"right edge: done from 136", kFileSelectStanding(140), none, {2, 1}, {.right = true}, true},
      {"figure not standing waits", ModeProbe{0, 1, 0, 20}, none, {0, 40}, none, false},
      {"player's own button ends the drive", kFileSelectStanding(20), jump, {0, 40}, jump, true},
      {"no target: player's buttons", kFileSelectStanding(20), jump, {}, jump, false},
      {"target outside the file select is ignored", ModeProbe{0, 2, 0, 0}, none, {0, 40}, none, false},
  };
  for (const Case& c : cases) {
    // `start_requested` is false here, so no case may report a Start press.
    const TickJoypad out = build_tick_input(c.probe, c.states, c.target, false);
    EXPECT_EQ(out.joypad, c.want) << c.name;
    EXPECT_EQ(out.outcome.drive_finished, c.finished) << c.name;
    EXPECT_FALSE(out.outcome.start_pressed) << c.name;
  }
}

TEST(BuildTickInput, TitlePlayPressesStartOnlyOnceTheTitleTakesInput) {
  const Joypad none{};
  // Quiet start: the request waits.
  TickJoypad out = build_tick_input(ModeProbe{0, 0, 0, 0}, none, {}, true);
  EXPECT_FALSE(out.joypad.start);
  EXPECT_FALSE(out.outcome.start_pressed);
  // With the gate open on the title, Start is both pressed and reported.
  out = build_tick_input(ModeProbe{1, 0, 0, 0}, none, {}, true);
  EXPECT_TRUE(out.joypad.start);
  EXPECT_TRUE(out.outcome.start_pressed);
  // Outside the title nothing is pressed for the menu.
  out = build_tick_input(ModeProbe{0, 2, 0, 0}, none, {}, true);
  EXPECT_FALSE(out.joypad.start);
  EXPECT_FALSE(out.outcome.start_pressed);
}

TEST(ProbeSession, ReadsTheTitleGateAndTheFileSelectFigure) {
  test::SessionDriver driver;
  driver.session.reset_to_title();
  // A fresh title's timer still has high byte 5, so the whole probe is zero.
  EXPECT_EQ(probe_session(driver.session), (ModeProbe{0, 0, 0, 0}));
  // 0x0540 counts down to 0x04FF after 65 frames: the high byte is below 5.
  driver.hold(test::kNoButtons, 65);
  ASSERT_EQ(driver.session.mode(), session::SessionMode::Title);
  EXPECT_EQ(probe_session(driver.session).title_gate, 1);
  driver.session.start_file_select();
  auto& file_select = std::get<front_end::FileSelect>(driver.session.state);
  // The figure's state and position are set directly to get a standing figure at a known x.
  file_select.state = front_end::kFileSelectStanding;
  file_select.x = 77;
  EXPECT_EQ(probe_session(driver.session), (ModeProbe{0, 1, 1, 77}));
  // Once a level begins, the probe reports flag 2 and zeroes its other fields.
  ASSERT_TRUE(driver.session.begin_level(3, 0));
  EXPECT_EQ(probe_session(driver.session), (ModeProbe{0, 2, 0, 0}));
}

}  // namespace
}  // namespace orv2::desktop::app

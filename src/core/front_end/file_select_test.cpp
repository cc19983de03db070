/*
 * Drives FileSelect::step frame by frame with held and newly pressed joypad bytes. The tests check
 * the drop-in path, the standing rules, walks between the three entrances and the block, entering
 * a slot to resume or erase it, the block hit toggling erase mode, and the character-switch walk.
 * standing_at puts the figure in the standing state at a chosen x, and run feeds a button press on
 * the first frame only. The expected timers, effect numbers and positions are the values the step
 * logic produces.
 */
#include "core/front_end/file_select.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/joypad/joypad_byte.hpp"

namespace orv2::front_end {
namespace {


// A file select whose figure stands at `x` after the drop-in.
FileSelect standing_at(std::uint8_t x) {
  // The image passed to create is thrown away. Only the returned state is used, so tests pass
  // their own image to step.
  save::SaveImage image;
  FileSelect s = FileSelect::create(image);
  s.state = kFileSelectStanding;
  s.x = x;
  s.y = 124;
  s.facing = kFacingRight;
  // Clears the opening pulse request (5 after create), so the first step's pulse_effect reflects
  // only that frame's input.
  s.pulse_request = 0;
  return s;
}

// Steps with `held` and `pressed` on the first frame and nothing held afterwards.
std::vector<FileSelectOutcome> run(FileSelect& s, save::SaveImage& image, int frames, std::uint8_t held,
                                   std::uint8_t pressed, bool keep_holding = false) {
  std::vector<FileSelectOutcome> out;
  for (int i = 0; i < frames; ++i) {
    // pressed is given on frame 0 only, so every press is a single new press.
    out.push_back(s.step(image, held, i == 0 ? pressed : 0));
    if (!keep_holding) held = 0;
  }
  return out;
}

save::SaveSlot valid_slot(std::uint8_t node) {
  const std::array<std::uint8_t, 42> progress{};
  // A slot that create keeps as it is, as the first test shows; node varies so each slot can be
  // told apart.
  return save::SaveSlot::build(node, progress, 0x12, 0x03, 0x07, 0x04, 0);
}

TEST(FileSelect, CreateRepairsSlotsAndMirrorsTheStartBytes) {
  save::SaveImage image;
  image.slots[1] = valid_slot(9);
  // Changing lives alone makes slot 2 fail validation, so create resets it to the default. Slot 1
  // must stay untouched.
  image.slots[2].lives = 0x42;  // not valid: reset
  const FileSelect s = FileSelect::create(image);
  EXPECT_EQ(image.slots[1], valid_slot(9));
  EXPECT_EQ(image.slots[2], save::SaveSlot::make_default());
  EXPECT_EQ(s.to_bytes(), save::kFileSelectStart);
  EXPECT_EQ(s.x, 40);
  EXPECT_EQ(s.y, 16);
  EXPECT_EQ(s.pose, 16);
  EXPECT_EQ(s.facing, kFacingRight);
  EXPECT_EQ(s.pulse_request, 5);
  EXPECT_EQ(s.music_request, 13);
  EXPECT_EQ(s.switch_walk, kSwitchIdle);
  // The state bytes must round-trip exactly through to_bytes and from_bytes.
  EXPECT_EQ(FileSelect::from_bytes(s.to_bytes()), s);
}

// The first step moves y from 16 to 18 and carries the opening pulse effect 5; later drop-in
// frames carry none. Values 18..62 in steps of 2 are 23 entries, so index 15 is y 48 and index 16
// is y 50, where the pose changes from 16 to 10. The drop continues in steps of 3 from 65 to 125,
// then the figure settles at 124.
TEST(FileSelect, DropInPath) {
  save::SaveImage image;
  FileSelect s = FileSelect::create(image);
  const FileSelectOutcome first = s.step(image, 0, 0);
  EXPECT_EQ(first.pulse_effect, 5);
  EXPECT_EQ(s.y, 18);
  EXPECT_EQ(s.pose, 16);
  std::vector<int> ys{s.y};
  std::vector<int> poses{s.pose};
  while (s.state == kFileSelectDropIn) {
    EXPECT_EQ(s.step(image, 0, 0).pulse_effect, 0);
    ys.push_back(s.y);
    poses.push_back(s.pose);
  }
  // 2 per frame to 48 (pose 16), then to 62 (pose 10), 3 per frame to 125, then 124 standing.
  std::vector<int> expected;
  for (int y = 18; y <= 62; y += 2) expected.push_back(y);
  for (int y = 65; y <= 125; y += 3) expected.push_back(y);
  expected.push_back(124);
  EXPECT_EQ(ys, expected);
  EXPECT_EQ(poses[15], 16);  // y 48
  EXPECT_EQ(poses[16], 10);  // y 50
  EXPECT_EQ(s.state, kFileSelectStanding);
  EXPECT_EQ(s.facing, kFacingRight);
}

TEST(FileSelect, StandingRules) {
  struct Case {
    const char* name;
    std::uint8_t x;
    std::uint8_t held, pressed;
    std::uint8_t state;  // after the frame
    std::uint8_t timer;
    std::uint8_t pulse;
  };
  // Entrances are at x 40, 72 and 104, and the block is at 136. Right and left held together
  // cancel, and so do A and B pressed together. Walking sets a 32-frame timer. A block hit sets a
  // 55-frame timer with pulse 1. Entering, by Down or Start, sets a 64-frame timer with pulse 5.
  // Down is ignored when Left is pressed on the same frame, and also under the block.
  const Case cases[] = {
      {"right and left together", 72, joypad::kPadRight | joypad::kPadLeft, 0, kFileSelectStanding, 0, 0},
      {"right at the block, switch off", 136, joypad::kPadRight, 0, kFileSelectStanding, 0, 0},
      {"left at the first entrance", 40, joypad::kPadLeft, 0, kFileSelectStanding, 0, 0},
      {"right walks", 72, joypad::kPadRight, 0, kFileSelectWalkingRight, 32, 0},
      {"left walks", 72, joypad::kPadLeft, 0, kFileSelectWalkingLeft, 32, 0},
      {"A under the block", 136, 0, joypad::kPadA, kFileSelectBlockHit, 55, 1},
      {"A and B under the block", 136, 0, joypad::kPadA | joypad::kPadB, kFileSelectStanding, 0, 0},
      {"A elsewhere", 104, 0, joypad::kPadA, kFileSelectStanding, 0, 0},
      {"down at an entrance", 104, 0, joypad::kPadDown, kFileSelectEntering, 64, 5},
      {"start at an entrance", 40, 0, joypad::kPadStart, kFileSelectEntering, 64, 5},
      {"down under the block", 136, 0, joypad::kPadDown, kFileSelectStanding, 0, 0},
      {"down with left pressed", 72, 0, joypad::kPadDown | joypad::kPadLeft, kFileSelectStanding, 0, 0},
  };
  for (const Case& c : cases) {
    save::SaveImage image;
    FileSelect s = standing_at(c.x);
    const FileSelectOutcome out = s.step(image, c.held, c.pressed);
    EXPECT_EQ(s.state, c.state) << c.name;
    EXPECT_EQ(s.timer, c.timer) << c.name;
    EXPECT_EQ(out.pulse_effect, c.pulse) << c.name;
    EXPECT_EQ(out.kind, FileSelectKind::None) << c.name;
  }
}

TEST(FileSelect, WalksBetweenStandingPlaces) {
  save::SaveImage image;
  FileSelect s = standing_at(40);
  // 33 frames are one frame to start the walk plus the 32-frame timer. The figure covers 32
  // pixels, one entrance, from 40 to 72.
  run(s, image, 33, joypad::kPadRight, 0);
  EXPECT_EQ(s.state, kFileSelectStanding);
  EXPECT_EQ(s.x, 72);
  EXPECT_EQ(s.facing, kFacingRight);
  run(s, image, 33, joypad::kPadLeft, 0);
  EXPECT_EQ(s.x, 40);
  EXPECT_EQ(s.facing, kFacingLeft);
}

TEST(FileSelect, EnteringChoosesTheSlotUnderTheFigure) {
  struct Case {
    std::uint8_t x;
    std::uint8_t slot;
  };
  // The slot follows the entrance x: 40 gives slot 0, 72 gives slot 1 and 104 gives slot 2.
  for (const Case c : {Case{40, 0}, Case{72, 1}, Case{104, 2}}) {
    save::SaveImage image;
    image.slots[c.slot] = valid_slot(c.slot);
    FileSelect s = standing_at(c.x);
    // The first 64 frames of entering ask for nothing. The 65th frame returns ResumeSlot with the
    // slot's record, by which time the figure has sunk 64 lines to y 188.
    const auto outcomes = run(s, image, 65, 0, joypad::kPadDown);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(outcomes[static_cast<std::size_t>(i)].kind, FileSelectKind::None);
    const FileSelectOutcome& chosen = outcomes[64];
    EXPECT_EQ(chosen.kind, FileSelectKind::ResumeSlot) << int{c.x};
    EXPECT_EQ(chosen.slot, c.slot);
    EXPECT_EQ(chosen.record, valid_slot(c.slot));
    EXPECT_EQ(s.y, 124 + 64);
  }
}

TEST(FileSelect, EraseModeAndEasyModeChoice) {
  save::SaveImage image;
  FileSelect s = standing_at(136);
  s.step(image, 0, joypad::kPadSelect);
  EXPECT_EQ(s.easy_mode, 1);
  // The block hit turns the erase mode on and clears the easy-mode choice.
  const auto hit = run(s, image, 56, 0, joypad::kPadA);
  // The block-hit sequence carries pulse effect 8 on its 13th frame.
  EXPECT_EQ(hit[12].pulse_effect, 8);
  EXPECT_EQ(s.erase_mode, 1);
  EXPECT_EQ(s.easy_mode, 0);
  EXPECT_EQ(s.state, kFileSelectStanding);
  EXPECT_EQ(s.y, 124);
  // Select changes nothing in erase mode; while standing in erase mode odd frames tick.
  const FileSelectOutcome select = s.step(image, 0, joypad::kPadSelect);
  EXPECT_EQ(s.easy_mode, 0);
  const FileSelectOutcome idle = s.step(image, 0, 0);
  // Across two consecutive standing frames in erase mode, the noise effects add up to 4, whichever
  // of the two frames is odd.
  EXPECT_EQ(select.noise_effect + idle.noise_effect, 4);
  // A second hit turns the erase mode off and keeps the choice.
  s.easy_mode = 1;
  run(s, image, 56, 0, joypad::kPadA);
  EXPECT_EQ(s.erase_mode, 0);
  EXPECT_EQ(s.easy_mode, 1);
}

TEST(FileSelect, ErasingResetsExactlyThatSlot) {
  save::SaveImage image;
  image.slots = {valid_slot(1), valid_slot(2), valid_slot(3)};
  FileSelect s = standing_at(72);
  s.erase_mode = 1;
  // Entering the middle entrance in erase mode ends with SlotErased for slot 1 and noise effect 5.
  // Only slot 1 is reset, and erase mode is switched off.
  const auto outcomes = run(s, image, 65, 0, joypad::kPadDown);
  const FileSelectOutcome& erased = outcomes.back();
  EXPECT_EQ(erased.kind, FileSelectKind::SlotErased);
  EXPECT_EQ(erased.slot, 1);
  EXPECT_EQ(erased.noise_effect, 5);
  EXPECT_EQ(image.slots[0], valid_slot(1));
  EXPECT_EQ(image.slots[1], save::SaveSlot::make_default());
  EXPECT_EQ(image.slots[2], valid_slot(3));
  EXPECT_EQ(s.state, kFileSelectPoppingOut);
  EXPECT_EQ(s.erase_mode, 0);
  // The figure pops out and stands at the entrance again.
  int frames = 0;
  // The 200-frame cap keeps the loop finite even if the state never leaves popping out.
  while (s.state == kFileSelectPoppingOut && frames < 200) {
    s.step(image, 0, 0);
    ++frames;
  }
  EXPECT_EQ(s.state, kFileSelectStanding);
  EXPECT_EQ(s.y, 124);
  EXPECT_EQ(s.puff, 0);
  // The pop-out must end standing at y 124 with the puff hidden, in fewer than 128 frames.
  EXPECT_LT(frames, 128);
}

TEST(FileSelect, CharacterSwitchWalk) {
  save::SaveImage image;
  FileSelect s = standing_at(136);
  s.switch_enabled = 1;
  // With the switch enabled, the figure walks past the block for 64 pixels, from 136 to 200, and
  // stands there with the switch due.
  run(s, image, 65, joypad::kPadRight, 0);
  EXPECT_EQ(s.x, 200);
  EXPECT_EQ(s.state, kFileSelectStanding);
  EXPECT_EQ(s.switch_walk, kSwitchDue);
  // The switch comes before any button, even a newly pressed Select.
  const FileSelectOutcome switched = s.step(image, 0, joypad::kPadSelect);
  EXPECT_EQ(switched.kind, FileSelectKind::CharacterSwitched);
  EXPECT_EQ(switched.pulse_effect, 14);
  EXPECT_EQ(s.easy_mode, 0);
  EXPECT_EQ(s.state, kFileSelectWalkingLeft);
  EXPECT_EQ(s.switch_walk, kSwitchReturning);
  run(s, image, 64, 0, 0);
  EXPECT_EQ(s.x, 136);
  EXPECT_EQ(s.state, kFileSelectStanding);
  EXPECT_EQ(s.switch_walk, kSwitchIdle);
}

TEST(FileSelect, DisablingTheSwitchSendsTheFigureBack) {
  save::SaveImage image;
  FileSelect s = standing_at(136);
  s.switch_enabled = 1;
  run(s, image, 65, joypad::kPadRight, 0);
  // Disabling the switch while it is due sends the figure back at once: the state becomes walking
  // left with a 64-frame timer, and no switch is reported afterwards.
  s.set_switch_enabled(false);
  EXPECT_EQ(s.state, kFileSelectWalkingLeft);
  EXPECT_EQ(s.timer, 64);
  EXPECT_EQ(s.switch_walk, kSwitchReturning);
  const FileSelectOutcome next = s.step(image, 0, 0);
  EXPECT_EQ(next.kind, FileSelectKind::None);
  // Idle or returning walks are left alone.
  FileSelect idle = standing_at(72);
  // On a figure with an idle switch walk, disabling the switch must leave every byte unchanged.
  idle.set_switch_enabled(false);
  EXPECT_EQ(idle, standing_at(72));
}

}  // namespace
}  // namespace orv2::front_end

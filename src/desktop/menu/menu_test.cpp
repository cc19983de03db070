/*
 * Drives Menu through whole frames: draw_rows finishes plain rows and calls end_frame, which sets
 * the modulus, and the tests feed InputState presses through handle_input or
 * handle_input_horizontal. They then check the cursor, moved, which rows activated and what
 * remains in the input. Table-driven cases cover wrap-around, cancelling moves, held buttons,
 * shrinking menus, activation and clicks, disabled frames, step rows and choice rows.
 */
#include "desktop/menu/menu.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::desktop::menu {
namespace {

using input::Button;
using input::InputState;
using input::PadButton;

void press(InputState& input, const Button& button) {
  input.set(button, true);
}
void press_key(InputState& input, const char* key) {
  press(input, Button::key_named(key));
}

// One frame of a menu that draws `drawn` plain rows; the rows activated.
std::vector<std::size_t> draw_rows(Menu& menu, std::size_t drawn) {
  std::vector<std::size_t> activated;
  for (std::size_t i = 0; i < drawn; ++i) {
    // No row is clicked, so only an activation of the cursor row is recorded.
    if (menu.finish_row(menu.begin_row(), false)) activated.push_back(i);
  }
  menu.end_frame();
  return activated;
}

TEST(Menu, CursorMovesWrapAndMeetInOneFrame) {
  struct Case {
    const char* name;
    std::size_t cursor;
    std::vector<const char*> keys;
    std::size_t want_cursor;
    bool want_moved;
  };
  const std::vector<Case> cases = {
      {"up from the first row goes to the last", 0, {"ArrowUp"}, 2, true},
      {"down from the last row goes to the first", 2, {"ArrowDown"}, 0, true},
      {"up and down together cancel but count as a move", 1, {"ArrowUp", "ArrowDown"}, 1, true},
      {"left and right do not move a vertical menu", 1, {"ArrowLeft", "ArrowRight"}, 1, false},
  };
  for (const Case& c : cases) {
    Menu menu;
    // Three rows drawn first make 3 the modulus for the moves below.
    draw_rows(menu, 3);
    menu.cursor = c.cursor;
    InputState input;
    for (const char* key : c.keys) press_key(input, key);
    menu.handle_input(input);
    EXPECT_EQ(menu.cursor, c.want_cursor) << c.name;
    EXPECT_EQ(menu.moved, c.want_moved) << c.name;
    // Left and right are taken too, though a vertical menu ignores them for the cursor.
    EXPECT_TRUE(input.pressed().empty()) << c.name << ": the menu's keys never reach the game";
  }
}

TEST(Menu, HeldStickMovesOnceAndPadAndKeysShareAMove) {
  Menu menu;
  draw_rows(menu, 4);
  InputState input;
  press(input, Button::pad_button(PadButton::StickDown));
  // One take_move takes both down buttons, so the cursor moves one row, not two.
  press(input, Button::pad_button(PadButton::Down));  // the d-pad as well: still one step
  menu.handle_input(input);
  draw_rows(menu, 4);
  EXPECT_EQ(menu.cursor, 1u);
  // Still held: no new press, no move.
  press(input, Button::pad_button(PadButton::StickDown));
  menu.handle_input(input);
  draw_rows(menu, 4);
  EXPECT_EQ(menu.cursor, 1u);
  EXPECT_FALSE(menu.moved);
}

TEST(Menu, ShrinkingMenuPullsTheCursorOntoItsLastRow) {
  Menu menu;
  draw_rows(menu, 5);
  menu.cursor = 4;
  InputState input;
  // Empty input leaves the cursor on 4 until end_frame pulls it onto row 2.
  menu.handle_input(input);
  draw_rows(menu, 3);
  EXPECT_EQ(menu.cursor, 2u);
  EXPECT_EQ(menu.rows, 3u);
  // A frame that draws nothing keeps a modulus of 1.
  menu.handle_input(input);
  draw_rows(menu, 0);
  EXPECT_EQ(menu.rows, 1u);
  EXPECT_EQ(menu.cursor, 0u);
}

TEST(Menu, ActivationReachesOnlyTheCursorRowAndClicksMoveTheCursor) {
  Menu menu;
  draw_rows(menu, 3);
  menu.cursor = 1;
  InputState input;
  press(input, Button::pad_button(PadButton::South));
  menu.handle_input(input);
  // The activation reaches only row 1, the cursor row.
  EXPECT_EQ(draw_rows(menu, 3), (std::vector<std::size_t>{1}));

  // A fresh frame; the click alone activates row 0 and moves the cursor there.
  menu.handle_input(input);
  const RowTurn first = menu.begin_row();
  EXPECT_TRUE(menu.finish_row(first, true));
  EXPECT_EQ(menu.cursor, 0u);
}

TEST(Menu, TitleMenuMovesSidewaysAndTakesPadStart) {
  Menu menu;
  draw_rows(menu, 3);
  InputState input;
  press_key(input, "ArrowRight");
  // Right moves the cursor and returns true; delta is zeroed because the cursor already used it.
  EXPECT_TRUE(menu.handle_input_horizontal(input));
  EXPECT_EQ(menu.cursor, 1u);
  EXPECT_TRUE(menu.moved);
  EXPECT_EQ(menu.delta, 0);
  draw_rows(menu, 3);
  press_key(input, "ArrowLeft");
  menu.handle_input_horizontal(input);
  press_key(input, "ArrowLeft");  // held: ignored
  EXPECT_EQ(menu.cursor, 0u);
  draw_rows(menu, 3);

  press(input, Button::pad_button(PadButton::Start));
  // Start activates without moving, so the call returns false while row 0 is activated.
  EXPECT_FALSE(menu.handle_input_horizontal(input));
  EXPECT_EQ(draw_rows(menu, 3), (std::vector<std::size_t>{0}));

  // Elsewhere the pad's Start is not an activation and stays for the menu keys.
  input.set(Button::pad_button(PadButton::Start), false);
  press(input, Button::pad_button(PadButton::Start));
  menu.handle_input(input);
  EXPECT_TRUE(draw_rows(menu, 3).empty());
  EXPECT_TRUE(input.pressed().contains(Button::pad_button(PadButton::Start)));
}

TEST(Menu, DisabledMenuTakesNothingAndActivatesNothing) {
  Menu menu;
  draw_rows(menu, 3);
  InputState input;
  press_key(input, "Enter");
  press_key(input, "ArrowDown");
  // disable takes the place of handle_input, so Enter and ArrowDown stay in the input.
  menu.disable();
  const RowTurn row = menu.begin_row();
  EXPECT_FALSE(row.enabled);
  EXPECT_FALSE(menu.finish_row(row, false));
  // One row finished gives rows 1 and keeps the cursor on 0.
  menu.end_frame();
  EXPECT_EQ(menu.cursor, 0u);
  EXPECT_TRUE(input.pressed().contains(Button::key_named("Enter")));
  EXPECT_TRUE(input.pressed().contains(Button::key_named("ArrowDown")));
}

TEST(Menu, StepRowSteps) {
  struct Case {
    const char* name;
    bool selected;
    std::int32_t delta;
    bool activated;
    std::optional<StepClick> click;
    int want;
  };
  // The edge case sits exactly on both inclusive bounds: |dx| equals the reach of 14 and |dy| of
  // 17 is half the row height of 34.
  const std::vector<Case> cases = {
      {"click on the left arrow", false, 0, false, StepClick{3.0f, -10.0f, 34.0f}, -1},
      {"click on the left arrow's edge", false, 0, false, StepClick{-14.0f, 17.0f, 34.0f}, -1},
      {"click just past the arrow", false, 0, false, StepClick{14.5f, 0.0f, 34.0f}, 1},
      {"click on the label", true, -1, false, StepClick{-300.0f, 0.0f, 34.0f}, 1},
      {"left on the cursor row", true, -1, true, std::nullopt, -1},
      {"activation of the cursor row", true, 0, true, std::nullopt, 1},
      {"left on another row", false, -1, true, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    Menu menu;
    draw_rows(menu, 3);
    // draw_rows left count at 3; it is reset so begin_row reports row 0.
    menu.count = 0;
    // Cursor 0 puts the tested row under the cursor; 2 leaves it unselected.
    menu.cursor = c.selected ? 0 : 2;
    menu.delta = c.delta;
    menu.activated = c.activated;
    EXPECT_EQ(menu.finish_step_row(menu.begin_row(), c.click), c.want) << c.name;
    if (c.click) {
      EXPECT_EQ(menu.cursor, 0u) << c.name;
    }
  }
}

TEST(Menu, ChoiceRowWrapsOnlyWithTheCursor) {
  for (const bool selected : {true, false}) {
    Menu menu;
    draw_rows(menu, 2);
    menu.cursor = selected ? 0 : 1;
    InputState input;
    press_key(input, "ArrowRight");
    menu.handle_input(input);
    // Option 5 of 6 stepped right wraps to 0 on the cursor row.
    std::size_t chosen = 5;
    const RowTurn row = menu.begin_row();
    menu.step_choice(row, chosen, 6);
    EXPECT_EQ(menu.finish_choice_row(row, std::nullopt, chosen, 5), selected);
    EXPECT_EQ(chosen, selected ? 0u : 5u);
    // The unselected row leaves delta at 1, since step_choice uses it up only on the cursor row.
    EXPECT_EQ(menu.delta, selected ? 0 : 1) << "the delta is used up by the row with the cursor";
  }
  // A fresh Menu has count and cursor 0; a click on option 4 changes the index from 2, so the call
  // returns true.
  Menu menu;
  std::size_t chosen = 2;
  const RowTurn row = menu.begin_row();
  EXPECT_TRUE(menu.finish_choice_row(row, std::size_t{4}, chosen, 2));
  EXPECT_EQ(chosen, 4u);
}

}  // namespace
}  // namespace orv2::desktop::menu

#pragma once

// The keyboard and gamepad cursor shared by every menu of the desktop (title menu, pause menu,
// settings panel). Menus are immediate-mode: rows are counted as they are drawn, and the number
// drawn in one frame is the modulus of the next frame's moves. This record holds only the
// decisions; the GUI code asks it, row by row, whether a row has the cursor and what it did.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "desktop/input/input_state.hpp"

namespace orv2::desktop::menu {

// One row as the Menu sees it while it is drawn.
struct RowTurn {
  std::size_t index = 0;          // the row's position in this frame's drawing order
  bool selected = false;          // the row has the cursor
  bool enabled = true;            // drawn interactive (false: dimmed, no interaction)
  bool scroll_into_view = false;  // the cursor moved onto it by keys this frame
};

// Where a click on a step row landed, relative to the row's "‹" arrow.
struct StepClick {
  float dx_from_left_arrow = 0.0f;  // pointer x minus the arrow's x, points
  float dy_from_centre = 0.0f;      // pointer y minus the row's centre line, points
  float row_height = 0.0f;
};

struct Menu {
  std::size_t cursor = 0;   // the row with the cursor
  std::size_t rows = 1;     // rows drawn last frame (at least 1)
  std::size_t count = 0;    // the next row's index in this frame
  std::int32_t delta = 0;   // this frame's right minus left
  bool activated = false;   // an activation (Enter, Space, pad South) was taken this frame
  bool enabled = true;      // rows are drawn enabled
  bool moved = false;       // the cursor was moved by keys this frame

  // Every menu screen starts with the cursor on its first row.
  void reset() { *this = Menu{}; }

  // Takes the frame's moves and activation out of the pressed set.
  void handle_input(input::InputState& input);
  // The title menu's variant: left and right move along its row of buttons like up and down, and
  // the pad's Start also activates. Whether the cursor moved.
  bool handle_input_horizontal(input::InputState& input);
  // While the file browser is open or a key capture waits: no input is taken (the keys stay for
  // whoever waits for them) and the rows are drawn dimmed.
  void disable();
  // After the rows: the count becomes the next frame's modulus and the cursor stays on a row.
  void end_frame();

  // Called before a row is drawn.
  RowTurn begin_row() const;
  // A button, item or settings row: whether it was activated (clicked, or the cursor row with an
  // activation). A click moves the cursor to the row.
  bool finish_row(const RowTurn& row, bool clicked);
  // A step row: -1 for a click on its "‹" arrow, +1 for any other click, else the cursor row's
  // left/right delta, else +1 for an activation of the cursor row, else 0. The delta stays for
  // later rows.
  int finish_step_row(const RowTurn& row, std::optional<StepClick> click);
  // A choice row, before its options are drawn: the cursor row's left/right delta steps `index`
  // with wrap-around over `option_count` (at least 1) and is used up.
  void step_choice(const RowTurn& row, std::size_t& index, std::size_t option_count);
  // A choice row after its options: `clicked_option` (when an option was clicked) becomes the
  // index and moves the cursor here. Whether the index differs from `index_on_entry`.
  bool finish_choice_row(const RowTurn& row, std::optional<std::size_t> clicked_option, std::size_t& index,
                         std::size_t index_on_entry);

  friend bool operator==(const Menu&, const Menu&) = default;
};

// The left arrow takes clicks this close to its point, horizontally.
inline constexpr float kLeftArrowReach = 14.0f;

}  // namespace orv2::desktop::menu

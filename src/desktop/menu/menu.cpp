/*
 * Turns one frame's pressed arrow, activation and pad buttons into cursor decisions for an
 * immediate-mode menu, then answers the drawing code row by row. Each frame runs in a fixed order:
 * handle_input (or its horizontal variant) takes the buttons out of the input and resets the row
 * counter; each row then calls begin_row and one finish call, which advance count; end_frame runs
 * last. end_frame turns this frame's count into rows, the modulus that bounds the next frame's
 * cursor moves. disable takes the place of handle_input on frames whose input must stay untouched.
 */
#include "desktop/menu/menu.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv2::desktop::menu {
namespace {

using input::Button;
using input::PadButton;

// The buttons of one move: a key and two pad buttons (the d-pad and the stick direction, or the
// activation's second key and the pad's South).
struct MoveButtons {
  const char* key;
  const char* second_key;  // or null
  std::array<PadButton, 2> pads;
  // Only the first pad_count entries of pads are taken, so kActivate's repeated South is taken
  // once.
  std::size_t pad_count;
};

constexpr MoveButtons kUp{"ArrowUp", nullptr, {PadButton::Up, PadButton::StickUp}, 2};
constexpr MoveButtons kDown{"ArrowDown", nullptr, {PadButton::Down, PadButton::StickDown}, 2};
constexpr MoveButtons kLeft{"ArrowLeft", nullptr, {PadButton::Left, PadButton::StickLeft}, 2};
constexpr MoveButtons kRight{"ArrowRight", nullptr, {PadButton::Right, PadButton::StickRight}, 2};
constexpr MoveButtons kActivate{"Enter", "Space", {PadButton::South, PadButton::South}, 1};

// Takes every button of the move (all of them, so none reaches the game); whether any was there.
bool take_move(input::InputState& input, const MoveButtons& move) {
  // Each take comes before `|| any`, so short-circuiting never skips a take and no button of the
  // move is left behind for the game.
  bool any = input.take(Button::key_named(move.key));
  if (move.second_key != nullptr) any = input.take(Button::key_named(move.second_key)) || any;
  for (std::size_t i = 0; i < move.pad_count; ++i) any = input.take(Button::pad_button(move.pads[i])) || any;
  return any;
}

// (value + step) modulo `modulus`, as the non-negative remainder.
std::size_t wrap(std::size_t value, std::int64_t step, std::size_t modulus) {
  // A modulus of 0 is treated as 1, so the division is defined and the result is 0.
  const auto m = static_cast<std::int64_t>(std::max<std::size_t>(modulus, 1));
  // Value and step are reduced separately before m is added, so the sum is never negative: value
  // 0, step -1, modulus 3 gives (0 - 1 + 3) % 3 = 2, the last row.
  const std::int64_t r = (static_cast<std::int64_t>(value % static_cast<std::size_t>(m)) + step % m + m) % m;
  return static_cast<std::size_t>(r);
}

}  // namespace

void Menu::handle_input(input::InputState& input) {
  enabled = true;
  const bool up = take_move(input, kUp);
  const bool down = take_move(input, kDown);
  const bool left = take_move(input, kLeft);
  const bool right = take_move(input, kRight);
  // Up and down together cancel in the cursor but still count as a move.
  moved = up || down;
  // Example: cursor 2, down, 3 rows drawn last frame gives 0.
  cursor = wrap(cursor, static_cast<int>(down) - static_cast<int>(up), rows);
  // A vertical menu leaves left and right in delta, for step and choice rows to read; they do not
  // move the cursor.
  delta = static_cast<std::int32_t>(right) - static_cast<std::int32_t>(left);
  activated = take_move(input, kActivate);
  // This frame's rows are counted again from 0.
  count = 0;
}

bool Menu::handle_input_horizontal(input::InputState& input) {
  handle_input(input);
  // Start is taken only in this variant, so in other menus it stays in the input.
  if (input.take(Button::pad_button(PadButton::Start))) activated = true;
  const bool moves = delta != 0;
  // Example: cursor 0, right, 3 rows gives 1.
  cursor = wrap(cursor, delta, rows);
  moved = moved || moves;
  // Zeroed so no step or choice row acts on the sideways move a second time.
  delta = 0;
  return moves;
}

void Menu::disable() {
  count = 0;
  delta = 0;
  activated = false;
  enabled = false;
  moved = false;
}

void Menu::end_frame() {
  // At least 1 keeps the wrap modulus and rows - 1 valid; a frame that draws no rows leaves rows 1
  // and cursor 0.
  rows = std::max<std::size_t>(count, 1);
  // Example: cursor 4 after a frame of 3 rows becomes 2.
  cursor = std::min(cursor, rows - 1);
}

RowTurn Menu::begin_row() const {
  // count is still this row's index here because the finish call that increments it comes
  // afterwards.
  const bool selected = count == cursor;
  return RowTurn{count, selected, enabled, selected && moved};
}

bool Menu::finish_row(const RowTurn& row, bool clicked) {
  // The new cursor is compared by later begin_row calls, so later rows of this frame already see
  // it.
  if (clicked) cursor = row.index;
  ++count;
  // row.selected was fixed at begin_row, so a click on another row does not also activate the old
  // cursor row.
  return clicked || (row.selected && activated);
}

int Menu::finish_step_row(const RowTurn& row, std::optional<StepClick> click) {
  int step = 0;
  if (click) {
    cursor = row.index;
    // Both bounds are inclusive: a dx of 3, dy of -10 and row height 34 gives -1, and a dx of 14.5
    // gives +1.
    const bool on_left_arrow = std::fabs(click->dx_from_left_arrow) <= kLeftArrowReach &&
                               std::fabs(click->dy_from_centre) <= click->row_height * 0.5f;
    step = on_left_arrow ? -1 : 1;
  } else if (row.selected && delta != 0) {
    // A click wins over the delta, and the delta wins over an activation.
    step = delta;
  } else if (row.selected && activated) {
    step = 1;
  }
  ++count;
  return step;
}

void Menu::step_choice(const RowTurn& row, std::size_t& index, std::size_t option_count) {
  if (!row.selected || delta == 0) return;
  // Example: index 5, delta 1, 6 options gives 0.
  index = wrap(index, delta, option_count);
  // Used up so no later choice row steps as well.
  delta = 0;
}

bool Menu::finish_choice_row(const RowTurn& row, std::optional<std::size_t> clicked_option, std::size_t& index,
                             std::size_t index_on_entry) {
  if (clicked_option) {
    // A clicked option replaces any step made by step_choice earlier in this row.
    index = *clicked_option;
    cursor = row.index;
  }
  ++count;
  // A step that wraps 5 to 0 returns true; a click on the option already chosen returns false.
  return index != index_on_entry;
}

}  // namespace orv2::desktop::menu

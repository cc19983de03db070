/*
 * Tracks which buttons are held, newly pressed or blocked, and once per tick turns them into
 * action flags through the bindings. set feeds button events in, and block_held and clear reset
 * the sets. action_states reads all three sets and then drops the pending presses of bound
 * buttons, leaving presses of unbound buttons for take.
 */
#include "desktop/input/input_state.hpp"

#include <algorithm>
#include <array>

namespace orv2::desktop::input {

bool ButtonSet::contains(const Button& button) const {
  return std::find(items_.begin(), items_.end(), button) != items_.end();
}

void ButtonSet::insert(const Button& button) {
  // Checking first keeps each button in the vector at most once.
  if (!contains(button)) items_.push_back(button);
}

void ButtonSet::erase(const Button& button) {
  std::erase(items_, button);
}

void InputState::set(const Button& button, bool down) {
  if (down) {
    // Key repeats arrive as further downs of a held key and add nothing.
    if (held_.contains(button)) return;
    held_.insert(button);
    if (!blocked_.contains(button)) pressed_.insert(button);
  } else {
    // A release leaves pressed_ alone, so a tap shorter than a tick still counts once. Clearing
    // blocked_ here lets the next down be a normal press.
    held_.erase(button);
    blocked_.erase(button);
  }
}

void InputState::block_held() {
  // Every blocked button is held: blocking only copies held_, and a release removes a button from
  // both sets.
  for (const Button& button : held_) blocked_.insert(button);
  pressed_.clear();
}

void InputState::clear() {
  held_.clear();
  pressed_.clear();
  blocked_.clear();
}

ActionStates InputState::action_states(const Bindings& bindings) {
  std::array<bool, kInputActionCount> on{};
  for (std::size_t action = 0; action < kInputActionCount; ++action) {
    on[action] = std::any_of(bindings.lists[action].begin(), bindings.lists[action].end(), [&](const Button& b) {
      // An action is on when any one of its buttons is unblocked and either held or pressed since
      // the last consume. A blocked button adds nothing, but another unblocked binding of the same
      // action still turns it on.
      return !blocked_.contains(b) && (held_.contains(b) || pressed_.contains(b));
    });
  }
  const auto is_on = [&](InputAction a) { return on[static_cast<std::size_t>(a)]; };

  ActionStates states;
  // When both directions are on, neither flag is set, e.g. right and left held together leave both
  // false.
  states.right = is_on(InputAction::MoveRight) && !is_on(InputAction::MoveLeft);
  states.left = is_on(InputAction::MoveLeft) && !is_on(InputAction::MoveRight);
  states.up = is_on(InputAction::Up) && !is_on(InputAction::Down);
  states.down = is_on(InputAction::Down) && !is_on(InputAction::Up);
  states.jump = is_on(InputAction::Jump);
  states.run = is_on(InputAction::Run);
  states.start = is_on(InputAction::Start);
  states.select = is_on(InputAction::Select);
  states.spin_jump = is_on(InputAction::SpinJump);

  // Presses of unbound buttons stay for the menus, which read `pressed` themselves.
  pressed_.erase_if([&](const Button& b) {
    // A press is consumed when its button appears in any action's list, even an action such as
    // ToggleToolbar that has no flag here.
    return std::any_of(bindings.lists.begin(), bindings.lists.end(), [&](const std::vector<Button>& list) {
      return std::find(list.begin(), list.end(), b) != list.end();
    });
  });
  return states;
}

bool InputState::take(const Button& button) {
  if (!pressed_.contains(button)) return false;
  pressed_.erase(button);
  return true;
}

}  // namespace orv2::desktop::input

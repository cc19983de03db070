#pragma once

// Where keyboard and gamepad input meet: buttons going down and up, turned once per game tick into
// the states of the bound actions.

#include <vector>

#include "desktop/input/bindings.hpp"

namespace orv2::desktop::input {

// The action flags of one tick. Opposite directions held together cancel out.
struct ActionStates {
  bool right = false;      // MoveRight on and MoveLeft off
  bool left = false;       // MoveLeft on and MoveRight off
  bool up = false;         // Up on and Down off
  bool down = false;       // Down on and Up off
  bool jump = false;
  bool run = false;
  bool start = false;
  bool select = false;
  bool spin_jump = false;

  friend bool operator==(const ActionStates&, const ActionStates&) = default;
};

// A small set of buttons; each button is in it at most once.
class ButtonSet {
 public:
  bool contains(const Button& button) const;
  // Adds the button when it is not there yet.
  void insert(const Button& button);
  void erase(const Button& button);
  void clear() { items_.clear(); }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  template <class Pred>
  void erase_if(Pred pred) {
    std::erase_if(items_, pred);
  }

 private:
  std::vector<Button> items_;
};

class InputState {
 public:
  // A button went down (true) or up (false).
  void set(const Button& button, bool down);
  // Ignores every held button until it is released, and forgets pending presses.
  void block_held();
  void clear();
  // Removes a pending press so that nothing else sees it; whether there was one.
  bool take(const Button& button);

  // The action states for one tick. Consumes the presses of every bound button.
  ActionStates action_states(const Bindings& bindings);

  const ButtonSet& held() const { return held_; }
  const ButtonSet& pressed() const { return pressed_; }
  const ButtonSet& blocked() const { return blocked_; }

 private:
  ButtonSet held_;     // down now
  ButtonSet pressed_;  // went down since last consumed; a tap released before the tick stays here
  ButtonSet blocked_;  // ignored until released
};

}  // namespace orv2::desktop::input

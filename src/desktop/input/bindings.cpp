/*
 * Holds the names of pad buttons, the labels and unbinding rules of input actions, the reserved
 * buttons, the default bindings, and the checks for changing and loading bindings. Both tables are
 * indexed by enum value, so their order must match PadButton and InputAction. assign checks a
 * single new button before changing anything, then replaces the action's button of the same kind.
 * validate walks a whole stored set in action order and reports the first fault it meets. Both
 * refuse the desktop's shortcut keys and the pad's Start.
 */
#include "desktop/input/bindings.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace orv2::desktop::input {
namespace {

// Entry i is the name of PadButton code i. pad_button_from_name turns a matched index back into
// the enum, so this order must follow the enum's.
constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames = {
    "South",     "East",       "West",         "North",         "Up",          "Down",         "Left",
    "Right",     "Start",      "Select",       "LeftThumb",     "RightThumb",  "LeftShoulder", "RightShoulder",
    "LeftTrigger", "RightTrigger", "StickUp",  "StickDown",     "StickLeft",   "StickRight",
};

// label, may be unbound
struct ActionInfo {
  std::string_view label;
  bool may_be_unbound;
};

// Indexed by InputAction value. Only the last two actions may be left unbound.
constexpr std::array<ActionInfo, kInputActionCount> kActions = {{
    {"Move right", false},
    {"Move left", false},
    {"Up", false},
    {"Down / duck", false},
    {"Jump / A", false},
    {"Run / B", false},
    {"Game Start", false},
    {"Game Select", false},
    {"Spin jump", true},
    {"Toggle toolbar", true},
}};

// The desktop's own shortcut keys (debug, toolbar, pause, one tick, fullscreen, zoom, menu).
constexpr std::array<std::string_view, 9> kReservedKeys = {"F1",   "F2",    "F3",     "F10",   "F11",
                                                           "Plus", "Minus", "Escape", "Equals"};

// Key names longer than this are not names the GUI toolkit reports.
constexpr std::size_t kMaxKeyNameBytes = 32;

// An exact match against the shortcut names, so "f1" is not reserved.
bool is_reserved_key(std::string_view name) {
  return std::find(kReservedKeys.begin(), kReservedKeys.end(), name) != kReservedKeys.end();
}

}  // namespace

std::string_view pad_button_name(PadButton button) { return kPadButtonNames[static_cast<std::size_t>(button)]; }

std::optional<PadButton> pad_button_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kPadButtonNames.size(); ++i) {
    if (kPadButtonNames[i] == name) return static_cast<PadButton>(i);
  }
  return std::nullopt;
}

const std::array<std::string_view, kPadButtonCount>& pad_button_names() { return kPadButtonNames; }

std::string Button::text() const {
  // A key gives its own name; a pad button gives, for example, "Pad South".
  return is_key() ? key : fmt::format("Pad {}", pad_button_name(pad));
}

std::string_view input_action_label(InputAction action) { return kActions[static_cast<std::size_t>(action)].label; }

bool input_action_may_be_unbound(InputAction action) {
  return kActions[static_cast<std::size_t>(action)].may_be_unbound;
}

bool is_reserved(const Button& button) {
  return button.is_key() ? is_reserved_key(button.key) : button.pad == PadButton::Start;
}

Bindings Bindings::defaults() {
  const auto key = [](const char* name) { return Button::key_named(name); };
  const auto pad = [](PadButton p) { return Button::pad_button(p); };
  Bindings b;
  // One list per action in InputAction order. Start uses the pad's LeftThumb because pad Start is
  // reserved. ToggleToolbar starts empty, which validate allows.
  b.lists = {{
      {key("ArrowRight"), pad(PadButton::Right), pad(PadButton::StickRight)},
      {key("ArrowLeft"), pad(PadButton::Left), pad(PadButton::StickLeft)},
      {key("ArrowUp"), pad(PadButton::Up), pad(PadButton::StickUp)},
      {key("ArrowDown"), pad(PadButton::Down), pad(PadButton::StickDown)},
      {key("Z"), key("Space"), pad(PadButton::South)},
      {key("X"), key("Shift"), pad(PadButton::West), pad(PadButton::East)},
      {key("Enter"), pad(PadButton::LeftThumb)},
      {key("Backspace"), pad(PadButton::Select)},
      {key("C"), pad(PadButton::LeftTrigger), pad(PadButton::RightTrigger)},
      {},
  }};
  return b;
}

std::expected<void, std::string> Bindings::assign(std::size_t action_index, const Button& button) {
  // All checks run before any change, so on failure the bindings stay as they were.
  if (is_reserved(button)) {
    return std::unexpected(fmt::format("{} is reserved for the desktop menu", button.text()));
  }
  for (std::size_t other = 0; other < lists.size(); ++other) {
    // The button already sitting in this same action is no conflict. It is removed and appended
    // again below.
    if (other == action_index) continue;
    if (std::find(lists[other].begin(), lists[other].end(), button) != lists[other].end()) {
      return std::unexpected(fmt::format("{} already uses {}", kActions[other].label, button.text()));
    }
  }
  auto& list = lists[action_index];
  // Example: Jump holds Z, Space and Pad South. Assigning key J removes both keys and leaves Pad
  // South, then J.
  std::erase_if(list, [&](const Button& b) { return b.kind == button.kind; });
  list.push_back(button);
  return {};
}

std::expected<void, std::string> Bindings::validate() const {
  // Pointers into lists stay valid here because the bindings are const for the whole walk.
  std::vector<const Button*> seen;
  for (std::size_t action = 0; action < lists.size(); ++action) {
    const auto& list = lists[action];
    if (list.empty() && !kActions[action].may_be_unbound) {
      return std::unexpected(fmt::format("{} needs a binding", kActions[action].label));
    }
    for (const Button& button : list) {
      if (button.is_key()) {
        if (is_reserved_key(button.key)) return std::unexpected(fmt::format("{} is a menu shortcut", button.key));
        if (button.key.empty() || button.key.size() > kMaxKeyNameBytes) {
          return std::unexpected(std::string("Invalid key name"));
        }
      } else if (button.pad == PadButton::Start) {
        return std::unexpected(fmt::format("{} is a menu shortcut", button.text()));
      }
      // Catches a button repeated within one action as well as across actions. The first repeat
      // met in action order is the one reported.
      const bool repeated = std::any_of(seen.begin(), seen.end(), [&](const Button* b) { return *b == button; });
      if (repeated) return std::unexpected(fmt::format("{} is bound more than once", button.text()));
      seen.push_back(&button);
    }
  }
  return {};
}

}  // namespace orv2::desktop::input

#pragma once

// The player's input actions and the buttons bound to them.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv2::desktop::input {

// A gamepad button or a direction of the left stick; the value is the code.
enum class PadButton : std::uint8_t {
  South,          // 0..3: face buttons by position
  East,
  West,
  North,
  Up,             // 4..7: direction pad
  Down,
  Left,
  Right,
  Start,          // reserved for the desktop menu
  Select,
  LeftThumb,      // 10, 11: stick presses
  RightThumb,
  LeftShoulder,   // 12, 13: upper shoulder buttons
  RightShoulder,
  LeftTrigger,    // 14, 15: lower triggers
  RightTrigger,
  StickUp,        // 16..19: the left stick pushed in a direction
  StickDown,
  StickLeft,
  StickRight,
};

inline constexpr std::size_t kPadButtonCount = 20;

// The name of a pad button, also its name in the settings file.
std::string_view pad_button_name(PadButton button);
// The pad button of a name, matched exactly.
std::optional<PadButton> pad_button_from_name(std::string_view name);
// Every name in code order.
const std::array<std::string_view, kPadButtonCount>& pad_button_names();

// One bound button: a keyboard key by the GUI toolkit's name, or a pad button.
struct Button {
  enum class Kind : std::uint8_t { Key, Pad };

  Kind kind = Kind::Key;
  std::string key;           // the key's name when kind is Key, else empty
  PadButton pad = PadButton::South;  // the pad button when kind is Pad

  static Button key_named(std::string name) { return Button{Kind::Key, std::move(name), PadButton::South}; }
  static Button pad_button(PadButton pad) { return Button{Kind::Pad, {}, pad}; }

  bool is_key() const { return kind == Kind::Key; }
  bool is_pad() const { return kind == Kind::Pad; }

  // The text of the button in messages and on the settings page: the key's name, or "Pad South".
  std::string text() const;

  friend bool operator==(const Button& a, const Button& b) {
    if (a.kind != b.kind) return false;
    return a.kind == Kind::Key ? a.key == b.key : a.pad == b.pad;
  }
};

// The ten actions, in the fixed order that indexes `Bindings`.
enum class InputAction : std::uint8_t {
  MoveRight,
  MoveLeft,
  Up,
  Down,
  Jump,
  Run,
  Start,
  Select,
  SpinJump,       // may be left unbound
  ToggleToolbar,  // may be left unbound
};

inline constexpr std::size_t kInputActionCount = 10;

// The action's row label, used in messages too ("Jump / A").
std::string_view input_action_label(InputAction action);
// Whether the action may have no button at all.
bool input_action_may_be_unbound(InputAction action);

// Buttons no binding may use: the desktop's shortcut keys and the pad's Start.
bool is_reserved(const Button& button);

// The buttons of each action, in action order; each list in the order its buttons were bound.
struct Bindings {
  std::array<std::vector<Button>, kInputActionCount> lists;

  static Bindings defaults();

  const std::vector<Button>& of(InputAction action) const { return lists[static_cast<std::size_t>(action)]; }

  // Binds `button` to the action at `action_index`, replacing that action's buttons of the same
  // kind. On failure the bindings are unchanged and the text says why.
  std::expected<void, std::string> assign(std::size_t action_index, const Button& button);

  // The first fault of a stored set of bindings, or nothing.
  std::expected<void, std::string> validate() const;

  friend bool operator==(const Bindings&, const Bindings&) = default;
};

}  // namespace orv2::desktop::input

#pragma once

// Gamepads into the input state: one active pad at a time (the preferred one when it is
// connected), its buttons and left stick turned into pad-button presses, and a state sweep each
// frame so that a lost event never leaves a button stuck.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "desktop/input/bindings.hpp"
#include "desktop/input/input_state.hpp"

namespace orv2::desktop::gamepad {

using PadHandle = std::int32_t;

// A connected pad as the library lists it.
struct PadInfo {
  PadHandle handle = 0;
  std::array<std::uint8_t, 16> guid{};  // the library's identifier of the pad model
  std::string name;
};

enum class StickAxis : std::uint8_t { LeftX, LeftY };

// One event of the library, already mapped: a named button (pad buttons 0..15) going down or
// up, or the left stick moving (values -1..1, up positive).
struct PadEvent {
  enum class Kind : std::uint8_t { Button, Stick };
  Kind kind = Kind::Button;
  PadHandle pad = 0;
  input::PadButton button = input::PadButton::South;  // Kind::Button
  bool down = false;                                  // Kind::Button
  StickAxis axis = StickAxis::LeftX;                  // Kind::Stick
  float value = 0.0f;                                 // Kind::Stick
};

// What the program uses of the gamepad library.
class PadLibrary {
 public:
  virtual ~PadLibrary() = default;
  // The events since the last call, in arrival order.
  virtual std::vector<PadEvent> drain_events() = 0;
  // The connected pads in the library's order.
  virtual std::vector<PadInfo> connected() const = 0;
  // Whether the pad's button (codes 0..15) is down now.
  virtual bool button_down(PadHandle pad, input::PadButton button) const = 0;
  // The pad's left stick now, -1..1, up positive on the vertical axis.
  virtual float stick(PadHandle pad, StickAxis axis) const = 0;
};

// Lower-case hexadecimal, two digits a byte.
std::string hex_lower(std::span<const std::uint8_t> bytes);

// The stick rule of one axis: a direction is taken at |value| >= dead zone and kept until
// |value| falls below 0.7 x dead zone on the same side. -1, 0 or +1.
int stick_direction(float value, float dead_zone, int held);

inline constexpr const char* kNoController = "No controller connected";

class Controllers {
 public:
  // Over an open library; none (with `error`) when the library could not be opened.
  explicit Controllers(std::unique_ptr<PadLibrary> library, std::optional<std::string> open_error = std::nullopt);

  // Once per window frame: whether a pad that was active has been replaced or lost.
  bool poll(input::InputState& input, const std::optional<std::string>& preferred, float dead_zone);
  std::string active_name() const;
  // Makes the next connected pad active; its identity text.
  std::optional<std::string> select_next(input::InputState& input);

  const std::optional<std::string>& error() const { return error_; }
  std::optional<PadHandle> active() const { return active_; }

 private:
  void make_active(std::optional<PadHandle> pad, input::InputState& input);
  void set_stick(input::InputState& input, StickAxis axis, float value, float dead_zone);

  std::unique_ptr<PadLibrary> library_;
  std::optional<PadHandle> active_;
  int stick_x_ = 0;  // -1 left, 0, +1 right
  int stick_y_ = 0;  // -1 down, 0, +1 up
  std::optional<std::string> error_;
};

}  // namespace orv2::desktop::gamepad

/*
 * Chooses one connected gamepad as the active one and mirrors its buttons and left stick into an
 * InputState as pad-button presses. poll drains the library's events and reads the connected list,
 * then picks a pad in this order: the preferred identity if it is connected, else the current pad
 * if it is still listed, else the first listed pad. Every switch goes through make_active, which
 * clears the input and the held stick directions, so nothing of the old pad stays down. Events of
 * the active pad are applied first, and then a sweep of the pad's present state overwrites them.
 * stick_x_ and stick_y_ keep their values between calls because stick_direction needs the previous
 * direction for its hysteresis.
 */
#include "desktop/gamepad/controllers.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace orv2::desktop::gamepad {
namespace {

// The sweep stops at 16, so the four stick directions, which come from stick_x_ and stick_y_ with
// hysteresis, are not overwritten by a raw button query.
constexpr std::uint8_t kSweptButtons = 16;  // codes 0..15: everything but the stick directions

// A pad's identity is its 16 guid bytes as 32 lower-case hex digits. poll compares it with
// `preferred`, and select_next returns it.
std::string identity(const PadInfo& pad) { return hex_lower(pad.guid); }

}  // namespace

std::string hex_lower(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    // High nibble first: byte 0xA0 gives 'a' then '0'.
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
  }
  return out;
}

int stick_direction(float value, float dead_zone, int held) {
  if (!std::isfinite(value)) return 0;
  // With dead zone 0.3 and +1 held, the threshold is 0.21, so 0.25 keeps +1 and 0.2 drops it. On
  // the opposite side the full 0.3 applies, so -0.25 gives 0. Zero counts toward a held -1.
  const bool same_side = (held > 0 && value > 0.0f) || (held < 0 && value <= 0.0f);
  const float threshold = same_side ? 0.7f * dead_zone : dead_zone;
  if (std::fabs(value) < threshold) return 0;
  return value > 0.0f ? 1 : -1;
}

Controllers::Controllers(std::unique_ptr<PadLibrary> library, std::optional<std::string> open_error)
    : library_(std::move(library)) {
  if (open_error) {
    error_ = fmt::format("Controller input unavailable: {}", *open_error);
    // A library passed together with an error is dropped, so every other method sees a null
    // library_ and returns its empty result.
    library_.reset();
  }
}

void Controllers::make_active(std::optional<PadHandle> pad, input::InputState& input) {
  // Clearing here releases the old pad's buttons. The stick memory is reset so the new pad's
  // hysteresis starts from rest.
  input.clear();
  stick_x_ = 0;
  stick_y_ = 0;
  active_ = pad;
}

void Controllers::set_stick(input::InputState& input, StickAxis axis, float value, float dead_zone) {
  using input::Button;
  using input::PadButton;
  if (axis == StickAxis::LeftX) {
    stick_x_ = stick_direction(value, dead_zone, stick_x_);
    input.set(Button::pad_button(PadButton::StickLeft), stick_x_ == -1);
    input.set(Button::pad_button(PadButton::StickRight), stick_x_ == 1);
  } else {
    stick_y_ = stick_direction(value, dead_zone, stick_y_);
    input.set(Button::pad_button(PadButton::StickDown), stick_y_ == -1);
    input.set(Button::pad_button(PadButton::StickUp), stick_y_ == 1);
  }
}

bool Controllers::poll(input::InputState& input, const std::optional<std::string>& preferred, float dead_zone) {
  if (!library_) return false;
  // Events are drained even when no pad ends up active, so they never pile up for a later pad.
  const std::vector<PadEvent> events = library_->drain_events();
  const std::vector<PadInfo> pads = library_->connected();

  std::optional<PadHandle> chosen;
  if (preferred) {
    const auto it = std::find_if(pads.begin(), pads.end(), [&](const PadInfo& p) { return identity(p) == *preferred; });
    if (it != pads.end()) chosen = it->handle;
  }
  if (!chosen && active_ &&
      std::any_of(pads.begin(), pads.end(), [&](const PadInfo& p) { return p.handle == *active_; })) {
    chosen = active_;
  }
  if (!chosen && !pads.empty()) chosen = pads.front().handle;

  bool changed = false;
  if (chosen != active_) {
    // Only losing or replacing an existing pad counts as a change. Going from no pad to a first
    // pad returns false.
    changed = active_.has_value();
    make_active(chosen, input);
  }
  if (!active_) return changed;

  for (const PadEvent& event : events) {
    if (event.pad != *active_) continue;
    if (event.kind == PadEvent::Kind::Button) {
      input.set(input::Button::pad_button(event.button), event.down);
    } else {
      set_stick(input, event.axis, event.value, dead_zone);
    }
  }
  // The state sweep: whatever an event missed is set right from the pad's present state.
  for (std::uint8_t code = 0; code < kSweptButtons; ++code) {
    const auto button = static_cast<input::PadButton>(code);
    input.set(input::Button::pad_button(button), library_->button_down(*active_, button));
  }
  // The stick is swept after the events, so the pad's present position has the last word.
  stick_x_ = stick_direction(library_->stick(*active_, StickAxis::LeftX), dead_zone, stick_x_);
  stick_y_ = stick_direction(library_->stick(*active_, StickAxis::LeftY), dead_zone, stick_y_);
  using input::Button;
  using input::PadButton;
  input.set(Button::pad_button(PadButton::StickLeft), stick_x_ == -1);
  input.set(Button::pad_button(PadButton::StickRight), stick_x_ == 1);
  input.set(Button::pad_button(PadButton::StickUp), stick_y_ == 1);
  input.set(Button::pad_button(PadButton::StickDown), stick_y_ == -1);
  return changed;
}

std::string Controllers::active_name() const {
  if (!library_ || !active_) return kNoController;
  for (const PadInfo& pad : library_->connected()) {
    if (pad.handle == *active_) return pad.name;
  }
  return kNoController;
}

std::optional<std::string> Controllers::select_next(input::InputState& input) {
  if (!library_) return std::nullopt;
  const std::vector<PadInfo> pads = library_->connected();
  if (pads.empty()) return std::nullopt;
  std::size_t next = 0;
  if (active_) {
    const auto it = std::find_if(pads.begin(), pads.end(), [&](const PadInfo& p) { return p.handle == *active_; });
    // An active pad that is no longer listed restarts at index 0. Otherwise the index wraps: with
    // two pads, index 1 goes to 0.
    if (it != pads.end()) next = (static_cast<std::size_t>(it - pads.begin()) + 1) % pads.size();
  }
  make_active(pads[next].handle, input);
  return identity(pads[next]);
}

}  // namespace orv2::desktop::gamepad

/*
 * Implements PadLibrary over SDL's game-controller API. The window passes each SDL event to
 * handle, which opens pads on device-added events and closes them on removal. handle also turns
 * button, left-stick and trigger events of mapped inputs into queued PadEvents, which drain_events
 * hands to Controllers::poll. connected, button_down and stick query SDL directly for the sweep.
 * They use the same button table, trigger threshold and axis scaling as the event path, so both
 * paths agree. open_sdl_controllers starts the game-controller subsystem and, when that fails,
 * returns a Controllers without a library that carries SDL's error text.
 */
#include "desktop/gamepad/pad_library_sdl.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace orv2::desktop::gamepad {

namespace {

using input::PadButton;

// SDL button, pad button. The extra face buttons, the guide button and unnamed buttons are
// left out: they are ignored.
constexpr std::array<std::pair<SDL_GameControllerButton, PadButton>, 14> kButtons = {{
    {SDL_CONTROLLER_BUTTON_A, PadButton::South},
    {SDL_CONTROLLER_BUTTON_B, PadButton::East},
    {SDL_CONTROLLER_BUTTON_X, PadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::North},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Select},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftThumb},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightThumb},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
}};

// A trigger counts as pressed past half its travel.
constexpr Sint16 kTriggerPressed = 16384;

// A linear search over the 14 pairs. An SDL button not in the table gives nothing, and its events
// are dropped.
std::optional<PadButton> pad_button_of(Uint8 sdl_button) {
  for (const auto& [from, to] : kButtons) {
    if (from == sdl_button) return to;
  }
  return std::nullopt;
}

// Dividing by 32767 maps the maximum to 1 and 16384 to about 0.5. SDL's minimum, -32768, would
// land just below -1 and is clamped.
float axis_value(Sint16 raw) { return std::max(-1.0f, static_cast<float>(raw) / 32767.0f); }

}  // namespace

class SdlPadLibrary final : public PadLibrary {
 public:
  SdlPadLibrary() = default;
  SdlPadLibrary(const SdlPadLibrary&) = delete;
  SdlPadLibrary& operator=(const SdlPadLibrary&) = delete;
  // Every open controller is closed before the subsystem is quit. This balances the
  // SDL_InitSubSystem call in open_sdl_controllers.
  ~SdlPadLibrary() override {
    for (auto& pad : pads_) SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_CONTROLLERDEVICEADDED:
        // For an added event SDL's `which` is a device index. Removal and input events carry the
        // joystick instance id, which pads_ and PadHandle use.
        open(event.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        // A removal for an instance that was never opened is ignored.
        const auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == event.cdevice.which; });
        if (it != pads_.end()) {
          SDL_GameControllerClose(it->controller);
          pads_.erase(it);
        }
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        // Unmapped buttons are skipped. The trailing axis and value only fill the unused stick
        // fields.
        if (const auto button = pad_button_of(event.cbutton.button)) {
          events_.push_back({PadEvent::Kind::Button, event.cbutton.which, *button,
                             event.type == SDL_CONTROLLERBUTTONDOWN, StickAxis::LeftX, 0.0f});
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        switch (event.caxis.axis) {
          case SDL_CONTROLLER_AXIS_LEFTX:
            events_.push_back({PadEvent::Kind::Stick, event.caxis.which, PadButton::South, false, StickAxis::LeftX,
                               axis_value(event.caxis.value)});
            break;
          case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL's vertical axis grows downwards.
            events_.push_back({PadEvent::Kind::Stick, event.caxis.which, PadButton::South, false, StickAxis::LeftY,
                               -axis_value(event.caxis.value)});
            break;
          // Every motion of a trigger sends its state against the 16384 threshold, so crossing the
          // threshold either way sets or clears the button.
          case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            // Triggers are axes in SDL; the program knows them as buttons.
            events_.push_back({PadEvent::Kind::Button, event.caxis.which,
                               event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? PadButton::LeftTrigger
                                                                                   : PadButton::RightTrigger,
                               event.caxis.value >= kTriggerPressed, StickAxis::LeftX, 0.0f});
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }

  std::vector<PadEvent> drain_events() override { return std::exchange(events_, {}); }

  std::vector<PadInfo> connected() const override {
    std::vector<PadInfo> out;
    for (const Pad& pad : pads_) {
      PadInfo info;
      info.handle = pad.id;
      const SDL_JoystickGUID guid = SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(pad.controller));
      // Copies exactly the 16 bytes that PadInfo keeps.
      std::memcpy(info.guid.data(), guid.data, info.guid.size());
      const char* name = SDL_GameControllerName(pad.controller);
      // A null name from SDL becomes "Controller".
      info.name = name ? name : "Controller";
      out.push_back(std::move(info));
    }
    return out;
  }

  bool button_down(PadHandle handle, PadButton button) const override {
    SDL_GameController* controller = find(handle);
    if (!controller) return false;
    // Triggers are read from their axes with the same threshold as the event path.
    if (button == PadButton::LeftTrigger || button == PadButton::RightTrigger) {
      const auto axis = button == PadButton::LeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      return SDL_GameControllerGetAxis(controller, axis) >= kTriggerPressed;
    }
    // The stick directions and any code not in the table fall through to false.
    for (const auto& [from, to] : kButtons) {
      if (to == button) return SDL_GameControllerGetButton(controller, from) != 0;
    }
    return false;
  }

  float stick(PadHandle handle, StickAxis axis) const override {
    SDL_GameController* controller = find(handle);
    if (!controller) return 0.0f;
    if (axis == StickAxis::LeftX) return axis_value(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
    return -axis_value(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
  }

 private:
  struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller;
  };

  // Joysticks that are not game controllers, and failed opens, are skipped. An added event for an
  // instance already in pads_ closes this extra open, so each instance id is listed only once.
  void open(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; })) {
      SDL_GameControllerClose(controller);
      return;
    }
    pads_.push_back({id, controller});
  }

  SDL_GameController* find(PadHandle handle) const {
    for (const Pad& pad : pads_) {
      if (pad.id == handle) return pad.controller;
    }
    return nullptr;
  }

  std::vector<Pad> pads_;
  std::vector<PadEvent> events_;
};

SdlControllers open_sdl_controllers() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    // SDL's error text becomes the Controllers open error. No library pointer is returned, so
    // handle_sdl_pad_event does nothing.
    return {Controllers(nullptr, std::string(SDL_GetError())), nullptr};
  }
  auto library = std::make_unique<SdlPadLibrary>();
  // The raw pointer is taken before the library moves into Controllers, which owns it from then
  // on.
  SdlPadLibrary* raw = library.get();
  // Pads already plugged in arrive as "added" events on the first poll of the event queue.
  return {Controllers(std::move(library)), raw};
}

void handle_sdl_pad_event(SdlPadLibrary* library, const SDL_Event& event) {
  // Does nothing when the subsystem failed to start and no library exists.
  if (library) library->handle(event);
}

}  // namespace orv2::desktop::gamepad

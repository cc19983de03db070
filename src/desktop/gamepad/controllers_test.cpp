/*
 * Tests the stick hysteresis, the choice and switching of the active pad, the event path and the
 * state sweep, the unavailable-library case and hex_lower. FakeLibrary implements PadLibrary over
 * plain fields, which a test sets directly: the pad list, the queued events, and each pad's
 * present buttons and stick. Controllers reads those fields only through the PadLibrary interface.
 * Rig owns a Controllers over a FakeLibrary and keeps a raw pointer to that library, so tests can
 * change the scripted pads between polls.
 */
#include "desktop/gamepad/controllers.hpp"

#include <map>

#include <gtest/gtest.h>

namespace orv2::desktop::gamepad {
namespace {

using input::Button;
using input::PadButton;

// A library of scripted pads: their events and present state are set by the test.
class FakeLibrary final : public PadLibrary {
 public:
  struct Pad {
    PadInfo info;
    // A button absent from the map reads as up.
    std::map<PadButton, bool> buttons;
    float x = 0.0f, y = 0.0f;
  };
  std::vector<Pad> pads;
  std::vector<PadEvent> events;

  // Hands back the queued events and leaves the queue empty, as one poll per batch expects.
  std::vector<PadEvent> drain_events() override { return std::exchange(events, {}); }
  std::vector<PadInfo> connected() const override {
    std::vector<PadInfo> out;
    for (const Pad& pad : pads) out.push_back(pad.info);
    return out;
  }
  bool button_down(PadHandle handle, PadButton button) const override {
    const Pad* pad = find(handle);
    if (!pad) return false;
    const auto it = pad->buttons.find(button);
    return it != pad->buttons.end() && it->second;
  }
  float stick(PadHandle handle, StickAxis axis) const override {
    const Pad* pad = find(handle);
    return pad ? (axis == StickAxis::LeftX ? pad->x : pad->y) : 0.0f;
  }
  Pad* find(PadHandle handle) {
    for (Pad& pad : pads) {
      if (pad.info.handle == handle) return &pad;
    }
    return nullptr;
  }
  // The const overload reuses the mutable search, which only reads.
  const Pad* find(PadHandle handle) const { return const_cast<FakeLibrary*>(this)->find(handle); }
  // Every guid byte is zero except the last, so the identity is 30 zeros followed by id_byte's two
  // hex digits. identity_of builds the same text.
  void add(PadHandle handle, std::uint8_t id_byte, std::string name) {
    Pad pad;
    pad.info.handle = handle;
    pad.info.guid.fill(0);
    pad.info.guid[15] = id_byte;
    pad.info.name = std::move(name);
    pads.push_back(std::move(pad));
  }
};

std::string identity_of(std::uint8_t id_byte) { return std::string(30, '0') + hex_lower(std::array{id_byte}); }

struct Rig {
  FakeLibrary* library;
  Controllers controllers;
  input::InputState input;

  Rig() : Rig(std::make_unique<FakeLibrary>()) {}
  // `library` is declared before `controllers`, so lib.get() runs before the pointer is moved into
  // Controllers. Controllers then owns the library that the raw pointer scripts.
  explicit Rig(std::unique_ptr<FakeLibrary> lib) : library(lib.get()), controllers(std::move(lib)) {}
  bool held(PadButton button) const { return input.held().contains(Button::pad_button(button)); }
};

TEST(StickDirection, TakesAtTheDeadZoneAndLetsGoBelowSeventyPercent) {
  struct Step {
    float value;
    int want;
  };
  // Dead zone 0.3, one stick moved through these values in order.
  const Step steps[] = {{0.3f, 1}, {0.25f, 1}, {0.2f, 0}, {0.3f, 1}, {-0.25f, 0}, {-0.3f, -1},
                        {-0.22f, -1}, {0.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  // With dead zone 0.3 the release threshold is 0.21. Tracing the steps: 0.25 keeps +1 and 0.2
  // drops it. -0.25 after +1 is on the other side and under 0.3, so it gives 0. 0.0 after -1 is
  // under 0.21, so it gives 0. NaN gives 0.
  int held = 0;
  for (const Step& step : steps) {
    held = stick_direction(step.value, 0.3f, held);
    EXPECT_EQ(held, step.want) << step.value;
  }
}

TEST(Controllers, ActivePadEventsAndSweepReachTheInput) {
  Rig rig;
  rig.library->add(7, 1, "First pad");
  EXPECT_FALSE(rig.controllers.poll(rig.input, std::nullopt, 0.3f));  // a first pad is no change
  EXPECT_EQ(rig.controllers.active_name(), "First pad");
  // The event and the scripted state agree here, so after the sweep both South and StickUp are
  // still held.
  rig.library->events.push_back({PadEvent::Kind::Button, 7, PadButton::South, true});
  rig.library->pads[0].buttons[PadButton::South] = true;
  // The fields fill in declaration order. For a stick event, South and false only fill the unused
  // button fields.
  rig.library->events.push_back({PadEvent::Kind::Stick, 7, PadButton::South, false, StickAxis::LeftY, 0.5f});
  rig.library->pads[0].y = 0.5f;
  rig.controllers.poll(rig.input, std::nullopt, 0.3f);
  EXPECT_TRUE(rig.held(PadButton::South));
  EXPECT_TRUE(rig.held(PadButton::StickUp));
  // A release the library never delivered is put right by the state sweep.
  rig.library->pads[0].buttons[PadButton::South] = false;
  // From +1, -0.5 is on the other side and past the full dead zone, so the direction turns
  // straight to -1: StickUp is released and StickDown is held.
  rig.library->pads[0].y = -0.5f;
  rig.controllers.poll(rig.input, std::nullopt, 0.3f);
  EXPECT_FALSE(rig.held(PadButton::South));
  EXPECT_FALSE(rig.held(PadButton::StickUp));
  EXPECT_TRUE(rig.held(PadButton::StickDown));
}

TEST(Controllers, PreferenceSelectionAndLossChangeTheActivePad) {
  Rig rig;
  rig.library->add(1, 0xA0, "Pad A");
  rig.library->add(2, 0xB0, "Pad B");
  // There is no preference and no active pad, so the first listed pad, handle 1, is chosen.
  rig.controllers.poll(rig.input, std::nullopt, 0.3f);
  EXPECT_EQ(rig.controllers.active(), 1);
  // select_next walks the list and wraps.
  EXPECT_EQ(rig.controllers.select_next(rig.input), identity_of(0xB0));
  EXPECT_EQ(rig.controllers.active(), 2);
  EXPECT_EQ(rig.controllers.select_next(rig.input), identity_of(0xA0));
  // A connected preferred pad wins over the active one, which counts as a change.
  rig.input.set(Button::pad_button(PadButton::East), true);
  EXPECT_TRUE(rig.controllers.poll(rig.input, identity_of(0xB0), 0.3f));
  EXPECT_EQ(rig.controllers.active(), 2);
  EXPECT_TRUE(rig.input.held().empty());  // nothing of the old pad stays held
  // Unplugging the active pad falls back to the other one and reports it.
  rig.library->pads.erase(rig.library->pads.begin() + 1);
  EXPECT_TRUE(rig.controllers.poll(rig.input, identity_of(0xB0), 0.3f));
  EXPECT_EQ(rig.controllers.active(), 1);
  rig.library->pads.clear();
  // With no pads left the active pad is dropped, which still counts as a change.
  EXPECT_TRUE(rig.controllers.poll(rig.input, std::nullopt, 0.3f));
  EXPECT_EQ(rig.controllers.active_name(), "No controller connected");
  EXPECT_EQ(rig.controllers.select_next(rig.input), std::nullopt);
}

TEST(Controllers, UnavailableLibraryDoesNothing) {
  // The error makes Controllers drop the library, so each call below takes its null-library path.
  Controllers controllers(nullptr, std::string("no joystick support"));
  input::InputState input;
  EXPECT_EQ(controllers.error(), "Controller input unavailable: no joystick support");
  EXPECT_FALSE(controllers.poll(input, std::nullopt, 0.3f));
  EXPECT_EQ(controllers.active_name(), "No controller connected");
  EXPECT_EQ(controllers.select_next(input), std::nullopt);
}

TEST(HexLower, TwoDigitsAByte) {
  EXPECT_EQ(hex_lower(std::array<std::uint8_t, 3>{0x00, 0x0F, 0xA0}), "000fa0");
  EXPECT_EQ(hex_lower(std::span<const std::uint8_t>{}), "");
}

}  // namespace
}  // namespace orv2::desktop::gamepad

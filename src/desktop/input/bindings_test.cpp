/*
 * Tests for the binding table: the defaults, button names and labels, which single assignments are
 * refused or accepted, and which fault validation reports first. Each case starts from a fresh
 * copy of the defaults and makes only its own edit, so every expected message comes from that one
 * edit. Some tables index `lists` directly, while index_of reaches the same slot by casting the
 * action enum.
 */
#include "desktop/input/bindings.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::desktop::input {
namespace {

// Shorthands for a keyboard button by key name and for a gamepad button; the two kinds never
// compare equal, even under the same name.
Button key(const char* name) { return Button::key_named(name); }
Button pad(PadButton p) { return Button::pad_button(p); }

// Turns an action into its slot in the bindings, which is the form assign takes.
std::size_t index_of(InputAction action) { return static_cast<std::size_t>(action); }

TEST(Bindings, DefaultsPassValidation) {
  const Bindings defaults = Bindings::defaults();
  EXPECT_TRUE(defaults.validate().has_value());
  // The whole vector is compared, so the order X, Shift, West, East is part of the defaults.
  EXPECT_EQ(defaults.of(InputAction::Run),
            (std::vector<Button>{key("X"), key("Shift"), pad(PadButton::West), pad(PadButton::East)}));
  // ToggleToolbar starts unbound and the defaults still validate, so not every action needs a
  // binding.
  EXPECT_TRUE(defaults.of(InputAction::ToggleToolbar).empty());
}

TEST(Bindings, ButtonTextAndPadNames) {
  EXPECT_EQ(key("ArrowRight").text(), "ArrowRight");
  EXPECT_EQ(pad(PadButton::South).text(), "Pad South");
  EXPECT_EQ(pad(PadButton::StickRight).text(), "Pad StickRight");
  EXPECT_EQ(pad_button_name(PadButton::LeftThumb), "LeftThumb");
  EXPECT_EQ(pad_button_from_name("RightTrigger"), PadButton::RightTrigger);
  // Name lookup is case-sensitive: a lower-case name finds nothing.
  EXPECT_EQ(pad_button_from_name("south"), std::nullopt);
  EXPECT_EQ(input_action_label(InputAction::Down), "Down / duck");
  EXPECT_EQ(input_action_label(InputAction::Select), "Game Select");
  // A key named like a pad button is still a different button.
  EXPECT_NE(key("South"), pad(PadButton::South));
}

TEST(Bindings, AssignRefusals) {
  struct Case {
    const char* name;
    InputAction action;
    Button button;
    const char* message;
  };
  // Four refusals are reserved desktop-menu buttons. The other three name a button already bound
  // to another action, and the message uses that action's label, e.g. Z belongs to the action
  // labelled "Jump / A".
  const std::vector<Case> cases = {
      {"pad start", InputAction::Jump, pad(PadButton::Start), "Pad Start is reserved for the desktop menu"},
      {"F11", InputAction::ToggleToolbar, key("F11"), "F11 is reserved for the desktop menu"},
      {"Escape", InputAction::MoveLeft, key("Escape"), "Escape is reserved for the desktop menu"},
      {"Equals", InputAction::Up, key("Equals"), "Equals is reserved for the desktop menu"},
      {"Z to Run", InputAction::Run, key("Z"), "Jump / A already uses Z"},
      {"pad South to Start", InputAction::Start, pad(PadButton::South), "Jump / A already uses Pad South"},
      {"C to toolbar", InputAction::ToggleToolbar, key("C"), "Spin jump already uses C"},
  };
  for (const auto& c : cases) {
    // The defaults are rebuilt for every case so that one refusal cannot leak into the next; the
    // table must then equal untouched defaults.
    Bindings bindings = Bindings::defaults();
    auto result = bindings.assign(index_of(c.action), c.button);
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error(), c.message) << c.name;
    EXPECT_EQ(bindings, Bindings::defaults()) << c.name << ": a refused assignment changes nothing";
  }
}

TEST(Bindings, AssignReplacesButtonsOfTheSameKind) {
  Bindings bindings = Bindings::defaults();
  // Giving Jump the key Z swaps out its keyboard buttons but keeps pad South, and the new key goes
  // after it. Z is not refused here because it already belongs to Jump.
  ASSERT_TRUE(bindings.assign(index_of(InputAction::Jump), key("Z")).has_value());
  EXPECT_EQ(bindings.of(InputAction::Jump), (std::vector<Button>{pad(PadButton::South), key("Z")}));

  // Pad buttons replace pad buttons in the same way: North replaces Run's West and East while X
  // and Shift stay.
  ASSERT_TRUE(bindings.assign(index_of(InputAction::Run), pad(PadButton::North)).has_value());
  EXPECT_EQ(bindings.of(InputAction::Run), (std::vector<Button>{key("X"), key("Shift"), pad(PadButton::North)}));

  // F4 is a desktop key too, but not reserved for bindings.
  ASSERT_TRUE(bindings.assign(index_of(InputAction::ToggleToolbar), key("F4")).has_value());
  EXPECT_EQ(bindings.of(InputAction::ToggleToolbar), (std::vector<Button>{key("F4")}));
  // After these edits no button is shared, so the table still validates.
  EXPECT_TRUE(bindings.validate().has_value());
}

TEST(Bindings, ValidateFindsTheFirstFault) {
  struct Case {
    const char* name;
    void (*edit)(Bindings&);
    const char* message;  // empty: valid
  };
  // Key names must be 1 to 32 bytes long: the 33-byte and empty names fail and the 32-byte name
  // passes. Clearing lists[8] is allowed, unlike clearing lists[7] or lists[0].
  const std::vector<Case> cases = {
      {"empty Select", [](Bindings& b) { b.lists[7].clear(); }, "Game Select needs a binding"},
      {"empty MoveRight", [](Bindings& b) { b.lists[0].clear(); }, "Move right needs a binding"},
      {"empty SpinJump and toolbar", [](Bindings& b) { b.lists[8].clear(); }, ""},
      {"33-byte key name", [](Bindings& b) { b.lists[4].push_back(key("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456")); },
       "Invalid key name"},
      {"32-byte key name", [](Bindings& b) { b.lists[4].push_back(key("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")); }, ""},
      {"empty key name", [](Bindings& b) { b.lists[4].push_back(key("")); }, "Invalid key name"},
      {"Escape before a later duplicate",
       [](Bindings& b) {
         // Escape at the end of list 0 is met before ArrowRight's second copy in list 1, so the
         // shortcut fault is the one reported.
         b.lists[0].push_back(key("Escape"));
         b.lists[1].push_back(key("ArrowRight"));
       },
       "Escape is a menu shortcut"},
      {"duplicate after the shortcut check",
       [](Bindings& b) {
         // The ArrowLeft copy in list 0 meets its other copy in list 1 before Escape at that
         // list's end is reached, so the duplicate is reported.
         b.lists[0].push_back(key("ArrowLeft"));
         b.lists[1].push_back(key("Escape"));
       },
       "ArrowLeft is bound more than once"},
      {"pad start", [](Bindings& b) { b.lists[6].push_back(pad(PadButton::Start)); }, "Pad Start is a menu shortcut"},
      {"pad in two actions", [](Bindings& b) { b.lists[9].push_back(pad(PadButton::South)); },
       "Pad South is bound more than once"},
      {"twice in one list", [](Bindings& b) { b.lists[9] = {key("Q"), key("Q")}; }, "Q is bound more than once"},
  };
  for (const auto& c : cases) {
    Bindings bindings = Bindings::defaults();
    c.edit(bindings);
    auto result = bindings.validate();
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(result.has_value()) << c.name << ": " << result.error();
    } else {
      ASSERT_FALSE(result.has_value()) << c.name;
      EXPECT_EQ(result.error(), c.message) << c.name;
    }
  }
}

}  // namespace
}  // namespace orv2::desktop::input

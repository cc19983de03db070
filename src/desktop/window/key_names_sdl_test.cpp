/*
 * Checks the names `key_name` gives SDL scancodes, and how `KeyEventNames` names sequences of
 * presses, repeats and releases. The first test runs a table of scancodes through `key_name`
 * alone. The second feeds each case's events in order through one namer, so a repeat or release is
 * checked against the name its press stored.
 */
#include "desktop/window/key_names_sdl.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::desktop::window {
namespace {

TEST(KeyNames, PhysicalKeysHaveTheBindingsNames) {
  struct Case {
    SDL_Scancode scancode;
    const char* name;  // nullptr: no name
  };
  const Case cases[] = {
      {SDL_SCANCODE_A, "A"},         {SDL_SCANCODE_Z, "Z"},         {SDL_SCANCODE_1, "Num1"},
      {SDL_SCANCODE_0, "Num0"},      {SDL_SCANCODE_RETURN, "Enter"}, {SDL_SCANCODE_KP_ENTER, "Enter"},
      {SDL_SCANCODE_EQUALS, "Equals"}, {SDL_SCANCODE_KP_PLUS, "Plus"}, {SDL_SCANCODE_KP_MINUS, "Minus"},
      {SDL_SCANCODE_F14, "F14"},     {SDL_SCANCODE_LSHIFT, nullptr}, {SDL_SCANCODE_F15, nullptr},
  };
  for (const Case& c : cases) {
    const auto name = key_name(c.scancode);
    if (c.name == nullptr) {
      // The scancode's SDL name labels a failing case, since the table has no name column of its
      // own for it.
      EXPECT_FALSE(name) << SDL_GetScancodeName(c.scancode);
    } else {
      EXPECT_EQ(name, std::optional<std::string_view>(c.name)) << SDL_GetScancodeName(c.scancode);
    }
  }
}

// Each case sends its events in order through one namer; a release goes out under its press's name.
TEST(KeyNames, ReleaseKeepsThePressesName) {
  struct Event {
    SDL_Scancode scancode;
    bool down;
    bool shift;
    const char* want;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
  };
  // In the second case, the repeat sent with Shift down still reads Equals because the press
  // stored Equals; only a fresh press with Shift reads Plus. The fourth case shows that a release
  // with nothing stored is named from the Shift it arrives with.
  const std::vector<Case> cases = {
      {"Shift let go before =",
       {{SDL_SCANCODE_EQUALS, true, true, "Plus"}, {SDL_SCANCODE_EQUALS, false, false, "Plus"},
        {SDL_SCANCODE_EQUALS, true, false, "Equals"}, {SDL_SCANCODE_EQUALS, false, false, "Equals"}}},
      {"Shift pressed while = is held",
       {{SDL_SCANCODE_EQUALS, true, false, "Equals"}, {SDL_SCANCODE_EQUALS, true, true, "Equals"},
        {SDL_SCANCODE_EQUALS, false, true, "Equals"}, {SDL_SCANCODE_EQUALS, true, true, "Plus"},
        {SDL_SCANCODE_EQUALS, false, true, "Plus"}}},
      {"keypad plus and minus ignore Shift",
       {{SDL_SCANCODE_KP_PLUS, true, true, "Plus"}, {SDL_SCANCODE_KP_PLUS, false, false, "Plus"},
        {SDL_SCANCODE_MINUS, true, true, "Minus"}, {SDL_SCANCODE_MINUS, false, false, "Minus"}}},
      {"a release never pressed in the window",
       {{SDL_SCANCODE_EQUALS, false, true, "Plus"}, {SDL_SCANCODE_F1, false, false, "F1"}}},
      {"keys without a name", {{SDL_SCANCODE_LSHIFT, true, true, nullptr}, {SDL_SCANCODE_LSHIFT, false, false, nullptr}}},
  };
  for (const Case& c : cases) {
    // A fresh namer for each case, so a key left held at the end of one case cannot lend its
    // press's name to the next.
    KeyEventNames names;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      const Event& e = c.events[i];
      const auto got = names.name(e.scancode, e.down, e.shift);
      const std::optional<std::string_view> want =
          e.want ? std::optional<std::string_view>(e.want) : std::nullopt;
      // The index tells which event of the case went wrong, since several events share a scancode.
      EXPECT_EQ(got, want) << c.name << ", event " << i;
    }
  }
}

}  // namespace
}  // namespace orv2::desktop::window

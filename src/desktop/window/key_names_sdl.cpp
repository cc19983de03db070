/*
 * Maps SDL scancodes to the key names used by the bindings, such as letters, Num digits, arrows
 * and F1 to F14. key_name is a stateless lookup. KeyEventNames::name wraps it for key events: it
 * remembers the name reported when a key went down, so the matching release reports the same name
 * even if shift changed in between.
 */
#include "desktop/window/key_names_sdl.hpp"

#include <array>
#include <utility>

namespace orv2::desktop::window {
namespace {

// scancode, name
constexpr std::array<std::pair<SDL_Scancode, std::string_view>, 43> kNamedKeys = {{
    {SDL_SCANCODE_RIGHT, "ArrowRight"},   {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_UP, "ArrowUp"},         {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_RETURN, "Enter"},       {SDL_SCANCODE_KP_ENTER, "Enter"},
    {SDL_SCANCODE_ESCAPE, "Escape"},      {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_TAB, "Tab"},            {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_INSERT, "Insert"},      {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_HOME, "Home"},          {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},      {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_MINUS, "Minus"},        {SDL_SCANCODE_KP_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equals"},      {SDL_SCANCODE_KP_PLUS, "Plus"},
    {SDL_SCANCODE_COMMA, "Comma"},        {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, "Slash"},        {SDL_SCANCODE_BACKSLASH, "Backslash"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"}, {SDL_SCANCODE_APOSTROPHE, "Quote"},
    {SDL_SCANCODE_GRAVE, "Backtick"},     {SDL_SCANCODE_LEFTBRACKET, "OpenBracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "CloseBracket"},
    {SDL_SCANCODE_F1, "F1"},   {SDL_SCANCODE_F2, "F2"},   {SDL_SCANCODE_F3, "F3"},   {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"},   {SDL_SCANCODE_F6, "F6"},   {SDL_SCANCODE_F7, "F7"},   {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"},   {SDL_SCANCODE_F10, "F10"}, {SDL_SCANCODE_F11, "F11"}, {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_F13, "F13"}, {SDL_SCANCODE_F14, "F14"},
}};

// The letters are indexed by their offset from SDL_SCANCODE_A.
constexpr std::array<std::string_view, 26> kLetters = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                       "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                       "S", "T", "U", "V", "W", "X", "Y", "Z"};
// SDL orders the digit keys 1..9, 0.
constexpr std::array<std::string_view, 10> kDigits = {"Num1", "Num2", "Num3", "Num4", "Num5",
                                                      "Num6", "Num7", "Num8", "Num9", "Num0"};

}  // namespace

// Returns nothing for any scancode that is neither a letter nor a digit nor in kNamedKeys. Several
// scancodes can share a name, such as both Enter keys and both minus keys.
std::optional<std::string_view> key_name(SDL_Scancode scancode) {
  // This relies on SDL numbering A to Z contiguously.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return kLetters[scancode - SDL_SCANCODE_A];
  // This relies on SDL numbering 1 to 9 and then 0 contiguously, so SDL_SCANCODE_0 maps to the
  // last entry, "Num0".
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return kDigits[scancode - SDL_SCANCODE_1];
  for (const auto& [code, name] : kNamedKeys) {
    if (code == scancode) return name;
  }
  return std::nullopt;
}

std::optional<std::string_view> KeyEventNames::name(SDL_Scancode scancode, bool down, bool shift) {
  // Scancodes outside held_'s range are rejected before indexing.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return std::nullopt;
  std::string_view& held = held_[static_cast<std::size_t>(scancode)];
  // A key that is already held keeps its name. For example, Equals pressed with shift reports
  // "Plus", and its release without shift still reports "Plus". Only the release clears the held
  // name.
  if (!held.empty()) {
    const std::string_view pressed = held;
    if (!down) held = {};
    return pressed;
  }
  std::optional<std::string_view> named = key_name(scancode);
  if (!named) return std::nullopt;
  // Shift turns Equals into "Plus", the same name as the keypad plus key.
  if (*named == "Equals" && shift) named = "Plus";
  // Only a press is remembered. A release with nothing held is named from the scancode and the
  // current shift.
  if (down) held = *named;
  return named;
}

}  // namespace orv2::desktop::window

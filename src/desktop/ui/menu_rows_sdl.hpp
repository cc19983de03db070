#pragma once

// The rows of the desktop's menus in Dear ImGui: the three row looks (settings row, pause-menu
// button, title-menu button), the tab look of choice rows, and the Menu's rows built on them. The
// Menu decides; these only draw and report clicks.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "desktop/menu/menu.hpp"

namespace orv2::desktop::ui {

inline constexpr float kRowWidth = 440.0f;    // a settings row
inline constexpr float kRowHeight = 34.0f;
inline constexpr float kRowTextSize = 15.0f;
inline constexpr float kButtonRowWidth = 260.0f;  // a pause-menu button
inline constexpr float kButtonRowHeight = 30.0f;
inline constexpr ImU32 kErrorColour = IM_COL32(255, 128, 128, 255);

// What a settings row shows at its right.
struct RowValue {
  enum class Kind : std::uint8_t { None, Choice, Level, Toggle, Text };
  Kind kind = Kind::None;
  std::string text;    // Choice, Level, Text
  float level = 0.0f;  // Level: the bar's fill, 0..1
  bool on = false;     // Toggle

  static RowValue none() { return {}; }
  static RowValue choice(std::string text) { return {Kind::Choice, std::move(text), 0.0f, false}; }
  static RowValue level_of(std::string text, float level) { return {Kind::Level, std::move(text), level, false}; }
  static RowValue toggle(bool on) { return {Kind::Toggle, {}, 0.0f, on}; }
  static RowValue text_of(std::string text) { return {Kind::Text, std::move(text), 0.0f, false}; }
};

// A row's response: whether it was clicked (pressed and released on it with the primary button),
// where the pointer was, and the row's rectangle.
struct RowResponse {
  bool clicked = false;
  ImVec2 pointer{0.0f, 0.0f};
  ImRect rect;
};

// The points of a Choice value's "‹" and "›" arrows in a row.
std::pair<ImVec2, ImVec2> value_box_rect(const ImRect& row, std::string_view value_text);

// One settings row: a 440 x 34 selectable with the label at the left and the value at the right.
RowResponse settings_row(std::string_view label, const RowValue& value, bool selected);
// The pause menu's look: a button at least 260 x 30.
RowResponse menu_button_row(std::string_view label, bool selected);
// The title menu's look: a button sized to its label by the current style.
RowResponse menu_text_row(std::string_view label, bool selected);

// The Menu's rows; each draws one row in a scope of its own.
bool menu_button(menu::Menu& menu, std::string_view label);
bool menu_item(menu::Menu& menu, std::string_view label);
bool menu_value_row(menu::Menu& menu, std::string_view label, const RowValue& value);
// -1, 0 or +1 (see Menu::finish_step_row).
int menu_step_row(menu::Menu& menu, std::string_view label, std::string value_text);
// The options as tabs, left to right, wrapping; whether `index` changed.
bool menu_choice_row(menu::Menu& menu, std::span<const std::string_view> options, std::size_t& index);

// Lays items out left to right and starts a new line when the next one does not fit. The toolkit
// has no wrapping row of its own.
class WrapRow {
 public:
  explicit WrapRow(float spacing);
  // Before an item `width` points wide.
  void next(float width);

 private:
  float spacing_;
  float right_edge_;
  bool first_ = true;
};

// Text in the styles of the menus.
void strong_text(std::string_view text);
void weak_text(std::string_view text);
void error_text(std::string_view text);
void section_heading(std::string_view text);

}  // namespace orv2::desktop::ui

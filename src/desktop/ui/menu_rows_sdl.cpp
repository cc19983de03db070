/*
 * Draws menu rows for a menu::Menu that owns selection and results. Each public row function first
 * asks the Menu for the row's turn and opens a RowScope for its ID and disabled state. It then
 * draws a look, scrolls the row into view if asked, and hands the click to the matching Menu
 * finish call. settings_row uses a blank Selectable as the hit area and paints label and value
 * itself, mirroring them into ImGui's log. WrapRow flows choice tabs onto new lines, and the text
 * helpers style loose text.
 */
#include "desktop/ui/menu_rows_sdl.hpp"

#include <algorithm>
#include <string>

namespace orv2::desktop::ui {
namespace {

constexpr float kLabelInset = 12.0f;    // the label's distance from the row's left edge
constexpr float kValueInset = 14.0f;    // the value's distance from the row's right edge
// The level track starts 184 points from the row's right edge and is 110 wide, so it ends 74 from
// that edge. That leaves room for the level text right-aligned 14 points in.
constexpr float kLevelTrackWidth = 110.0f;
constexpr float kLevelTrackHeight = 4.0f;
constexpr float kLevelTrackLeft = 184.0f;  // from the row's right edge
// A choice box is as wide as its text, but at least 60, plus 32 of room for the arrows.
constexpr float kChoiceMinText = 60.0f;
constexpr float kChoicePadding = 32.0f;
constexpr float kRightArrowInset = 18.0f;
constexpr float kTabSpacing = 8.0f;

const char* begin_of(std::string_view text) { return text.data(); }
const char* end_of(std::string_view text) { return text.data() + text.size(); }

// Measured at kRowTextSize, the size paint_text draws at, rather than the current font size.
// FLT_MAX means no wrapping.
ImVec2 text_size(std::string_view text) {
  ImFont* font = ImGui::GetFont();
  return font->CalcTextSizeA(kRowTextSize, FLT_MAX, 0.0f, begin_of(text), end_of(text));
}

void paint_text(ImDrawList* draw, ImVec2 pos, ImU32 colour, std::string_view text) {
  draw->AddText(ImGui::GetFont(), kRowTextSize, pos, colour, begin_of(text), end_of(text));
}

// The text right-aligned at x, vertically centred on cy.
void paint_right(ImDrawList* draw, float x, float cy, ImU32 colour, std::string_view text) {
  const ImVec2 size = text_size(text);
  paint_text(draw, ImVec2(x - size.x, cy - size.y * 0.5f), colour, text);
}

void paint_centred(ImDrawList* draw, ImVec2 centre, ImU32 colour, std::string_view text) {
  const ImVec2 size = text_size(text);
  paint_text(draw, ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), colour, text);
}

// The pointer position is taken now, so a step row can later tell where on the row it was clicked.
RowResponse last_item_response(bool clicked) {
  return RowResponse{clicked, ImGui::GetIO().MousePos, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax())};
}

// The scope every Menu row is drawn in: its own id, dimmed and inert while the Menu is disabled.
class RowScope {
 public:
  // The row index becomes the ID scope because every settings row uses the same "##row" label.
  explicit RowScope(const menu::RowTurn& row) {
    ImGui::PushID(static_cast<int>(row.index));
    ImGui::BeginDisabled(!row.enabled);
  }
  // The destructor unwinds in reverse order of the constructor.
  ~RowScope() {
    ImGui::EndDisabled();
    ImGui::PopID();
  }
  // Copying is forbidden, so each push is popped exactly once.
  RowScope(const RowScope&) = delete;
  RowScope& operator=(const RowScope&) = delete;
};

void scroll_to(const menu::RowTurn& row) {
  if (row.scroll_into_view) ImGui::SetScrollHereY(0.5f);
}

std::string label_text(std::string_view label) { return std::string(label); }

// The row as text for the toolkit's log (its copy to the clipboard, or a test's capture): the
// label, then the value as shown. The row paints its text itself, which the log does not see.
void log_row(const ImRect& row, std::string_view label, const RowValue& value) {
  // When logging is off, nothing is built.
  if (!ImGui::GetCurrentContext()->LogEnabled) return;
  std::string line(label);
  switch (value.kind) {
    case RowValue::Kind::None:
      break;
    case RowValue::Kind::Toggle:
      line += value.on ? "  On" : "  Off";
      break;
    case RowValue::Kind::Choice:
      // The choice is logged between single angle quotes, as it is painted.
      line += "  \u2039 " + value.text + " \u203A";
      break;
    case RowValue::Kind::Level:
    case RowValue::Kind::Text:
      line += "  " + value.text;
      break;
  }
  ImGui::LogRenderedText(&row.Min, line.data(), line.data() + line.size());
}

// A button or item row in the given look.
template <class Look>
bool plain_row(menu::Menu& menu, std::string_view label, Look look) {
  const menu::RowTurn row = menu.begin_row();
  RowScope scope(row);
  const RowResponse response = look(label, row.selected);
  scroll_to(row);
  return menu.finish_row(row, response.clicked);
}

}  // namespace

// Returns the centres of the left and right arrows. With row right edge 400 and text 40 wide, the
// width is 92, the left arrow sits at 294 and the right at 382. The text is centred between them
// at 338.
std::pair<ImVec2, ImVec2> value_box_rect(const ImRect& row, std::string_view value_text) {
  const float width = std::max(text_size(value_text).x, kChoiceMinText) + kChoicePadding;
  const float right = row.Max.x;
  const float cy = (row.Min.y + row.Max.y) * 0.5f;
  return {ImVec2(right - kValueInset - width, cy), ImVec2(right - kRightArrowInset, cy)};
}

RowResponse settings_row(std::string_view label, const RowValue& value, bool selected) {
  // At least 1 point wide, since a zero width makes ImGui choose its own. At most kRowWidth.
  const float width = std::min(kRowWidth, std::max(ImGui::GetContentRegionAvail().x, 1.0f));
  const bool clicked = ImGui::Selectable("##row", selected, ImGuiSelectableFlags_None, ImVec2(width, kRowHeight));
  const RowResponse response = last_item_response(clicked);
  // A clipped row still returns its response, but it is neither painted nor logged.
  if (!ImGui::IsItemVisible()) return response;
  log_row(response.rect, label, value);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImRect& r = response.rect;
  const float cy = (r.Min.y + r.Max.y) * 0.5f;
  const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
  paint_text(draw, ImVec2(r.Min.x + kLabelInset, cy - text_size(label).y * 0.5f), text, label);
  const float value_right = r.Max.x - kValueInset;
  switch (value.kind) {
    case RowValue::Kind::None:
      break;
    case RowValue::Kind::Toggle:
      paint_right(draw, value_right, cy, text, value.on ? "On" : "Off");
      break;
    case RowValue::Kind::Text:
      paint_right(draw, value_right, cy, text, value.text);
      break;
    case RowValue::Kind::Level: {
      paint_right(draw, value_right, cy, text, value.text);
      // With row right edge 400 the track runs from 216 to 326, left of the value text that ends
      // at 386.
      const ImVec2 track(r.Max.x - kLevelTrackLeft, cy - kLevelTrackHeight * 0.5f);
      draw->AddRectFilled(track, ImVec2(track.x + kLevelTrackWidth, track.y + kLevelTrackHeight),
                          ImGui::GetColorU32(ImGuiCol_FrameBg), 2.0f);
      // The level is clamped to 0–1. At 0.5 the fill is 55 points, and a zero fill draws nothing.
      const float filled = kLevelTrackWidth * std::clamp(value.level, 0.0f, 1.0f);
      if (filled > 0.0f) {
        draw->AddRectFilled(track, ImVec2(track.x + filled, track.y + kLevelTrackHeight),
                            ImGui::GetColorU32(ImGuiCol_SliderGrabActive), 2.0f);
      }
      break;
    }
    case RowValue::Kind::Choice: {
      const auto [left, right] = value_box_rect(r, value.text);
      paint_centred(draw, left, text, "\u2039");
      paint_centred(draw, right, text, "\u203A");
      paint_centred(draw, ImVec2((left.x + right.x) * 0.5f, cy), text, value.text);
      break;
    }
  }
  return response;
}

RowResponse menu_button_row(std::string_view label, bool selected) {
  const std::string caption = label_text(label);
  if (selected) {
    ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetColorU32(ImGuiCol_ButtonActive));
    ImGui::PushStyleColor(ImGuiCol_Border, ImGui::GetColorU32(ImGuiCol_NavHighlight));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
  }
  // At least kButtonRowWidth, or wider when the caption and its frame padding need more.
  const float width = std::max(kButtonRowWidth, ImGui::CalcTextSize(caption.c_str()).x +
                                                    ImGui::GetStyle().FramePadding.x * 2.0f);
  const bool clicked = ImGui::Button(caption.c_str(), ImVec2(width, kButtonRowHeight));
  // The pops match the pushes made only when the row is selected.
  if (selected) {
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
  }
  return last_item_response(clicked);
}

RowResponse menu_text_row(std::string_view label, bool selected) {
  const std::string caption = label_text(label);
  if (selected) {
    // The cursor row: a dark fill with a thin white outline.
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0, 0, 0, 90));
    ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
  }
  // Width 0 lets ImGui fit the button to its caption. The height is at least 36, or the font plus
  // padding when that is taller.
  const float min_height = ImGui::GetStyle().FramePadding.y * 2.0f + ImGui::GetFontSize();
  const bool clicked = ImGui::Button(caption.c_str(), ImVec2(0.0f, std::max(min_height, 36.0f)));
  if (selected) {
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
  }
  return last_item_response(clicked);
}

bool menu_button(menu::Menu& menu, std::string_view label) { return plain_row(menu, label, menu_button_row); }

bool menu_item(menu::Menu& menu, std::string_view label) { return plain_row(menu, label, menu_text_row); }

bool menu_value_row(menu::Menu& menu, std::string_view label, const RowValue& value) {
  const menu::RowTurn row = menu.begin_row();
  RowScope scope(row);
  const RowResponse response = settings_row(label, value, row.selected);
  scroll_to(row);
  return menu.finish_row(row, response.clicked);
}

// The value is shown as a choice, so the arrows come from value_box_rect.
int menu_step_row(menu::Menu& menu, std::string_view label, std::string value_text) {
  const menu::RowTurn row = menu.begin_row();
  RowScope scope(row);
  const RowResponse response = settings_row(label, RowValue::choice(value_text), row.selected);
  scroll_to(row);
  std::optional<menu::StepClick> click;
  if (response.clicked) {
    // The click goes to the Menu as an offset from the left arrow's centre plus the row height.
    // finish_step_row decides what the offset means.
    const ImVec2 left_arrow = value_box_rect(response.rect, value_text).first;
    click = menu::StepClick{response.pointer.x - left_arrow.x, response.pointer.y - left_arrow.y,
                            response.rect.GetHeight()};
  }
  return menu.finish_step_row(row, click);
}

bool menu_choice_row(menu::Menu& menu, std::span<const std::string_view> options, std::size_t& index) {
  const menu::RowTurn row = menu.begin_row();
  // The index is kept from before step_choice, which may move it, so finish_choice_row can
  // compare.
  const std::size_t on_entry = index;
  // The count is at least 1, so an empty option list never passes zero.
  menu.step_choice(row, index, std::max<std::size_t>(options.size(), 1));
  std::optional<std::size_t> clicked;
  {
    RowScope scope(row);
    WrapRow wrap(kTabSpacing);
    for (std::size_t i = 0; i < options.size(); ++i) {
      const std::string caption = std::string(options[i]);
      const ImVec2 size = ImGui::CalcTextSize(caption.c_str());
      wrap.next(size.x);
      ImGui::PushID(static_cast<int>(i));
      // Each tab is as large as its caption, and the current index is shown selected.
      if (ImGui::Selectable(caption.c_str(), i == index, ImGuiSelectableFlags_None, size)) clicked = i;
      // The outline marks the current tab only while the whole row has the cursor.
      if (i == index && row.selected) {
        // The tab strip has the cursor: its current tab is outlined.
        const ImVec2 pad(3.0f, 2.0f);
        ImGui::GetWindowDrawList()->AddRect(
            ImVec2(ImGui::GetItemRectMin().x - pad.x, ImGui::GetItemRectMin().y - pad.y),
            ImVec2(ImGui::GetItemRectMax().x + pad.x, ImGui::GetItemRectMax().y + pad.y),
            ImGui::GetColorU32(ImGuiCol_NavHighlight), 2.0f, 0, 1.0f);
      }
      ImGui::PopID();
    }
    scroll_to(row);
  }
  return menu.finish_choice_row(row, clicked, index, on_entry);
}

// The right edge is fixed when the row is created, from the cursor and the space left.
WrapRow::WrapRow(float spacing)
    : spacing_(spacing), right_edge_(ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x) {}

// The first item never calls SameLine. Later items join the line only if they fit, or else ImGui
// starts a new line. With right edge 300, previous item ending at 250, spacing 8 and width 50, 308
// > 300 wraps.
void WrapRow::next(float width) {
  if (!first_) {
    const float x = ImGui::GetItemRectMax().x + spacing_;
    if (x + width <= right_edge_) ImGui::SameLine(0.0f, spacing_);
  }
  first_ = false;
}

void strong_text(std::string_view text) {
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
  ImGui::TextUnformatted(begin_of(text), end_of(text));
  ImGui::PopStyleColor();
}

void weak_text(std::string_view text) {
  ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetColorU32(ImGuiCol_TextDisabled));
  // A wrap position of 0 wraps at the window's content edge.
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(begin_of(text), end_of(text));
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
}

void error_text(std::string_view text) {
  ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(begin_of(text), end_of(text));
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
}

void section_heading(std::string_view text) {
  // A 6-point spacer sits above each heading.
  ImGui::Dummy(ImVec2(0.0f, 6.0f));
  strong_text(text);
}

}  // namespace orv2::desktop::ui

/*
 * Draws the file browser as a centred Dear ImGui modal popup and turns its buttons, list clicks,
 * path entry and keys into calls on app::FilePicker. Each frame show_file_browser either closes a
 * popup the App has dropped or runs file_picker_ui. file_picker_ui opens and sizes the popup, and
 * picker_content draws it and builds the frame's result. Any result closes the popup and passes
 * through picker.finish to the App.
 */
#include "desktop/ui/file_picker_sdl.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "desktop/ui/menu_rows_sdl.hpp"

namespace orv2::desktop::ui {
namespace {

constexpr const char* kPopupId = "##file-picker";
constexpr float kScreenMargin = 40.0f;  // the window's width is the screen's less this
constexpr float kMinWidth = 240.0f;
constexpr float kMaxWidth = 560.0f;
constexpr float kListMaxHeight = 280.0f;
constexpr float kRowExtraHeight = 6.0f;  // a list row is one line of text plus this

// Grows the string as the text field writes into it.
int resize_to_text(ImGuiInputTextCallbackData* data) {
  // Only the resize event is handled: the string takes the length ImGui reports, and ImGui is
  // pointed at the string's storage, which resizing may move.
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* text = static_cast<std::string*>(data->UserData);
    text->resize(static_cast<std::size_t>(data->BufTextLen));
    data->Buf = text->data();
  }
  return 0;
}

// A one-line text field over a string; whether Enter was pressed in it.
bool text_field(const char* id, std::string& text) {
  // Offers the capacity plus the terminator; longer input goes through the resize callback instead
  // of being cut off.
  return ImGui::InputText(id, text.data(), text.capacity() + 1,
                          ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackResize,
                          resize_to_text, &text);
}

float button_width(const char* caption) {
  return ImGui::CalcTextSize(caption).x + ImGui::GetStyle().FramePadding.x * 2.0f;
}

// What a click in the list asked for, carried out after the list is drawn.
struct RowClick {
  std::size_t index = 0;
  bool double_click = false;
};

std::optional<RowClick> entry_list(const app::FilePicker& picker) {
  const std::vector<app::FilePickerEntry>& entries = picker.entries();
  const ImGuiStyle& style = ImGui::GetStyle();
  const float row_height = ImGui::GetTextLineHeight() + kRowExtraHeight;
  const float step = row_height + style.ItemSpacing.y;
  // Rows are step apart, and an empty folder still reserves one; 3 entries with a step of 30 and 8
  // of padding give 3 * 30 + 16 = 106, under the 280 cap.
  const float content =
      static_cast<float>(std::max<std::size_t>(entries.size(), 1)) * step + style.WindowPadding.y * 2.0f;
  std::optional<RowClick> click;
  ImGui::BeginChild("##entries", ImVec2(0.0f, std::min(content, kListMaxHeight)), true);
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(entries.size()), step);
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const app::FilePickerEntry& entry = entries[static_cast<std::size_t>(i)];
      const std::string name = app::path_display_text(entry.path.filename());
      const std::string label = entry.is_folder ? "[Folder] " + name : name;
      // PushID(i) keeps rows with equal labels from sharing an ImGui ID.
      ImGui::PushID(i);
      if (ImGui::Selectable(label.c_str(), entry.path == picker.selected(),
                            ImGuiSelectableFlags_AllowDoubleClick, ImVec2(0.0f, row_height))) {
        // Only recorded here; the picker is changed after EndChild, once the loop over its entries
        // is done.
        click = RowClick{static_cast<std::size_t>(i), ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)};
      }
      ImGui::PopID();
    }
  }
  ImGui::EndChild();
  return click;
}

// The window's content; the frame's result.
app::FilePickerResult picker_content(app::FilePicker& picker) {
  using Result = app::FilePickerResult;
  // Stays Nothing unless a control sets it; Escape and an outside click, checked last, override
  // even a chosen file.
  Result result;

  // The title row: the heading, and the "×" at the right.
  strong_text(app::file_picker_title(picker.mode()));
  ImGui::SameLine(std::max(ImGui::GetWindowContentRegionMax().x - ImGui::CalcTextSize("\u00D7").x -
                               ImGui::GetStyle().FramePadding.x * 2.0f,
                           0.0f));
  if (ImGui::SmallButton("\u00D7")) result = Result::cancelled();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Cancel");
  weak_text(app::file_picker_hint(picker.mode()));

  if (ImGui::Button("Up")) picker.up();
  ImGui::SameLine();
  if (ImGui::Button("Home")) picker.home();
  ImGui::SameLine();
  if (ImGui::Button("Refresh")) picker.refresh();

  ImGui::TextUnformatted("File or directory path");
  // The field edits a copy; the picker gets the text back only on a frame where the field was
  // edited.
  std::string text = picker.path_text();
  const float open_width = button_width("Open path");
  ImGui::SetNextItemWidth(
      std::max(ImGui::GetContentRegionAvail().x - open_width - ImGui::GetStyle().ItemSpacing.x, 1.0f));
  const bool enter = text_field("##path", text);
  if (ImGui::IsItemEdited()) picker.set_path_text(text);
  ImGui::SameLine();
  bool accept = ImGui::Button("Open path") || enter;

  ImGui::Separator();
  ImGui::TextUnformatted(app::path_display_text(picker.dir()).c_str());
  if (const std::optional<RowClick> click = entry_list(picker)) {
    const app::FilePickerEntry entry = picker.entries()[click->index];
    // A folder row opens that folder; a file row selects it, and a double click also accepts, as
    // Open file would.
    if (entry.is_folder) {
      picker.read_dir(entry.path);
    } else {
      picker.select(entry.path);
      accept = accept || click->double_click;
    }
  }
  if (picker.message()) error_text(*picker.message());

  if (ImGui::Button("Open file")) accept = true;
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) result = Result::cancelled();

  // Accept only fills a result still Nothing, so a cancel in the same frame wins; when
  // picker.accept gives nothing, the window stays open.
  if (accept && result.kind == Result::Kind::Nothing) {
    if (auto chosen = picker.accept()) result = Result::chosen(std::move(*chosen));
  }

  // Escape, or a click on the dimmed screen around the window.
  const ImRect window(ImGui::GetWindowPos(), ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowSize().x,
                                                    ImGui::GetWindowPos().y + ImGui::GetWindowSize().y));
  // A left press outside this frame's window rectangle cancels; Escape counts only as a fresh
  // press, without key repeat.
  const bool outside_click =
      ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !window.Contains(ImGui::GetIO().MousePos);
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false) || outside_click)
    result = Result::cancelled();
  return result;
}

// The browser's popup when the App dropped the browser without the window closing it (the App's
// back key): a modal left open would keep blocking the windows under it.
void close_dropped_popup() {
  // Searches ImGui's internal open-popup stack for the browser's ID; closing to that level also
  // closes popups opened above it.
  ImGuiContext& g = *ImGui::GetCurrentContext();
  const ImGuiID id = ImGui::GetID(kPopupId);
  for (int level = 0; level < g.OpenPopupStack.Size; ++level) {
    if (g.OpenPopupStack[level].PopupId == id) {
      ImGui::ClosePopupToLevel(level, true);
      return;
    }
  }
}

}  // namespace

app::FilePickerResult file_picker_ui(app::FilePicker& picker) {
  if (picker.closed()) return app::FilePickerResult::nothing();
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // A 1280-wide work area gives 1280 - 40 = 1240, cut to 560; a 200-wide one gives 160, raised to
  // 240.
  const float width = std::clamp(viewport->WorkSize.x - kScreenMargin, kMinWidth, kMaxWidth);
  if (!ImGui::IsPopupOpen(kPopupId)) ImGui::OpenPopup(kPopupId);
  // Re-centred every frame with a middle pivot, so the auto-resized window stays centred as its
  // height changes.
  ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x * 0.5f,
                                 viewport->WorkPos.y + viewport->WorkSize.y * 0.5f),
                          ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, FLT_MAX));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_AlwaysAutoResize;
  // Opaque, so the settings page under it does not show through its rows.
  ImVec4 background = ImGui::GetStyleColorVec4(ImGuiCol_PopupBg);
  background.w = 1.0f;
  ImGui::PushStyleColor(ImGuiCol_PopupBg, background);
  const bool open = ImGui::BeginPopupModal(kPopupId, nullptr, flags);
  ImGui::PopStyleColor();
  if (!open) {
    // Closed by something else than the browser itself.
    return picker.finish(app::FilePickerResult::cancelled());
  }
  const app::FilePickerResult result = picker_content(picker);
  // Any result closes the popup from inside; EndPopup still follows because BeginPopupModal
  // returned true.
  if (result.kind != app::FilePickerResult::Kind::Nothing) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
  return picker.finish(result);
}

void show_file_browser(app::AppCore& app) {
  app::FilePicker* picker = app.file_picker();
  // No picker means the App dropped the browser, so a popup left open from an earlier frame is
  // closed.
  if (picker == nullptr) {
    close_dropped_popup();
    return;
  }
  app::FilePickerResult result = file_picker_ui(*picker);
  switch (result.kind) {
    case app::FilePickerResult::Kind::Nothing:
      break;
    case app::FilePickerResult::Kind::Cancelled:
      app.finish_file_picker(std::nullopt);
      break;
    case app::FilePickerResult::Kind::Chosen:
      app.finish_file_picker(std::move(result.path));
      break;
  }
}

}  // namespace orv2::desktop::ui

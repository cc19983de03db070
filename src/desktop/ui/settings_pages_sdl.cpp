/*
 * Draws the DISPLAY, AUDIO and CONTROLS pages of the settings panel as menu rows and writes each
 * change straight into the app's Settings. Window size and fullscreen are not applied here: they
 * are asked for through frame.requests. Level rows such as the volumes and the dead zone read the
 * Menu's left/right step before the row is drawn and apply it afterwards. Toggle rows flip on
 * activation. The CONTROLS page starts key capture on the app and shows each action's buttons
 * through binding_row_text, and the DISPLAY page shows the palette filter through
 * draw_filter_preview.
 */
#include "desktop/ui/settings_pages_sdl.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "desktop/app/game_view.hpp"
#include "desktop/settings/setting_steps.hpp"
#include "desktop/ui/menu_rows_sdl.hpp"

namespace orv2::desktop::ui {
namespace {

using input::InputAction;
using settings::Settings;

// The preview is drawn at twice the console picture's width and height.
constexpr float kPreviewScale = 2.0f;

// The Menu's left/right step for the row about to be drawn (0 unless it has the cursor).
int cursor_step(const menu::Menu& menu) {
  // The step is taken here, before menu_value_row draws the row, so that the caller can still
  // apply it after the row has reported an activation.
  const menu::RowTurn row = menu.begin_row();
  return row.selected ? menu.delta : 0;
}

// A level row stepped in tenths; an activation raises it one step.
void level_row(menu::Menu& menu, std::string_view label, float& level) {
  const int step = cursor_step(menu);
  const bool activated = menu_value_row(menu, label, RowValue::level_of(settings::percent_text(level), level));
  // A frame with neither a step nor an activation leaves the level untouched. A step of 0 only
  // reaches stepped_level through an activation.
  if (step != 0 || activated) level = settings::stepped_level(level, step);
}

// A toggle row flipped by an activation; whether it flipped.
bool toggle_row(menu::Menu& menu, std::string_view label, bool& on) {
  // The row is drawn with the current value. The flip happens after drawing, so the new state
  // shows from the next frame.
  if (!menu_value_row(menu, label, RowValue::toggle(on))) return false;
  on = !on;
  return true;
}

float pixels_per_point() {
  const float scale = ImGui::GetIO().DisplayFramebufferScale.x;
  // A zero or negative framebuffer scale falls back to 1, so the window-size request never divides
  // or scales by zero.
  return scale > 0.0f ? scale : 1.0f;
}

}  // namespace

void display_page_ui(UiFrame& frame) {
  app::AppCore& app = frame.app;
  menu::Menu& menu = app.menu();
  Settings& settings = app.settings();

  section_heading("SCREEN");
  const bool fit = settings.zoom.kind == settings::Zoom::Kind::Auto;
  // An activation turns fit off when it was on, and on when it was off, so the branch reads the
  // old value.
  if (menu_value_row(menu, "Fit to window", RowValue::toggle(fit))) {
    if (fit) {
      // The integer zoom starts from the scale currently drawn, clamped to 1..8. For example, a
      // drawn scale of 11 gives 8 and a scale of 0 gives 1.
      settings.zoom = settings::Zoom::integer(static_cast<std::uint8_t>(std::clamp<std::uint32_t>(app.drawn_scale(), 1, 8)));
    } else {
      settings.zoom = settings::Zoom{};
    }
  }
  // The zoom is read again after the toggle, so the scale row appears in the same frame that fit
  // is switched off.
  if (settings.zoom.kind == settings::Zoom::Kind::Integer) {
    const std::uint8_t factor = settings.zoom.factor;
    const int step = menu_step_row(menu, "Window scale", fmt::format("{}\u00D7", factor));
    if (step != 0) {
      const std::uint8_t next = settings::stepped_window_scale(factor, step);
      settings.zoom = settings::Zoom::integer(next);
      // A window size is asked for only when zoom_window_request returns one. Otherwise only the
      // setting changes.
      if (auto size = app.zoom_window_request(next, pixels_per_point())) frame.requests.window_size = size;
    }
  }
  toggle_row(menu, "Integer scaling", settings.integer_scaling);
  // Only a flip sets the fullscreen request, so the window is not asked to change state on frames
  // where nothing happened.
  if (toggle_row(menu, "Fullscreen", settings.fullscreen)) frame.requests.fullscreen = settings.fullscreen;

  section_heading("HUD");
  const bool classic = settings.hud_style == settings::HudStyle::Classic;
  // There are only two styles, so a step in either direction switches to the other one.
  if (menu_step_row(menu, "Status bar", classic ? "Original" : "Modern") != 0) {
    settings.hud_style = classic ? settings::HudStyle::Modern : settings::HudStyle::Classic;
  }

  section_heading("COLOR");
  if (const int step = menu_step_row(menu, "Palette filter", settings.filter.label()); step != 0) {
    settings.filter = settings.filter.stepped(step);
  }
  // The preview needs both a FilterPreview from the app and the GUI textures. When either is
  // missing, the page shows the hint line without a picture.
  if (app::FilterPreview* preview = app.filter_preview(); preview != nullptr && frame.textures != nullptr) {
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    // In colour the levels are the colour edition's; the filter still covers the other screens.
    draw_filter_preview(*preview, *frame.textures, settings.filter,
                        app.vivid_drawing_active() ? "Vivid Mode colors the levels; the filter covers everything else"
                                                   : "Left / right on the filter row to compare");
  }
  weak_text("+ / \u2212 zoom \u00B7 F11 fullscreen \u00B7 F4 cycles filters.");
}

void audio_page_ui(UiFrame& frame) {
  menu::Menu& menu = frame.app.menu();
  Settings& settings = frame.app.settings();
  section_heading("SOUND");
  // The three levels are stored separately. The hint below says that music and effects scale
  // within the overall volume.
  level_row(menu, "Volume", settings.volume);
  level_row(menu, "Music", settings.music_volume);
  level_row(menu, "Sound effects", settings.effects_volume);
  toggle_row(menu, "Mute", settings.muted);
  weak_text("Left / right adjust a level in 10% steps. Music and sound effects scale within the overall volume.");
}

void controls_page_ui(UiFrame& frame) {
  app::AppCore& app = frame.app;
  menu::Menu& menu = app.menu();
  Settings& settings = app.settings();

  section_heading("CONTROLLER");
  const std::string device = frame.controllers != nullptr ? frame.controllers->active_name() : gamepad::kNoController;
  // The device row still draws when no controllers object exists, showing kNoController, but then
  // an activation does nothing.
  if (menu_value_row(menu, "Device", RowValue::text_of(device)) && frame.controllers != nullptr) {
    // select_next picks the next device, and its result is what gets stored as the preferred
    // controller.
    settings.preferred_controller = frame.controllers->select_next(app.input());
    app.input().block_held();
  }
  // This follows the same pattern as level_row, but the bar shows dead_zone_bar's value and
  // stepping goes through stepped_dead_zone.
  const int step = cursor_step(menu);
  const bool dead_zone_activated =
      menu_value_row(menu, "Stick dead zone",
                     RowValue::level_of(settings::percent_text(settings.dead_zone), settings::dead_zone_bar(settings.dead_zone)));
  if (step != 0 || dead_zone_activated) settings.dead_zone = settings::stepped_dead_zone(settings.dead_zone, step);
  if (frame.controllers != nullptr && frame.controllers->error()) error_text(*frame.controllers->error());

  section_heading("BUTTONS");
  // There is one row per action, in enum order from 0 to kInputActionCount - 1.
  for (std::size_t i = 0; i < input::kInputActionCount; ++i) {
    const auto action = static_cast<InputAction>(i);
    const bool capturing = app.key_capture() == action;
    const std::string value = binding_row_text(settings.bindings, action, capturing);
    // An activation while some capture is already running is ignored, so only one action waits for
    // a key at a time.
    if (menu_value_row(menu, input::input_action_label(action), RowValue::text_of(value)) && !app.key_capture()) {
      app.start_key_capture(action);
    }
  }
  // During key capture, Reset is ignored as well.
  if (menu_value_row(menu, "Reset controls", RowValue::none()) && !app.key_capture()) {
    settings.bindings = input::Bindings::defaults();
    app.input().block_held();
  }
  weak_text(
      "Choose an action, then press a key or controller button; Esc cancels. Rebinding keeps the other device's "
      "controls. Controller Start opens the menu.");
}

// For example, an action bound to two buttons shows their texts joined as "first / second".
std::string binding_row_text(const input::Bindings& bindings, InputAction action, bool capturing) {
  if (capturing) return "press a button\u2026";
  std::string text;
  for (const input::Button& button : bindings.of(action)) {
    if (!text.empty()) text += " / ";
    text += button.text();
  }
  return text.empty() ? "unbound" : text;
}

void draw_filter_preview(app::FilterPreview& preview, app::GuiTextures& textures, const settings::Filter& filter,
                         std::string_view caption) {
  // The texture is refreshed for the current filter before it is drawn, so stepping the filter
  // shows in the same frame.
  const app::TextureId texture = preview.update_texture(textures, filter);
  const ImVec2 size(static_cast<float>(app::kPreviewWidth) * kPreviewScale,
                    static_cast<float>(app::kPreviewHeight) * kPreviewScale);
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  // The child box is the image plus the frame padding on each side, which keeps the image from
  // needing a scrollbar.
  ImGui::BeginChild("filter-preview", ImVec2(size.x + padding.x * 2.0f, size.y + padding.y * 2.0f), true,
                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::SetCursorPos(padding);
  // ImGui takes the texture as an ImTextureID, so the numeric id is widened through uintptr_t
  // before the cast.
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)), size);
  ImGui::EndChild();
  weak_text(caption);
}

}  // namespace orv2::desktop::ui

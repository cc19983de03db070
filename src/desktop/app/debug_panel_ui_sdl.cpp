/*
 * Draws the debug panel with Dear ImGui, one frame per call, and returns at most one request made
 * by its controls. A Panel is built for each frame over the AppCore and its DebugPanelFields. Its
 * draw() shows the pause and step buttons, the game readouts and the summary, then collapsible
 * sections. Warp choices and overlay switches edit the fields directly; the other controls record
 * a DebugAction through request(), which keeps the first one of the frame. WrapRow flows buttons
 * into rows that wrap at the window edge. debug_window puts the panel in its own window and keeps
 * that window inside the viewport's work area.
 */
#include "desktop/app/debug_panel_ui.hpp"

#include <algorithm>
#include <cfloat>
#include <string>
#include <utility>

#include <imgui.h>

#include "desktop/app/app_core.hpp"

namespace orv2::desktop::app {
namespace {

constexpr float kWindowWidth = 360.0f;
constexpr float kScreenComboWidth = 96.0f;
constexpr float kLevelComboWidth = 150.0f;
constexpr float kNodeDragWidth = 36.0f;
constexpr float kNodeDragSpeed = 0.25f;  // node steps per point of drag
constexpr std::uint8_t kNodeDragMin = 0;
// With ImGuiSliderFlags_AlwaysClamp, a typed node above 0x7F is cut back to 127.
constexpr std::uint8_t kNodeDragMax = 127;
const ImVec4 kErrorColour(255 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f);
const ImVec4 kDoneColour(144 / 255.0f, 238 / 255.0f, 144 / 255.0f, 1.0f);

// The panel's drawing state for one frame: the readout font and the request made so far.
class Panel {
 public:
  // fields_ refers to the App's own fields, so warp choices and overlay switches persist across
  // frames while the Panel itself is rebuilt each frame.
  Panel(AppCore& app, ImFont* monospace) : app_(app), fields_(app.debug_panel()), monospace_(monospace) {}

  std::optional<DebugAction> draw();

 private:
  void request(const DebugAction& action) {
    if (!action_) action_ = action;  // one request a frame; the first control wins
  }
  void readout(const std::string& text) const;
  static void hint(const char* text);
  void game_block(const GameHost& game);
  void warp_section();
  void progress_section(const DebugSummary& summary);
  void purse_section();
  void power_up_section(const DebugSummary& summary);
  void overlays_section();
  // Gives nullptr when no game is loaded, which the model functions read as "no game".
  const session::Session* session() const { return app_.game() ? &app_.game()->session() : nullptr; }

  AppCore& app_;
  DebugPanelFields& fields_;
  ImFont* monospace_;
  std::optional<DebugAction> action_;
};

// Lays items out left to right, starting a new line where the next one would cross the
// window's right edge.
class WrapRow {
 public:
  bool button(const char* label) {
    // The width passed to place() is the text plus frame padding on both sides, matching how ImGui
    // sizes a button.
    place(text_width(label) + ImGui::GetStyle().FramePadding.x * 2.0f);
    return ImGui::Button(label);
  }
  bool checkbox(const char* label, bool* value) {
    place(ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x + text_width(label));
    return ImGui::Checkbox(label, value);
  }
  // A button that shows whether it is the chosen one.
  bool selectable(const char* label, bool selected) {
    const float width = text_width(label);
    place(width);
    return ImGui::Selectable(label, selected, ImGuiSelectableFlags_None, ImVec2(width, 0.0f));
  }

 private:
  // CalcTextSize is told to hide text after "##", so ID suffixes add no width.
  static float text_width(const char* label) { return ImGui::CalcTextSize(label, nullptr, true).x; }
  // Compares the previous item's right end, plus item spacing, plus the new width against the
  // content region's right edge in screen coordinates; SameLine is called only when the item fits.
  // The first item of a row never calls SameLine, so each WrapRow starts on a new line.
  void place(float width) {
    if (!first_) {
      const float right_edge = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
      const float next_end = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width;
      if (next_end <= right_edge) ImGui::SameLine();
    }
    first_ = false;
  }
  bool first_ = true;
};

// DefaultOpen only sets the state at first; after that ImGui keeps whatever the user toggled.
bool section(const char* title, bool open_at_first) {
  return ImGui::CollapsingHeader(title, open_at_first ? ImGuiTreeNodeFlags_DefaultOpen : ImGuiTreeNodeFlags_None);
}

void Panel::readout(const std::string& text) const {
  // The font is pushed only when one was given, so with nullptr the readouts use the current font.
  if (monospace_) ImGui::PushFont(monospace_);
  ImGui::TextUnformatted(text.c_str());
  if (monospace_) ImGui::PopFont();
}

void Panel::hint(const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  ImGui::TextWrapped("%s", text);
  ImGui::PopStyleColor();
}

// Each mode line chooses its widget: Text wraps, Readout uses the monospace font, and ObjectSlots
// becomes a header, closed at first, holding the lines of block.object_slots.
void Panel::game_block(const GameHost& game) {
  const session::Session& s = game.session();
  readout(tick_readout(s, app_.drawn_scale()));
  readout(sound_readout(s));
  const ModeBlock block = mode_block(s);
  ImGui::TextUnformatted(block.heading.c_str());
  for (const ModeLine& line : block.lines) {
    switch (line.kind) {
      case ModeLine::Kind::Text:
        ImGui::TextWrapped("%s", line.text.c_str());
        break;
      case ModeLine::Kind::Readout:
        readout(line.text);
        break;
      case ModeLine::Kind::ObjectSlots:
        if (section(line.text.c_str(), false)) {
          for (const std::string& slot : block.object_slots) readout(slot);
        }
        break;
    }
  }
  // The Diagnostics header is drawn only when the host log has messages.
  if (!game.log().empty() && section("Diagnostics", false)) {
    for (const std::string& message : game.log()) ImGui::TextWrapped("%s", message.c_str());
  }
}

void Panel::warp_section() {
  WrapRow zones;
  for (const ZoneWarp& zone : ZONE_WARPS) {
    if (!zones.button(zone.label)) continue;
    fields_.warp_screen = zone.screen;
    fields_.warp_node = zone.entry_node;
    // Screen 0 gets a direct warp to node 0, while every other zone asks for the hub door.
    if (zone.screen == 0) {
      request({.code = DebugActionCode::WarpToScreen, .screen = 0, .node = 0});
    } else {
      request({.code = DebugActionCode::HubDoor, .screen = zone.screen});
    }
  }

  ImGui::SetNextItemWidth(kScreenComboWidth);
  // A warp_screen past the zone table (for example, 12) shows "?" rather than reading out of
  // range.
  const char* screen_face = fields_.warp_screen < ZONE_WARPS.size() ? ZONE_WARPS[fields_.warp_screen].label : "?";
  if (ImGui::BeginCombo("##debug-warp-screen", screen_face)) {
    for (const ZoneWarp& zone : ZONE_WARPS) {
      // Picking a zone always moves the node to its entry, also when the zone stays the same.
      if (ImGui::Selectable(zone.label, zone.screen == fields_.warp_screen)) {
        fields_.warp_screen = zone.screen;
        fields_.warp_node = zone.entry_node;
      }
    }
    ImGui::EndCombo();
  }
  ImGui::SameLine();
  ImGui::TextUnformatted("node");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(kNodeDragWidth);
  // The byte is written in place; min and max are passed by pointer, which is why they are named
  // constants.
  ImGui::DragScalar("##debug-warp-node", ImGuiDataType_U8, &fields_.warp_node, kNodeDragSpeed, &kNodeDragMin,
                    &kNodeDragMax, "%02X", ImGuiSliderFlags_AlwaysClamp);
  if (const session::Session* s = session()) {
    // Nothing is drawn when there is no description, for example for a node past the map's node
    // table.
    if (auto description = node_description(s->assets, s->assets.map_nodes.bytes(), fields_.warp_node)) {
      ImGui::SameLine();
      ImGui::TextUnformatted(description->c_str());
    }
  }
  ImGui::SameLine();
  if (ImGui::Button("Teleport")) {
    request({.code = DebugActionCode::WarpToScreen, .screen = fields_.warp_screen, .node = fields_.warp_node});
  }

  // The level combo's face is found by id each frame; an id missing from the list leaves chosen
  // null, and the face shows "?".
  const WarpLevel* chosen = nullptr;
  for (const WarpLevel& level : fields_.warp_levels) {
    if (level.id == fields_.warp_level) chosen = &level;
  }
  ImGui::SetNextItemWidth(kLevelComboWidth);
  if (ImGui::BeginCombo("##debug-warp-level", chosen ? chosen->label.c_str() : "?")) {
    for (const WarpLevel& level : fields_.warp_levels) {
      // The selected row is marked by comparing addresses, which works because chosen points into
      // the same vector.
      if (ImGui::Selectable(level.label.c_str(), &level == chosen)) fields_.warp_level = level.id;
    }
    ImGui::EndCombo();
  }
  ImGui::SameLine();
  if (ImGui::Button("Enter level")) request({.code = DebugActionCode::WarpToLevel, .level_id = fields_.warp_level});
  hint("Zone buttons walk in through the hub door; Teleport places the cursor directly.");
}

void Panel::progress_section(const DebugSummary& summary) {
  readout(stages_readout(session(), summary.progress));
  WrapRow buttons;
  if (buttons.button("Clear all stages")) request({.code = DebugActionCode::ClearAllStages});
  if (buttons.button("Unlock routes")) request({.code = DebugActionCode::OpenSecretPaths});
  if (buttons.button("Wipe progress")) request({.code = DebugActionCode::WipeProgress});
  WrapRow shards;
  for (std::size_t i = 0; i < SHARD_LEVELS.size(); ++i) {
    // held is a local copy: the checkbox flips it and the flipped value is sent as .set, and the
    // shard bit itself changes only when that request is applied.
    bool held = shard_held(summary.progress, i);
    if (shards.checkbox(shard_label(i).c_str(), &held)) {
      request({.code = DebugActionCode::SetShard, .shard = static_cast<std::uint8_t>(i), .set = held});
    }
  }
  hint("A shard is its boss stage's clear bit: removing one un-clears that stage.");
}

void Panel::purse_section() {
  struct Amount {
    const char* label;
    std::int32_t amount;
  };
  // The minus signs are U+2212.
  static constexpr Amount kCoins[] = {{"+10", 10}, {"+100", 100}, {"\u221210", -10}, {"\u2212100", -100}};
  static constexpr Amount kLives[] = {{"+1 life", 1}, {"\u22121 life", -1}};
  WrapRow coins;
  for (const Amount& coin : kCoins) {
    if (coins.button(coin.label)) request({.code = DebugActionCode::AddCoins, .amount = coin.amount});
  }
  WrapRow lives;
  for (const Amount& life : kLives) {
    if (lives.button(life.label)) request({.code = DebugActionCode::AddLives, .amount = life.amount});
  }
}

void Panel::power_up_section(const DebugSummary& summary) {
  WrapRow row;
  for (const PowerUpButton& power : POWER_UP_BUTTONS) {
    // The current tier from the summary is highlighted; Star is never highlighted because it is
    // not a tier.
    if (row.selectable(power.label, summary.power_up == power.tier)) {
      request({.code = DebugActionCode::SetPowerUp, .tier = power.tier});
    }
  }
  if (row.selectable("Star", false)) request({.code = DebugActionCode::GiveStar});
  hint("In a level a gain plays as a pickup on the next frame.");
}

void Panel::overlays_section() {
  ImGui::Checkbox("Hitboxes", &fields_.show_hitboxes);
  ImGui::Checkbox("Original screen border", &fields_.show_original_screen);
}

std::optional<DebugAction> Panel::draw() {
  // Pause and step change the App directly rather than through a request. SetWindowFocus(nullptr)
  // takes focus off the panel after the click.
  if (ImGui::Button(app_.debug_paused() ? "Resume · F2" : "Pause · F2")) {
    app_.set_debug_paused(!app_.debug_paused());
    ImGui::SetWindowFocus(nullptr);
  }
  ImGui::SameLine();
  if (ImGui::Button("Step · F3")) {
    app_.request_debug_step();
    ImGui::SetWindowFocus(nullptr);
  }
  if (const GameHost* game = app_.game()) game_block(*game);
  ImGui::Separator();

  // The summary is computed once and shared by the progress and power-up sections, so both show
  // the same values.
  const DebugSummary summary = debug_summary(session());
  ImGui::Separator();
  readout(summary_readout(summary));

  if (section("Warp", true)) warp_section();
  ImGui::Separator();
  if (section("Progress", true)) progress_section(summary);
  ImGui::Separator();
  if (section("Purse", true)) purse_section();
  ImGui::Separator();
  if (section("Power-up", true)) power_up_section(summary);
  ImGui::Separator();
  if (section("Overlays", true)) overlays_section();
  ImGui::Separator();

  if (ImGui::Button(save_button_label(session()).c_str())) request({.code = DebugActionCode::SaveGame});
  ImGui::SameLine();
  ImGui::TextUnformatted("Edits stay in memory until saved.");
  // The status line is drawn only when one is set, in red for an error and in green otherwise.
  if (fields_.debug_status) {
    ImGui::Separator();
    ImGui::PushStyleColor(ImGuiCol_Text, fields_.debug_status_is_error ? kErrorColour : kDoneColour);
    ImGui::TextWrapped("%s", fields_.debug_status->c_str());
    ImGui::PopStyleColor();
  }
  ImGui::Separator();
  hint("Menu and focus loss suspend ticking. Step advances one outer game tick.");
  // Hands back the request, or nullopt if no control made one, and leaves action_ empty.
  return std::exchange(action_, std::nullopt);
}

}  // namespace

std::optional<DebugAction> debug_panel_ui(AppCore& app, ImFont* monospace) {
  return Panel(app, monospace).draw();
}

std::optional<DebugAction> debug_window(AppCore& app, ImFont* monospace) {
  // When the flag is off, no window is begun at all.
  if (!app.debug_open()) return std::nullopt;
  bool open = true;
  std::optional<DebugAction> action;
  // The panel is taller than a small window: it never grows past the window's work area and
  // scrolls instead, and it is moved up when its bottom would lie below the area's edge.
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const float area_top = viewport->WorkPos.y;
  const float area_bottom = viewport->WorkPos.y + viewport->WorkSize.y;
  // The width of 360 applies only the first time; a height of 0 lets ImGui fit the window to its
  // content.
  ImGui::SetNextWindowSize(ImVec2(kWindowWidth, 0.0f), ImGuiCond_FirstUseEver);
  // The maximum height is the work area's height, but at least 1, so a zero-height viewport still
  // gives a valid constraint.
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(FLT_MAX, std::max(viewport->WorkSize.y, 1.0f)));
  if (ImGui::Begin("Debug · F1", &open)) {
    const ImVec2 position = ImGui::GetWindowPos();
    const float height = ImGui::GetWindowHeight();
    // Example: with a work area from 0 to 700, a window 500 tall at y 600 ends at 1100, so it
    // moves to y 200; a window taller than the area is pinned at its top.
    if (position.y + height > area_bottom) {
      ImGui::SetWindowPos(ImVec2(position.x, std::max(area_top, area_bottom - height)));
    }
    action = debug_panel_ui(app, monospace);
  }
  ImGui::End();
  // Begin clears open when the close button is clicked; End runs whether or not Begin returned
  // true, and the flag is cleared after it.
  if (!open) app.set_debug_open(false);
  return action;
}

}  // namespace orv2::desktop::app

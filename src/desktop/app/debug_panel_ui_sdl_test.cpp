// The debug panel's real widget code driven without a window or renderer: a GUI context with a
// display size and a built font atlas, frames run by hand, the drawn text captured through the
// toolkit's log, and clicks made by activating a control the way keyboard navigation does.

#include "desktop/app/debug_panel_ui.hpp"

#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include "desktop/app/app_core.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/headless_gui.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::app {
namespace {

using Code = DebugActionCode;

constexpr const char* kTitle = "Debug · F1";
constexpr const char* kScreenPopup = "##Combo_00";  // the open drop-down's list

// The panel's frames in a headless GUI.
class PanelGui {
 public:
  struct Frame {
    std::optional<DebugAction> action;
    std::string text;  // everything drawn, one line per row
  };

  // One frame of the panel inside its window.
  Frame panel(AppCore& app) {
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(360.0f, 0.0f), ImGuiCond_FirstUseEver);
    ImGui::Begin(kTitle);
    ImGui::LogToBuffer();
    Frame frame;
    frame.action = debug_panel_ui(app, nullptr);
    frame.text = ImGui::GetCurrentContext()->LogBuffer.c_str();
    // The toolkit ends logged lines with CR LF on Windows; the expectations use LF.
    std::erase(frame.text, '\r');
    ImGui::End();  // also ends the log
    ImGui::EndFrame();
    return frame;
  }

  // One frame of the whole window as the App draws it.
  std::optional<DebugAction> window(AppCore& app) {
    ImGui::NewFrame();
    std::optional<DebugAction> action = debug_window(app, nullptr);
    ImGui::EndFrame();
    return action;
  }

  // The next frame activates the control `label` of `window` as a click would.
  static void click(const char* label, const char* window = kTitle) {
    ImGuiWindow* found = ImGui::FindWindowByName(window);
    ASSERT_NE(found, nullptr) << window;
    ImGui::GetCurrentContext()->NavNextActivateId = ImHashStr(label, 0, found->ID);
  }

  PanelGui() = default;
  PanelGui(float width, float height) : gui_{width, height} {}

  Frame click_panel(AppCore& app, const char* label) {
    click(label);
    return panel(app);
  }

 private:
  test::HeadlessGui gui_{1280.0f, 4000.0f};  // tall enough that no control is clipped
};

// Fails naming the first of `pieces` that does not follow the ones before it in `text`.
void expect_in_order(const std::string& text, std::initializer_list<std::string_view> pieces) {
  std::size_t at = 0;
  for (std::string_view piece : pieces) {
    const std::size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\n--- drawn:\n" << text;
    at = found + piece.size();
  }
}

TEST(DebugPanelUi, WithoutAGameEverySectionShowsWithZeroValues) {
  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), false);
  PanelGui gui;
  gui.panel(*app);
  const std::string text = gui.panel(*app).text;
  expect_in_order(text, {
      "[ Pause · F2 ] [ Step · F3 ]\n"
      "--------------------------------\n"
      "--------------------------------\n"
      "no game loaded  ·  coins 0000  ·  lives 00\n",
      "### Warp ###", "[ Hub ] [ Gourdin ] [ Arbel ]", "[ Castle ]",
      "{ Hub } node { 14 } [ Teleport ]\n{ ? } [ Enter level ]\n",
      "Zone buttons walk in through the hub door; Teleport places the cursor directly.",
      "### Progress ###", "0/0 stages cleared", "[ Clear all stages ] [ Unlock routes ] [ Wipe progress ]",
      "[ ] Shard 1 · L5", "[ ] Shard 2 · L9", "[ ] Shard 3 · L23", "[ ] Shard 4 · L19", "[ ] Shard 5 · L16",
      "[ ] Shard 6 · L13", "A shard is its boss stage's clear bit: removing one un-clears that stage.",
      "### Purse ###", "[ +10 ] [ +100 ] [ \u221210 ] [ \u2212100 ]\n[ +1 life ] [ \u22121 life ]",
      "### Power-up ###", "Small Super Fire Glidra Star\nIn a level a gain plays as a pickup on the next frame.",
      "### Overlays ###", "[ ] Hitboxes\n[ ] Original screen border",
      "[ Save slots ] Edits stay in memory until saved.\n"
      "--------------------------------\n"
      "Menu and focus loss suspend ticking. Step advances one outer game tick.",
  });
  for (const char* absent : {"Tick", "Song", "Diagnostics", "\u2192", "path point"}) {
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
  // The controls still make requests; the App drops them.
  const auto action = gui.click_panel(*app, "+10").action;
  EXPECT_EQ(action, (DebugAction{.code = Code::AddCoins, .amount = 10}));
  app->apply_debug_action(action);
  EXPECT_FALSE(app->debug_panel().debug_status);
}

TEST(DebugPanelUi, WithAGameTheReadoutsAndTheNodeShow) {
  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), true);
  PanelGui gui;
  gui.panel(*app);
  std::string text = gui.panel(*app).text;
  expect_in_order(text, {
      "[ Pause · F2 ] [ Step · F3 ]\nTick 0  |  zoom 1×\nSong ", "  |  lives 05  |  slot None\nOverworld\n",
      "Screen 0  node 0\nCamera ", "Hub · node $00  ·  coins 0000  ·  lives 05",
      "{ Hub } node { 14 } path point [ Teleport ]\n{ L00 01 } [ Enter level ]",
      "[ ] Shard 1 · L5",
  });
  EXPECT_EQ(text.find("Diagnostics"), std::string::npos);

  // A node with a level names it; the status line shows the last outcome.
  app->debug_panel().warp_node = 3;
  app->debug_panel().debug_status = "lives 06";
  text = gui.panel(*app).text;
  expect_in_order(text, {"node { 03 } \u2192 L3 04 [ Teleport ]", "--------------------------------\nlives 06\n"});
}

TEST(DebugPanelUi, HostMessagesGoIntoAClosedDiagnosticsSection) {
  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), true);
  // A save "file" that is a folder cannot be read: the host notes it in its log.
  std::filesystem::create_directories(dir / "folder.sav");
  cli::CliOptions options = app->cli();
  options.save = dir / "folder.sav";
  AppCore with_log(options, settings::Settings{}, std::nullopt, nullptr, AppServices{}, 0);
  ASSERT_NE(with_log.game(), nullptr);
  ASSERT_FALSE(with_log.game()->log().empty());
  PanelGui gui;
  gui.panel(with_log);
  std::string text = gui.panel(with_log).text;
  expect_in_order(text, {"Overworld", "### Diagnostics ###\n--------------------------------"});
  EXPECT_EQ(text.find(with_log.game()->log().front()), std::string::npos);
  text = gui.click_panel(with_log, "Diagnostics").text;
  expect_in_order(text, {"### Diagnostics ###", with_log.game()->log().front()});
}

TEST(DebugPanelUi, EachControlMakesItsRequest) {
  struct Case {
    const char* label;
    std::optional<DebugAction> want;
  };
  const Case cases[] = {
      {"Hub", DebugAction{.code = Code::WarpToScreen, .screen = 0, .node = 0}},
      {"Vorga", DebugAction{.code = Code::HubDoor, .screen = 7}},
      {"Teleport", DebugAction{.code = Code::WarpToScreen, .screen = 2, .node = 0x33}},
      {"Enter level", DebugAction{.code = Code::WarpToLevel, .level_id = 9}},
      {"Clear all stages", DebugAction{.code = Code::ClearAllStages}},
      {"Unlock routes", DebugAction{.code = Code::OpenSecretPaths}},
      {"Wipe progress", DebugAction{.code = Code::WipeProgress}},
      {"Shard 3 · L23", DebugAction{.code = Code::SetShard, .shard = 2, .set = true}},
      {"+100", DebugAction{.code = Code::AddCoins, .amount = 100}},
      {"\u221210", DebugAction{.code = Code::AddCoins, .amount = -10}},
      {"\u2212100", DebugAction{.code = Code::AddCoins, .amount = -100}},
      {"+1 life", DebugAction{.code = Code::AddLives, .amount = 1}},
      {"\u22121 life", DebugAction{.code = Code::AddLives, .amount = -1}},
      {"Small", DebugAction{.code = Code::SetPowerUp, .tier = 0}},
      {"Super", DebugAction{.code = Code::SetPowerUp, .tier = 1}},
      {"Fire", DebugAction{.code = Code::SetPowerUp, .tier = 3}},
      {"Glidra", DebugAction{.code = Code::SetPowerUp, .tier = 2}},
      {"Star", DebugAction{.code = Code::GiveStar}},
      {"Save slots", DebugAction{.code = Code::SaveGame}},
      {"Hitboxes", std::nullopt},
      {"Nothing by that name", std::nullopt},
  };
  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), true);
  PanelGui gui;
  gui.panel(*app);
  for (const Case& c : cases) {
    app->debug_panel().warp_screen = 2;
    app->debug_panel().warp_node = 0x33;
    app->debug_panel().warp_level = 9;
    EXPECT_EQ(gui.click_panel(*app, c.label).action, c.want) << c.label;
  }
  // A zone button also chooses its zone and entry node.
  EXPECT_EQ(app->debug_panel().warp_screen, 2);
  gui.click_panel(*app, "Vorga");
  EXPECT_EQ(app->debug_panel().warp_screen, 7);
  EXPECT_EQ(app->debug_panel().warp_node, 0x5A);
  // The overlay switch is the App's field.
  EXPECT_TRUE(app->debug_panel().show_hitboxes);
  EXPECT_FALSE(app->debug_panel().show_original_screen);
}

TEST(DebugPanelUi, PauseAndStepButtonsSwitchTheAppsPause) {
  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), true);
  PanelGui gui;
  gui.panel(*app);
  EXPECT_EQ(gui.click_panel(*app, "Pause · F2").action, std::nullopt);
  EXPECT_TRUE(app->debug_paused());
  EXPECT_NE(gui.panel(*app).text.find("[ Resume · F2 ]"), std::string::npos);
  gui.click_panel(*app, "Resume · F2");
  EXPECT_FALSE(app->debug_paused());
  gui.click_panel(*app, "Step · F3");
  EXPECT_TRUE(app->debug_paused());
}

TEST(DebugPanelUi, DropDownsChooseTheWarpTargets) {
  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), true);
  DebugPanelFields& fields = app->debug_panel();
  PanelGui gui;
  gui.panel(*app);
  // Picking the zone already chosen still moves the node to its entry.
  fields.warp_screen = 1;
  fields.warp_node = 0x10;
  gui.click_panel(*app, "##debug-warp-screen");
  PanelGui::click("Gourdin", kScreenPopup);
  EXPECT_EQ(gui.panel(*app).action, std::nullopt);
  EXPECT_EQ(fields.warp_screen, 1);
  EXPECT_EQ(fields.warp_node, 0x28);

  gui.click_panel(*app, "##debug-warp-level");
  PanelGui::click("L05 06", kScreenPopup);
  gui.panel(*app);
  EXPECT_EQ(fields.warp_level, 5);
  EXPECT_NE(gui.panel(*app).text.find("{ L05 06 } [ Enter level ]"), std::string::npos);

  // A choice without a row shows "?".
  fields.warp_screen = 12;
  fields.warp_level = 40;
  EXPECT_NE(gui.panel(*app).text.find("{ ? } node { 28 }"), std::string::npos);
  EXPECT_NE(gui.panel(*app).text.find("{ ? } [ Enter level ]"), std::string::npos);
}

TEST(DebugPanelUi, WindowShowsWhileTheFlagIsSetAndItsCloseButtonClearsIt) {
  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), false);
  PanelGui gui;
  gui.window(*app);
  EXPECT_EQ(ImGui::FindWindowByName(kTitle), nullptr);
  app->set_debug_open(true);
  gui.window(*app);
  gui.window(*app);
  ImGuiWindow* window = ImGui::FindWindowByName(kTitle);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Active);
  EXPECT_EQ(window->SizeFull.x, 360.0f);
  PanelGui::click("#CLOSE");
  gui.window(*app);
  EXPECT_FALSE(app->debug_open());
  gui.window(*app);
  EXPECT_FALSE(window->Active);
}

// In a 900x700 window the panel with a game is taller than the window: it stays inside it and
// scrolls down to its last row, the save button.
TEST(DebugPanelUi, WindowFitsASmallWindowAndScrollsToItsLastRow) {
  const test::TempDir dir;
  auto app = test::app_on_kit(dir.path(), true);
  app->set_debug_open(true);
  PanelGui gui(900.0f, 700.0f);
  for (int i = 0; i < 4; ++i) gui.window(*app);
  ImGuiWindow* window = ImGui::FindWindowByName(kTitle);
  ASSERT_NE(window, nullptr);
  EXPECT_LE(window->Pos.y + window->Size.y, 700.0f);
  EXPECT_GT(window->ScrollMax.y, 0.0f);
  // Dragged down past the bottom edge, it comes back up.
  ImGui::SetWindowPos(kTitle, ImVec2(60.0f, 600.0f));
  gui.window(*app);
  gui.window(*app);
  EXPECT_LE(window->Pos.y + window->Size.y, 700.0f);
}

}  // namespace
}  // namespace orv2::desktop::app

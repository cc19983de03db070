#pragma once

// The App with its real menus, driven frame by frame without a window: the session kit in a
// temporary folder, Dear ImGui without a renderer, a clock the test moves, keys and pad buttons
// pressed through the input state, and textures that are only counted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/app/app_core.hpp"
#include "desktop/gamepad/controllers.hpp"
#include "desktop/ui/file_picker_sdl.hpp"
#include "desktop/ui/menu_screens_sdl.hpp"
#include "tests/support/headless_gui.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::test {

// Counts the textures made, written again and released.
class CountingTextures final : public desktop::app::GuiTextures {
 public:
  desktop::app::TextureId create(std::string_view, const desktop::app::RgbaPicture&) override { return ++made; }
  void replace(desktop::app::TextureId, const desktop::app::RgbaPicture&) override { ++replaced; }
  void release(desktop::app::TextureId) override { ++released; }
  desktop::app::TextureId made = 0;
  std::size_t replaced = 0;
  std::size_t released = 0;
};

struct AppUiRig {
  static constexpr std::uint64_t kTick = 1'000'000'000 / 60 + 1;

  HeadlessGui gui;
  TempDir dir;
  std::vector<std::string> lines;
  std::uint64_t now = 1'000'000'000;
  CountingTextures textures;
  desktop::gamepad::Controllers controllers{nullptr};
  std::unique_ptr<desktop::app::AppCore> core;
  std::string drawn_text;  // the last frame's menu window as text, one line per row
  std::vector<desktop::jobs::JobBody> job_bodies;  // started jobs, run only when a test runs them
  bool maximized = false;                          // the window manager holds the window's size

  explicit AppUiRig(desktop::cli::CliOptions options = {}, bool with_game = true,
                    desktop::settings::Settings settings = {}, std::optional<std::string> load_error = std::nullopt) {
    if (with_game) session_kit().write_to(dir / "kit");
    options.assets = dir / "kit";
    options.config = dir / "config" / "settings.json";
    options.save = dir / "save.sav";
    options.audio = false;
    desktop::app::AppServices services;
    services.print_line = [this](std::string_view line) { lines.emplace_back(line); };
    // No thread and no system dialog: job bodies wait for the test, the dialog answers none.
    desktop::app::ImportServices& import = services.import;
    import.start_thread = [this](desktop::jobs::JobBody body) { job_bodies.push_back(std::move(body)); };
    import.file_dialog = [](const platform::FileDialogRequest&) { return std::optional<std::filesystem::path>(); };
    import.local_app_data = dir / "local";
    import.current_dir = [this] { return std::optional<std::filesystem::path>(dir.path()); };
    core = std::make_unique<desktop::app::AppCore>(options, std::move(settings), std::move(load_error), nullptr,
                                                   std::move(services), now);
    // As the window shell does before its first frame.
    core->set_toolbar_measures(desktop::ui::toolbar_measures(*ImGui::GetIO().Fonts->Fonts[0]));
  }

  // One window frame with these keys and pad buttons pressed (down, then up at once).
  desktop::app::FrameRequests frame(const std::vector<std::string>& keys = {},
                                    const std::vector<desktop::input::PadButton>& pads = {}) {
    using desktop::input::Button;
    now += kTick;
    desktop::app::FrameEvents events;
    events.now_ns = now;
    for (const std::string& key : keys) events.keys.push_back({key, true, false});
    events.window_size = {800.0f, 720.0f};
    events.window_normal = !maximized;
    for (const auto pad : pads) core->input().set(Button::pad_button(pad), true);
    desktop::app::FrameRequests requests;
    core->begin_frame(events, requests);
    ImGui::NewFrame();
    desktop::ui::UiFrame ui{*core, requests, &controllers, &textures};
    const float toolbar = desktop::ui::show_toolbar(ui);
    core->place_game_view(800, static_cast<std::uint32_t>(720.0f - toolbar));
    // The toolkit logs what the next window shows and hands it over as clipboard text when the
    // window ends.
    drawn_text.clear();
    ImGuiIO& io = ImGui::GetIO();
    io.ClipboardUserData = &drawn_text;
    io.SetClipboardTextFn = [](void* text, const char* logged) { static_cast<std::string*>(text)->append(logged); };
    ImGui::LogToClipboard();
    desktop::ui::show_menus(ui, ImRect(ImVec2(0.0f, 600.0f), ImVec2(1280.0f, 720.0f)));
    ImGui::LogFinish();
    desktop::ui::show_file_browser(*core);
    ImGui::Render();
    core->end_frame(events, requests);
    for (const std::string& key : keys) core->input().set(Button::key_named(key), false);
    for (const auto pad : pads) core->input().set(Button::pad_button(pad), false);
    return requests;
  }

  // Opens the settings panel on `page` (returning to the game) and draws it once.
  void open_page(desktop::app::SettingsPage page) {
    frame();
    core->set_settings_page(page);
    core->set_settings_return(desktop::app::MenuScreen::Closed);
    core->open_menu_screen(desktop::app::MenuScreen::SettingsPanel);
    frame();
  }

  // Whether the last frame showed the text (a row's label and value, a hint, a message).
  bool shows(std::string_view text) const { return drawn_text.find(text) != std::string::npos; }

  // Frames pressing ArrowDown until the Menu's cursor is on `row` (from row 0).
  void cursor_to(std::size_t row) {
    for (std::size_t i = core->menu().cursor; i < row; ++i) frame({"ArrowDown"});
  }

  session::SessionMode mode() const { return core->game()->session().mode(); }
};

}  // namespace orv2::test

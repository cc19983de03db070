// The window shell: SDL2 with an OpenGL 3.3 core context and Dear ImGui. Everything the App
// decides lives in AppCore; this file turns SDL's events into a FrameEvents record, paints what
// the App placed, uploads its picture and carries out its requests.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "desktop/app/app_core.hpp"
#include "desktop/app/debug_panel_ui.hpp"
#include "desktop/app/key_handshake.hpp"
#include "desktop/app/start_settings.hpp"
#include "desktop/gamepad/pad_library_sdl.hpp"
#include "desktop/ui/file_picker_sdl.hpp"
#include "desktop/ui/game_view_sdl.hpp"
#include "desktop/ui/menu_screens_sdl.hpp"
#include "desktop/window/app_icon.hpp"
#include "desktop/window/display_check.hpp"
#include "desktop/window/embedded_font.hpp"
#include "desktop/window/key_names_sdl.hpp"
#include "desktop/window/large_icon_sdl.hpp"
#include "desktop/window/run_app.hpp"
#include "desktop/window/screen_fit.hpp"
#include "desktop/window/window_id_sdl.hpp"
#include "platform/folders.hpp"
#include "platform/utf8_path.hpp"
#include "runtime/audio_output/device_sdl.hpp"

namespace orv2::desktop::window {
namespace {

constexpr int kMinWidth = 480;
constexpr int kMinHeight = 400;
constexpr float kFontSize = 16.0f;
constexpr float kMonospaceFontSize = 15.0f;
constexpr std::uint32_t kRepaintMs = 8;
constexpr const char* kAppId = "orv2";

// The interface's characters beyond Latin-1: ‹ › · × → … −.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2026, 0x2026, 0x2039, 0x203A,
                                    0x2192, 0x2192, 0x2212, 0x2212, 0};

std::uint64_t now_ns() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// The divider clock's phase from the wall clock's sub-second part.
runtime::DividerClock start_clock() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  return runtime::DividerClock::from_wall_clock(ns > 0 ? static_cast<std::uint32_t>(ns % 1'000'000'000) : 0);
}

// A texture sampled nearest-neighbour, edges clamped, no mipmaps.
GLuint make_texture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

void upload(GLuint texture, const app::RgbaPicture& picture) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(picture.width),
               static_cast<GLsizei>(picture.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
}

// The back buffer as the App's screenshot picture, rows top to bottom.
app::RgbaPicture read_back(int width, int height) {
  app::RgbaPicture shot;
  shot.width = static_cast<std::uint32_t>(width);
  shot.height = static_cast<std::uint32_t>(height);
  shot.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  std::vector<std::uint8_t> rows(shot.pixels.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(&rows[static_cast<std::size_t>(height - 1 - y) * stride], stride, &shot.pixels[y * stride]);
  }
  return shot;
}

// The App's GUI textures as OpenGL textures.
class GlTextures final : public app::GuiTextures {
 public:
  app::TextureId create(std::string_view, const app::RgbaPicture& picture) override {
    const GLuint texture = make_texture();
    upload(texture, picture);
    return texture;
  }
  void replace(app::TextureId texture, const app::RgbaPicture& picture) override {
    upload(static_cast<GLuint>(texture), picture);
  }
  void release(app::TextureId texture) override {
    const auto name = static_cast<GLuint>(texture);
    glDeleteTextures(1, &name);
  }
};

void print_line(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void print_out_line(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

std::string_view environment_text(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr ? value : "";
}

// The usable area of the window's display and the window manager's frame around the window.
std::optional<std::pair<ScreenRect, FrameExtents>> screen_of(SDL_Window* window) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable{};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return std::nullopt;
  FrameExtents frame;
  // Reported only by some window managers, and only once the window is mapped; none counts as 0.
  if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
  return std::pair{ScreenRect{usable.x, usable.y, usable.w, usable.h}, frame};
}

// Owns SDL, the window, the GL context and the GUI for the run.
class Shell {
 public:
  // Every start needs a display, validation runs too: a window nobody sees never gets the focus,
  // so its game would never tick.
  std::optional<std::string> open(const settings::Settings& settings, const std::filesystem::path& config) {
    // The application id, by which desktops group the windows and find the launcher and icon,
    // whatever the executable is called. The video drivers read it from the environment.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 1);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return std::string(SDL_GetError());
    sdl_ = true;
    const char* current_driver = SDL_GetCurrentVideoDriver();
    const VideoEnvironment environment{environment_text("SDL_VIDEODRIVER"), environment_text("DISPLAY"),
                                       environment_text("WAYLAND_DISPLAY")};
    if (auto missing = no_display_failure(current_driver != nullptr ? current_driver : "", environment)) {
      return missing;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int width = std::max(kMinWidth, static_cast<int>(settings.window_size[0]));
    const int height = std::max(kMinHeight, static_cast<int>(settings.window_size[1]));
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(std::string(cli::kAppTitle).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) return std::string(SDL_GetError());
    SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
    const auto& icon = app_icon_rgba();
    if (SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.data()), kIconSide, kIconSide,
                                               32, kIconSide * 4, SDL_PIXELFORMAT_RGBA32)) {
      SDL_SetWindowIcon(window_, surface);
      SDL_FreeSurface(surface);
    }
    set_large_icon_from_resource(window_);
    // A script that sends keys is told which window to send them to.
    if (std::getenv(app::KeyHandshake::kVariable) != nullptr) {
      if (const auto id = x11_window_id(window_)) print_line("Window: " + *id);
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) return std::string(SDL_GetError());
    SDL_GL_MakeCurrent(window_, gl_);
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The game's own input drives every menu; the toolkit's pad navigation would also reopen
    // pad 0 every frame.
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    ini_path_ = platform::path_to_utf8(config.parent_path() / "imgui.ini");
    io.IniFilename = ini_path_.c_str();
    ImFontConfig font;
    font.FontDataOwnedByAtlas = false;  // the bytes are the program's own
    const std::span<const std::uint8_t> ttf = dejavu_sans_ttf();
    io.Fonts->AddFontFromMemoryTTF(const_cast<std::uint8_t*>(ttf.data()), static_cast<int>(ttf.size()),
                                   kFontSize, &font, kGlyphRanges);
    const std::span<const std::uint8_t> mono_ttf = dejavu_sans_mono_ttf();
    monospace_font_ = io.Fonts->AddFontFromMemoryTTF(const_cast<std::uint8_t*>(mono_ttf.data()),
                                                     static_cast<int>(mono_ttf.size()), kMonospaceFontSize,
                                                     &font, kGlyphRanges);
    ImGui::StyleColorsDark();
    // The glyphs are built now, not at the first frame, so that the toolbar is measured before it.
    io.Fonts->Build();
    toolbar_measures_ = ui::toolbar_measures(*io.Fonts->Fonts[0]);
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    gui_ = true;
    frame_texture_ = make_texture();
    app::RgbaPicture black{160, 144, std::vector<std::uint8_t>(160 * 144 * 4, 0)};
    for (std::size_t i = 3; i < black.pixels.size(); i += 4) black.pixels[i] = 0xFF;
    upload(frame_texture_, black);
    return std::nullopt;
  }

  ~Shell() {
    if (frame_texture_ != 0) glDeleteTextures(1, &frame_texture_);
    if (gui_) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_) SDL_Quit();
  }

  void run(app::AppCore& core, gamepad::SdlControllers& pads);

 private:
  void gather(app::FrameEvents& events, gamepad::SdlPadLibrary* pads, bool& quit);
  void carry_out(const app::FrameRequests& requests);

  bool sdl_ = false;
  // The window's screen: asked again only after the window or the displays changed (each ask is
  // a round trip to the display server); none without a screen.
  std::optional<std::pair<ScreenRect, FrameExtents>> screen_;
  bool screen_changed_ = true;
  bool gui_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  std::string ini_path_;
  GLuint frame_texture_ = 0;
  GlTextures textures_;                         // the App's own textures; they go before the GL context
  ImFont* monospace_font_ = nullptr;            // the debug panel's readouts
  app::ToolbarMeasures toolbar_measures_;       // the toolbar's items in the default font
  std::optional<app::RgbaPicture> screenshot_;  // read back last frame, handed over this frame
  KeyEventNames key_names_;
};

void Shell::gather(app::FrameEvents& events, gamepad::SdlPadLibrary* pads, bool& quit) {
  const bool typing = ImGui::GetIO().WantTextInput;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    gamepad::handle_sdl_pad_event(pads, event);
    switch (event.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_DISPLAYEVENT:
        screen_changed_ = true;
        break;
      case SDL_WINDOWEVENT:
        screen_changed_ = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.focus_lost = true;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Named even while a text field types, so that a release keeps its press's name.
        if (const auto name = key_names_.name(event.key.keysym.scancode, event.type == SDL_KEYDOWN,
                                              (event.key.keysym.mod & KMOD_SHIFT) != 0)) {
          events.keys.push_back({std::string(*name), event.type == SDL_KEYDOWN, event.key.repeat != 0});
        }
        break;
      default:
        break;
    }
  }
  const Uint32 flags = SDL_GetWindowFlags(window_);
  events.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
  events.window_normal = (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) == 0;
  events.typing = typing;
  const SDL_Keymod mods = SDL_GetModState();
  events.shift = (mods & KMOD_SHIFT) != 0;
  events.control = (mods & KMOD_CTRL) != 0;
  events.alt = (mods & KMOD_ALT) != 0;
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  events.window_size = {static_cast<float>(w), static_cast<float>(h)};
  events.pixels_per_point = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
  if (std::exchange(screen_changed_, false)) screen_ = screen_of(window_);
  if (screen_) events.usable_size = usable_inner_size(screen_->first, screen_->second);
  events.screenshot = std::exchange(screenshot_, std::nullopt);
  events.now_ns = now_ns();
}

void Shell::carry_out(const app::FrameRequests& requests) {
  if (requests.fullscreen) {
    SDL_SetWindowFullscreen(window_, *requests.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  if (requests.window_size) {
    const int width = static_cast<int>(std::lround(requests.window_size->first));
    const int height = static_cast<int>(std::lround(requests.window_size->second));
    SDL_SetWindowSize(window_, width, height);
    // A window grown where it stands could reach past the screen's edge; it moves back onto it.
    if (screen_) {
      int x = 0, y = 0;
      SDL_GetWindowPosition(window_, &x, &y);
      const auto [to_x, to_y] = position_within(x, y, width, height, screen_->first, screen_->second);
      if (to_x != x || to_y != y) SDL_SetWindowPosition(window_, to_x, to_y);
    }
  }
}

void Shell::run(app::AppCore& core, gamepad::SdlControllers& pads) {
  core.set_toolbar_measures(toolbar_measures_);
  bool quit = false;
  while (!quit) {
    const std::uint64_t frame_start = now_ns();
    app::FrameEvents events;
    app::FrameRequests requests;
    gather(events, pads.library, quit);
    core.begin_frame(events, requests, [&pads](input::InputState& input, const settings::Settings& settings) {
      return pads.controllers.poll(input, settings.preferred_controller, settings.dead_zone);
    });

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ui::UiFrame frame{core, requests, &pads.controllers, &textures_};
    const float toolbar = ui::show_toolbar(frame);
    const std::optional<ImRect> title_strip = ui::show_game_view(frame, frame_texture_, toolbar);
    ui::show_menus(frame, title_strip);
    ui::show_file_browser(core);
    core.apply_debug_action(app::debug_window(core, monospace_font_));
    core.end_frame(events, requests);
    if (requests.picture_uploaded) upload(frame_texture_, core.picture());

    ImGui::Render();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    glViewport(0, 0, dw, dh);
    // Never seen: the central panel covers the window in black.
    glClearColor(0.1f, 0.1f, 0.1f, 180.0f / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (requests.screenshot) screenshot_ = read_back(dw, dh);
    SDL_GL_SwapWindow(window_);
    carry_out(requests);
    if (requests.close) quit = true;

    if (requests.repaint_now) continue;
    const std::uint64_t spent_ms = (now_ns() - frame_start) / 1'000'000;
    if (spent_ms < kRepaintMs) SDL_Delay(static_cast<Uint32>(kRepaintMs - spent_ms));
  }
  core.save_settings_if_changed();
}

}  // namespace

std::expected<void, std::string> run_app(const cli::CliOptions& options) {
  app::StartSettings start = app::load_start_settings(options);
  auto failure_slot = std::make_shared<app::FailureSlot>();
  {
    Shell shell;
    if (auto failed = shell.open(start.settings, options.config)) {
      return std::unexpected(*failed);
    }
    gamepad::SdlControllers pads = gamepad::open_sdl_controllers();
    std::shared_ptr<audio_output::AudioBackend> backend = audio_output::make_sdl_audio_backend();
    app::AppServices services;
    services.open_audio = [backend]() {
      return audio_output::AudioOutput::open(*backend, std::cout, std::cerr);
    };
    services.clock = start_clock();
    services.print_line = print_line;
    services.import.local_app_data = platform::local_app_data_dir();
    services.import.print_out = print_out_line;
    services.awaited_key_presses = app::KeyHandshake::parse_count(std::getenv(app::KeyHandshake::kVariable));
    app::AppCore core(options, std::move(start.settings), std::move(start.load_error), failure_slot,
                      std::move(services), now_ns());
    shell.run(core, pads);
  }
  if (auto failure = failure_slot->take()) return std::unexpected(*failure);
  return {};
}

}  // namespace orv2::desktop::window

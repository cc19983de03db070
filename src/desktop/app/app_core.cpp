#include "desktop/app/app_core.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "core/castle/castle_door.hpp"
#include "core/front_end/file_select.hpp"
#include "desktop/app/import_texts.hpp"
#include "platform/utf8_path.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "runtime/dir_source.hpp"
#include "runtime/render/view.hpp"

namespace orv2::desktop::app {
namespace {

constexpr std::uint64_t kSettingsCheckInterval = 500'000'000;  // ns between settings saves

// The paging keys of the settings panel: a key and a pad shoulder each way.
const input::Button kPageBackKey = input::Button::key_named("PageUp");
const input::Button kPageBackPad = input::Button::pad_button(input::PadButton::LeftShoulder);
const input::Button kPageForwardKey = input::Button::key_named("PageDown");
const input::Button kPageForwardPad = input::Button::pad_button(input::PadButton::RightShoulder);

// The order in which a key capture picks among several pressed buttons: keys before pad
// buttons, keys by their names' bytes, pad buttons by code.
bool capture_order(const input::Button& a, const input::Button& b) {
  if (a.kind != b.kind) return a.is_key();
  if (a.is_key()) return a.key < b.key;
  return a.pad < b.pad;
}

// The door of --reveal: the initial door with all six Ember Shards collected, none counted yet.
castle::CastleDoor reveal_door() {
  castle::CastleDoor door = castle::CastleDoor::make({0x80, 0x80, 0x80, 0x80, 0x80, 0x80});
  door.shards_placed_count = 0;
  door.slot = 0;
  door.flags = 0;
  door.stages = 0;
  door.keep_stages = 0;
  return door;
}

}  // namespace

AppCore::AppCore(cli::CliOptions cli, settings::Settings settings, std::optional<std::string> load_error,
                 std::shared_ptr<FailureSlot> failure_slot, AppServices services, std::uint64_t now_ns)
    : cli_(std::move(cli)),
      settings_(std::move(settings)),
      saved_settings_(settings_),
      settings_writable_(!load_error.has_value()),
      error_line_(load_error),
      settings_load_error_(std::move(load_error)),
      failure_slot_(failure_slot ? std::move(failure_slot) : std::make_shared<FailureSlot>()),
      services_(std::move(services)),
      last_tick_ns_(now_ns),
      last_settings_check_ns_(now_ns) {
  if (!services_.print_line) services_.print_line = [](std::string_view) {};
  if (cli_.smoke_frames && services_.awaited_key_presses > 0) {
    key_handshake_ = KeyHandshake(services_.awaited_key_presses, services_.print_line);
  }
  menu_screen_ = MenuScreen::PauseMenu;
  check_installation_at_start();
  load_game();
  start_vivid_check();
  if (!game_) {
    // The GAME page, where a cartridge image is imported.
    menu_screen_ = MenuScreen::SettingsPanel;
    settings_page_ = SettingsPage::Game;
    // A validation run asked to start the game proves nothing without one: it fails.
    if (cli_.smoke_frames && (cli_.play || cli_.title || cli_.file_select) && error_line_) {
      failure_slot_->store(*error_line_);
    }
  } else {
    menu_screen_ = MenuScreen::Closed;
    apply_start_options();
  }
}

void AppCore::load_game() {
  const runtime::DirSource source(cli_.assets);
  auto store =
      asset_store::load_assets(source, [this](std::string_view line) { services_.print_line(line); });
  if (!store) {
    error_line_ = fmt::format("Game data could not be loaded: {}", store.error().message());
    return;
  }
  if (auto preview = FilterPreview::make(*store)) {
    filter_preview_ = std::move(*preview);
  } else {
    // The settings page then shows the preview it had, or none.
    services_.print_line(fmt::format("Filter preview unavailable: {}", preview.error()));
  }
  std::optional<std::filesystem::path> save_path;
  if (!cli_.save.empty()) save_path = cli_.save;
  game_.reset();  // the old host's audio output closes first
  castle_backdrop_.release();
  live_view_rendered_ = false;
  game_.emplace(GameHost::load_save(std::move(*store), std::move(save_path), cli_.audio, services_.open_audio,
                                    services_.clock));
  debug_panel_.warp_levels = warp_level_list(game_->session().assets);
}

void AppCore::apply_start_options() {
  session::Session& session = game_->session();
  if (cli_.file_select) {
    session.start_file_select();
  } else if (cli_.title || !cli_.play) {
    session.reset_to_title();
  }
  if (cli_.room) {
    if (*cli_.room <= 12) {
      session.enter_coin_room(*cli_.room);
    } else {
      session.enter_bell_room(*cli_.room, 0, 0);
    }
  } else if (cli_.reveal) {
    session.start_castle_reveal(reveal_door(), 8, 0, 0);
  }
  if (cli_.scale) {
    settings_.zoom = settings::Zoom::integer(*cli_.scale);
    // The window is asked for the zoom's size in the first frame, which knows the pixel density.
    zoom_window_pending_ = !settings_.fullscreen;
  }
}

void AppCore::save_settings_if_changed() {
  if (settings_ != saved_settings_) save_settings_now();
}

bool AppCore::title_menu_active() const {
  return menu_screen_ == MenuScreen::Closed && game_ &&
         game_->session().mode() == session::SessionMode::Title;
}

CentralView AppCore::central_view() const {
  const bool menu_open = menu_screen_ != MenuScreen::Closed;
  if (menu_open && paused_) return CentralView::Frozen;
  if (!game_) return CentralView::Empty;
  return menu_open ? CentralView::Frozen : CentralView::Live;
}

bool AppCore::take(const std::string& key) {
  return input_.take(input::Button::key_named(key));
}

void AppCore::open_menu_screen(MenuScreen screen) {
  if (menu_screen_ == MenuScreen::Closed && screen != MenuScreen::Closed) paused_ = true;
  menu_screen_ = screen;
  key_capture_.reset();
  reset_armed_ = false;
  menu_.reset();
  // The key that opened or closed the screen does not act again on the other side.
  input_.block_held();
  pacer_.reset();
  focus_release_ = true;
  file_select_target_ = {};
  start_requested_ = false;
}

void AppCore::start_key_capture(input::InputAction action) {
  key_capture_ = action;
  input_.block_held();
}

bool AppCore::page_settings() {
  if (key_capture_ || file_picker_) return false;
  const bool back_key = input_.take(kPageBackKey);
  const bool back_pad = input_.take(kPageBackPad);
  const bool forward_key = input_.take(kPageForwardKey);
  const bool forward_pad = input_.take(kPageForwardPad);
  const int back = back_key || back_pad ? 1 : 0;
  const int forward = forward_key || forward_pad ? 1 : 0;
  if (back == 0 && forward == 0) return false;
  const int count = static_cast<int>(kSettingsPageCount);
  const int page = (static_cast<int>(settings_page_) + forward - back + count) % count;
  settings_page_ = static_cast<SettingsPage>(page);
  menu_.cursor = 0;
  reset_armed_ = false;
  return true;
}

void AppCore::close_settings_panel() {
  if (key_capture_) return;
  save_settings_if_changed();
  if (settings_return_ == MenuScreen::Closed) paused_ = false;
  open_menu_screen(settings_return_);
}

void AppCore::reset_settings() {
  settings::Settings defaults;
  defaults.window_size = settings_.window_size;
  defaults.vivid_installation = settings_.vivid_installation;
  settings_ = std::move(defaults);
  install_status_.vivid_on = settings_.vivid_mode;
  settings_writable_ = true;
  settings_load_error_.reset();
  // The saved copy differs from every valid record, so the defaults are written now. The error
  // line is cleared first: a failure of this save stays on it.
  saved_settings_.version = 0;
  error_line_.reset();
  save_settings_if_changed();
}

void AppCore::click_file_select(FileSelectTarget target) {
  file_select_target_ = target;
  start_requested_ = false;
}

std::pair<std::uint32_t, std::uint32_t> AppCore::view_size() const {
  if (central_px_size_)
    return settings_.view_size_for_window(central_px_size_->first, central_px_size_->second);
  return settings_.view_size();
}

std::optional<std::pair<float, float>> AppCore::zoom_window_request(std::uint32_t factor,
                                                                    float pixels_per_point) const {
  if (!window_sized_by_app()) return std::nullopt;
  return zoom_window_size(view_size(), factor, pixels_per_point, toolbar_measures_, usable_size_);
}

std::uint32_t AppCore::zoom_step_base() const {
  if (picture_placed_ || !central_px_size_) return drawn_scale_;
  const auto [width, height] = view_size();
  return place_picture(central_px_size_->first, central_px_size_->second, width, height,
                       settings_.integer_scaling, settings_.zoom)
      .drawn_scale;
}

void AppCore::read_events(const FrameEvents& events) {
  // Keys reach the game from the second focused frame on: the frame that gains the focus blocks
  // the keys held then.
  key_handshake_.begin_frame(events.focused && was_focused_ && !events.typing);
  for (const KeyEvent& key : events.keys) {
    if (key.repeat) continue;
    // While a text field holds the keyboard its keys are its own; a release still lets go of a
    // key pressed before, which would otherwise stay held after the field lets go.
    if (events.typing && key.down) continue;
    input_.set(input::Button::key_named(key.name), key.down);
    if (key.down) key_handshake_.key_pressed(key.name);
  }
  if (events.focus_lost) input_.clear();
  if (events.screenshot) handle_screenshot(*events.screenshot);
  if (!events.typing) {
    input_.set(input::Button::key_named("Shift"), events.shift);
    input_.set(input::Button::key_named("Control"), events.control);
    input_.set(input::Button::key_named("Alt"), events.alt);
  }
}

void AppCore::begin_frame(FrameEvents& events, FrameRequests& requests, const PadPoll& poll_pads) {
  read_events(events);
  if (poll_pads) events.pad_changed = poll_pads(input_, settings_);

  if (events.pad_changed && menu_screen_ == MenuScreen::Closed) {
    paused_ = true;
    open_menu_screen(MenuScreen::PauseMenu);
  }
  if (!events.focused) {
    input_.clear();
    pacer_.reset();
    last_tick_ns_ = events.now_ns;
  } else if (!was_focused_) {
    input_.block_held();
    pacer_.reset();
    last_tick_ns_ = events.now_ns;
  }
  was_focused_ = events.focused;

  usable_size_ = events.usable_size;
  window_normal_ = events.window_normal;
  if (std::exchange(zoom_window_pending_, false)) {
    // The zoom's window fits the screen already, where its room is known.
    if (usable_size_) start_fit_pending_ = false;
    if (auto size = zoom_window_request(*cli_.scale, events.pixels_per_point)) requests.window_size = size;
  } else if (start_fit_pending_ && usable_size_) {
    // A window saved on a larger screen would reach past this one's edges.
    start_fit_pending_ = false;
    if (window_sized_by_app() && events.window_size.first > 0.0f) {
      requests.window_size = start_window_size(events.window_size, settings_.zoom, view_size(),
                                               events.pixels_per_point, toolbar_measures_, *usable_size_);
    }
  }
  if (!handle_menu_keys(events)) handle_shortcuts(events, requests);
  // Whether the next frame's presses find a picture placed to step from.
  picture_placed_ = false;
  take_job_results();
  take_menu_input();
}

bool AppCore::handle_menu_keys(const FrameEvents&) {
  // On the title with no menu open the pad's Start belongs to the title menu; Escape is always a
  // menu key. Both are taken when pressed.
  const bool escape = take("Escape");
  bool pad_start = false;
  const input::Button start = input::Button::pad_button(input::PadButton::Start);
  if (!title_menu_active()) pad_start = input_.take(start);
  const bool menu_key = escape || pad_start;
  if (file_picker_) {
    // The back keys cancel the browser; nothing else of the frame's keys acts.
    if (menu_key || input_.take(input::Button::pad_button(input::PadButton::East)))
      finish_file_picker(std::nullopt);
    return true;
  }
  if (key_capture_) {
    handle_key_capture(menu_key);
    return true;
  }
  if (menu_screen_ == MenuScreen::Closed) {
    bool open = menu_key;
    if (!open && game_ && game_->session().mode() == session::SessionMode::Level) {
      // In a level the game's own Start key pauses through the desktop menu.
      for (const input::Button& button : settings_.bindings.of(input::InputAction::Start)) {
        if (input_.take(button)) {
          open = true;
          break;
        }
      }
    }
    if (open) {
      paused_ = true;
      open_menu_screen(MenuScreen::PauseMenu);
    }
    return false;
  }
  const input::Button east = input::Button::pad_button(input::PadButton::East);
  bool back = menu_key;
  if (!back) back = input_.take(east);
  if (!back) return false;
  if (menu_screen_ == MenuScreen::SettingsPanel) {
    if (settings_return_ == MenuScreen::Closed) paused_ = false;
    open_menu_screen(settings_return_);
  } else if (game_) {
    paused_ = false;
    open_menu_screen(MenuScreen::Closed);
  } else {
    open_menu_screen(MenuScreen::PauseMenu);
  }
  return false;
}

void AppCore::handle_key_capture(bool menu_key) {
  if (menu_key) {
    key_capture_.reset();
    input_.block_held();
    return;
  }
  const input::ButtonSet& pressed = input_.pressed();
  if (pressed.empty()) return;
  const input::Button button = *std::min_element(pressed.begin(), pressed.end(), capture_order);
  if (auto assigned = settings_.bindings.assign(static_cast<std::size_t>(*key_capture_), button); assigned) {
    key_capture_.reset();
    error_line_.reset();
  } else {
    error_line_ = assigned.error();
  }
  input_.block_held();
}

void AppCore::take_menu_input() {
  // While a key capture or the file browser waits, the rows are drawn disabled.
  title_menu_input_ = false;
  if (menu_screen_ == MenuScreen::Closed) {
    if (!title_menu_active()) return;
    title_menu_input_ = true;
    if (key_capture_ || file_picker_) {
      menu_.disable();
    } else {
      menu_.handle_input_horizontal(input_);
    }
    return;
  }
  if (key_capture_ || file_picker_) {
    menu_.disable();
  } else {
    menu_.handle_input(input_);
  }
}

void AppCore::zoom_to(std::uint8_t factor, const FrameEvents& events, FrameRequests& requests) {
  settings_.zoom = settings::Zoom::integer(factor);
  if (auto size = zoom_window_request(factor, events.pixels_per_point)) requests.window_size = size;
}

void AppCore::handle_shortcuts(const FrameEvents& events, FrameRequests& requests) {
  if (take("F11")) {
    settings_.fullscreen = !settings_.fullscreen;
    requests.fullscreen = settings_.fullscreen;
  }
  if (take("F4")) settings_.filter = settings_.filter.stepped(1);
  if (take("F1")) debug_open_ = !debug_open_;
  bool toolbar = take("F10");
  for (const input::Button& button : settings_.bindings.of(input::InputAction::ToggleToolbar)) {
    if (input_.take(button)) toolbar = true;
  }
  if (toolbar) {
    settings_.show_toolbar = !settings_.show_toolbar;
    save_settings_if_changed();
  }
  if (take("F2")) {
    debug_paused_ = !debug_paused_;
    input_.block_held();
  }
  if (take("F3")) {
    debug_paused_ = true;
    debug_step_ = true;
  }
  const bool plus = take("Plus");
  const bool equals = take("Equals");
  const bool minus = take("Minus");
  if (plus || equals) {
    zoom_to(stepped_zoom(zoom_step_base(), +1), events, requests);
  } else if (minus) {
    zoom_to(stepped_zoom(zoom_step_base(), -1), events, requests);
  }
}

PixelRect AppCore::place_game_view(std::uint32_t area_width, std::uint32_t area_height) {
  if (area_width != 0 && area_height != 0) central_px_size_ = {area_width, area_height};
  const auto [w, h] = view_size();
  const PicturePlacement placement =
      place_picture(area_width, area_height, w, h, settings_.integer_scaling, settings_.zoom);
  drawn_scale_ = placement.drawn_scale;
  picture_placed_ = true;
  game_rect_px_ = {area_x_ + placement.offset_x, area_y_ + placement.offset_y, placement.width,
                   placement.height};
  return {placement.offset_x, placement.offset_y, placement.width, placement.height};
}

void AppCore::set_central_size(std::uint32_t area_width, std::uint32_t area_height) {
  if (area_width != 0 && area_height != 0) central_px_size_ = {area_width, area_height};
}

void AppCore::set_game_rect_origin(std::uint32_t x, std::uint32_t y) {
  area_x_ = x;
  area_y_ = y;
}

void AppCore::run_ticks(std::uint64_t ticks, bool stepped) {
  if (!game_ || close_requested_) return;
  const TickLevels levels{settings_.muted ? 0.0f : settings_.volume, settings_.music_volume,
                          settings_.effects_volume};
  for (std::uint64_t i = 0; i < ticks; ++i) {
    session::Session& session = game_->session();
    const ModeProbe probe = probe_session(session);
    session.set_vivid_presentation(settings_.vivid_mode ? session_link_ : nullptr,
                                   static_cast<std::uint8_t>(settings_.character));
    session.settings.expanded_levels = settings_.expanded_levels ? 1 : 0;
    // The character switch at the file select's right end is a colour-edition feature: without
    // it the figure that stands there with the switch due is sent back.
    if (auto* file_select = std::get_if<front_end::FileSelect>(&session.state)) {
      file_select->set_switch_enabled(vivid_drawing_active());
    }
    joypad::Joypad states{};
    if (!stepped) {
      // Taken even on the title, so that no press made there acts on the next screen.
      const input::ActionStates actions = input_.action_states(settings_.bindings);
      states = joypad_of(actions);
      const level::LevelContext* level =
          session.mode() == session::SessionMode::Level ? session.live_level() : nullptr;
      if (actions.spin_jump && level && level->player.on_ground == 0) {
        states.down = true;
        states.up = false;
      }
    }
    // The title menu holds the input: the player's buttons never reach the title screen.
    if (title_menu_active()) states = {};
    const TickJoypad tick = build_tick_input(probe, states, file_select_target_, start_requested_);
    if (auto ticked = game_->tick(tick.joypad, levels); !ticked) {
      // The game cannot go on: the program stops with the text as its failure.
      error_line_ = ticked.error();
      failure_slot_->store(ticked.error());
      close_requested_ = true;
      return;
    }
    settings_.character = static_cast<settings::Character>(game_->session().settings.character & 1);
    if (tick.outcome.drive_finished) file_select_target_ = {};
    if (tick.outcome.start_pressed) start_requested_ = false;
  }
}

bool AppCore::render_picture(std::uint32_t width, std::uint32_t height, RgbaPicture& out) {
  return render_frame(width, height, FrameBlend{}, out);
}

bool AppCore::render_frame(std::uint32_t width, std::uint32_t height, const FrameBlend& blend,
                           RgbaPicture& out) {
  if (!game_) return false;
  session::Session& session = game_->session();
  session.settings.hud_style = static_cast<std::uint8_t>(settings_.hud_style);
  if (presentation_ && settings_.vivid_mode && session.vivid_frame_supported() &&
      render_colour_frame(width, height, blend, out)) {
    return true;
  }
  if (auto composed = compose_session_picture(session, static_cast<int>(width), static_cast<int>(height),
                                              blend, picture_buffers_, tokens_);
      !composed) {
    // Said once, not every frame: the picture stays as it was until composing works again.
    if (composed.error() != last_picture_error_) services_.print_line(composed.error());
    last_picture_error_ = composed.error();
    return false;
  }
  last_picture_error_.clear();
  const settings::FilterPalette palette = settings_.filter.palette(session.assets.cartridge_header);
  palette.colorize(tokens_.pixels, out.pixels);
  out.width = static_cast<std::uint32_t>(tokens_.width);
  out.height = static_cast<std::uint32_t>(tokens_.height);
  return true;
}

FrameBlend AppCore::frame_blend(std::uint32_t width, std::uint32_t height) const {
  // Smoothing draws between ticks only while the game runs at its own pace, and never in a run
  // whose screenshot is compared with the plain tick state.
  if (!settings_.motion_smoothing || !allowed_to_tick_ || stepped_ || cli_.screenshot) return {};
  return {render::best_supersample_factor(static_cast<int>(width), static_cast<int>(height),
                                          static_cast<int>(drawn_scale_)),
          static_cast<float>(static_cast<double>(pacer_.remainder()) / 1e9)};
}

void AppCore::end_frame(const FrameEvents& events, FrameRequests& requests) {
  // The rows drawn this frame are the modulus of the next frame's menu moves.
  if (menu_screen_ != MenuScreen::Closed || title_menu_input_) menu_.end_frame();

  // Ticks.
  const std::uint64_t elapsed = events.now_ns >= last_tick_ns_ ? events.now_ns - last_tick_ns_ : 0;
  last_tick_ns_ = events.now_ns;
  allowed_to_tick_ = events.focused && !screenshot_pending_ && !debug_paused_ && !file_picker_ &&
                     menu_screen_ == MenuScreen::Closed;
  const PaceResult pace = pacer_.frame(
      elapsed, {events.focused, allowed_to_tick_, menu_screen_ == MenuScreen::Closed}, debug_step_);
  stepped_ = pace.stepped;
  if (debug_paused_) input_.block_held();
  const auto [view_width, view_height] = view_size();
  if (game_) {
    game_->session().view = {view_width, view_height};
    game_->set_live_audio(allowed_to_tick_ && !settings_.muted);
  }
  run_ticks(pace.ticks, pace.stepped);

  // The picture, only while the game view is live (a menu shows the frozen view).
  bool uploaded = false;
  if (menu_screen_ == MenuScreen::Closed || !live_view_rendered_) {
    uploaded = render_frame(view_width, view_height, frame_blend(view_width, view_height), picture_);
  }
  if (uploaded) live_view_rendered_ = true;
  requests.picture_uploaded = uploaded;

  if (window_sized_by_app() && events.window_size.first > 0.0f) {
    settings_.window_size = {events.window_size.first, events.window_size.second};
  }
  if (events.now_ns - last_settings_check_ns_ > kSettingsCheckInterval) {
    save_settings_if_changed();
    last_settings_check_ns_ = events.now_ns;
  }
  key_handshake_.end_frame(!job_running());
  validation_step(requests, uploaded);
  if (close_requested_) requests.close = true;
  // Smoothing draws between ticks, so it wants every frame the display can show.
  requests.repaint_now = settings_.motion_smoothing && allowed_to_tick_;
}

void AppCore::handle_screenshot(const RgbaPicture& screenshot) {
  if (cli_.screenshot) {
    if (auto saved = save_png(*cli_.screenshot, screenshot); saved) {
      services_.print_line(fmt::format("Screenshot: {}", platform::path_to_utf8(*cli_.screenshot)));
    } else {
      error_line_ = saved.error();
      failure_slot_->store(saved.error());
    }
  }
  if (auto view = std::exchange(submitted_view_, std::nullopt)) {
    if (auto checked = check_frame_against_view(screenshot, *view); checked) {
      services_.print_line("GPU game pixels match the CPU frame exactly");
    } else {
      services_.print_line(checked.error());
      failure_slot_->store(checked.error());
    }
  }
  screenshot_pending_ = false;
}

void AppCore::validation_step(FrameRequests& requests, bool uploaded) {
  ++frame_count_;
  // A scripted run counts its frames from the one that read its last key.
  if (key_handshake_.waiting()) validation_start_ = frame_count_;
  const std::uint64_t counted = frame_count_ - validation_start_;
  if (!cli_.smoke_frames || counted < *cli_.smoke_frames) return;
  if (screenshot_pending_) return;
  if (counted == *cli_.smoke_frames && cli_.screenshot) {
    screenshot_pending_ = true;
    if (menu_screen_ == MenuScreen::Closed && !debug_open_ && !debug_paused_ && uploaded) {
      submitted_view_ = SubmittedView{picture_, game_rect_px_};
    }
    requests.screenshot = true;
    return;
  }
  requests.close = true;
}

}  // namespace orv2::desktop::app

#pragma once

// The desktop program's application object without its window: the settings, the running game,
// the input, the tick pacing, the frame's picture and the validation run. The window shell
// gathers a frame's events into `FrameEvents`, calls `begin_frame`, lays out the game view with
// `place_game_view`, calls `end_frame` and carries out the `FrameRequests` it gets back.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/app/castle_backdrop.hpp"
#include "desktop/app/debug_panel.hpp"
#include "desktop/app/file_picker.hpp"
#include "desktop/app/filter_preview.hpp"
#include "desktop/app/frame_check.hpp"
#include "desktop/app/game_host.hpp"
#include "desktop/app/game_view.hpp"
#include "desktop/app/import_services.hpp"
#include "desktop/app/key_handshake.hpp"
#include "desktop/app/session_picture.hpp"
#include "desktop/app/tick_input.hpp"
#include "desktop/app/tick_pacing.hpp"
#include "desktop/app/toolbar_layout.hpp"
#include "desktop/app/view_shapes.hpp"
#include "desktop/cli/cli_options.hpp"
#include "desktop/input/input_state.hpp"
#include "desktop/jobs/job_channel.hpp"
#include "desktop/menu/menu.hpp"
#include "desktop/settings/settings.hpp"
#include "vivid/presentation.hpp"
#include "vivid/vivid_frame.hpp"

namespace orv2::desktop::app {

// Where the App leaves a failure for the program's exit status once the window has closed.
struct FailureSlot {
  std::mutex mutex;
  std::optional<std::string> text;

  void store(std::string failure) {
    const std::lock_guard lock(mutex);
    text = std::move(failure);
  }
  std::optional<std::string> take() {
    const std::lock_guard lock(mutex);
    return std::exchange(text, std::nullopt);
  }
};

enum class MenuScreen : std::uint8_t { PauseMenu = 0, Closed = 1, SettingsPanel = 2 };

// What the window's central area shows: nothing (no game), the live game view, or the view kept
// from the last live draw, frozen and dimmed behind a menu screen.
enum class CentralView : std::uint8_t { Empty, Live, Frozen };

// The settings panel's pages, in tab order.
enum class SettingsPage : std::uint8_t { Display, Audio, Controls, Mods, Game, Debug };
inline constexpr std::size_t kSettingsPageCount = 6;

// The installed games as the menus show them.
struct InstallStatus {
  std::string title;             // the imported game's title, set by an import in this run
  std::string error;             // the last error of importing the original image
  std::string vivid_error;       // the last error of the colour edition
  bool installed = false;        // an original game is installed (checked at start, or imported)
  bool vivid_installed = false;  // a colour-edition installation is recorded in the settings
  bool vivid_on = false;         // mirror of the settings' Vivid Mode
  bool busy = false;             // an import is running
};

// What the pending import is for: none at rest, the original image or the colour edition while
// the file dialog or the browser is open.
enum class ImportKind : std::uint8_t { None, OriginalRom, Vivid };

// One key going down or up, by the key names the bindings use.
struct KeyEvent {
  std::string name;
  bool down = false;
  bool repeat = false;  // an automatic repeat of a held key
};

struct FrameEvents {
  std::uint64_t now_ns = 0;                          // the monotonic clock
  std::vector<KeyEvent> keys;                        // in arrival order
  bool focus_lost = false;                           // the window lost the focus during the frame
  bool focused = true;                               // the window has the focus now
  bool shift = false, control = false, alt = false;  // modifier state now
  bool typing = false;                    // a text field holds the keyboard: its keys are not the game's
  bool pad_changed = false;               // the active gamepad was lost or replaced
  std::optional<RgbaPicture> screenshot;  // the window's picture asked for in the last frame
  // Neither minimised, maximised nor fullscreen: otherwise the window manager decides the window's
  // size, and the App asks for none.
  bool window_normal = true;
  std::pair<float, float> window_size{0.0f, 0.0f};  // inner size in points
  float pixels_per_point = 1.0f;
  // The largest inner size in points that fits the window's screen with its frame; none where
  // there is no screen to fit (nothing then limits a zoom's window).
  std::optional<std::pair<float, float>> usable_size;
};

struct FrameRequests {
  bool close = false;                                  // close the window
  bool screenshot = false;                             // read back this frame's picture
  std::optional<bool> fullscreen;                      // enter or leave fullscreen
  std::optional<std::pair<float, float>> window_size;  // inner size in points
  bool picture_uploaded = false;                       // `picture()` is new this frame
  bool repaint_now = false;  // run the next frame at once (smoothing while the game ticks), not after 8 ms
};

// Polls the gamepads into the input state with the settings' preferred pad and dead zone; whether
// the active pad was lost or replaced.
using PadPoll = std::function<bool(input::InputState&, const settings::Settings&)>;

// What the App needs of the world outside.
struct AppServices {
  AudioOpener open_audio;                            // the live audio output; empty for none
  runtime::DividerClock clock;                       // the divider's phase at start
  std::function<void(std::string_view)> print_line;  // one line on standard error
  ImportServices import;                             // jobs, caches and installer of the import flow
  std::uint32_t awaited_key_presses = 0;  // a scripted validation run's key handshake (KeyHandshake)
};

class AppCore {
 public:
  AppCore(cli::CliOptions cli, settings::Settings settings, std::optional<std::string> load_error,
          std::shared_ptr<FailureSlot> failure_slot, AppServices services, std::uint64_t now_ns);

  // Loads the game from the asset folder; a failure becomes the error line.
  void load_game();
  // Saves the settings when they changed, unless the settings file could not be read at start.
  void save_settings_if_changed();

  // Keyboard and window events, then the gamepads through `poll_pads` (without one,
  // `events.pad_changed` stands), focus, menu keys, shortcuts (the frame's first half).
  void begin_frame(FrameEvents& events, FrameRequests& requests, const PadPoll& poll_pads = {});
  // The central area's size in physical pixels; gives the game rectangle in pixels relative to
  // the area, empty when nothing is drawn.
  PixelRect place_game_view(std::uint32_t area_width, std::uint32_t area_height);
  // Ticks, picture, window size, periodic save, validation (the frame's second half).
  void end_frame(const FrameEvents& events, FrameRequests& requests);

  // The area's top-left in physical pixels, to turn the placement into window coordinates.
  void set_game_rect_origin(std::uint32_t x, std::uint32_t y);
  // The central area's size in physical pixels in a frame that shows the frozen view (the
  // placement keeps the last live draw's).
  void set_central_size(std::uint32_t area_width, std::uint32_t area_height);

  // The shapes of the last live draw of the game view, replayed behind a menu screen.
  const std::optional<RecordedView>& recorded_view() const { return recorded_view_; }
  void record_view(RecordedView view) { recorded_view_ = std::move(view); }
  // The castle backdrop behind the game picture at `game` in `area` (window points): its image
  // shape, rendered again only when what it shows changed; none on other screens (the cached
  // texture is then let go) and when it cannot be drawn this frame.
  std::optional<ViewShape> castle_backdrop_shape(GuiTextures& textures, const PointRect& area,
                                                 const PointRect& region_clip, const PointRect& game);
  const CastleBackdrop& castle_backdrop() const { return castle_backdrop_; }
  // The session's picture at width x height console pixels as the live view draws it (whole
  // ticks, no supersampling), into `out`; false when it cannot be drawn.
  bool render_picture(std::uint32_t width, std::uint32_t height, RgbaPicture& out);

  // The view size in console pixels for the central area (or the stored window size).
  std::pair<std::uint32_t, std::uint32_t> view_size() const;
  // The window's inner size in points to ask for a whole zoom `factor` (zoom_window_size with this
  // App's view and toolbar, within the screen's usable size of this frame's events); none while
  // fullscreen or while the window manager holds the window's size (maximised), where the picture
  // takes the zoom within the window as it is.
  std::optional<std::pair<float, float>> zoom_window_request(std::uint32_t factor,
                                                             float pixels_per_point) const;
  // The scale a + or - press steps from: the scale of the picture placed in the last frame; where
  // none was placed (no game, a menu over the frozen picture), the scale a picture would be drawn
  // at in the central area as it is now with the settings' zoom.
  std::uint32_t zoom_step_base() const;

  // The toolbar's items as the window shell measured them, for window sizes that make room for it.
  void set_toolbar_measures(ToolbarMeasures measures) { toolbar_measures_ = std::move(measures); }

  const RgbaPicture& picture() const { return picture_; }
  const settings::Settings& settings() const { return settings_; }
  settings::Settings& settings() { return settings_; }
  input::InputState& input() { return input_; }
  GameHost* game() { return game_ ? &*game_ : nullptr; }
  const GameHost* game() const { return game_ ? &*game_ : nullptr; }
  const std::optional<std::string>& error_line() const { return error_line_; }
  MenuScreen menu_screen() const { return menu_screen_; }
  bool debug_paused() const { return debug_paused_; }
  bool title_menu_active() const;
  CentralView central_view() const;
  std::uint32_t drawn_scale() const { return drawn_scale_; }
  const PixelRect& game_rect_px() const { return game_rect_px_; }
  std::uint64_t frame_count() const { return frame_count_; }
  const cli::CliOptions& cli() const { return cli_; }
  FileSelectTarget file_select_target() const { return file_select_target_; }
  bool start_requested() const { return start_requested_; }

  // The title menu's Play, and a click on the file-select picture.
  void request_start() { start_requested_ = true; }
  void click_file_select(FileSelectTarget target);
  // Opens or closes a menu screen with the shared sequence (held keys blocked, partial tick and
  // drives forgotten).
  void open_menu_screen(MenuScreen screen);

  // --- Menus ---
  menu::Menu& menu() { return menu_; }
  const menu::Menu& menu() const { return menu_; }
  bool paused() const { return paused_; }
  void set_paused(bool paused) { paused_ = paused; }
  MenuScreen settings_return() const { return settings_return_; }
  void set_settings_return(MenuScreen screen) { settings_return_ = screen; }
  SettingsPage settings_page() const { return settings_page_; }
  void set_settings_page(SettingsPage page) { settings_page_ = page; }
  const std::optional<input::InputAction>& key_capture() const { return key_capture_; }
  // Waits for the next key or pad button to bind to `action`.
  void start_key_capture(input::InputAction action);
  bool reset_armed() const { return reset_armed_; }
  void set_reset_armed(bool armed) { reset_armed_ = armed; }
  void set_error_line(std::optional<std::string> text) { error_line_ = std::move(text); }
  bool settings_writable() const { return settings_writable_; }
  const InstallStatus& install_status() const { return install_status_; }
  InstallStatus& install_status() { return install_status_; }
  // Whether the title menu took this frame's menu input (its rows are worked this frame).
  bool title_menu_holds_input() const { return title_menu_input_; }
  // Whether keyboard focus should leave the GUI's widgets (a menu screen opened or closed); once.
  bool take_focus_release() { return std::exchange(focus_release_, false); }
  // Whether a picture of the game has been made since it was loaded (until then a menu screen
  // shows the game live behind it).
  bool live_view_rendered() const { return live_view_rendered_; }

  // The settings panel's paging keys (PageUp/PageDown, the pad's shoulders): both are taken when
  // pressed, and the page moves by their difference with wrap-around. Nothing while a key
  // capture or the file browser waits. Whether the page changed.
  bool page_settings();
  // The settings panel's "Back": saves changed settings and returns to the screen the panel was
  // opened from. Nothing while a key capture waits.
  void close_settings_panel();
  // All settings back to their defaults (keeping the window size and the colour edition's
  // installation), saved even over a settings file that could not be read at start.
  void reset_settings();

  // --- Importing games (the GAME page and the file browser) ---
  ImportKind import_kind() const { return import_kind_; }
  // A background job (file dialog, colour install or re-validation) is running.
  bool job_running() const { return job_slot_.has_value(); }
  // The running job is the re-validation of the installed colour edition.
  bool check_marker() const { return job_slot_ && job_slot_->kind == JobKind::Check; }
  // The import's progress and results; empty when none.
  const std::string& status_line() const { return status_line_; }
  // The colour edition can be added or switched: an original game is installed or loaded.
  bool vivid_base_available() const;
  // The colour edition's presentation, none until a job built one.
  const std::shared_ptr<const vivid::Presentation>& presentation() const { return presentation_; }
  // Vivid Mode is on and a colour presentation is installed: the game is drawn in colour.
  bool vivid_drawing_active() const { return settings_.vivid_mode && presentation_ != nullptr; }
  // "Import ROM…" (OriginalRom) or "Add Vivid ROM / IPS…" (Vivid): runs the system's file dialog
  // in the background. Refused silently while busy, while a job runs or another import is pending,
  // and for the colour edition without a base game.
  void start_file_dialog(ImportKind kind);
  // "Cancel import": asks the running job to stop.
  void cancel_import();
  // The "Vivid Mode" row: only with a recorded installation, a base game and nothing importing.
  void toggle_vivid_mode();
  // A file chosen for the pending import kind (none: a colour install with the game's assets).
  void apply_picked_file(const std::filesystem::path& path);
  // Installs the colour edition from `path` against the App's asset folder in the background.
  void start_import_job(const std::filesystem::path& path);
  // Re-validates the recorded colour edition against the asset folder in the background.
  void start_vivid_check();
  // Deletes the recorded colour edition's cache entry and forgets it.
  void remove_vivid_install();
  // The in-app file browser, none while closed.
  FilePicker* file_picker() { return file_picker_ ? &*file_picker_ : nullptr; }
  // The browser's outcome: the chosen file, or none when it was cancelled.
  void finish_file_picker(std::optional<std::filesystem::path> chosen);

  // The filter preview of the loaded game, absent until a load made its picture.
  FilterPreview* filter_preview() { return filter_preview_ ? &*filter_preview_ : nullptr; }

  // The debug panel: its window flag, the pause and step it shares with F2 and F3, and its own
  // fields.
  bool debug_open() const { return debug_open_; }
  void set_debug_open(bool open) { debug_open_ = open; }
  void set_debug_paused(bool paused) { debug_paused_ = paused; }
  void request_debug_step() {
    debug_paused_ = true;
    debug_step_ = true;
  }
  DebugPanelFields& debug_panel() { return debug_panel_; }
  const DebugPanelFields& debug_panel() const { return debug_panel_; }
  // Carries out the panel's request of this frame, before the frame's ticks; nothing without a
  // request or without a game.
  void apply_debug_action(const std::optional<DebugAction>& action);

 private:
  // What the job in the slot does, where its results need more than its messages.
  enum class JobKind : std::uint8_t {
    Plain,        // the file dialog, or an install started with no import pending
    PageInstall,  // installs a file chosen on the GAME page: the page is busy until it ends
    Check,        // re-validates the colour edition recorded in the settings
  };

  // The running background job: its number on the job channel and its own cancel flag.
  struct JobSlot {
    jobs::CancelFlag cancel;
    std::uint64_t id = 0;  // tells a job's messages from those of the job it replaced
    JobKind kind = JobKind::Plain;
  };
  // Makes a job's body around the job's own copy of the channel's sender.
  using JobBodyMaker = std::function<jobs::JobBody(jobs::JobSender sender)>;

  void apply_start_options();
  // Whether the window's size is the App's to ask for and to keep: not fullscreen, and neither
  // maximised nor minimised (the window manager's size then stands).
  bool window_sized_by_app() const { return !settings_.fullscreen && window_normal_; }
  // Keeps the colour presentation (none drops it) with the session's view of it.
  void install_presentation(std::shared_ptr<const vivid::Presentation> presentation);
  // At start: the recorded original image's installation, when it checks out, is the asset folder.
  void check_installation_at_start();
  // Starts a job body on its own thread in the job slot, replacing (cancelling, not joining) a
  // running job. A thread the system refuses ends the program with its text.
  void start_job(std::string_view name, JobKind kind, jobs::CancelFlag cancel, const JobBodyMaker& make_body);
  // Sets the running job's flag and empties the slot; whether the flag had been set before.
  bool drop_job();
  void take_job_results();
  // A message of a job that was replaced: the job was told to stop, so only its end matters.
  void take_replaced_job_message(const jobs::ReceivedJobMessage& received);
  void handle_file_result(const std::optional<std::filesystem::path>& path);
  void handle_vivid_finished(std::expected<jobs::LoadedVivid, std::string> result);
  void finish_vivid_install(const std::optional<vivid::CacheKey>& previous_key, bool previous_mode);
  void open_file_picker();
  void cancel_pending_import();
  void import_original_rom(const std::filesystem::path& path);
  void install_vivid_from(const std::filesystem::path& path);
  // The colour install of `file` against the base folder, as the job in the slot.
  void start_vivid_install_job(std::filesystem::path base, const std::filesystem::path& file, JobKind kind);
  // Saves the settings now (the colour edition's outcomes); nothing while the file may not be
  // written. A failure goes to the error line.
  void save_settings_now();
  // The colour edition's picture of the session; false (the error on the status line) when it
  // cannot be drawn.
  bool render_colour_frame(std::uint32_t width, std::uint32_t height, const FrameBlend& blend,
                           RgbaPicture& out);
  // Whether the frame's keys went to a key capture (the shortcuts then do not run).
  bool handle_menu_keys(const FrameEvents& events);
  void handle_key_capture(bool menu_key);
  void take_menu_input();
  void handle_shortcuts(const FrameEvents& events, FrameRequests& requests);
  void zoom_to(std::uint8_t factor, const FrameEvents& events, FrameRequests& requests);
  bool take(const std::string& key);
  void run_ticks(std::uint64_t ticks, bool stepped);
  bool render_frame(std::uint32_t width, std::uint32_t height, const FrameBlend& blend, RgbaPicture& out);
  // The factor and the tick fraction this frame's picture is drawn with.
  FrameBlend frame_blend(std::uint32_t width, std::uint32_t height) const;
  // The frame's keyboard and window events into the input state.
  void read_events(const FrameEvents& events);
  void handle_screenshot(const RgbaPicture& screenshot);
  void validation_step(FrameRequests& requests, bool uploaded);

  cli::CliOptions cli_;
  settings::Settings settings_;
  settings::Settings saved_settings_;
  bool settings_writable_ = true;
  std::optional<std::string> error_line_;
  std::optional<std::string> settings_load_error_;  // why the settings file could not be read at start
  std::shared_ptr<FailureSlot> failure_slot_;
  AppServices services_;

  std::optional<GameHost> game_;
  SessionPictureBuffers picture_buffers_;
  video::ShadeFrame tokens_;
  RgbaPicture picture_;
  std::string last_picture_error_;  // the composing error last reported, empty after a success

  input::InputState input_;
  bool was_focused_ = true;
  MenuScreen menu_screen_ = MenuScreen::Closed;
  bool paused_ = false;
  FileSelectTarget file_select_target_;
  bool start_requested_ = false;
  menu::Menu menu_;
  MenuScreen settings_return_ = MenuScreen::PauseMenu;
  SettingsPage settings_page_ = SettingsPage::Display;
  std::optional<input::InputAction> key_capture_;
  bool reset_armed_ = false;
  bool title_menu_input_ = false;  // the title menu took this frame's input
  bool focus_release_ = false;
  bool live_view_rendered_ = false;
  InstallStatus install_status_;
  std::optional<FilterPreview> filter_preview_;

  // One channel for every job: the App keeps the receiver, each job sends through a numbered copy.
  std::pair<jobs::JobSender, jobs::JobReceiver> job_channel_ = jobs::make_job_channel();
  std::optional<JobSlot> job_slot_;
  // A replaced install from the GAME page: the page stays busy until its finished message comes.
  std::optional<std::uint64_t> replaced_page_install_;
  ImportKind import_kind_ = ImportKind::None;
  std::string status_line_;
  std::optional<FilePicker> file_picker_;
  std::shared_ptr<const vivid::Presentation> presentation_;
  session::SharedPresentation session_link_;  // the presentation as the session reads it
  vivid::VividFrameBuffers vivid_buffers_;    // kept between colour pictures
  vivid::VividFrame vivid_frame_;
  std::uint64_t next_job_id_ = 0;
  bool close_requested_ = false;  // a job thread could not start, or the game stopped: the program ends

  TickPacer pacer_;
  std::uint64_t last_tick_ns_ = 0;
  std::uint64_t last_settings_check_ns_ = 0;
  bool allowed_to_tick_ = false;  // this frame's decision
  bool stepped_ = false;          // this frame ran a debug step
  bool debug_paused_ = false;
  bool debug_step_ = false;
  bool debug_open_ = false;
  DebugPanelFields debug_panel_;
  bool zoom_window_pending_ = false;  // --scale asks for its window size in the first frame
  bool start_fit_pending_ = true;     // a saved window is fitted to the screen once its room is known
  bool window_normal_ = true;         // the frame's FrameEvents::window_normal
  ToolbarMeasures toolbar_measures_;  // none until the shell measured them: one line is assumed
  std::optional<std::pair<float, float>> usable_size_;  // the frame's FrameEvents::usable_size

  std::optional<std::pair<std::uint32_t, std::uint32_t>> central_px_size_;
  std::uint32_t drawn_scale_ = 1;
  bool picture_placed_ = false;  // a live picture was placed since the last frame's shortcuts
  PixelRect game_rect_px_;
  std::uint32_t area_x_ = 0, area_y_ = 0;
  std::optional<RecordedView> recorded_view_;  // the last live draw, never cleared
  CastleBackdrop castle_backdrop_;

  std::uint64_t frame_count_ = 0;
  std::uint64_t validation_start_ = 0;  // the frame count the validation frames are counted from
  KeyHandshake key_handshake_;
  bool screenshot_pending_ = false;
  std::optional<SubmittedView> submitted_view_;
};

}  // namespace orv2::desktop::app

#include "desktop/app/app_core.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "core/castle/castle_door.hpp"
#include "platform/utf8_path.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/system_text.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::app {
namespace {

using session::SessionMode;

constexpr std::uint64_t kTick = 1'000'000'000 / 60 + 1;

// An App on the session kit written to a temporary folder, driven frame by frame with a clock
// the test moves.
struct Rig {
  test::TempDir dir;
  std::shared_ptr<FailureSlot> failure = std::make_shared<FailureSlot>();
  std::vector<std::string> lines;
  std::uint64_t now = 1'000'000'000;
  std::unique_ptr<AppCore> core;

  bool focused = true;                             // the window's focus in the frames to come
  bool typing = false;                             // a text field holds the keyboard in the frames to come
  bool shift = false;                              // Shift is held in the frames to come
  std::optional<std::pair<float, float>> usable;   // the screen's room for the window, when known
  bool maximized = false;                          // the window manager holds the window's size
  std::pair<float, float> window{800.0f, 720.0f};  // the window's inner size in points

  explicit Rig(cli::CliOptions options = {}, bool with_game = true, settings::Settings settings = {},
               std::uint32_t awaited_keys = 0, runtime::DividerClock clock = {}) {
    if (with_game) test::session_kit().write_to(dir / "kit");
    options.assets = dir / "kit";
    options.config = dir / "config" / "settings.json";
    options.save = dir / "save.sav";
    options.audio = false;
    AppServices services;
    services.print_line = [this](std::string_view line) { lines.emplace_back(line); };
    services.awaited_key_presses = awaited_keys;
    services.clock = clock;
    core = std::make_unique<AppCore>(options, std::move(settings), std::nullopt, failure, std::move(services),
                                     now);
  }

  // One window frame `elapsed` after the last, with these keys pressed (down, then up at once).
  FrameRequests frame(std::uint64_t elapsed = kTick, std::vector<std::string> keys = {},
                      std::optional<RgbaPicture> screenshot = std::nullopt, std::uint32_t area_w = 800,
                      std::uint32_t area_h = 720) {
    now += elapsed;
    FrameEvents events;
    events.now_ns = now;
    for (const std::string& key : keys) events.keys.push_back({key, true, false});
    events.screenshot = std::move(screenshot);
    events.window_size = window;
    events.window_normal = !maximized;
    events.focused = focused;
    events.typing = typing;
    events.shift = shift;
    events.usable_size = usable;
    FrameRequests requests;
    core->begin_frame(events, requests);
    lay_out(area_w, area_h);
    core->end_frame(events, requests);
    for (const std::string& key : keys) core->input().set(input::Button::key_named(key), false);
    return requests;
  }
  // The central area as the window shell lays it out: its size every frame, and a picture placed
  // where the view is live, or frozen with no live draw kept to replay.
  void lay_out(std::uint32_t area_w, std::uint32_t area_h) {
    core->set_central_size(area_w, area_h);
    const CentralView view = core->central_view();
    if (view == CentralView::Live ||
        (view == CentralView::Frozen && !core->recorded_view() && core->game())) {
      core->place_game_view(area_w, area_h);
      core->record_view({});
    }
  }
  SessionMode mode() const { return core->game()->session().mode(); }
  std::uint64_t ticks() const { return core->game()->session().tick_count; }
};

TEST(AppCoreStart, StartOptionsPickTheFirstScreen) {
  struct Case {
    const char* name;
    cli::CliOptions options;
    SessionMode want;
  };
  std::vector<Case> cases(5);
  cases[0] = {"nothing: the title", {}, SessionMode::Title};
  cases[1] = {"--play: the overworld", {}, SessionMode::Overworld};
  cases[1].options.play = true;
  cases[2] = {"--file-select", {}, SessionMode::FileSelect};
  cases[2].options.file_select = true;
  cases[2].options.play = true;
  cases[3] = {"--play --title: the title", {}, SessionMode::Title};
  cases[3].options.play = cases[3].options.title = true;
  cases[4] = {"--reveal", {}, SessionMode::CastleReveal};
  cases[4].options.reveal = cases[4].options.play = true;
  for (const Case& c : cases) {
    Rig rig(c.options);
    ASSERT_NE(rig.core->game(), nullptr) << c.name;
    EXPECT_EQ(rig.mode(), c.want) << c.name;
    EXPECT_EQ(rig.core->menu_screen(), MenuScreen::Closed) << c.name;
  }
}

TEST(AppCoreStart, RevealDoorHoldsEveryShardWithNoneCountedYet) {
  cli::CliOptions options;
  options.reveal = options.play = true;
  Rig rig(options);
  ASSERT_EQ(rig.mode(), SessionMode::CastleReveal);
  castle::CastleDoor want;  // by byte: 0..4 zero, 5 the menu entry, 6..15 zero, ...
  want.state = 27;
  want.shards_placed_count = 0;                             // +14
  want.player_x = 0x58;                                     // +16
  want.player_y = 0xA8;                                     // +17
  want.player_sprite = 0xBB;                                // +18
  want.shard_bytes = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80};  // +22..27
  want.background_palette = 0xE4;                           // +28
  want.sprite_palette_0 = 0xD0;                             // +29
  want.sprite_palette_1 = 0x38;                             // +30
  EXPECT_EQ(std::get<castle::CastleDoor>(rig.core->game()->session().state), want);
}

TEST(AppCoreStart, WithoutGameDataTheErrorShowsAndValidationStillEnds) {
  cli::CliOptions options;
  options.smoke_frames = 1;
  Rig rig(options, false);
  EXPECT_EQ(rig.core->game(), nullptr);
  ASSERT_TRUE(rig.core->error_line());
  // The missing folder is named.
  EXPECT_TRUE(test::names_path_with_system_text(
      *rig.core->error_line(), "Game data could not be loaded: " + platform::path_to_utf8(rig.dir / "kit"),
      "No such file or directory"));
  EXPECT_NE(rig.core->menu_screen(), MenuScreen::Closed);
  EXPECT_TRUE(rig.frame().close);
  EXPECT_FALSE(rig.failure->take());
}

// A validation run that asks for a game start (--play, --title, --file-select, or what implies
// --play) fails without game data; the frames still run to their end.
TEST(AppCoreStart, ValidationRunAskingForTheGameFailsWithoutIt) {
  struct Case {
    const char* name;
    bool play, title, file_select;
  };
  for (const Case& c : {Case{"--play", true, false, false}, Case{"--title", false, true, false},
                        Case{"--file-select", true, false, true}}) {
    cli::CliOptions options;
    options.smoke_frames = 1;
    options.play = c.play;
    options.title = c.title;
    options.file_select = c.file_select;
    Rig rig(options, false);
    EXPECT_TRUE(rig.frame().close) << c.name;
    const auto failure = rig.failure->take();
    ASSERT_TRUE(failure) << c.name;
    EXPECT_EQ(failure, rig.core->error_line()) << c.name;
    EXPECT_TRUE(failure->starts_with("Game data could not be loaded: ")) << c.name;
  }
}

TEST(AppCoreFrame, PauseMenuHoldsTheGameAndForgetsTheTimeSpent) {
  Rig rig;
  rig.frame();
  const std::uint64_t before = rig.ticks();
  rig.frame(kTick, {"Escape"});
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::PauseMenu);
  rig.frame(10 * kTick);
  rig.frame(kTick, {"Escape"});
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::Closed);
  // Only the frames with the menu closed ticked: the opening one and the closing one.
  EXPECT_EQ(rig.ticks(), before + 1);
  rig.frame();
  EXPECT_EQ(rig.ticks(), before + 2);
}

TEST(AppCoreMenus, OpeningAScreenStartsItAfresh) {
  cli::CliOptions options;
  options.file_select = options.play = true;
  Rig rig(options);
  rig.frame();
  // Leftovers of the screen before: a drive, a Play request, a cursor, a held key.
  rig.core->click_file_select(FileSelectTarget{0, 40});
  rig.core->request_start();
  rig.core->menu().cursor = 2;
  rig.core->set_reset_armed(true);
  rig.core->input().set(input::Button::key_named("Z"), true);
  rig.core->open_menu_screen(MenuScreen::PauseMenu);
  EXPECT_TRUE(rig.core->paused());
  EXPECT_EQ(rig.core->menu(), menu::Menu{});
  EXPECT_FALSE(rig.core->reset_armed());
  EXPECT_FALSE(rig.core->file_select_target().active());
  EXPECT_FALSE(rig.core->start_requested());
  EXPECT_TRUE(rig.core->take_focus_release());
  EXPECT_TRUE(rig.core->input().pressed().empty());
  // The held key does not act on the other side until it is released and pressed again.
  rig.core->input().set(input::Button::key_named("Z"), true);
  EXPECT_TRUE(rig.core->input().pressed().empty());
  rig.core->input().set(input::Button::key_named("Z"), false);
  rig.core->input().set(input::Button::key_named("Z"), true);
  EXPECT_TRUE(rig.core->input().pressed().contains(input::Button::key_named("Z")));

  // A capture waiting on the CONTROLS page ends with the screen.
  rig.core->open_menu_screen(MenuScreen::SettingsPanel);
  rig.core->start_key_capture(input::InputAction::Jump);
  rig.core->open_menu_screen(MenuScreen::PauseMenu);
  EXPECT_FALSE(rig.core->key_capture());
  EXPECT_TRUE(rig.core->paused()) << "switching between screens keeps the game paused";
}

TEST(AppCoreFrame, ShortcutsCycleTheFilterAndStepThePausedGame) {
  Rig rig;
  rig.frame();
  rig.frame(kTick, {"F4"});
  EXPECT_EQ(rig.core->settings().filter, (settings::Filter{settings::FilterKind::Vqa, 0}));
  rig.frame(kTick, {"F2"});
  ASSERT_TRUE(rig.core->debug_paused());
  const std::uint64_t before = rig.ticks();
  rig.frame(10 * kTick);
  EXPECT_EQ(rig.ticks(), before);
  rig.frame(10 * kTick, {"F3"});
  EXPECT_EQ(rig.ticks(), before + 1);
  rig.frame(kTick, {"F2"});
  EXPECT_FALSE(rig.core->debug_paused());
}

TEST(AppCoreFrame, ViewFollowsTheCentralAreaAndTheSettings) {
  settings::Settings wide;
  wide.widescreen = settings::Widescreen::WindowSize;
  wide.camera_zoom = settings::CameraZoom::Zoom200;
  Rig rig({}, true, wide);
  rig.frame(kTick, {}, std::nullopt, 1280, 720);
  // The area's 16:9 gives a view 288 high (camera zoom 200%) and 512 wide.
  rig.frame(kTick, {}, std::nullopt, 1280, 720);
  EXPECT_EQ(rig.core->game()->session().view.width, 512u);
  EXPECT_EQ(rig.core->game()->session().view.height, 288u);
  EXPECT_EQ(rig.core->picture().width, 512u);
  EXPECT_EQ(rig.core->picture().height, 288u);
  // 2.5 times fits; integer scaling draws it twice as large, centred.
  EXPECT_EQ(rig.core->game_rect_px(), (PixelRect{128, 72, 1024, 576}));
  EXPECT_EQ(rig.core->drawn_scale(), 2u);
}

// + and - step from the scale the picture is drawn at, whatever zoom was asked for, and ask for
// the window of the largest zoom up to the one stepped to that fits the screen; the picture then
// fills that window at its scale, so no press leaves it in black bands. A fullscreen or maximised
// window keeps the size it has: the zoom is stored and the picture takes it within that window.
// Without a toolbar measured, the window keeps 48 points for it above the picture.
TEST(AppCoreFrame, ZoomKeysStepFromTheDrawnScaleToAWindowThatFits) {
  using Size = std::pair<float, float>;
  using Area = std::pair<std::uint32_t, std::uint32_t>;
  const Size screen{1280, 1024};
  const Size tiny{400, 300};  // below the smallest window
  const std::optional<Size> unknown;
  const settings::Zoom fit;  // Auto
  const auto fixed = [](std::uint8_t factor) { return settings::Zoom::integer(factor); };
  enum class Window { Normal, Maximized, Fullscreen };
  // A maximised window on that screen: 1280 x 1005 below its title bar, 957 below the toolbar.
  const Area maximized_area{1280, 957};
  struct Before {
    std::optional<Size> usable;  // the screen's room for the window
    settings::Zoom zoom;         // the zoom asked for
    Window window;
    Area area;            // the central area, in pixels
    std::uint32_t drawn;  // the scale the picture is drawn at there
  };
  struct After {
    std::uint8_t stored;         // the zoom asked for
    std::optional<Size> window;  // the window asked for
    std::uint32_t drawn;         // the scale the picture is drawn at in that window
  };
  struct Case {
    const char* name;
    Before before;
    const char* key;
    After after;
  };
  const Window normal = Window::Normal;
  const Case cases[] = {
      {"8x drawn at 6x: +", {screen, fixed(8), normal, {960, 864}, 6}, "Plus", {7, Size{960, 912}, 6}},
      {"8x drawn at 6x: -", {screen, fixed(8), normal, {960, 864}, 6}, "Minus", {5, Size{800, 768}, 5}},
      {"5x: Equals", {screen, fixed(5), normal, {800, 720}, 5}, "Equals", {6, Size{960, 912}, 6}},
      {"Auto drawn at 3x: +", {screen, fit, normal, {480, 432}, 3}, "Plus", {4, Size{640, 624}, 4}},
      {"Auto drawn at 1x: -", {screen, fit, normal, {160, 144}, 1}, "Minus", {1, Size{480, 400}, 1}},
      {"8x, no screen: +", {unknown, fixed(8), normal, {1280, 1152}, 8}, "Plus", {8, Size{1280, 1200}, 8}},
      {"fullscreen, Auto at 7x: -",
       {screen, fit, Window::Fullscreen, {1280, 1024}, 7},
       "Minus",
       {6, std::nullopt, 6}},
      {"fullscreen, 7x: +",
       {screen, fixed(7), Window::Fullscreen, {1280, 1024}, 7},
       "Plus",
       {8, std::nullopt, 7}},
      {"maximised, 4x: +",
       {screen, fixed(4), Window::Maximized, maximized_area, 4},
       "Plus",
       {5, std::nullopt, 5}},
      {"maximised, 5x: -",
       {screen, fixed(5), Window::Maximized, maximized_area, 5},
       "Minus",
       {4, std::nullopt, 4}},
      {"maximised, Auto at 6x: +",
       {screen, fit, Window::Maximized, maximized_area, 6},
       "Plus",
       {7, std::nullopt, 6}},
      {"a tiny screen, Auto at 2x: +", {tiny, fit, normal, {480, 352}, 2}, "Plus", {3, Size{480, 400}, 2}},
      {"a tiny screen, Auto at 2x: -", {tiny, fit, normal, {480, 352}, 2}, "Minus", {1, Size{480, 400}, 1}},
  };
  Rig rig;
  for (const auto& [name, before, key, after] : cases) {
    rig.core->settings().zoom = before.zoom;
    rig.core->settings().fullscreen = before.window == Window::Fullscreen;
    rig.maximized = before.window == Window::Maximized;
    rig.usable = before.usable;
    rig.frame(kTick, {}, std::nullopt, before.area.first, before.area.second);
    ASSERT_EQ(rig.core->drawn_scale(), before.drawn) << name;
    const FrameRequests pressed =
        rig.frame(kTick, {key}, std::nullopt, before.area.first, before.area.second);
    EXPECT_EQ(rig.core->settings().zoom, settings::Zoom::integer(after.stored)) << name;
    EXPECT_EQ(pressed.window_size, after.window) << name;
    // The new window's central area lies below the toolbar's 48 points; a window of the size the
    // window manager gives keeps its area.
    const Area area = after.window ? Area{static_cast<std::uint32_t>(after.window->first),
                                          static_cast<std::uint32_t>(after.window->second - 48.0f)}
                                   : before.area;
    rig.frame(kTick, {}, std::nullopt, area.first, area.second);
    EXPECT_EQ(rig.core->drawn_scale(), after.drawn) << name;
  }
}

// Where no picture was placed in the frame before a press (no game loaded, a menu over the frozen
// picture), the press steps from the scale a picture would be drawn at in the central area as it
// is now, so that every press steps once, as over a live picture.
TEST(AppCoreFrame, ZoomKeysWithoutAPlacedPictureStepFromTheScaleTheAreaWouldShow) {
  using Size = std::pair<float, float>;
  const Size screen{1280, 1024};
  struct Press {
    const char* key;
    std::uint8_t stored;  // the zoom asked for after the press
    Size window;          // the window asked for
  };
  struct Case {
    const char* name;
    bool with_game;
    settings::Zoom zoom;
    bool pause_first;  // Escape opens the pause menu before the presses
    std::vector<Press> presses;
  };
  const std::vector<Case> cases = {
      {"no game, zoom 5: + +",
       false,
       settings::Zoom::integer(5),
       false,
       {{"Plus", 6, {960, 912}}, {"Plus", 7, {960, 912}}}},
      {"no game, Auto in 5x's window: -", false, settings::Zoom{}, false, {{"Minus", 4, {640, 624}}}},
      {"a game at 5x behind the pause menu: - -",
       true,
       settings::Zoom::integer(5),
       true,
       {{"Minus", 4, {640, 624}}, {"Minus", 3, {480, 480}}}},
      {"a live game at 5x: - -",
       true,
       settings::Zoom::integer(5),
       false,
       {{"Minus", 4, {640, 624}}, {"Minus", 3, {480, 480}}}},
  };
  for (const Case& c : cases) {
    settings::Settings settings;
    settings.zoom = c.zoom;
    settings.window_size = {800.0f, 768.0f};
    Rig rig({}, c.with_game, settings);
    rig.usable = screen;
    std::pair<std::uint32_t, std::uint32_t> area{800, 720};
    rig.frame(kTick, {}, std::nullopt, area.first, area.second);
    if (c.pause_first) {
      rig.frame(kTick, {"Escape"}, std::nullopt, area.first, area.second);
      ASSERT_EQ(rig.core->central_view(), CentralView::Frozen) << c.name;
    }
    for (const Press& press : c.presses) {
      const FrameRequests pressed = rig.frame(kTick, {press.key}, std::nullopt, area.first, area.second);
      EXPECT_EQ(rig.core->settings().zoom, settings::Zoom::integer(press.stored))
          << c.name << ", " << press.key;
      EXPECT_EQ(pressed.window_size, press.window) << c.name << ", " << press.key;
      if (!pressed.window_size) break;
      // The window takes its new size; the central area lies below the toolbar's 48 points.
      area = {static_cast<std::uint32_t>(pressed.window_size->first),
              static_cast<std::uint32_t>(pressed.window_size->second - 48.0f)};
      rig.frame(kTick, {}, std::nullopt, area.first, area.second);
    }
  }
}

// A window saved on a larger screen is fitted to this one once its room is known, in the first
// frame that knows it; a window that fits, a fullscreen start and a --scale start (whose window
// fits already) ask for nothing more.
TEST(AppCoreStart, ASavedWindowLargerThanTheScreenIsFittedOnceItsRoomIsKnown) {
  using Size = std::pair<float, float>;
  const Size small{640, 480};
  struct Case {
    const char* name;
    Size window;  // the window as it opened, from the saved size
    bool fullscreen;
    std::optional<std::uint8_t> scale;  // --scale
    std::optional<Size> first_frame;    // the window asked for when the room is known from the start
    std::optional<Size> late;           // ... when it is known only from the second frame
  };
  const Case cases[] = {
      // 3x's window, with 48 points kept for the toolbar, is the largest that fits.
      {"6x saved on a larger screen", {960, 912}, false, std::nullopt, Size{480, 480}, Size{480, 480}},
      {"a saved window that fits", {640, 480}, false, std::nullopt, std::nullopt, std::nullopt},
      {"fullscreen", {960, 912}, true, std::nullopt, std::nullopt, std::nullopt},
      {"--scale 3", {960, 912}, false, 3, Size{480, 480}, Size{480, 480}},
  };
  for (const Case& c : cases) {
    for (const bool late : {false, true}) {
      const std::string name = std::string(c.name) + (late ? ", room known late" : "");
      settings::Settings settings;
      settings.zoom = settings::Zoom::integer(6);
      settings.window_size = {c.window.first, c.window.second};
      settings.fullscreen = c.fullscreen;
      cli::CliOptions options;
      if (c.scale) options.scale = *c.scale;
      Rig rig(options, true, settings);
      rig.window = c.window;
      std::vector<FrameRequests> frames;
      for (int i = 0; i < 3; ++i) {
        rig.usable = late && i == 0 ? std::nullopt : std::optional<Size>(small);
        frames.push_back(rig.frame());
        if (frames.back().window_size) rig.window = *frames.back().window_size;
      }
      const std::optional<Size> expected = late ? c.late : c.first_frame;
      const std::size_t asked = late && !c.scale ? 1 : 0;
      for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].window_size, i == asked ? expected : std::nullopt) << name << ", frame " << i;
      }
    }
  }
}

TEST(AppCoreFrame, MotionSmoothingSupersamplesLevelsOnlyWhileTheGameRunsAtItsPace) {
  settings::Settings smooth;
  smooth.motion_smoothing = true;
  Rig rig({}, true, smooth);
  rig.core->apply_debug_action(DebugAction{.code = DebugActionCode::WarpToLevel, .level_id = 0});
  rig.frame(kTick);
  ASSERT_EQ(rig.mode(), SessionMode::Level);
  // An 800x720 area draws the 160x144 view five times; the level picture is made at that size.
  rig.frame(kTick / 2);
  rig.frame(kTick / 2);
  ASSERT_EQ(rig.core->drawn_scale(), 5u);
  EXPECT_EQ(rig.core->picture().width, 800u);
  EXPECT_EQ(rig.core->picture().height, 720u);

  // Paused by the debug switch, or with smoothing off: the plain tick state at the view's size.
  rig.frame(kTick, {"F2"});
  rig.frame(kTick);
  EXPECT_EQ(rig.core->picture().width, 160u);
  rig.frame(kTick, {"F2"});
  rig.frame(kTick / 2);
  EXPECT_EQ(rig.core->picture().width, 800u);
  rig.core->settings().motion_smoothing = false;
  rig.frame(kTick / 2);
  EXPECT_EQ(rig.core->picture().width, 160u);
  EXPECT_EQ(rig.core->picture().height, 144u);
}

// The screenshot a GPU would give for the frame's picture drawn at its game rectangle.
RgbaPicture gpu_picture(const AppCore& core, std::uint32_t width, std::uint32_t height) {
  RgbaPicture shot{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0)};
  const RgbaPicture& view = core.picture();
  const PixelRect& r = core.game_rect_px();
  for (std::uint32_t y = 0; y < r.height; ++y) {
    for (std::uint32_t x = 0; x < r.width; ++x) {
      const std::uint32_t vx = x * view.width / r.width;
      const std::uint32_t vy = y * view.height / r.height;
      std::copy_n(&view.pixels[(std::size_t{vy} * view.width + vx) * 4], 4,
                  &shot.pixels[(std::size_t{r.y + y} * width + r.x + x) * 4]);
    }
  }
  return shot;
}

TEST(AppCoreFrame, ReplayTickOverflowEndsTheProgramWithItsText) {
  Rig rig({}, true, {}, 0, runtime::DividerClock{std::numeric_limits<std::uint64_t>::max(), 0});
  ASSERT_TRUE(rig.core->game());
  EXPECT_TRUE(rig.frame().close);
  EXPECT_EQ(rig.failure->take(), std::optional<std::string>("replay tick overflow"));
  EXPECT_EQ(rig.core->error_line(), std::optional<std::string>("replay tick overflow"));
  // No tick runs after it, while the window closes.
  EXPECT_TRUE(rig.frame().close);
  EXPECT_EQ(rig.ticks(), 0u);
}

TEST(AppCoreValidation, ScreenshotFrameIsWrittenComparedAndThenTheWindowCloses) {
  cli::CliOptions options;
  options.smoke_frames = 2;
  Rig probe_dir_owner(options);  // only its folder's path is borrowed below
  options.screenshot = probe_dir_owner.dir / "shot.png";
  Rig rig(options);
  EXPECT_FALSE(rig.frame().screenshot);
  const FrameRequests second = rig.frame();
  ASSERT_TRUE(second.screenshot);
  EXPECT_FALSE(second.close);
  EXPECT_EQ(rig.core->game_rect_px(), (PixelRect{0, 0, 800, 720}));
  // While the screenshot is on its way the game holds still and the window stays.
  const std::uint64_t held = rig.ticks();
  const FrameRequests waiting = rig.frame();
  EXPECT_EQ(rig.ticks(), held);
  EXPECT_FALSE(waiting.close);
  EXPECT_FALSE(waiting.screenshot);
  // The frame it arrives in compares it and ends the run.
  EXPECT_TRUE(rig.frame(kTick, {}, gpu_picture(*rig.core, 800, 720)).close);
  EXPECT_EQ(rig.lines, (std::vector<std::string>{"Screenshot: " + (probe_dir_owner.dir / "shot.png").string(),
                                                 "GPU game pixels match the CPU frame exactly"}));
  EXPECT_FALSE(rig.failure->take());
}

TEST(AppCoreValidation, MismatchAndUnwritableFileBecomeTheRunsFailure) {
  cli::CliOptions options;
  options.smoke_frames = 1;
  options.screenshot = std::filesystem::path("/nonexistent-folder-for-orv2") / "shot.png";
  Rig rig(options);
  ASSERT_TRUE(rig.frame().screenshot);
  RgbaPicture shot = gpu_picture(*rig.core, 800, 720);
  shot.pixels[0] ^= 0x10;
  rig.frame(kTick, {}, shot);
  const auto failure = rig.failure->take();
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->starts_with("GPU pixel mismatch at 0,0: ")) << *failure;
  // The PNG failure stays on the error line.
  ASSERT_TRUE(rig.core->error_line());
  EXPECT_EQ(*rig.core->error_line(), test::missing_folder_message());
}

// A scripted run awaiting two presses: the announcement comes in the second focused frame, each
// press read is acknowledged, and the frames are counted from the one that read the last press.
TEST(AppCoreValidation, ScriptedRunCountsItsFramesFromTheLastAwaitedKey) {
  cli::CliOptions options;
  options.smoke_frames = 3;
  options.play = true;
  Rig rig(options, true, {}, 2);
  rig.focused = false;
  rig.frame(kTick, {"F4"});
  rig.focused = true;
  // The frame that gains the focus drops its presses with the held keys.
  rig.frame(kTick, {"F4"});
  EXPECT_TRUE(rig.lines.empty());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(rig.frame().close) << "waiting frame " << i;
  rig.frame(kTick, {"F1"});
  EXPECT_FALSE(rig.frame().close);
  rig.frame(kTick, {"F10"});
  EXPECT_EQ(rig.lines, (std::vector<std::string>{"Ready for input", "Key: F1", "Key: F10"}));
  // The frame that read F10 was the first of the three.
  EXPECT_FALSE(rig.frame().close);
  EXPECT_TRUE(rig.frame().close);
  EXPECT_TRUE(rig.core->debug_open());
  EXPECT_NE(rig.core->settings().show_toolbar, settings::Settings{}.show_toolbar);
}

// Outside a validation run, or with nothing awaited, nothing is said and nothing waits.
TEST(AppCoreValidation, WithoutAwaitedKeysNothingIsAnnounced) {
  for (const bool validation : {false, true}) {
    cli::CliOptions options;
    if (validation) options.smoke_frames = 1;
    Rig rig(options, true, {}, validation ? 0 : 3);
    EXPECT_EQ(rig.frame(kTick, {"F1"}).close, validation);
    EXPECT_TRUE(rig.lines.empty()) << validation;
  }
}

TEST(AppCoreFrame, TextFieldLeavesTheModifiersAsTheyWereAndLetsKeysGo) {
  Rig rig;
  rig.shift = true;
  rig.frame();
  rig.core->input().set(input::Button::key_named("ArrowRight"), true);
  const input::Button shift = input::Button::key_named("Shift");
  const input::Button right = input::Button::key_named("ArrowRight");
  rig.typing = true;
  rig.shift = false;  // a text field reports no modifiers to the game
  rig.frame(kTick, {"F1"});
  EXPECT_FALSE(rig.core->debug_open());
  EXPECT_TRUE(rig.core->input().held().contains(shift));
  // A key let go while the field types is let go for the game too.
  FrameEvents events;
  events.now_ns = rig.now += kTick;
  events.typing = true;
  events.keys.push_back({"ArrowRight", false, false});
  FrameRequests requests;
  rig.core->begin_frame(events, requests);
  rig.core->end_frame(events, requests);
  EXPECT_FALSE(rig.core->input().held().contains(right));
  rig.typing = false;
  rig.frame();
  EXPECT_FALSE(rig.core->input().held().contains(shift));
}

// Keys go into the input state before the gamepads are polled, so that a focus loss in the
// frame's events clears what the keyboard held, not the pad presses polled after it.
TEST(AppCoreFrame, GamepadsArePolledAfterTheFramesEvents) {
  Rig rig;
  rig.frame();
  const input::Button pad_a = input::Button::pad_button(input::PadButton::South);
  FrameEvents events;
  events.now_ns = rig.now += kTick;
  events.focus_lost = true;
  events.keys.push_back({"Z", true, false});
  bool polled = false;
  FrameRequests requests;
  rig.core->begin_frame(events, requests, [&](input::InputState& input, const settings::Settings&) {
    polled = true;
    EXPECT_FALSE(input.held().contains(input::Button::key_named("Z")));
    input.set(pad_a, true);
    return false;
  });
  EXPECT_TRUE(polled);
  EXPECT_TRUE(rig.core->input().held().contains(pad_a));
}

TEST(AppCoreFrame, SmoothingAsksForTheNextFrameAtOnceOnlyWhileTheGameTicks) {
  settings::Settings smooth;
  smooth.motion_smoothing = true;
  Rig rig({}, true, smooth);
  rig.frame();
  EXPECT_TRUE(rig.frame().repaint_now);
  rig.frame(kTick, {"Escape"});
  EXPECT_FALSE(rig.frame().repaint_now);
  rig.frame(kTick, {"Escape"});
  rig.core->settings().motion_smoothing = false;
  EXPECT_FALSE(rig.frame().repaint_now);
}

}  // namespace
}  // namespace orv2::desktop::app

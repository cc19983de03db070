/*
 * Tests loading, validating, saving and view sizing against files in a temporary folder. Loads go
 * through load_text, which writes the text to a fresh file so that each case runs the whole path
 * from read to validation. Table-driven cases give either their change from the defaults or the
 * exact error text. Other tests check that loading never creates or changes a file, that validate
 * keeps the clamps it made before a failure, and how the view size follows the camera zoom, the
 * aspect and the window.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include "desktop/settings/settings.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::settings {
namespace {

using test::TempDir;

// The load finishes before dir leaves scope, so the file exists for the whole read.
std::expected<Settings, std::string> load_text(const std::string& text) {
  TempDir dir;
  return Settings::load(dir.write("settings.json", text));
}

TEST(SettingsLoad, MissingFileGivesDefaultsAndIsNotCreated) {
  TempDir dir;
  // The config folder is absent as well; loading must create neither the folder nor the file.
  const auto path = dir / "config/settings.json";
  auto settings = Settings::load(path);
  ASSERT_TRUE(settings.has_value()) << settings.error();
  EXPECT_EQ(*settings, Settings{});
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(dir / "config"));
}

TEST(SettingsLoad, UnreadableFileGivesTheSystemText) {
  TempDir dir;
  // A folder at the file's path makes the read fail with something other than not-found, so the
  // load reports an error instead of giving the defaults.
  std::filesystem::create_directories(dir / "settings.json");
  auto settings = Settings::load(dir / "settings.json");
  ASSERT_FALSE(settings.has_value());
  EXPECT_FALSE(settings.error().empty());
}

TEST(SettingsLoad, MigrationClampsAndMessages) {
  struct Case {
    const char* name;
    const char* text;
    std::function<void(Settings&)> expected_change;  // applied to the defaults; unused on failure
    const char* message = nullptr;                   // set: the load fails with it
  };
  const auto unchanged = [](Settings&) {};
  // Versions 1 and 2 and a missing version are migrated, turning a bare "Vqt" into preset 0.
  // Version 3 is read as it is, so its bare Vqt fails in the reader. Versions 0 and 4, a float and
  // a string are not migrated, and neither is the array form [2], whose version 2 then fails
  // validation.
  const std::vector<Case> cases = {
      {"version 2 with a bare Vqt", R"({"version": 2, "filter": "Vqt"})",
       [](Settings& s) { s.filter = Filter::vqt(0); }},
      {"version 1 with a bare Vqt", R"({"version": 1, "filter": "Vqt"})",
       [](Settings& s) { s.filter = Filter::vqt(0); }},
      {"no version with a bare Vqt", R"({"filter": "Vqt"})", [](Settings& s) { s.filter = Filter::vqt(0); }},
      {"version 1 keeps other filters", R"({"version": 1, "filter": {"Vqt": 5}})",
       [](Settings& s) { s.filter = Filter::vqt(5); }},
      {"version 3 with a bare Vqt", R"({"version": 3, "filter": "Vqt"})", unchanged,
       "invalid type: unit variant, expected newtype variant"},
      {"no version", R"({"muted": true})", [](Settings& s) { s.muted = true; }},
      {"version 0 is not migrated", R"({"version": 0})", unchanged, "Settings version 0 is unsupported"},
      {"version 4", R"({"version": 4})", unchanged, "Settings version 4 is unsupported"},
      {"version 2.0 is not migrated", R"({"version": 2.0})", unchanged,
       "invalid type: floating point `2.0`, expected u32"},
      {"version in quotes is not migrated", R"({"version": "2"})", unchanged,
       "invalid type: string \"2\", expected u32"},
      {"an array is not migrated", R"([2])", unchanged, "Settings version 2 is unsupported"},
      {"small window", R"({"window_size": [100, 100]})",
       [](Settings& s) {
         // 100 x 100 is below both minimums, so each side rises to its own floor: 480 wide, 400
         // high.
         s.window_size = {480.0f, 400.0f};
       }},
      {"large window", R"({"window_size": [10000, 10000]})",
       [](Settings& s) {
         // Both sides share the 7680 ceiling.
         s.window_size = {7680.0f, 7680.0f};
       }},
      {"window keeps its fraction", R"({"window_size": [1000.5, 600.25]})",
       [](Settings& s) {
         // Sizes in range keep their fractions; clamping does not round them.
         s.window_size = {1000.5f, 600.25f};
       }},
      {"window beyond 32-bit floats", R"({"window_size": [1e39, 600]})", unchanged, "Invalid window size"},
      {"window height beyond 32-bit floats", R"({"window_size": [600, -1e39]})", unchanged,
       "Invalid window size"},
      {"largest float is finite", R"({"window_size": [3.4028235e38, 600]})",
       [](Settings& s) {
         // 3.4028235e38 is the largest 32-bit float, so it reads as finite and clamps to 7680. The
         // 1e39 cases above are not finite and fail.
         s.window_size = {7680.0f, 600.0f};
       }},
      {"zoom 0", R"({"zoom": {"Integer": 0}})", [](Settings& s) { s.zoom = Zoom::integer(1); }},
      {"zoom 200", R"({"zoom": {"Integer": 200}})", [](Settings& s) { s.zoom = Zoom::integer(8); }},
      {"dead zone 0", R"({"dead_zone": 0})", [](Settings& s) { s.dead_zone = 0.1f; }},
      {"dead zone 1", R"({"dead_zone": 1})", [](Settings& s) { s.dead_zone = 0.8f; }},
      {"volumes", R"({"volume": -1, "music_volume": 5, "effects_volume": 0.5})",
       [](Settings& s) {
         // -1 clamps up to 0 and 5 down to 1; 0.5 is in range and kept.
         s.volume = 0.0f;
         s.music_volume = 1.0f;
         s.effects_volume = 0.5f;
       }},
      {"volume beyond 32-bit floats", R"({"music_volume": 1e39})", unchanged,
       "Invalid audio or controller setting"},
      {"dead zone beyond 32-bit floats", R"({"dead_zone": -1e300})", unchanged,
       "Invalid audio or controller setting"},
      {"Vqt 32", R"({"filter": {"Vqt": 32}})", unchanged, "VQT preset must be in 1-A through 4-H"},
      {"Vqt 31", R"({"filter": {"Vqt": 31}})", [](Settings& s) { s.filter = Filter::vqt(31); }},
      {"binding fault", R"({"bindings": [[{"Key": "Escape"}],[],[],[],[],[],[],[],[],[]]})", unchanged,
       "Escape is a menu shortcut"},
      {"eleven binding lists", R"({"bindings": [[],[],[],[],[],[],[],[],[],[],[]]})", unchanged,
       "invalid length 11, expected an array of length 10"},
      {"no binding lists: all defaults", R"({"bindings": []})", unchanged},
      {"eight binding lists",
       R"({"bindings": [[{"Key": "D"}], [{"Key": "A"}], [{"Key": "W"}], [{"Key": "S"}],
                        [{"Key": "C"}, {"Pad": "LeftTrigger"}], [{"Key": "X"}], [{"Key": "Enter"}],
                        [{"Key": "Backspace"}]]})",
       [](Settings& s) {
         // The eight given lists are kept as written, and completion supplies the ninth and tenth
         // lists shown here.
         s.bindings.lists = {{{desktop::input::Button::key_named("D")},
                              {desktop::input::Button::key_named("A")},
                              {desktop::input::Button::key_named("W")},
                              {desktop::input::Button::key_named("S")},
                              {desktop::input::Button::key_named("C"),
                               desktop::input::Button::pad_button(desktop::input::PadButton::LeftTrigger)},
                              {desktop::input::Button::key_named("X")},
                              {desktop::input::Button::key_named("Enter")},
                              {desktop::input::Button::key_named("Backspace")},
                              {desktop::input::Button::pad_button(desktop::input::PadButton::RightTrigger)},
                              {}}};
       }},
      {"completion after a stray element",
       R"({"bindings": [[{"Key": "D"}], [{"Key": "A"}], [{"Key": "W"}], [{"Key": "S"}], [{"Key": "J"}],
                        [{"Key": "K"}], [{"Key": "Enter"}], 5]})",
       unchanged, "invalid type: integer `5`, expected a sequence"},
  };
  // A case with a message must fail with exactly that text. Every other case must load and equal
  // the defaults after its expected_change.
  for (const auto& c : cases) {
    auto settings = load_text(c.text);
    if (c.message != nullptr) {
      ASSERT_FALSE(settings.has_value()) << c.name;
      EXPECT_EQ(settings.error(), c.message) << c.name;
      continue;
    }
    ASSERT_TRUE(settings.has_value()) << c.name << ": " << settings.error();
    Settings expected;
    c.expected_change(expected);
    EXPECT_EQ(*settings, expected) << c.name;
  }
}

TEST(SettingsLoad, ParseFailuresKeepTheReadersPosition) {
  // Each text fails in the parser: one has no value at all, and one has a comma before the closing
  // brace. Each message must still carry a position.
  for (const char* text : {"", "\xEF\xBB\xBF{}", "{\"volume\": 0.5,}"}) {
    auto settings = load_text(text);
    ASSERT_FALSE(settings.has_value()) << text;
    EXPECT_NE(settings.error().find(" at line 1 column "), std::string::npos) << settings.error();
  }
}

// `depth` arrays inside each other.
std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Values nobody reads are skipped however they are built, as long as they nest within the JSON
// layer's limit; past it the load fails with the place, never with the stack. The version is
// missing, so the migration adds a member beside the deep one; short bindings are completed
// while a deep value sits among the buttons.
TEST(SettingsLoad, DeeplyNestedDocuments) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;  // none: loads as the defaults
  };
  // 127 arrays inside the object make 128 levels, which is the limit, so that case loads. The
  // failures stop at the bracket that would open level 129. After the 9-character prefix {"deep":
  // that bracket is at column 10 + 127 = 137, and in the bare array it is at column 129. Because
  // reading stops there, the version after a too-deep member is never reached.
  const std::vector<Case> cases = {
      {"unknown key at the limit", "{\"deep\": " + nested_arrays(127) + "}", nullptr},
      {"unknown key past the limit", "{\"deep\": " + nested_arrays(100'000) + "}",
       "arrays and objects nested deeper than 128 levels at line 1 column 137"},
      {"unknown key past the limit, then the version",
       "{\"deep\": " + nested_arrays(20'000) + ", \"version\": 3}",
       "arrays and objects nested deeper than 128 levels at line 1 column 137"},
      {"migrated beside a deep member", "{\"filter\": \"Vqt\", \"deep\": " + nested_arrays(120) + "}", nullptr},
      {"deep button while completing the lists", "{\"bindings\": [[" + nested_arrays(120) + "]]}",
       "invalid type: sequence, expected string or map"},
      {"array form past the limit", nested_arrays(100'000),
       "arrays and objects nested deeper than 128 levels at line 1 column 129"},
  };
  for (const auto& c : cases) {
    const auto settings = load_text(c.text);
    if (c.message == nullptr) {
      ASSERT_TRUE(settings.has_value()) << c.name << ": " << settings.error();
      Settings expected;
      // Only the migrated case holds Vqt, and migration turns its bare Vqt into preset 0.
      if (c.text.find("Vqt") != std::string::npos) expected.filter = Filter::vqt(0);
      EXPECT_EQ(*settings, expected) << c.name;
    } else {
      ASSERT_FALSE(settings.has_value()) << c.name;
      EXPECT_EQ(settings.error(), c.message) << c.name;
    }
  }
}

// What is not a regular file is refused before a byte is read: an endless device would fill
// the memory, a pipe with no writer would wait for ever.
TEST(SettingsLoad, SpecialAndHugeFilesAreRefused) {
  TempDir dir;
  std::filesystem::create_directories(dir / "folder.json");
  // huge.json is 1048578 bytes, two over the 1048576 limit, while largest.json is exactly 1048576
  // bytes and must still load, so a file at the limit is accepted.
  dir.write("huge.json", "{}" + std::string(1u << 20, ' '));
  dir.write("largest.json", "{}" + std::string((1u << 20) - 2, ' '));
#ifndef _WIN32
  // mkfifo needs POSIX, so the pipe case exists only outside Windows; NUL and /dev/zero serve as
  // each platform's endless device.
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
#endif
  struct Case {
    std::filesystem::path path;
    const char* message;  // none: loads as the defaults
  };
  const std::vector<Case> cases = {
      {dir / "folder.json", "not a regular file"},
      {dir / "huge.json", "file is larger than 1048576 bytes"},
      {dir / "largest.json", nullptr},
#ifdef _WIN32
      {"NUL", "not a regular file"},
#else
      {"/dev/zero", "not a regular file"},
      {dir / "pipe.json", "not a regular file"},
#endif
  };
  for (const auto& c : cases) {
    const auto settings = Settings::load(c.path);
    if (c.message == nullptr) {
      ASSERT_TRUE(settings.has_value()) << c.path << ": " << settings.error();
      EXPECT_EQ(*settings, Settings{});
    } else {
      ASSERT_FALSE(settings.has_value()) << c.path;
      EXPECT_EQ(settings.error(), c.message) << c.path;
    }
  }
}

TEST(SettingsLoad, LoadingNeverWrites) {
  TempDir dir;
  // Version 2 with a bare Vqt needs migration, so this shows that a migrated tree is never written
  // back to the file.
  const std::string text = R"({"version": 2, "filter": "Vqt", "bindings": []})";
  const auto path = dir.write("settings.json", text);
  ASSERT_TRUE(Settings::load(path).has_value());
  EXPECT_EQ(test::read_text(path), text);
}

TEST(SettingsValidate, ClampsBeforeAFailureStay) {
  Settings s;
  // 100 wide and 10000 high clamp to 480 and 7680, and zoom 0 becomes 1, before the NaN volume
  // stops validation; those clamps stay in s.
  s.window_size = {100.0f, 10000.0f};
  s.zoom = Zoom::integer(0);
  s.volume = NAN;
  auto result = s.validate();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), "Invalid audio or controller setting");
  EXPECT_EQ(s.window_size, (std::array<float, 2>{480.0f, 7680.0f}));
  EXPECT_EQ(s.zoom, Zoom::integer(1));

  Settings nan_width;
  // A NaN width fails at the first size check, before the audio check is reached.
  nan_width.window_size[0] = NAN;
  EXPECT_EQ(nan_width.validate().error(), "Invalid window size");
}

TEST(SettingsSave, RefusedCopyLeavesTheFileUntouched) {
  TempDir dir;
  const auto path = dir.write("config/settings.json", "previous");
  Settings s;
  // Preset 32 is one past the highest valid preset, 31, so the copy is refused before the file is
  // touched.
  s.filter = Filter::vqt(32);
  auto saved = s.save(path);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error(), "VQT preset must be in 1-A through 4-H");
  EXPECT_EQ(test::read_text(path), "previous");
}

TEST(SettingsSave, WritesTheValidatedCopyAndCreatesTheFolder) {
  TempDir dir;
  // Neither folder exists yet, so the save must create them.
  const auto path = dir / "orv2-port/config/settings.json";
  Settings s;
  // Only the written copy is clamped to 480: s keeps 100, and reading the file back gives 480 with
  // every other value at its default.
  s.window_size[0] = 100.0f;
  ASSERT_TRUE(s.save(path).has_value());
  EXPECT_EQ(s.window_size[0], 100.0f);
  const std::string text = test::read_text(path);
  // The array puts each element on its own line, two spaces deeper than its key, and each float
  // carries a decimal point.
  EXPECT_NE(text.find("  \"window_size\": [\n    480.0,\n    720.0\n  ],"), std::string::npos) << text;
  EXPECT_FALSE(text.ends_with("\n"));

  auto loaded = Settings::load(path);
  ASSERT_TRUE(loaded.has_value()) << loaded.error();
  Settings expected;
  expected.window_size[0] = 480.0f;
  EXPECT_EQ(*loaded, expected);
}

TEST(SettingsViewSize, ByZoomWidescreenAndWindow) {
  struct Case {
    CameraZoom zoom;
    Widescreen widescreen;
    std::uint32_t window_w, window_h;
    std::uint32_t w, h;
  };
  // With Off, the width is 160 scaled by the zoom's height over 144, so 180 high gives 200 wide.
  // 16:9 and 21:9 take the height times 16/9 or 21/9: 216 gives 384 and 288 gives 672. WindowSize
  // follows the window's ratio at that height: 1920x1080 gives 256x144, and 2560x1080 at 288 gives
  // 682 after truncation. A window narrower than 160:144, such as 800x1000, keeps the width at 160
  // and grows the height to 200. A zero side gives the Off size.
  const Case cases[] = {
      {CameraZoom::Native, Widescreen::Off, 0, 0, 160, 144},
      {CameraZoom::Zoom125, Widescreen::Off, 0, 0, 200, 180},
      {CameraZoom::Zoom150, Widescreen::Wide16x9, 0, 0, 384, 216},
      {CameraZoom::Zoom200, Widescreen::Wide21x9, 0, 0, 672, 288},
      {CameraZoom::Native, Widescreen::Wide16x9, 0, 0, 256, 144},
      {CameraZoom::Zoom125, Widescreen::Wide21x9, 0, 0, 420, 180},
      {CameraZoom::Native, Widescreen::WindowSize, 1920, 1080, 256, 144},
      {CameraZoom::Native, Widescreen::WindowSize, 800, 1000, 160, 200},
      {CameraZoom::Native, Widescreen::WindowSize, 0, 0, 160, 144},
      {CameraZoom::Native, Widescreen::WindowSize, 1920, 0, 160, 144},
      {CameraZoom::Native, Widescreen::WindowSize, 1000, 900, 160, 144},
      {CameraZoom::Zoom200, Widescreen::WindowSize, 2560, 1080, 682, 288},
      {CameraZoom::Native, Widescreen::WindowSize, 4294967295u, 1, 4294967295u, 144},
  };
  for (const auto& c : cases) {
    Settings s;
    s.camera_zoom = c.zoom;
    s.widescreen = c.widescreen;
    EXPECT_EQ(s.view_size_for_window(c.window_w, c.window_h), (std::pair{c.w, c.h}))
        << c.window_w << "x" << c.window_h << " zoom " << int(c.zoom) << " wide " << int(c.widescreen);
  }
}

TEST(SettingsViewSize, StoredWindowSizeIsTruncated) {
  Settings s;
  s.widescreen = Widescreen::WindowSize;
  // 1920.9 x 1080.9 is truncated to 1920 x 1080 before the ratio is taken, giving 256 x 144.
  s.window_size = {1920.9f, 1080.9f};
  EXPECT_EQ(s.view_size(), (std::pair<std::uint32_t, std::uint32_t>{256, 144}));
  // A negative or NaN side counts like a zero side and gives the Off size.
  s.window_size = {-5.0f, 1080.0f};
  EXPECT_EQ(s.view_size(), (std::pair<std::uint32_t, std::uint32_t>{160, 144}));
  s.window_size = {NAN, 1080.0f};
  EXPECT_EQ(s.view_size(), (std::pair<std::uint32_t, std::uint32_t>{160, 144}));
  // Both sides beyond 32 bits make a square window.
  s.window_size = {INFINITY, 1e12f};
  EXPECT_EQ(s.view_size(), (std::pair<std::uint32_t, std::uint32_t>{160, 160}));
}

}  // namespace
}  // namespace orv2::desktop::settings

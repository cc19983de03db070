/*
 * Pins the exact text write_settings produces and checks that a written record reads back equal.
 * The default record is compared with a full expected text, and a record with non-default values
 * is checked by fragments. A tree holding an unknown key and "Corner" is shown to lose both when
 * written. float_text and IndentedWriter's string escaping are tested on their own.
 */
#include <string>

#include <gtest/gtest.h>

#include "desktop/settings/indented_writer.hpp"
#include "desktop/settings/settings.hpp"
#include "desktop/settings/settings_json.hpp"

namespace orv2::desktop::settings {
namespace {

// The full text for default Settings: two-space indentation, floats always with a decimal point,
// each button as its own one-key object, and an empty tenth list written as [].
constexpr const char* kDefaultText = R"({
  "version": 3,
  "window_size": [
    800.0,
    720.0
  ],
  "fullscreen": false,
  "zoom": "Auto",
  "integer_scaling": true,
  "filter": "Gray",
  "hud_style": "Classic",
  "volume": 0.7,
  "music_volume": 1.0,
  "effects_volume": 1.0,
  "muted": false,
  "dead_zone": 0.3,
  "preferred_controller": null,
  "bindings": [
    [
      {
        "Key": "ArrowRight"
      },
      {
        "Pad": "Right"
      },
      {
        "Pad": "StickRight"
      }
    ],
    [
      {
        "Key": "ArrowLeft"
      },
      {
        "Pad": "Left"
      },
      {
        "Pad": "StickLeft"
      }
    ],
    [
      {
        "Key": "ArrowUp"
      },
      {
        "Pad": "Up"
      },
      {
        "Pad": "StickUp"
      }
    ],
    [
      {
        "Key": "ArrowDown"
      },
      {
        "Pad": "Down"
      },
      {
        "Pad": "StickDown"
      }
    ],
    [
      {
        "Key": "Z"
      },
      {
        "Key": "Space"
      },
      {
        "Pad": "South"
      }
    ],
    [
      {
        "Key": "X"
      },
      {
        "Key": "Shift"
      },
      {
        "Pad": "West"
      },
      {
        "Pad": "East"
      }
    ],
    [
      {
        "Key": "Enter"
      },
      {
        "Pad": "LeftThumb"
      }
    ],
    [
      {
        "Key": "Backspace"
      },
      {
        "Pad": "Select"
      }
    ],
    [
      {
        "Key": "C"
      },
      {
        "Pad": "LeftTrigger"
      },
      {
        "Pad": "RightTrigger"
      }
    ],
    []
  ],
  "vivid_installation": null,
  "vivid_mode": false,
  "character": "Vello",
  "widescreen": "Off",
  "camera_zoom": "Native",
  "motion_smoothing": false,
  "expanded_levels": true,
  "show_toolbar": true,
  "vanilla": null
})";

// A change to any default or to the writer's layout shows up here as a full-text mismatch.
TEST(SettingsWrite, DefaultText) { EXPECT_EQ(write_settings(Settings{}), kDefaultText); }

// The fragments check indentation and separators around each value kind. The final round trip
// catches any value the writer and reader disagree on.
TEST(SettingsWrite, ValuesWithDataAndOptionalRecords) {
  Settings s;
  s.zoom = Zoom::integer(3);
  s.filter = Filter::vqt(10);
  s.hud_style = HudStyle::Modern;
  s.preferred_controller = "0123456789abcdef0123456789abcdef";
  s.vivid_installation = vivid::CacheKey{"aa", "bb", 4, 5};
  // The quotes and backslash in the revision must be escaped, as the ends_with check below spells
  // out.
  s.vanilla = VanillaInstall{"rev \"A\"\\", "cc"};
  s.bindings = desktop::input::Bindings{};
  s.bindings.lists[9] = {desktop::input::Button::key_named("Tab")};
  s.character = Character::Tammo;
  s.widescreen = Widescreen::Wide21x9;
  s.camera_zoom = CameraZoom::Zoom200;
  s.window_size = {1234.5f, 400.0f};
  s.volume = 0.25f;
  const std::string text = write_settings(s);
  EXPECT_NE(text.find("  \"window_size\": [\n    1234.5,\n    400.0\n  ],\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  \"zoom\": {\n    \"Integer\": 3\n  },\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  \"filter\": {\n    \"Vqt\": 10\n  },\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  \"hud_style\": \"Modern\",\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  \"volume\": 0.25,\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  \"preferred_controller\": \"0123456789abcdef0123456789abcdef\",\n"), std::string::npos);
  EXPECT_NE(text.find("  \"bindings\": [\n    [],\n    [],\n    [],\n    [],\n    [],\n    [],\n    [],\n    [],\n"
                      "    [],\n    [\n      {\n        \"Key\": \"Tab\"\n      }\n    ]\n  ],\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  \"vivid_installation\": {\n    \"source_sha256\": \"aa\",\n    \"base_sha256\": \"bb\",\n"
                      "    \"importer_version\": 4,\n    \"schema_version\": 5\n  },\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  \"widescreen\": \"Wide21x9\",\n  \"camera_zoom\": \"Zoom200\",\n"), std::string::npos);
  // ends_with also proves that nothing follows the closing brace.
  EXPECT_TRUE(text.ends_with("  \"vanilla\": {\n    \"revision\": \"rev \\\"A\\\"\\\\\",\n    \"sha256\": \"cc\"\n  }\n}"))
      << text;

  // What is written reads back as the same record.
  auto tree = parse_settings_text(text);
  ASSERT_TRUE(tree.has_value()) << tree.error();
  auto back = read_settings(*tree);
  ASSERT_TRUE(back.has_value()) << back.error();
  EXPECT_EQ(*back, s);
}

// "Corner" becomes Modern when read, and hud_style_name can only give "Modern". The "colour" key
// is skipped by the reader, so neither reaches the written text.
TEST(SettingsWrite, UnknownKeysAreDroppedAndCornerIsWrittenAsModern) {
  auto tree = parse_settings_text(R"({"hud_style": "Corner", "colour": "red"})");
  ASSERT_TRUE(tree.has_value());
  auto settings = read_settings(*tree);
  ASSERT_TRUE(settings.has_value());
  const std::string text = write_settings(*settings);
  EXPECT_EQ(text.find("colour"), std::string::npos);
  EXPECT_EQ(text.find("Corner"), std::string::npos);
  EXPECT_NE(text.find("\"hud_style\": \"Modern\""), std::string::npos);
}

// Whole numbers keep ".0" (800.0, 0.0). Small and large values such as 1e-7 and 1.5e20 switch to
// exponent form, while 1e-5 and 7680.0 stay plain. The largest finite float is also covered.
TEST(SettingsWrite, FloatTexts) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {800.0f, "800.0"},   {0.7f, "0.7"},     {0.3f, "0.3"},       {0.1f, "0.1"},          {0.8f, "0.8"},
      {1.0f, "1.0"},       {0.0f, "0.0"},     {7680.0f, "7680.0"}, {480.25f, "480.25"},    {1e-5f, "0.00001"},
      {1e-7f, "1e-7"},     {1.5e20f, "1.5e20"}, {-2.5f, "-2.5"},    {3.4028235e38f, "3.4028235e38"},
  };
  for (const auto& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;
}

TEST(SettingsWrite, StringEscapes) {
  IndentedWriter w;
  w.open_object();
  w.text("k\"ey", "a\"b\\c");
  w.text("controls", "\n\t\x01\b\f");
  w.text("wide", "Ü→");
  w.close_object();
  EXPECT_EQ(w.str(), "{\n  \"k\\\"ey\": \"a\\\"b\\\\c\",\n  \"controls\": \"\\n\\t\\u0001\\b\\f\",\n  \"wide\": \"Ü→\"\n}");
}

}  // namespace
}  // namespace orv2::desktop::settings

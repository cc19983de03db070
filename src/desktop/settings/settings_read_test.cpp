/*
 * Tests the text-to-record path: each document is parsed with parse_settings_text and read with
 * read_settings. Readable cases compare the whole result with default Settings after a per-case
 * change. Failing cases compare the exact message string, and parse failures check the line and
 * column they name.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/settings/settings_json.hpp"

namespace orv2::desktop::settings {
namespace {

// The "parse: " prefix keeps a text that is not JSON apart from a read failure, so an unexpected
// failure shows which stage refused it.
std::expected<Settings, std::string> read_text(const std::string& text) {
  auto tree = parse_settings_text(text);
  if (!tree) return std::unexpected("parse: " + tree.error());
  return read_settings(*tree);
}

// One readable document and what it should change in the defaults.
struct ReadsCase {
  const char* name;
  const char* text;
  std::function<void(Settings&)> expected_change;  // applied to the defaults
};

// Each case compares the full record, so a case with an empty lambda asserts that the document
// leaves every field at its default. Examples are unknown keys, {"Auto": null} and a null
// controller.
TEST(SettingsRead, DocumentsThatRead) {
  const std::vector<ReadsCase> cases = {
      {"empty object", "{}", [](Settings&) {}},
      {"only unknown keys", R"({"colour": 1, "extra": {"x": [null]}})", [](Settings&) {}},
      {"Corner is Modern", R"({"hud_style": "Corner"})", [](Settings& s) { s.hud_style = HudStyle::Modern; }},
      {"unit variant as a map", R"({"zoom": {"Auto": null}})", [](Settings&) {}},
      {"integer zoom", R"({"zoom": {"Integer": 3}})", [](Settings& s) { s.zoom = Zoom::integer(3); }},
      {"Vqt 31", R"({"filter": {"Vqt": 31}})", [](Settings& s) { s.filter = Filter::vqt(31); }},
      {"Vqt 32 reads, validation refuses it later", R"({"filter": {"Vqt": 32}})",
       [](Settings& s) { s.filter = Filter::vqt(32); }},
      {"Amber as a map", R"({"filter": {"Amber": null}})",
       [](Settings& s) {
         // Amber carries no preset, and the reader stores 0 for it.
         s.filter = {FilterKind::Amber, 0};
       }},
      {"integer volume", R"({"volume": 1})", [](Settings& s) { s.volume = 1.0f; }},
      {"last of a repeated key", R"({"volume": 0.2, "volume": 0.5})", [](Settings& s) { s.volume = 0.5f; }},
      {"null controller", R"({"preferred_controller": null})", [](Settings&) {}},
      {"controller", R"({"preferred_controller": "00ff"})",
       [](Settings& s) { s.preferred_controller = "00ff"; }},
      {"ten binding lists, one empty",
       R"({"bindings": [[{"Key": "D"}], [{"Key": "A"}], [{"Key": "W"}], [{"Key": "S"}], [{"Pad": "South"}],
                        [{"Pad": {"West": null}}], [{"Key": "Enter"}], [], [], [{"Key": "T"}]]})",
       [](Settings& s) {
         // The fifth and sixth lists show a pad given as a bare name and as a one-key map with
         // null. Both read to the same kind of button, and the two empty lists stay empty.
         s.bindings.lists = {{{desktop::input::Button::key_named("D")},
                              {desktop::input::Button::key_named("A")},
                              {desktop::input::Button::key_named("W")},
                              {desktop::input::Button::key_named("S")},
                              {desktop::input::Button::pad_button(desktop::input::PadButton::South)},
                              {desktop::input::Button::pad_button(desktop::input::PadButton::West)},
                              {desktop::input::Button::key_named("Enter")},
                              {},
                              {},
                              {desktop::input::Button::key_named("T")}}};
       }},
      {"vanilla with a third key", R"({"vanilla": {"sha256": "ab", "revision": "r1", "note": 5}})",
       [](Settings& s) {
         // Constructed as revision then sha256, although the document gives sha256 first and adds
         // an unknown "note".
         s.vanilla = VanillaInstall{"r1", "ab"};
       }},
      {"vanilla as an array", R"({"vanilla": ["r1", "ab"]})",
       [](Settings& s) {
         s.vanilla = VanillaInstall{"r1", "ab"};
       }},
      {"cache key in any order",
       R"({"vivid_installation": {"schema_version": 2, "importer_version": 1, "base_sha256": "b", "source_sha256": "a"}})",
       [](Settings& s) {
         // The constructor order is source, base, importer version, schema version, which is also
         // the order the array form below must use.
         s.vivid_installation = vivid::CacheKey{"a", "b", 1, 2};
       }},
      {"cache key as an array", R"({"vivid_installation": ["a", "b", 1, 2]})",
       [](Settings& s) {
         s.vivid_installation = vivid::CacheKey{"a", "b", 1, 2};
       }},
      {"array form, short", R"([3, [900, 700.5], true])",
       [](Settings& s) {
         // The array form [3, [900, 700.5], true] fills version, window_size and fullscreen.
         // Version 3 already equals the default, so only the other two change and the remaining
         // twenty fields keep their defaults.
         s.window_size = {900.0f, 700.5f};
         s.fullscreen = true;
       }},
      {"every enumeration",
       R"({"character": "Tammo", "widescreen": "WindowSize", "camera_zoom": {"Zoom150": null}})",
       [](Settings& s) {
         s.character = Character::Tammo;
         s.widescreen = Widescreen::WindowSize;
         // A map with null reads for camera_zoom just as bare strings do for the other two.
         s.camera_zoom = CameraZoom::Zoom150;
       }},
      {"version not judged when reading", R"({"version": 0})", [](Settings& s) { s.version = 0; }},
  };
  // ASSERT stops at the first document that fails to read, and the case name is printed with its
  // message.
  for (const auto& c : cases) {
    auto settings = read_text(c.text);
    ASSERT_TRUE(settings.has_value()) << c.name << ": " << settings.error();
    Settings expected;
    c.expected_change(expected);
    EXPECT_EQ(*settings, expected) << c.name;
  }
}

// Each message must match character for character.
TEST(SettingsRead, DocumentsThatFail) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  // In the case with both "zoom" and "bindings" bad, the bindings error is the one reported,
  // although "zoom" comes first in the text. The array-form cases show that a 24-element array is
  // too long and that the second element must be the two-number window size.
  const std::vector<Case> cases = {
      {"newtype variant without data", R"({"zoom": "Integer"})",
       "invalid type: unit variant, expected newtype variant"},
      {"Vqt preset out of 8 bits", R"({"filter": {"Vqt": 300}})", "invalid value: integer `300`, expected u8"},
      {"version with a fraction", R"({"version": 3.0})", "invalid type: floating point `3.0`, expected u32"},
      {"negative version", R"({"version": -1})", "invalid value: integer `-1`, expected u32"},
      {"version over 32 bits", R"({"version": 4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {"three window numbers", R"({"window_size": [1, 2, 3]})", "invalid length 3, expected an array of length 2"},
      {"window size as a map", R"({"window_size": {"w": 1}})", "invalid type: map, expected an array of length 2"},
      {"window size of text", R"({"window_size": ["1", 2]})", "invalid type: string \"1\", expected f32"},
      {"eleven binding lists", R"({"bindings": [[],[],[],[],[],[],[],[],[],[],[]]})",
       "invalid length 11, expected an array of length 10"},
      {"binding list not a list", R"({"bindings": [[],[],[],[],[],[],[],[],[],{}]})",
       "invalid type: map, expected a sequence"},
      {"key name not text", R"({"bindings": [[{"Key": 5}],[],[],[],[],[],[],[],[],[]]})",
       "invalid type: integer `5`, expected a string"},
      {"bare Key", R"({"bindings": [["Key"],[],[],[],[],[],[],[],[],[]]})",
       "invalid type: unit variant, expected newtype variant"},
      {"unknown button kind", R"({"bindings": [[{"Mouse": 1}],[],[],[],[],[],[],[],[],[]]})",
       "unknown variant `Mouse`, expected `Key` or `Pad`"},
      {"unknown pad button", R"({"bindings": [[{"Pad": "Home"}],[],[],[],[],[],[],[],[],[]]})",
       "unknown variant `Home`, expected one of `South`, `East`, `West`, `North`, `Up`, `Down`, `Left`, `Right`, "
       "`Start`, `Select`, `LeftThumb`, `RightThumb`, `LeftShoulder`, `RightShoulder`, `LeftTrigger`, "
       "`RightTrigger`, `StickUp`, `StickDown`, `StickLeft`, `StickRight`"},
      {"fifth cache key field",
       R"({"vivid_installation": {"source_sha256": "a", "base_sha256": "b", "importer_version": 1,
           "schema_version": 2, "tag": 0}})",
       "unknown field `tag`, expected one of `source_sha256`, `base_sha256`, `importer_version`, `schema_version`"},
      {"cache key field missing", R"({"vivid_installation": {"source_sha256": "a", "base_sha256": "b",
           "importer_version": 1}})",
       "missing field `schema_version`"},
      {"short cache key array", R"({"vivid_installation": ["a", "b", 1]})",
       "invalid length 3, expected struct CacheKey with 4 elements"},
      {"long cache key array", R"({"vivid_installation": ["a", "b", 1, 2, 3]})",
       "invalid length 5, expected fewer elements in array"},
      {"cache key of text", R"({"vivid_installation": "a"})", "invalid type: string \"a\", expected struct CacheKey"},
      {"vanilla field missing", R"({"vanilla": {"revision": "r1"}})", "missing field `sha256`"},
      {"short vanilla array", R"({"vanilla": ["r1"]})", "invalid length 1, expected struct VanillaInstall with 2 elements"},
      {"vanilla of a number", R"({"vanilla": 7})", "invalid type: integer `7`, expected struct VanillaInstall"},
      {"unknown hud style", R"({"hud_style": "Fancy"})",
       "unknown variant `Fancy`, expected one of `Classic`, `Corner`, `Modern`"},
      {"names are case-sensitive", R"({"character": "vello"})", "unknown variant `vello`, expected `Vello` or `Tammo`"},
      {"enumeration of a number", R"({"character": 5})", "invalid type: integer `5`, expected string or map"},
      {"two-key map", R"({"zoom": {"Auto": null, "Integer": 2}})",
       "invalid value: map, expected map with a single key"},
      {"empty map", R"({"widescreen": {}})", "invalid value: map, expected map with a single key"},
      {"unit variant with data", R"({"widescreen": {"Off": 1}})", "invalid type: integer `1`, expected unit variant"},
      {"bool of text", R"({"fullscreen": "yes"})", "invalid type: string \"yes\", expected a boolean"},
      {"volume of null", R"({"volume": null})", "invalid type: null, expected f32"},
      {"controller of a number", R"({"preferred_controller": 12})", "invalid type: integer `12`, expected a string"},
      {"bindings and zoom both bad: bindings first in byte order", R"({"zoom": 5, "bindings": 5})",
       "invalid type: integer `5`, expected an array of length 10"},
      {"a number", "5", "invalid type: integer `5`, expected struct Settings"},
      {"a string", R"("x")", "invalid type: string \"x\", expected struct Settings"},
      {"null", "null", "invalid type: null, expected struct Settings"},
      {"array form too long", "[3,[800,720],false,\"Auto\",true,\"Gray\",\"Classic\",0.7,1,1,false,0.3,null,"
                              "[[],[],[],[],[],[],[],[],[],[]],null,false,\"Vello\",\"Off\",\"Native\",false,true,"
                              "true,null,1]",
       "invalid length 24, expected fewer elements in array"},
      {"array form element", R"([3, "big"])", "invalid type: string \"big\", expected an array of length 2"},
  };
  // Any document that unexpectedly reads stops the test at that case.
  for (const auto& c : cases) {
    auto settings = read_text(c.text);
    ASSERT_FALSE(settings.has_value()) << c.name;
    EXPECT_EQ(settings.error(), c.message) << c.name;
  }
}

// Columns count from 1 at the offending character. For example, in "  \"volume\": ," the comma is
// the 13th character. Empty input reports column 0.
TEST(SettingsRead, ParseFailuresNameLineAndColumn) {
  struct Case {
    const char* name;
    // A std::string, so the byte-order-mark case keeps its raw leading bytes, which the parser
    // rejects as "expected value" at column 1.
    std::string text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"empty", "", "unexpected end of input at line 1 column 0"},
      {"byte-order mark", "\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"trailing text", "{} x", "trailing characters at line 1 column 4"},
      {"second line", "{\n  \"volume\": ,\n}", "syntax error at line 2 column 13"},
      {"unclosed", "{\n  \"volume\": 1", "unexpected end of input at line 2 column 13"},
  };
  // Only parse_settings_text is called here, since these texts never become a tree.
  for (const auto& c : cases) {
    auto tree = parse_settings_text(c.text);
    ASSERT_FALSE(tree.has_value()) << c.name;
    EXPECT_EQ(tree.error(), c.message) << c.name;
  }
}

}  // namespace
}  // namespace orv2::desktop::settings

/*
 * Tests the reading of the command line over fixed defaults. parse feeds arguments to
 * parse_arguments over placeholder paths, and parse_options unwraps a successful run request. The
 * cases cover: defaults kept, options implying play, later repeats overriding earlier ones,
 * accepted number forms, help ending the reading, each failure message in order of precedence, the
 * unattended scan and the escaping of the error line.
 */
#include "desktop/cli/cli_options.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::desktop::cli {
namespace {

std::expected<CliRequest, std::string> parse(std::vector<std::string> args) {
  // Placeholder paths are used instead of CliOptions::defaults, so the tests never look up the
  // per-user folders.
  CliOptions defaults;
  defaults.assets = "default-assets";
  defaults.config = "default-settings.json";
  defaults.save = "default.sav";
  return parse_arguments(args, defaults);
}

CliOptions parse_options(std::vector<std::string> args) {
  auto request = parse(args);
  EXPECT_TRUE(request.has_value()) << request.error();
  // On a failure, already reported above, or on a usage request, this returns a blank record. The
  // callers' field checks then still run.
  if (!request || !std::holds_alternative<CliOptions>(*request)) return {};
  return std::get<CliOptions>(*request);
}

TEST(CliOptions, NoArgumentsKeepTheDefaults) {
  const CliOptions o = parse_options({});
  EXPECT_EQ(o.assets, "default-assets");
  EXPECT_EQ(o.config, "default-settings.json");
  EXPECT_EQ(o.save, "default.sav");
  EXPECT_FALSE(o.play || o.title || o.file_select || o.reveal || o.fullscreen);
  EXPECT_TRUE(o.audio);
  EXPECT_FALSE(o.room || o.filter || o.scale || o.smoke_frames || o.screenshot);
}

TEST(CliOptions, ValuesAndImpliedPlay) {
  EXPECT_TRUE(parse_options({"--file-select"}).play);
  EXPECT_TRUE(parse_options({"--reveal"}).play);
  EXPECT_TRUE(parse_options({"--room", "10"}).play);
  EXPECT_FALSE(parse_options({"--title"}).play);
  EXPECT_TRUE(parse_options({"--title"}).title);

  // Each value option takes its next argument, so --assets takes "--play" as a path and play stays
  // false. Repeated --save and --filter keep the last value, and "+08" reads as 8.
  const CliOptions o = parse_options({"--assets", "--play", "--save", "a", "--save", "b", "--filter", "gray",
                                      "--filter", "amber", "--scale", "+08", "--no-audio", "--fullscreen",
                                      "--config", "c.json"});
  EXPECT_EQ(o.assets, "--play");
  EXPECT_FALSE(o.play);
  EXPECT_EQ(o.save, "b");
  EXPECT_EQ(o.config, "c.json");
  EXPECT_EQ(o.filter, (desktop::settings::Filter{desktop::settings::FilterKind::Amber, 0}));
  EXPECT_EQ(o.scale, 8);
  EXPECT_FALSE(o.audio);
  EXPECT_TRUE(o.fullscreen);

  // A leading plus and leading zeros are accepted. Ten digits in "0000000014" still fit, because
  // zeros never raise the value toward the limit.
  EXPECT_EQ(parse_options({"--room", "+9"}).room, 9);
  EXPECT_EQ(parse_options({"--room", "09"}).room, 9);
  EXPECT_EQ(parse_options({"--room", "0000000014"}).room, 14);
  // The uint64 maximum itself reads; one more fails in the failure cases.
  EXPECT_EQ(parse_options({"--smoke-frames", "18446744073709551615"}).smoke_frames, 18446744073709551615u);

  // --screenshot may come before --smoke-frames because their pairing is checked only after every
  // argument has been read.
  const CliOptions shot = parse_options({"--screenshot", "a.png", "--smoke-frames", "5"});
  EXPECT_EQ(shot.screenshot, std::filesystem::path("a.png"));
  EXPECT_EQ(shot.smoke_frames, 5u);
  EXPECT_EQ(parse_options({"--smoke-frames", "5", "--screenshot", "a.png"}).smoke_frames, 5u);
}

TEST(CliOptions, HelpEndsTheReading) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"-h"}, {"--help"}, {"--room", "12", "--help"}, {"--help", "--bogus"}, {"--scale", "1", "-h", "--room"}}) {
    auto request = parse(args);
    ASSERT_TRUE(request.has_value()) << args[0];
    EXPECT_TRUE(std::holds_alternative<ShowUsage>(*request)) << args[0];
  }
}

TEST(CliOptions, FailureTexts) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Only the first failure is reported, so --bogus before --help fails, --scale 0 wins over --room
  // 15, and --bogus wins over the screenshot rule. Option names are case-sensitive. "-9" fails as
  // no number because the minus is no digit. "300" fails the uint8 limit rather than the range,
  // and "256" fails --scale the same way.
  const std::vector<Case> cases = {
      {{"--bogus", "--help"}, "Unknown option: --bogus"},
      {{"--Help"}, "Unknown option: --Help"},
      {{"-help"}, "Unknown option: -help"},
      {{"help"}, "Unknown option: help"},
      {{"game.sav"}, "Unknown option: game.sav"},
      {{"--play", "stray"}, "Unknown option: stray"},
      {{"--save"}, "--save needs a value"},
      {{"--room"}, "--room needs a value"},
      {{"--room", "-9"}, "--room needs a screen number (9..14)"},
      {{"--room", "300"}, "--room needs a screen number (9..14)"},
      {{"--room", "++9"}, "--room needs a screen number (9..14)"},
      {{"--room", "+"}, "--room needs a screen number (9..14)"},
      {{"--room", ""}, "--room needs a screen number (9..14)"},
      {{"--room", " 9"}, "--room needs a screen number (9..14)"},
      {{"--room", "15"}, "--room must be 9..=14"},
      {{"--room", "8"}, "--room must be 9..=14"},
      {{"--scale", "0"}, "--scale needs 1..=8"},
      {{"--scale", "9"}, "--scale needs 1..=8"},
      {{"--scale", "x"}, "--scale needs 1..=8"},
      {{"--scale", "256"}, "--scale needs 1..=8"},
      {{"--smoke-frames", "0"}, "--smoke-frames needs a positive count"},
      {{"--smoke-frames", "18446744073709551616"}, "--smoke-frames needs a positive count"},
      {{"--smoke-frames", "1e3"}, "--smoke-frames needs a positive count"},
      {{"--screenshot", "a.png"}, "--screenshot requires --smoke-frames"},
      {{"--filter", "VQT-1A"}, "--filter must be gray, vqa, vqb, vqc, vqt, vqt-1a..vqt-4h or amber, got VQT-1A"},
      {{"--scale", "0", "--room", "15"}, "--scale needs 1..=8"},
      {{"--screenshot", "a.png", "--bogus"}, "Unknown option: --bogus"},
  };
  for (const auto& c : cases) {
    auto request = parse(c.args);
    ASSERT_FALSE(request.has_value()) << c.message;
    EXPECT_EQ(request.error(), c.message);
  }
}

TEST(CliOptions, UnattendedRuns) {
  using Args = std::vector<std::string>;
  // --smoke-frames counts whatever its value, even with none. It is hidden only when another
  // option takes it as its value.
  EXPECT_TRUE(is_unattended(Args{"--smoke-frames", "0"}));
  EXPECT_TRUE(is_unattended(Args{"--bogus", "--smoke-frames", "5"}));
  EXPECT_TRUE(is_unattended(Args{"--smoke-frames"}));
  EXPECT_FALSE(is_unattended(Args{"--assets", "--smoke-frames"}));
  EXPECT_FALSE(is_unattended(Args{"--room", "9"}));
}

TEST(CliOptions, ErrorLineEscapes) {
  EXPECT_EQ(error_line("Unknown option: --x"), "Error: \"Unknown option: --x\"\n");
  // Quotes, backslashes, line feeds, carriage returns and tabs each become a backslash escape
  // inside the quotes.
  EXPECT_EQ(error_line("a \"b\" c\\d\ne\rf\tg"), "Error: \"a \\\"b\\\" c\\\\d\\ne\\rf\\tg\"\n");
}

}  // namespace
}  // namespace orv2::desktop::cli

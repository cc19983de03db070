/*
 * Checks that command-line overrides land on top of a loaded settings file. An unreadable file
 * yields the defaults and an error, blocks saving and is left as it was.
 */
#include "desktop/app/start_settings.hpp"

#include <string>

#include <gtest/gtest.h>

#include "desktop/settings/settings.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::app {
namespace {

using test::TempDir;

TEST(StartSettings, OverridesApplyOverTheLoadedFile) {
  TempDir dir;
  desktop::cli::CliOptions options;
  options.config =
      dir.write("settings.json", R"({"zoom": {"Integer": 2}, "fullscreen": true, "filter": "Amber"})");
  StartSettings start = load_start_settings(options);
  EXPECT_FALSE(start.load_error.has_value());
  EXPECT_TRUE(start.may_save());
  EXPECT_EQ(start.settings.zoom, desktop::settings::Zoom::integer(2));
  EXPECT_TRUE(start.settings.fullscreen);  // --fullscreen absent never turns it off

  // The second load rereads the same file: the scale and filter replace its values, while its
  // fullscreen stays on.
  options.scale = 5;
  options.filter = desktop::settings::Filter::vqt(12);
  start = load_start_settings(options);
  EXPECT_EQ(start.settings.zoom, desktop::settings::Zoom::integer(5));
  EXPECT_EQ(start.settings.filter, desktop::settings::Filter::vqt(12));
}

TEST(StartSettings, UnusableFileGivesDefaultsAndIsProtected) {
  TempDir dir;
  // The value is not valid JSON, so the load fails.
  const std::string text = "{\"volume\": oops}";
  desktop::cli::CliOptions options;
  options.config = dir.write("settings.json", text);
  options.fullscreen = true;
  const StartSettings start = load_start_settings(options);
  ASSERT_TRUE(start.load_error.has_value());
  EXPECT_FALSE(start.may_save());
  desktop::settings::Settings expected;
  expected.fullscreen = true;
  EXPECT_EQ(start.settings, expected);
  // The file keeps its exact text, so nothing was written over it.
  EXPECT_EQ(test::read_text(options.config), text);
}

}  // namespace
}  // namespace orv2::desktop::app

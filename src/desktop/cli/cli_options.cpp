/*
 * Reads the command line into a CliOptions record laid over defaults taken from the per-user
 * settings paths. parse_arguments walks the arguments once and takes the next argument as the
 * value of any option in kValueOptions. It stops at a help request or at the first failure, and a
 * last check ties --screenshot to --smoke-frames. is_unattended skips values by the same rule, so
 * it sees --smoke-frames only where an option may stand.
 */
#include "desktop/cli/cli_options.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>

#include "core/text/format.hpp"
#include "desktop/settings/settings.hpp"
#include "platform/utf8_path.hpp"
#include "runtime/asset_folder.hpp"

namespace orv2::desktop::cli {
namespace {

// Options that take the next argument as their value, whatever it looks like.
constexpr std::array<std::string_view, 8> kValueOptions = {"--assets", "--config", "--save",         "--room",
                                                          "--filter", "--scale",  "--smoke-frames", "--screenshot"};

bool takes_value(std::string_view arg) {
  return std::find(kValueOptions.begin(), kValueOptions.end(), arg) != kValueOptions.end();
}

// An optional single "+" and one or more ASCII digits, nothing else; at most `max`.
std::optional<std::uint64_t> read_number(std::string_view text, std::uint64_t max) {
  // Only one leading plus is dropped. "++9" then fails on the second plus, and "+" fails as empty.
  // Leading zeros are accepted.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // This test rejects before multiplying whenever value * 10 + digit would pass max. For max
    // 255, 25 followed by 5 passes because (255 - 5) / 10 = 25, but 25 followed by 6 fails because
    // (255 - 6) / 10 = 24.
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

constexpr std::uint64_t kMaxU8 = std::numeric_limits<std::uint8_t>::max();
constexpr std::uint64_t kMaxU64 = std::numeric_limits<std::uint64_t>::max();

}  // namespace

std::expected<CliOptions, std::string> CliOptions::defaults() {
  auto paths = desktop::settings::settings_paths();
  // Failing to find the settings paths is the one failure here; its message is passed on
  // unchanged.
  if (!paths) return std::unexpected(paths.error());
  CliOptions options;
  options.assets = runtime::default_assets_dir();
  options.config = paths->settings;
  options.save = paths->save;
  return options;
}

std::expected<CliRequest, std::string> parse_arguments(std::span<const std::string> args, CliOptions options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") return ShowUsage{};
    const std::string* value = nullptr;
    // value is set only for options listed in kValueOptions, and only those branches below
    // dereference it. A missing value fails before any branch runs. The value is taken even when
    // it looks like an option, so "--assets --play" sets assets to "--play".
    if (takes_value(arg)) {
      if (i + 1 >= args.size()) return std::unexpected(fmt::format("{} needs a value", arg));
      value = &args[++i];
    }

    if (arg == "--assets") {
      options.assets = platform::path_from_utf8(*value);
    } else if (arg == "--config") {
      options.config = platform::path_from_utf8(*value);
    } else if (arg == "--save") {
      options.save = platform::path_from_utf8(*value);
    } else if (arg == "--play") {
      options.play = true;
    } else if (arg == "--title") {
      options.title = true;
    } else if (arg == "--file-select") {
      options.file_select = true;
      // --file-select, --room and --reveal each also set play. --title sets only title, leaving
      // play as it was.
      options.play = true;
    } else if (arg == "--room") {
      // The number is read against the uint8 limit, so 300 fails as no number at all. 8 and 15
      // still reach the range check with its own message.
      const auto room = read_number(*value, kMaxU8);
      if (!room) return std::unexpected(std::string("--room needs a screen number (9..14)"));
      if (*room < 9 || *room > 14) return std::unexpected(std::string("--room must be 9..=14"));
      options.room = static_cast<std::uint8_t>(*room);
      options.play = true;
    } else if (arg == "--reveal") {
      options.reveal = true;
      options.play = true;
    } else if (arg == "--filter") {
      auto filter = desktop::settings::Filter::from_cli(*value);
      if (!filter) return std::unexpected(filter.error());
      options.filter = *filter;
    } else if (arg == "--scale") {
      const auto scale = read_number(*value, kMaxU8);
      // One message covers unreadable, zero and too-large scales alike.
      if (!scale || *scale < 1 || *scale > 8) return std::unexpected(std::string("--scale needs 1..=8"));
      options.scale = static_cast<std::uint8_t>(*scale);
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--no-audio") {
      options.audio = false;
    } else if (arg == "--smoke-frames") {
      const auto frames = read_number(*value, kMaxU64);
      if (!frames || *frames == 0) return std::unexpected(std::string("--smoke-frames needs a positive count"));
      options.smoke_frames = *frames;
    } else if (arg == "--screenshot") {
      options.screenshot = platform::path_from_utf8(*value);
    } else {
      return std::unexpected(fmt::format("Unknown option: {}", arg));
    }
  }
  // This is checked after the loop, so the two options may come in either order. A failure inside
  // the loop is reported first.
  if (options.screenshot && !options.smoke_frames) {
    return std::unexpected(std::string("--screenshot requires --smoke-frames"));
  }
  return options;
}

bool is_unattended(std::span<const std::string> args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--smoke-frames") return true;
    // Skipping a value option's argument means "--assets --smoke-frames" is not unattended, while
    // a trailing "--smoke-frames" with no value still is. Unknown options do not stop the scan.
    if (takes_value(args[i])) ++i;
  }
  return false;
}

std::string error_line(std::string_view text) { return "Error: " + text::quoted(text) + "\n"; }

}  // namespace orv2::desktop::cli

#pragma once

// The command line: the options record, the reading of the arguments, and the usage text.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "desktop/settings/filter.hpp"

namespace orv2::desktop::cli {

// The window title, also the title of the failure message box.
inline constexpr std::string_view kAppTitle = "Six Ember Shards";

inline constexpr std::string_view kUsage =
    "orv2 [--assets DIR] [--config FILE] [--save FILE] [--play] [--title] [--file-select] [--room 9..14] "
    "[--reveal] [--filter gray|vqa|vqb|vqc|vqt|vqt-1a..vqt-4h|amber]\n"
    "  [--scale 1..8] [--fullscreen] [--no-audio]\n"
    "  Validation: --smoke-frames N [--screenshot FILE]\n"
    "\n"
    "Launch opens the in-game title. --play skips to the overworld.\n"
    "Esc / Controller Start: menu | F11: fullscreen | +/-: zoom\n"
    "F1: debug | F10: toolbar | F2: debug pause | F3: one tick\n";

struct CliOptions {
  std::filesystem::path assets;               // the asset folder
  std::filesystem::path config;               // the settings file
  std::filesystem::path save;                 // the save file
  bool play = false;                          // go past the title to the overworld
  bool title = false;                         // stay on the title even with --play
  bool file_select = false;                   // start on the file-select screen
  std::optional<std::uint8_t> room;           // castle room 9..14 to enter
  bool reveal = false;                        // start with the castle reveal
  std::optional<desktop::settings::Filter> filter;  // overrides the settings' filter
  std::optional<std::uint8_t> scale;          // window scale 1..8, overrides the settings' zoom
  bool fullscreen = false;                    // only ever turns fullscreen on
  bool audio = true;
  std::optional<std::uint64_t> smoke_frames;  // validation mode: frames to run, at least 1
  std::optional<std::filesystem::path> screenshot;  // validation mode: picture to write and compare

  // The options with nothing given: paths from the per-user folders and the default asset folder.
  static std::expected<CliOptions, std::string> defaults();
};

// What the arguments ask for: a run with these options, or the usage text.
struct ShowUsage {};
using CliRequest = std::variant<CliOptions, ShowUsage>;

// Reads the arguments after the program's name over `options`; the first failure ends the reading.
std::expected<CliRequest, std::string> parse_arguments(std::span<const std::string> args, CliOptions options);

// Whether the arguments ask for an unattended validation run (--smoke-frames anywhere an option
// may stand), judged even when they fail to read, so that no failure waits for a click.
bool is_unattended(std::span<const std::string> args);

// The standard-error line of a failure: Error: "<text>" with quotes, backslashes and line breaks
// escaped, and a line feed.
std::string error_line(std::string_view text);

}  // namespace orv2::desktop::cli

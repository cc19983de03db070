#pragma once

// What a background job tells the window: one message type for every job, carried by the job
// channel (job_channel.hpp) and drained by the window once per frame.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace orv2::desktop::jobs {

// The result of a finished colour-edition job, handed to the window. Its content belongs to the
// colour-edition install; until that lands it carries nothing.
struct LoadedVivid {};

struct JobMessage {
  // A step of a longer job begins: the text names it, for the status line.
  struct Progress {
    std::string text;
    bool operator==(const Progress&) const = default;
  };
  // The file dialog has closed: the chosen file, or none when the user cancelled.
  struct FilePicked {
    std::optional<std::filesystem::path> path;
    bool operator==(const FilePicked&) const = default;
  };
  // A colour-edition job ends: its result, or the error's text. Always the job's last message.
  struct VividFinished {
    std::expected<LoadedVivid, std::string> result;
  };

  std::variant<Progress, FilePicked, VividFinished> value;
};

}  // namespace orv2::desktop::jobs

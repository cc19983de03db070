#include "desktop/app/key_handshake.hpp"

#include <string>
#include <utility>

namespace orv2::desktop::app {

KeyHandshake::KeyHandshake(std::uint32_t awaited_presses, std::function<void(std::string_view)> print_line)
    : awaited_(awaited_presses), print_line_(std::move(print_line)) {}

std::uint32_t KeyHandshake::parse_count(const char* value) {
  if (value == nullptr || *value == '\0') return 0;
  std::uint64_t count = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 0;
    count = count * 10 + static_cast<std::uint64_t>(*c - '0');
    if (count > 1000) return 0;  // no script sends that many
  }
  return static_cast<std::uint32_t>(count);
}

void KeyHandshake::begin_frame(bool reading) {
  reading_ = reading;
  if (awaited_ == 0 || !reading || announced_) return;
  announced_ = true;
  print_line_("Ready for input");
}

void KeyHandshake::key_pressed(std::string_view name) {
  // A press in a frame that does not read keys is dropped with the frame's held keys: it is not
  // acknowledged, so the script's wait for it fails instead of counting a press that did nothing.
  if (awaited_ == 0 || !reading_) return;
  unanswered_.emplace_back(name);
}

void KeyHandshake::end_frame(bool settled) {
  if (!settled) return;
  for (const std::string& name : unanswered_) {
    if (seen_ < awaited_) ++seen_;
    print_line_("Key: " + name);
  }
  unanswered_.clear();
}

}  // namespace orv2::desktop::app

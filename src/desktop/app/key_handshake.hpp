#pragma once

// A scripted validation run's handshake with the script that sends it keys. The run says once
// when it reads keys ("Ready for input"), acknowledges every key press it reads ("Key: F1") once
// what the press started has settled, and counts its validation frames from the frame that
// acknowledged the last awaited press. A script that waits for each line before the next step
// sees its keys land in frames that count, and its screenshot taken a fixed number of frames
// after them, however fast the machine is and whether or not a window manager hands out the
// focus.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv2::desktop::app {

class KeyHandshake {
 public:
  // The environment variable a script sets to the number of key presses the run awaits.
  static constexpr const char* kVariable = "ORV2_AWAIT_KEYS";

  KeyHandshake() = default;
  KeyHandshake(std::uint32_t awaited_presses, std::function<void(std::string_view)> print_line);

  // The count held by `kVariable`'s value: decimal digits only, else none awaited.
  static std::uint32_t parse_count(const char* value);

  // The start of a frame: `reading` when keys reach the game this frame (the window had the focus
  // in this frame and the one before, and no text field holds the keyboard).
  void begin_frame(bool reading);
  // One key press read in a reading frame (automatic repeats are not presses).
  void key_pressed(std::string_view name);
  // The end of a frame: the presses read so far are acknowledged once what they started has
  // settled (`settled`: no background job such as a file dialog is left running), so that a
  // script's next key finds the screen the last one led to.
  void end_frame(bool settled);
  // Whether the run still waits for presses; its frames are not counted meanwhile.
  bool waiting() const { return seen_ < awaited_; }

 private:
  std::uint32_t awaited_ = 0;
  std::uint32_t seen_ = 0;
  bool reading_ = false;
  bool announced_ = false;
  std::vector<std::string> unanswered_;  // presses read, not yet acknowledged
  std::function<void(std::string_view)> print_line_;
};

}  // namespace orv2::desktop::app

#pragma once

// One tick's input and what the tick hands back to the host.

#include <cstdint>
#include <string>
#include <vector>

#include "core/joypad/joypad_byte.hpp"
#include "core/save/save_slot.hpp"

namespace orv2::session {

using joypad::Joypad;

struct TickInput {
  Joypad joypad;             // the buttons held this tick
  std::uint8_t divider = 0;  // the divider byte of this tick (runtime::DividerClock)
};

struct TickOutput {
  std::vector<save::SaveSlot> saves;  // every save record the tick reached, in order
  std::vector<std::string> messages;  // lines for the host's log, in order
  bool save_due = false;              // the session's save image changed: write the save file

  bool operator==(const TickOutput&) const = default;
};

}  // namespace orv2::session

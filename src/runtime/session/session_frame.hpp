#pragma once

// One tick as the session's mode steps see it.

#include <cstdint>

#include "runtime/session/session.hpp"
#include "runtime/session/tick_io.hpp"

namespace orv2::session {

struct Session::Frame {
  const TickInput& input;
  TickOutput& out;
  bool a_pressed = false;  // the four buttons newly pressed this tick, whatever the mode
  bool b_pressed = false;
  bool start_pressed = false;
  bool select_pressed = false;
  std::uint8_t deferred_pulse = 0;  // a pulse effect the map asked for behind a music request
};

}  // namespace orv2::session

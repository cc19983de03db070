// The Overworld mode's frame as far as the session runs it without the map simulation: a
// pending level start counts its interlude; otherwise the buttons are read for the map.

#include "runtime/session/session.hpp"
#include "runtime/session/session_frame.hpp"

namespace orv2::session {

void Session::step_overworld(Frame& frame, map_sim::MapSim&) {
  if (pending_start) {
    ++pending_start->counter;
    return;
  }
  std::uint8_t newly = 0;
  read_joypad(frame.input.joypad, newly);
}

}  // namespace orv2::session

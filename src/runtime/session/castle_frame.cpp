// The CastleReveal mode's frame as far as the session runs it without the door sequence: a
// pending castle level start counts its interlude.

#include "runtime/session/session.hpp"
#include "runtime/session/session_frame.hpp"

namespace orv2::session {

void Session::step_castle_reveal(Frame&, castle::CastleDoor&) {
  if (pending_start) ++pending_start->counter;
}

}  // namespace orv2::session

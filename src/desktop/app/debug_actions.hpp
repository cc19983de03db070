#pragma once

// Carrying out one debug request on the running game: the session's debug operation (or the
// save write) and the one-line outcome the panel shows.

#include <string>

#include "desktop/app/debug_panel.hpp"
#include "desktop/app/game_host.hpp"

namespace orv2::desktop::app {

struct DebugOutcome {
  std::string status;  // the status line
  bool failed = false;  // the operation refused or failed; `status` is its own text
  bool warped = false;  // a warp succeeded: held input must not act on the new place

  bool operator==(const DebugOutcome&) const = default;
};

DebugOutcome run_debug_action(GameHost& game, const DebugAction& action);

}  // namespace orv2::desktop::app

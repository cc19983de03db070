#pragma once

// What the session's pictures read of its state beyond the mode's own payload: the status-bar
// style, the easy-mode card, and the fill values of views that a picture does not cover.

#include <cstdint>

#include "core/video/picture.hpp"
#include "runtime/session/session.hpp"

namespace orv2::session_view {

// The status line drawn apart from the picture, in the view's top corners (every style but the
// console's own strip).
inline bool hud_apart(const session::Session& session) { return session.settings.hud_style != 0; }

// The card of a level started in easy mode shows for 64 frames from the pending start's map
// frames on.
inline bool easy_mode_card_showing(const session::Session& session) {
  const session::PendingLevelStart* start = session.pending_start.get();
  if (start == nullptr || start->kind != 1) return false;
  const std::uint32_t first = start->map_frames;
  return start->counter >= first && start->counter < first + 64;
}

// While a coin room is being entered the colour map screens show white.
inline bool coin_room_entered(const session::Session& session) { return session.coin_room_entered != 0; }

// The fill of a view's uncovered pixels: darkest for most screens, lightest for bonus rooms and
// the loading interlude.
inline std::uint8_t dark_fill(bool token_mode) { return video::shade_of_index(token_mode, 3); }
inline std::uint8_t light_fill(bool token_mode) { return video::shade_of_index(token_mode, 0); }

}  // namespace orv2::session_view

#pragma once

// The overworld and its screens in a view of any size. A view up to the console screen's size
// shows the screen's own composition; a larger one shows a zone or room screen centred, or, on
// the hub, as much of the 512 x 512 world as fits, centred on the console screen's centre.

#include "core/map_sim/map_sim.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/map_screen.hpp"
#include "runtime/session/session.hpp"

namespace orv2::session_view {

// Buffers the overworld view keeps from frame to frame.
struct OverworldViewScratch {
  render::MapPictureScratch map;
  render::MapPictureScratch status;  // the status area's own
  video::ShadeFrame world;   // the hub's world picture before centring
  video::ShadeFrame screen;  // a 160 x 144 composition, or the status area
};

// `map` (the map state shown) at width x height.
video::ShadeFrame render_overworld_view(const session::Session& session, const map_sim::MapSim& map, int width,
                                        int height, bool token_mode, OverworldViewScratch& scratch);

}  // namespace orv2::session_view

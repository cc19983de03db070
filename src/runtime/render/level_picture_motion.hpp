#pragma once

// Where a live level frame drew things, kept by the session for motion smoothing between two
// console frames.

#include <optional>

#include "core/level/level_context.hpp"
#include "runtime/render/motion.hpp"

namespace orv2::render {

// The drawn positions of the level's current frame, or none when that frame is not smoothed:
// no draw state, the level paused or blanked, the camera in room mode (room byte above 15) or
// raw sprites on screen.
std::optional<MotionSnapshot> motion_snapshot(const level::LevelContext& context);

}  // namespace orv2::render

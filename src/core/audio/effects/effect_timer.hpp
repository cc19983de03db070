#pragma once

#include <cstdint>

namespace orv2::audio::effects {

// Whether a running effect acts this frame: an every-frame effect always does; any other counts
// its timer down (a byte that wraps, as on the console) and acts when it reaches 0.
inline bool effect_due(std::uint8_t& timer, bool every_frame) {
  if (every_frame) return true;
  --timer;
  return timer == 0;
}

}  // namespace orv2::audio::effects

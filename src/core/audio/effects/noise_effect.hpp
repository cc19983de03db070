#pragma once

// Noise-channel sound effects 1-11. Effect 3 is also the drum hit the music asks for.

#include <cstdint>
#include <vector>

#include "core/audio/queues/sound_writes.hpp"

namespace orv2::audio::effects {

struct NoiseEffect {
  std::uint8_t id = 0;           // the last requested id
  std::uint8_t active_id = 0;    // the running effect, 0 when idle
  std::uint8_t timer = 0;        // frames to the next action
  std::uint8_t script_step = 0;  // position in the effect's script
  std::uint8_t counter = 0;      // unused by the current effects; cleared at the end

  // Starts effect `id` (stored by the driver beforehand) writing to the noise queue.
  void start(std::vector<queues::RegWrite>& queue);
  // One frame of the running effect.
  void step(std::vector<queues::RegWrite>& queue);

  bool active() const { return active_id != 0; }

 private:
  void act(std::vector<queues::RegWrite>& queue);
  void end();
};

}  // namespace orv2::audio::effects

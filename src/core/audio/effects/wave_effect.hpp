#pragma once

// Wave-channel sound effects 1-24: each loads its own wave pattern, plays a short script and
// gives the channel back with the music's last pattern restored.

#include <array>
#include <cstdint>
#include <vector>

#include "core/audio/queues/sound_writes.hpp"

namespace orv2::audio::effects {

// What a wave effect reads and writes besides its own state.
struct WaveEffectIo {
  const std::array<std::uint8_t, 16>& saved_pattern;  // the music's last wave pattern
  std::vector<queues::WaveWrite>& queue;              // the driver's wave queue
};

struct WaveEffect {
  std::uint8_t id = 0;           // the last requested id
  std::uint8_t active_id = 0;    // the running effect, 0 when idle
  std::uint8_t timer = 0;        // frames to the next action
  std::uint8_t script_step = 0;  // position in the effect's script
  std::uint8_t counter = 0;      // passes or frames left
  std::uint8_t lock = 0;         // 1: only wave request 20 may start another effect
  std::uint8_t alternation = 0;  // effect 6 plays at full and half level in turn
  std::uint16_t frequency = 0;   // 11-bit period (bit 15 may be set by effects 10 and 11)

  // Starts effect `id` (stored by the driver beforehand); ids without an effect do nothing.
  void start(WaveEffectIo io);
  // One frame of the running effect.
  void step(WaveEffectIo io);

  bool active() const { return active_id != 0; }

 private:
  void act(WaveEffectIo io);
  void plain_end(WaveEffectIo io);
  void soft_end(WaveEffectIo io);
  void add_frequency(WaveEffectIo io, int delta);
};

}  // namespace orv2::audio::effects

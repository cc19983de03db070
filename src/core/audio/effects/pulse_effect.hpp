#pragma once

// Pulse-channel sound effects 1-24: small scripts that play on pulse 1 (effect 12 also on
// pulse 2) and write the driver's pulse queue.

#include <cstdint>
#include <span>
#include <vector>

#include "core/audio/queues/sound_writes.hpp"

namespace orv2::audio::effects {

// What a pulse effect reads and writes besides its own state.
struct PulseEffectIo {
  std::uint8_t& override_flag;   // the driver's flag that lets requests past a protected effect
  std::uint8_t parameter;        // the session's effect parameter (effect 16 uses 1-4)
  std::vector<queues::RegWrite>& queue;  // the driver's pulse queue
};

struct PulseEffect {
  std::uint8_t id = 0;            // the last requested id
  std::uint8_t active_id = 0;     // the running effect, 0 when idle
  std::uint8_t timer = 0;         // frames to the next action
  std::uint8_t script_step = 0;   // position in the effect's script
  std::uint8_t counter = 0;       // passes or frames left
  std::uint8_t is_protected = 0;  // 1: ordinary requests are ignored while it runs
  std::uint16_t frequency = 0;    // 11-bit period of the frequency walks
  std::uint8_t aux = 0;           // effect 12's second position

  // Starts effect `id` (stored by the driver beforehand); ids without an effect do nothing.
  void start(PulseEffectIo io);
  // One frame of the running effect.
  void step(PulseEffectIo io);

  bool active() const { return active_id != 0; }

 private:
  void act(PulseEffectIo io);
  void end(PulseEffectIo io);
  bool walk_frequency(PulseEffectIo io, std::span<const std::int16_t> deltas, std::uint8_t restart);
};

}  // namespace orv2::audio::effects

#pragma once

// The units the channels share: the volume envelope (pulse and noise) and the length counter
// (every channel). Each channel keeps their fields in its own record; these functions work on
// any record that has them.

#include <cstdint>

#include "core/audio/registers.hpp"

namespace orv2::audio {

// An envelope register write: the volume jumps to the initial volume at once, and a write that
// turns the DAC off silences the channel until its next trigger.
template <class Channel>
void write_envelope(Channel& c, std::uint8_t v) {
  c.initial_volume = envelope_initial_volume(v);
  c.volume = c.initial_volume;
  c.envelope_increase = envelope_increase(v) ? 1 : 0;
  c.envelope_period = envelope_period(v);
  c.envelope_timer = c.envelope_period;
  if (!envelope_dac_on(v)) c.enabled = 0;
}

// The envelope part of a trigger. A channel whose envelope would only fall from 0 stays off.
template <class Channel>
void trigger_envelope(Channel& c) {
  c.enabled = (c.initial_volume != 0 || c.envelope_increase != 0) ? 1 : 0;
  c.volume = c.initial_volume;
  c.envelope_timer = c.envelope_period;
}

// True while the channel's DAC is on, as the envelope register left it.
template <class Channel>
bool dac_on(const Channel& c) {
  return c.initial_volume != 0 || c.envelope_increase != 0;
}

// One envelope clock (frame-sequencer step 7): period 0 stops the envelope; otherwise the volume
// moves one step each time the timer runs out, never leaving 0-15.
template <class Channel>
void clock_envelope(Channel& c) {
  if (c.envelope_period == 0) return;
  if (c.envelope_timer != 0) --c.envelope_timer;
  if (c.envelope_timer != 0) return;
  c.envelope_timer = c.envelope_period;
  if (c.envelope_increase != 0) {
    if (c.volume < 15) ++c.volume;
  } else if (c.volume > 0) {
    --c.volume;
  }
}

// One length clock: a running counter that reaches 0 disables the channel.
template <class Channel>
void clock_length(Channel& c) {
  if (c.length_enable == 0 || c.length_counter == 0) return;
  if (--c.length_counter == 0) c.enabled = 0;
}

}  // namespace orv2::audio

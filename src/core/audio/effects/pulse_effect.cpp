/*
 * Plays the pulse sound effects, mostly on pulse 1, as scripts of register writes appended to the
 * io queue, one call per frame. start writes an effect's first tuple from kStarts and sets the
 * frame timer. As the row's StartSets bits direct, it also loads the repeat counter, the frequency
 * and the aux phase, and raises the protected and override flags. step runs act whenever the timer
 * runs out, or on every frame for effects 13, 17, 19 and 24. act moves script_step through the
 * effect's table, with counter repeating passes, and calls end when the script is done.
 */
#include "core/audio/effects/pulse_effect.hpp"

#include <array>

#include "core/audio/effects/effect_timer.hpp"

namespace orv2::audio::effects {
namespace {

namespace pulse_index = queues::pulse_index;

// Register values in hexadecimal; timers in frames, in decimal.
struct PulseTuple {
  std::uint8_t sweep;           // pulse 1 sweep
  std::uint8_t duty_length;     // duty (bits 6-7) and length
  std::uint8_t envelope;        // volume (bits 4-7), direction, pace
  std::uint8_t frequency_low;   // period bits 0-7
  std::uint8_t frequency_high;  // period bits 8-10, length enable (6), retrigger (7)
};

struct TimedTuple {
  PulseTuple registers;
  std::uint8_t frames;  // timer after the write
};

// What a start sets besides the first tuple and the timer.
enum StartSets : std::uint8_t {
  kSetsCounter = 1,
  kSetsProtected = 2,
  kSetsOverride = 4,
  kSetsFrequency = 8,
  kSetsAux = 16,
};

struct PulseStart {
  TimedTuple first;         // first tuple and its timer
  std::uint8_t counter;     // counter, when kSetsCounter
  std::uint16_t frequency;  // frequency, when kSetsFrequency
  std::uint8_t sets;        // StartSets bits
};

// Starts by id (index 0 and 10 have none; effect 16's frequency low comes from the parameter).
//  first tuple (sweep duty env lo hi) / timer  | counter | frequency | sets
constexpr std::array<PulseStart, 25> kStarts = {{
    {{{0x00, 0x00, 0x00, 0x00, 0x00}, 0}, 0, 0x000, 0},                                                // 0
    {{{0x37, 0x40, 0xD2, 0x27, 0x86}, 48}, 0, 0x000, 0},                                               // 1
    {{{0x1E, 0xA0, 0xD0, 0xAC, 0xC5}, 4}, 0, 0x000, 0},                                                // 2
    {{{0x27, 0xA0, 0x39, 0xD6, 0xC6}, 6}, 0, 0x000, 0},                                                // 3
    {{{0x17, 0xBC, 0x64, 0x44, 0xC7}, 2}, 5, 0x000, kSetsCounter},                                     // 4
    {{{0x00, 0x3F, 0x00, 0x00, 0xC1}, 1}, 2, 0x000, kSetsCounter | kSetsProtected},                    // 5
    {{{0x00, 0xBA, 0xC0, 0xB6, 0xC6}, 8}, 0, 0x000, 0},                                                // 6
    {{{0x00, 0x80, 0xA7, 0x83, 0x87}, 4}, 0, 0x000, 0},                                                // 7
    {{{0x25, 0x9F, 0x80, 0x32, 0xC5}, 8}, 0, 0x000, kSetsProtected},                                   // 8
    {{{0x00, 0x80, 0xC7, 0xB5, 0x87}, 5}, 3, 0x7B5, kSetsCounter | kSetsProtected | kSetsFrequency},   // 9
    {{{0x00, 0x00, 0x00, 0x00, 0x00}, 0}, 0, 0x000, 0},                                                // 10
    {{{0x00, 0xAF, 0xA0, 0x63, 0xC5}, 1}, 0, 0x000, 0},                                                // 11
    {{{0x00, 0x80, 0x94, 0xC0, 0x87}, 4}, 6, 0x000, kSetsCounter | kSetsProtected | kSetsAux},         // 12
    {{{0x00, 0x80, 0xC7, 0x80, 0x87}, 1}, 12, 0x780, kSetsCounter | kSetsProtected | kSetsFrequency},  // 13
    {{{0x2F, 0xB5, 0x59, 0x39, 0xC7}, 3}, 4, 0x000, kSetsCounter},                                     // 14
    {{{0x17, 0xBC, 0xB4, 0x54, 0xC7}, 2}, 0, 0x000, kSetsProtected | kSetsOverride},                   // 15
    {{{0x00, 0xAF, 0x80, 0x00, 0xC7}, 2}, 0, 0x000, kSetsProtected | kSetsOverride},                   // 16
    {{{0x00, 0x00, 0xF5, 0x80, 0x84}, 1}, 10, 0x480, kSetsCounter | kSetsProtected | kSetsFrequency},  // 17
    {{{0x37, 0xA6, 0x49, 0xC0, 0xC6}, 8}, 0, 0x000, 0},                                                // 18
    {{{0x00, 0x00, 0xF5, 0x80, 0x84}, 1}, 10, 0x480, kSetsCounter | kSetsProtected | kSetsFrequency},  // 19
    {{{0x2F, 0xBB, 0xA0, 0xE0, 0xC7}, 3}, 0, 0x000, kSetsProtected},                                   // 20
    {{{0x00, 0x00, 0x87, 0xAC, 0x87}, 4}, 4, 0x7AC, kSetsCounter | kSetsProtected | kSetsFrequency},   // 21
    {{{0x00, 0x80, 0xB0, 0x9D, 0xC7}, 3}, 0, 0x000, 0},                                                // 22
    {{{0x00, 0x80, 0xC5, 0xC0, 0x87}, 4}, 4, 0x7C0, kSetsCounter | kSetsProtected | kSetsFrequency},   // 23
    {{{0x00, 0x80, 0xF7, 0x00, 0x85}, 1}, 8, 0x500, kSetsCounter | kSetsProtected | kSetsFrequency},   // 24
}};

// Effect 16: frequency low at start and on its second note, by parameter 1-4.
constexpr std::array<std::uint8_t, 4> kEffect16StartLow = {0x06, 0x21, 0x39, 0x4F};
// Indexed by parameter - 1, like kEffect16StartLow. act clamps the parameter into 1-4 before
// indexing.
constexpr std::array<std::uint8_t, 4> kEffect16StepLow = {0x44, 0x59, 0x6B, 0x7B};

// Rows by step value (row 1 first).
constexpr std::array<TimedTuple, 4> kEffect5Rows = {{
    {{0x1D, 0xAF, 0xC0, 0x90, 0xC7}, 3},
    {{0x1D, 0xAF, 0xC0, 0x90, 0xC7}, 4},
    {{0x1D, 0xAF, 0x40, 0x90, 0xC7}, 3},
    {{0x1D, 0xAF, 0x40, 0x90, 0xC7}, 6},
}};
constexpr std::array<TimedTuple, 3> kEffect8Rows = {{
    {{0x25, 0x9F, 0xA0, 0x5A, 0xC5}, 8},
    {{0x25, 0x9F, 0xC0, 0x72, 0xC5}, 8},
    {{0x25, 0x9F, 0xE0, 0x8A, 0xC5}, 8},
}};
constexpr std::array<TimedTuple, 2> kEffect18Rows = {{
    {{0x37, 0xA6, 0x09, 0xC0, 0xC6}, 8},
    {{0x37, 0xA6, 0x0A, 0xC0, 0xC6}, 8},
}};

// Frequency-only rows.
struct FrequencyRow {
  std::uint8_t frequency_low;   // period bits 0-7
  std::uint8_t frequency_high;  // period bits 8-10 and control
  std::uint8_t frames;          // timer after the write
};
// The high bytes C6 and C7 carry bit 7, so each of these notes is retriggered. Effect 11 holds
// them for 1, 1 and 2 frames and then plays the click.
constexpr std::array<FrequencyRow, 3> kEffect11Rows = {{{0xB2, 0xC6, 1}, {0x59, 0xC7, 1}, {0xAC, 0xC7, 2}}};

// Effect 12: frames of each pass position (step mod 12).
constexpr std::array<std::uint8_t, 12> kEffect12Frames = {4, 4, 5, 5, 7, 7, 9, 9, 11, 13, 16, 48};

// Effect 14's two notes differ only in envelope (59 against 29). act plays A while the counter
// lasts, then B.
constexpr PulseTuple kEffect14A = {0x2F, 0xB5, 0x59, 0x70, 0xC7};
constexpr PulseTuple kEffect14B = {0x2F, 0xB5, 0x29, 0x70, 0xC7};

// Effect 20: frequency low by (step - 1) mod 8.
constexpr std::array<std::uint8_t, 8> kEffect20Low = {0xC0, 0xA0, 0x80, 0x60, 0x40, 0x20, 0x00, 0xE0};

// Effect 22, steps 1-7: frequency low.
constexpr std::array<std::uint8_t, 7> kEffect22Low = {0x9D, 0x97, 0x97, 0x9D, 0x9D, 0xBE, 0xBE};

// Frequency walks: signed period deltas per step, in decimal.
constexpr std::array<std::int16_t, 6> kWalk9 = {8, 7, 9, 13, -7, -30};
constexpr std::array<std::int16_t, 10> kWalk13 = {2, 4, 8, 4, 2, -4, -8, -16, -8, -4};
constexpr std::array<std::int16_t, 8> kWalk17 = {80, 48, -48, -80, -80, -48, 48, 96};
constexpr std::array<std::int16_t, 4> kWalk21 = {10, 11, 13, -34};
constexpr std::array<std::int16_t, 4> kWalk23 = {48, -96, 64, -96};
// Effect 24 restarts its later passes at step 9, so only the first pass plays the eight -128
// deltas. Each later pass repeats the last twelve alternating deltas.
constexpr std::array<std::int16_t, 20> kWalk24 = {-128, -128, -128, -128, -128, -128, -128, -128, 384,  -192,
                                                  384,  -192, 384,  -192, -384, 192,  -384, 192,  -384, 192};

// The two-frame click that ends effects 11 and 22: duty 0, length 63, silent.
constexpr PulseTuple kClick = {0x00, 0x3F, 0x00, 0x00, 0xC1};

void write(std::vector<queues::RegWrite>& queue, std::uint8_t index, std::uint8_t value) {
  queue.push_back(queues::RegWrite{index, value});
}

// Frequency high is written last because it holds the retrigger bit, so a trigger comes after the
// sweep, duty, envelope and low period it should use.
void write_tuple(std::vector<queues::RegWrite>& queue, const PulseTuple& tuple) {
  write(queue, pulse_index::kPulse1Sweep, tuple.sweep);
  write(queue, pulse_index::kPulse1DutyLength, tuple.duty_length);
  write(queue, pulse_index::kPulse1Envelope, tuple.envelope);
  write(queue, pulse_index::kPulse1FrequencyLow, tuple.frequency_low);
  write(queue, pulse_index::kPulse1FrequencyHigh, tuple.frequency_high);
}

// Effect 12's second voice on pulse 2.
void write_pulse2_note(std::vector<queues::RegWrite>& queue) {
  // Frequency high 0x87 has bit 7 set, so each write of this note retriggers pulse 2 with these
  // values.
  write(queue, pulse_index::kPulse2DutyLength, 0x80);
  write(queue, pulse_index::kPulse2Envelope, 0x94);
  write(queue, pulse_index::kPulse2FrequencyLow, 0xCC);
  write(queue, pulse_index::kPulse2FrequencyHigh, 0x87);
}

// For these effects effect_due returns true without counting the timer down, so they act on every
// call to step.
bool every_frame(std::uint8_t id) {
  return id == 13 || id == 17 || id == 19 || id == 24;
}

}  // namespace

void PulseEffect::start(PulseEffectIo io) {
  // Ids 0 and 10 have no start row. They, and ids past the table, are ignored with nothing
  // written.
  if (id == 0 || id == 10 || id >= kStarts.size()) {
    return;
  }
  // Only effect 3 refuses to restart over itself. Every other id starts again from its first
  // tuple, including the running one.
  if (id == 3 && active_id == 3) {
    return;
  }
  // Effect 16 needs a parameter of 1-4 to pick its start frequency low. Outside that range nothing
  // starts and the running effect carries on.
  if (id == 16 && (io.parameter < 1 || io.parameter > 4)) {
    return;
  }
  const PulseStart& row = kStarts[id];
  active_id = id;
  timer = 0;
  script_step = 0;
  PulseTuple first = row.first.registers;
  if (id == 16) {
    // The table row holds low 0x00, which the parameter's entry replaces: parameter 2 gives 0x21.
    first.frequency_low = kEffect16StartLow[io.parameter - 1];
  }
  write_tuple(io.queue, first);
  timer = row.first.frames;
  // Fields whose bit is clear keep whatever an earlier effect left in them.
  if ((row.sets & kSetsCounter) != 0) {
    counter = row.counter;
  }
  // is_protected is only ever set here; end is what clears it.
  if ((row.sets & kSetsProtected) != 0) {
    is_protected = 1;
  }
  // Effects 15 and 16 raise the io's override flag, and end lowers it again.
  if ((row.sets & kSetsOverride) != 0) {
    io.override_flag = 1;
  }
  if ((row.sets & kSetsFrequency) != 0) {
    frequency = row.frequency;
  }
  if ((row.sets & kSetsAux) != 0) {
    aux = 0;
  }
}

void PulseEffect::step(PulseEffectIo io) {
  if (active_id == 0) {
    return;
  }
  // A timer of n set by the last action gives the next action n calls later.
  if (effect_due(timer, every_frame(active_id))) act(io);
}

// Runs for every finished effect except the default case. It clears the script state and both
// flags and zeroes the pulse 1 sweep. frequency and aux keep their values.
void PulseEffect::end(PulseEffectIo io) {
  active_id = 0;
  timer = 0;
  script_step = 0;
  counter = 0;
  is_protected = 0;
  io.override_flag = 0;
  write(io.queue, pulse_index::kPulse1Sweep, 0x00);
}

// Plays one step of a repeating frequency walk: it adds the next signed delta to frequency and
// writes the low and high bytes. Stepping past the last delta counts the counter down and, while
// passes remain, restarts at delta number `restart`. When the counter reaches 0 the effect ends
// and false is returned.
bool PulseEffect::walk_frequency(PulseEffectIo io, std::span<const std::int16_t> deltas,
                                 std::uint8_t restart) {
  ++script_step;
  // Example: effect 9 has six deltas and counter 3. Step 7 drops the counter to 2 and restarts at
  // step 1; the third time past step 6 the counter reaches 0. That makes three full passes, or 18
  // frequency changes.
  if (script_step == deltas.size() + 1) {
    --counter;
    if (counter == 0) {
      end(io);
      return false;
    }
    script_step = restart;
  }
  // The sum wraps as a 16-bit value. Effect 9 starts at 0x7B5, and its first step gives 0x7BD,
  // written as low BD and high 07 with bits 6 and 7 clear.
  frequency = static_cast<std::uint16_t>(frequency + deltas[script_step - 1]);
  write(io.queue, pulse_index::kPulse1FrequencyLow, static_cast<std::uint8_t>(frequency & 0xFF));
  write(io.queue, pulse_index::kPulse1FrequencyHigh, static_cast<std::uint8_t>(frequency >> 8));
  return true;
}

// The effect's action when its timer runs out (every frame for the continuous walks).
void PulseEffect::act(PulseEffectIo io) {
  std::vector<queues::RegWrite>& queue = io.queue;
  switch (active_id) {
    // Effect 1 has a single note, so its first action, 48 frames after the start, ends it.
    case 1:
      end(io);
      return;
    case 2:
    case 3:
    case 6:
    case 15: {
      // One more note, then the end: effect 15 repeats its first note four times.
      ++script_step;
      const std::uint8_t last = active_id == 15 ? 5 : 2;
      if (script_step == last) {
        end(io);
        return;
      }
      // Rows follow the `which` index below: effects 2, 3, 6, then 15. Effect 15's row matches its
      // start tuple and its 2-frame timer.
      static constexpr std::array<TimedTuple, 4> kSecondNote = {{
          {{0x14, 0xAD, 0xD0, 0x9B, 0xC3}, 12},  // effect 2
          {{0x27, 0xA0, 0x39, 0x16, 0xC7}, 18},  // effect 3
          {{0x00, 0xBA, 0xC0, 0x39, 0xC7}, 2},   // effect 6
          {{0x17, 0xBC, 0xB4, 0x54, 0xC7}, 2},   // effect 15
      }};
      const std::size_t which = active_id == 2 ? 0 : active_id == 3 ? 1 : active_id == 6 ? 2 : 3;
      write_tuple(queue, kSecondNote[which].registers);
      timer = kSecondNote[which].frames;
      return;
    }
    // Effect 4 replays its start tuple until the counter runs out. Counter 5 gives the start plus
    // four replays, each 2 frames apart.
    case 4:
      --counter;
      if (counter == 0) {
        end(io);
        return;
      }
      write_tuple(queue, kStarts[4].first.registers);
      timer = kStarts[4].first.frames;
      return;
    // Steps 1-4 play kEffect5Rows, and reaching step 5 counts one pass. With counter 2, the four
    // rows play twice before the effect ends.
    case 5:
      ++script_step;
      if (script_step == 5) {
        --counter;
        if (counter == 0) {
          end(io);
          return;
        }
        script_step = 1;
      }
      write_tuple(queue, kEffect5Rows[script_step - 1].registers);
      timer = kEffect5Rows[script_step - 1].frames;
      return;
    case 7:
      ++script_step;
      if (script_step == 2) {
        end(io);
        return;
      }
      // Only the period is written, and high byte 0x07 lacks bit 7, so no retrigger is written.
      // The timer then waits 80 frames.
      write(queue, pulse_index::kPulse1FrequencyLow, 0x9D);
      write(queue, pulse_index::kPulse1FrequencyHigh, 0x07);
      timer = 80;
      return;
    case 8:
    case 18: {
      ++script_step;
      const bool is8 = active_id == 8;
      if (script_step == (is8 ? 4 : 3)) {
        end(io);
        return;
      }
      const TimedTuple& row = is8 ? kEffect8Rows[script_step - 1] : kEffect18Rows[script_step - 1];
      write_tuple(queue, row.registers);
      timer = row.frames;
      return;
    }
    case 9:
      // The timer is set before the walk. If the walk ends the effect, end puts it back to 0.
      timer = 5;
      walk_frequency(io, kWalk9, 1);
      return;
    case 11:
      ++script_step;
      if (script_step == 4) {
        write_tuple(queue, kClick);
        end(io);
        return;
      }
      write(queue, pulse_index::kPulse1FrequencyLow, kEffect11Rows[script_step - 1].frequency_low);
      write(queue, pulse_index::kPulse1FrequencyHigh, kEffect11Rows[script_step - 1].frequency_high);
      timer = kEffect11Rows[script_step - 1].frames;
      return;
    case 12:
      // aux cycles 1, 2, 1, 2. Phase 1 writes the pulse 2 note and phase 2 rewrites the pulse 1
      // start tuple. Reaching 3 counts one pass and goes back to phase 1. With counter 6, the
      // counter reaches 0 on the thirteenth action.
      ++aux;
      if (aux == 1) {
        write_pulse2_note(queue);
      } else if (aux == 3) {
        --counter;
        if (counter == 0) {
          end(io);
          return;
        }
        aux = 1;
        write_pulse2_note(queue);
      } else if (aux == 2) {
        write_tuple(queue, kStarts[12].first.registers);
      }
      // script_step counts actions here and is never reset, so the timer walks kEffect12Frames in
      // order and wraps every 12 actions. The first action waits 4 frames and the twelfth waits
      // 48.
      timer = kEffect12Frames[script_step % kEffect12Frames.size()];
      ++script_step;
      return;
    case 13:
      if (walk_frequency(io, kWalk13, 1)) {
        timer = 1;
      }
      return;
    case 14:
      ++script_step;
      if (script_step == 6) {
        end(io);
        return;
      }
      // While the counter lasts, step 2 loops back to step 1, so note A plays on the first four
      // actions (counter 4). Once the counter reaches 0, steps 2-5 write note B and step 6 ends
      // the effect.
      if (script_step == 2) {
        --counter;
        script_step = counter != 0 ? 1 : 2;
      }
      write_tuple(queue, script_step == 1 ? kEffect14A : kEffect14B);
      timer = 3;
      return;
    case 16: {
      ++script_step;
      if (script_step == 2) {
        end(io);
        return;
      }
      // The parameter arrives with each call rather than being kept from start, so it is clamped
      // into 1-4 before indexing.
      const int index = io.parameter < 1 ? 0 : io.parameter > 4 ? 3 : io.parameter - 1;
      write(queue, pulse_index::kPulse1FrequencyLow, kEffect16StepLow[static_cast<std::size_t>(index)]);
      write(queue, pulse_index::kPulse1FrequencyHigh, 0xC7);
      timer = 2;
      return;
    }
    case 17:
    case 19:
      // Effects 17 and 19 have the same start row and walk. Counter 10 gives ten passes of the
      // eight deltas.
      if (walk_frequency(io, kWalk17, 1)) {
        timer = 1;
      }
      return;
    case 20: {
      ++script_step;
      if (script_step == 24) {
        end(io);
        return;
      }
      // There are three envelope levels over the 23 notes, while the low byte cycles through
      // kEffect20Low every 8 steps. Step 9, for example, writes envelope 0x40 and low 0xC0.
      const std::uint8_t envelope = script_step <= 7 ? 0xA0 : script_step <= 15 ? 0x40 : 0x20;
      write_tuple(queue, {0x2F, 0xBB, envelope, kEffect20Low[(script_step - 1) % 8], 0xC7});
      timer = 3;
      return;
    }
    case 21:
      timer = 4;
      walk_frequency(io, kWalk21, 1);
      return;
    case 22:
      ++script_step;
      if (script_step == 8) {
        // Step 8 holds a final retriggered note (high 0x87) for 64 frames before step 9's click.
        write_tuple(queue, {0x00, 0x80, 0xB6, 0xB6, 0x87});
        timer = 64;
        return;
      }
      if (script_step == 9) {
        write_tuple(queue, kClick);
        end(io);
        return;
      }
      // Odd steps write envelope 0x30 and even steps 0xB0, each note retriggered through high
      // 0xC7.
      write(queue, pulse_index::kPulse1Envelope, (script_step & 1) != 0 ? 0x30 : 0xB0);
      write(queue, pulse_index::kPulse1FrequencyLow, kEffect22Low[script_step - 1]);
      write(queue, pulse_index::kPulse1FrequencyHigh, 0xC7);
      timer = 3;
      return;
    case 23:
      timer = 4;
      walk_frequency(io, kWalk23, 1);
      return;
    case 24:
      // Counter 8 gives eight passes: the first uses all twenty deltas, the rest only deltas 9-20.
      if (walk_frequency(io, kWalk24, 9)) {
        timer = 1;
      }
      return;
    // Unlike end, this case writes nothing and leaves the timer, counter and flags as they were.
    default:
      // No other id starts; a stray active id simply stops.
      active_id = 0;
      return;
  }
}

}  // namespace orv2::audio::effects

/*
 * Plays the wave-channel sound effects. A start table gives each id a pattern, a first note, and
 * the counter, lock and frequency the effect needs. Each frame, step passes the timer to
 * effect_due, and act runs the effect's script when that call says so. act plays rows from
 * per-effect tables, walks the frequency by per-step deltas, or replays a first note while a
 * counter allows another pass. Endings queue a DAC disable and the driver's saved pattern; soft
 * endings write a silent note first. All state lives in WaveEffect's fields, and writes go only to
 * the queue passed in WaveEffectIo.
 */
#include "core/audio/effects/wave_effect.hpp"

#include "core/audio/effects/effect_timer.hpp"

namespace orv2::audio::effects {
namespace {

// Register values in hexadecimal; timers in frames, in decimal.
struct WaveTuple {
  std::uint8_t dac;             // DAC enable (bit 7)
  std::uint8_t length;          // length load
  std::uint8_t output_level;    // bits 5-6: 1 full, 2 half, 3 quarter, 0 mute
  std::uint8_t frequency_low;   // period bits 0-7
  std::uint8_t frequency_high;  // period bits 8-10, length enable (6), retrigger (7)
};

struct TimedTuple {
  WaveTuple registers;
  std::uint8_t frames;  // timer after the write
};

// A script row: a whole note, or only the two frequency registers.
struct WaveRow {
  bool whole_note;      // false: write only frequency low and high
  WaveTuple registers;  // for a frequency row only frequency_low and frequency_high count
  std::uint8_t frames;  // timer after the write
};

constexpr WaveRow note_row(WaveTuple tuple, std::uint8_t frames) {
  return {true, tuple, frames};
}
// The DAC, length and level fields are zero because play_row writes only the two frequency
// registers for these rows.
constexpr WaveRow frequency_row(std::uint8_t low, std::uint8_t high, std::uint8_t frames) {
  return {false, {0, 0, 0, low, high}, frames};
}

using Pattern = std::array<std::uint8_t, 16>;

// The effects' wave patterns P1-P8: 32 four-bit samples, high nibble first.
constexpr std::array<Pattern, 8> kPatterns = {{
    {0x0F, 0x0F, 0x1F, 0x1F, 0x2F, 0x2F, 0x3F, 0x3F, 0x40, 0x40, 0x50, 0x50, 0x60, 0x60, 0x70, 0x70},
    {0x08, 0x08, 0x00, 0x22, 0x44, 0x88, 0xAA, 0xCC, 0x66, 0x00, 0x44, 0x00, 0x00, 0x44, 0x00, 0x00},
    {0x0C, 0x0C, 0x00, 0x22, 0x44, 0x88, 0xAA, 0xCC, 0xEE, 0x00, 0x6C, 0x60, 0x00, 0x6C, 0x60, 0x00},
    {0xCC, 0xCC, 0xCC, 0xCC, 0x00, 0x00, 0x00, 0x00, 0xCC, 0xCC, 0xCC, 0xCC, 0x00, 0x00, 0x00, 0x00},
    {0x88, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x88, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00},
    {0x77, 0x77, 0x77, 0x71, 0x66, 0x66, 0x66, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x88, 0x88, 0x88, 0x68, 0x00, 0x00, 0x00, 0x00, 0x88, 0x88, 0x88, 0x68, 0x00, 0x00, 0x00, 0x00},
}};

// Bits of WaveStart::sets naming which fields start copies into the effect. A field whose bit is
// clear keeps whatever value the previous effect left.
enum StartSets : std::uint8_t {
  kSetsCounter = 1,
  kSetsLock = 2,
  kSetsFrequency = 4,
};

struct WaveStart {
  std::uint8_t pattern;     // 1-8 for P1-P8, 0 for an id that starts nothing
  TimedTuple first;         // first note and its timer
  std::uint8_t counter;     // counter, when kSetsCounter
  std::uint16_t frequency;  // frequency, when kSetsFrequency
  std::uint8_t sets;        // StartSets bits
};

// Starts by id. Effect 6 picks its output level from the alternation flag; 24 plays as 21.
//  pattern | first note (dac len level lo hi) / timer | counter | frequency | sets
constexpr std::array<WaveStart, 25> kStarts = {{
    {0, {{0x00, 0x00, 0x00, 0x00, 0x00}, 0}, 0, 0x000, 0},                                           // 0
    {1, {{0x80, 0xE2, 0x20, 0x80, 0xC6}, 2}, 2, 0x000, kSetsCounter},                                // 1
    {2, {{0x80, 0xDA, 0x20, 0x8A, 0xC7}, 2}, 0, 0x000, 0},                                           // 2
    {2, {{0x80, 0xE2, 0x20, 0xDF, 0xC7}, 2}, 2, 0x000, kSetsCounter},                                // 3
    {3, {{0x80, 0x00, 0x20, 0x00, 0x81}, 2}, 36, 0x100, kSetsCounter | kSetsFrequency},              // 4
    {2, {{0x80, 0x10, 0x20, 0xC0, 0x86}, 2}, 2, 0x6C0, kSetsCounter | kSetsFrequency},               // 5
    {4, {{0x80, 0xFB, 0x40, 0xA0, 0xC7}, 3}, 0, 0x000, 0},                                           // 6
    {4, {{0x80, 0x00, 0x20, 0x00, 0x82}, 2}, 48, 0x200, kSetsCounter | kSetsFrequency},              // 7
    {2, {{0x80, 0x00, 0x20, 0x58, 0x87}, 2}, 2, 0x758, kSetsCounter | kSetsFrequency},               // 8
    {2, {{0x80, 0x00, 0x20, 0x00, 0x86}, 1}, 20, 0x600, kSetsCounter | kSetsLock | kSetsFrequency},  // 9
    {4, {{0x80, 0x00, 0x20, 0x00, 0x84}, 1}, 0, 0x400, kSetsFrequency},                              // 10
    {4, {{0x80, 0x00, 0x20, 0x00, 0x84}, 1}, 0, 0x400, kSetsFrequency},                              // 11
    {4, {{0x80, 0x00, 0x20, 0x00, 0x84}, 1}, 2, 0x400, kSetsCounter | kSetsFrequency},               // 12
    {5, {{0x80, 0x00, 0x20, 0x00, 0x83}, 2}, 2, 0x300, kSetsCounter | kSetsFrequency},               // 13
    {6, {{0x80, 0xE6, 0x20, 0x44, 0xC7}, 6}, 0, 0x000, 0},                                           // 14
    {3, {{0x80, 0x00, 0x20, 0x80, 0x83}, 2}, 3, 0x380, kSetsCounter | kSetsFrequency},               // 15
    {4, {{0x80, 0xD8, 0x20, 0x00, 0xC5}, 1}, 8, 0x500, kSetsCounter | kSetsFrequency},               // 16
    {4, {{0x80, 0xD8, 0x20, 0xC0, 0xC6}, 2}, 8, 0x6C0, kSetsCounter | kSetsFrequency},               // 17
    {2, {{0x00, 0x00, 0x00, 0x00, 0x80}, 16}, 0, 0x000, 0},                                          // 18
    {0, {{0x00, 0x00, 0x00, 0x00, 0x00}, 0}, 0, 0x000, 0},                                           // 19
    {7, {{0x80, 0x00, 0x20, 0x90, 0x86}, 1}, 7, 0x690, kSetsCounter | kSetsLock | kSetsFrequency},   // 20
    {4, {{0x80, 0xFB, 0x40, 0xC0, 0xC7}, 4}, 0, 0x000, 0},                                           // 21
    {4, {{0x80, 0xDE, 0x40, 0xC0, 0xC6}, 1}, 10, 0x6C0, kSetsCounter | kSetsFrequency},              // 22
    {8, {{0x80, 0x00, 0x40, 0xA0, 0x87}, 2}, 7, 0x7A0, kSetsCounter | kSetsFrequency},               // 23
    {4, {{0x80, 0xFB, 0x40, 0xC0, 0xC7}, 4}, 0, 0x000, 0},                                           // 24
}};

// Script rows, numbered from 0.
constexpr std::array<WaveRow, 23> kEffect1Rows = {{
    frequency_row(0x98, 0x86, 2), frequency_row(0xB0, 0x86, 2),
    frequency_row(0xC8, 0x86, 3), note_row({0x80, 0xE2, 0x40, 0x80, 0xC6}, 2),
    frequency_row(0x98, 0x86, 2), frequency_row(0xB0, 0x86, 2),
    frequency_row(0xC8, 0x86, 3), note_row({0x80, 0xE2, 0x60, 0x80, 0xC6}, 2),
    frequency_row(0x98, 0x86, 2), frequency_row(0xB0, 0x86, 2),
    frequency_row(0xC8, 0x86, 1), note_row({0x80, 0xE2, 0x20, 0xC0, 0xC6}, 2),
    frequency_row(0xA0, 0x86, 2), frequency_row(0x80, 0x86, 2),
    frequency_row(0x60, 0x86, 3), note_row({0x80, 0xE2, 0x40, 0xC0, 0xC6}, 2),
    frequency_row(0xA0, 0x86, 2), frequency_row(0x80, 0x86, 2),
    frequency_row(0x60, 0x86, 3), note_row({0x80, 0xE2, 0x60, 0xC0, 0xC6}, 2),
    frequency_row(0xA0, 0x86, 2), frequency_row(0x80, 0x86, 2),
    frequency_row(0x60, 0x86, 3),
}};
// Seventeen rows played once in order; the action after row 16 ends the effect.
constexpr std::array<WaveRow, 17> kEffect2Rows = {{
    frequency_row(0x8C, 0xC7, 2),
    frequency_row(0x8E, 0xC7, 4),
    note_row({0x80, 0xDA, 0x60, 0x8A, 0xC7}, 2),
    frequency_row(0x8C, 0xC7, 2),
    frequency_row(0x8E, 0xC7, 4),
    note_row({0x80, 0xDA, 0x20, 0x40, 0xC7}, 2),
    frequency_row(0x48, 0xC7, 2),
    frequency_row(0x50, 0xC7, 6),
    note_row({0x80, 0xDA, 0x60, 0x40, 0xC7}, 2),
    frequency_row(0x48, 0xC7, 2),
    frequency_row(0x50, 0xC7, 6),
    note_row({0x80, 0xDA, 0x20, 0x30, 0xC7}, 2),
    frequency_row(0x38, 0xC7, 2),
    frequency_row(0x40, 0xC7, 6),
    note_row({0x80, 0xDA, 0x60, 0x30, 0xC7}, 2),
    frequency_row(0x38, 0xC7, 2),
    frequency_row(0x40, 0xC7, 6),
}};
// After row 6, the next action counts a pass and either ends or replays effect 3's start note and
// begins again at row 0.
constexpr std::array<WaveRow, 7> kEffect3Rows = {{
    frequency_row(0xDE, 0xC7, 2),
    frequency_row(0xDD, 0xC7, 2),
    frequency_row(0xDC, 0xC7, 2),
    note_row({0x80, 0xE2, 0x60, 0xDF, 0xC7}, 2),
    frequency_row(0xDE, 0xC7, 2),
    frequency_row(0xDD, 0xC7, 2),
    frequency_row(0xDC, 0xC7, 2),
}};
// Six whole notes played once; the action after row 5 ends the effect.
constexpr std::array<WaveRow, 6> kEffect18Rows = {{
    note_row({0x80, 0xD8, 0x40, 0x40, 0x87}, 2),
    note_row({0x80, 0xD8, 0x40, 0x48, 0x87}, 2),
    note_row({0x80, 0xF2, 0x40, 0x50, 0xC7}, 8),
    note_row({0x80, 0xD8, 0x40, 0x40, 0x87}, 2),
    note_row({0x80, 0xD8, 0x40, 0x48, 0x87}, 2),
    note_row({0x80, 0xF2, 0x40, 0x50, 0xC7}, 8),
}};
// Shared by effects 21 and 24, whose start rows are also identical; the action after row 4 ends
// the effect.
constexpr std::array<WaveRow, 5> kEffect21Rows = {{
    note_row({0x80, 0xFB, 0x40, 0xC8, 0xC7}, 4),
    note_row({0x80, 0xFB, 0x40, 0xC0, 0xC7}, 4),
    note_row({0x80, 0xFB, 0x40, 0xC8, 0xC7}, 4),
    note_row({0x80, 0xFB, 0x40, 0xC0, 0xC7}, 4),
    note_row({0x80, 0xFB, 0x40, 0xC8, 0xC7}, 4),
}};

// Effect 6's two later notes, by output level: full (flag clear) or half (flag set).
constexpr std::array<TimedTuple, 2> kEffect6FullRows = {{
    {{0x80, 0xFB, 0x20, 0xA8, 0xC7}, 3},
    {{0x80, 0xFB, 0x20, 0xA0, 0xC7}, 3},
}};
constexpr std::array<TimedTuple, 2> kEffect6HalfRows = {{
    {{0x80, 0xFB, 0x40, 0xA8, 0xC7}, 3},
    {{0x80, 0xFB, 0x40, 0xA0, 0xC7}, 3},
}};

// Frequency deltas per script position, signed, in decimal.
constexpr std::array<std::int16_t, 16> kDeltas5 = {16,  16, 16, 16, -768, 128, -128, 128,
                                                   656, -8, -8, -8, -8,   -8,  -8,   -8};
// One delta per frame (effect 8 sets timer 1), indexed by script_step 0-27; step 28 is the pass
// boundary.
constexpr std::array<std::int16_t, 28> kDeltas8 = {16,  -16, 16,  -16, 16,  -16, 32,  32, -10, 5,
                                                   -10, 5,   -10, 5,   -10, 5,   -10, 5,  -10, 5,
                                                   -10, 5,   -10, 5,   -10, 5,   -10, 5};
// Effects 10-12: the ninth delta sets bit 15, so that frame's control write retriggers.
constexpr std::array<std::int16_t, 10> kDeltas10 = {-256, -256, -256, 192, 192, 192, 192, 192, -32768, 8192};
// Deltas for steps 0-9, two frames apart; step 10 is effect 13's pass boundary.
constexpr std::array<std::int16_t, 10> kDeltas13 = {256, 256, 256, 256, 128, -80, 128, -80, 128, -80};
// Indices 0-19; later passes restart at index 4, so the four rises at the front play only on the
// first pass.
constexpr std::array<std::int16_t, 20> kDeltas15 = {160,  160, 160, 160, -768, 768, -256, 192, -256, 192,
                                                    -256, 192, -32, -32, -32,  -32, -32,  -32, -32,  -32};
// Indices 0-15. While passes remain, index 8 jumps back to index 0, so indices 8-15 play only on
// the last pass.
constexpr std::array<std::int16_t, 16> kDeltas20 = {20, 18, 18, 16, 12, -20, -20, -20,
                                                    6,  8,  10, 12, 14, 16,  18,  8};
// Alternating pair; step 2 is the boundary that wraps back to index 0.
constexpr std::array<std::int16_t, 2> kDeltas22 = {-22, 17};
// Alternating pair, one step every two frames; step 2 wraps back to index 0 until counter runs
// out.
constexpr std::array<std::int16_t, 2> kDeltas23 = {32, -24};

// The note that silences the channel before a soft end.
constexpr WaveTuple kSilentNote = {0x80, 0x00, 0x00, 0x00, 0x81};

// Queues one single-register write; only payload[0] carries the value.
void write(std::vector<queues::WaveWrite>& queue, std::uint8_t tag, std::uint8_t value) {
  queues::WaveWrite item;
  item.tag = tag;
  item.payload[0] = value;
  queue.push_back(item);
}

// Copies all 16 pattern bytes into one item's payload.
void write_pattern(std::vector<queues::WaveWrite>& queue, const Pattern& pattern) {
  queues::WaveWrite item;
  item.tag = queues::wave_tag::kPattern;
  item.payload = pattern;
  queue.push_back(item);
}

// Queues the five registers in a fixed order: DAC, length, level, frequency low, frequency high.
void write_tuple(std::vector<queues::WaveWrite>& queue, const WaveTuple& tuple) {
  write(queue, queues::wave_tag::kDacEnable, tuple.dac);
  write(queue, queues::wave_tag::kLength, tuple.length);
  write(queue, queues::wave_tag::kOutputLevel, tuple.output_level);
  write(queue, queues::wave_tag::kFrequencyLow, tuple.frequency_low);
  write(queue, queues::wave_tag::kFrequencyHigh, tuple.frequency_high);
}

// Selects effect_due's second argument. It is true for the sweeps 4, 7, 9-12, 16, 17, 20 and 22,
// whose frequency steps in act leave the timer as it is.
bool every_frame(std::uint8_t id) {
  switch (id) {
    case 4:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 16:
    case 17:
    case 20:
    case 22:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Ids 0, 19 and any id past the table start nothing and leave a running effect as it is.
void WaveEffect::start(WaveEffectIo io) {
  if (id == 0 || id >= kStarts.size() || kStarts[id].pattern == 0) {
    return;
  }
  // Effect 6 ignores a repeat while it runs, and 24 starts only on an idle channel. Any other
  // valid id replaces whatever is running.
  if ((id == 6 && active_id == 6) || (id == 24 && active_id != 0)) {
    return;
  }
  const WaveStart& row = kStarts[id];
  // The pattern is queued between two DAC-disable writes, ahead of the first note, whose bit 7
  // enables the DAC again in most start rows.
  write(io.queue, queues::wave_tag::kDacEnable, 0x00);
  write_pattern(io.queue, kPatterns[row.pattern - 1]);
  write(io.queue, queues::wave_tag::kDacEnable, 0x00);
  // Position and timer are reset so a replaced effect's script position does not carry into the
  // new one.
  active_id = id;
  timer = 0;
  script_step = 0;
  WaveTuple first = row.first.registers;
  // Effect 6 alternates its level on each start. With the flag clear it plays half level (0x40)
  // and sets the flag, so act then picks the half rows; the next start plays full (0x20) and
  // clears it. All three notes of one run share a level.
  if (id == 6) {
    first.output_level = alternation != 0 ? 0x20 : 0x40;
    alternation = alternation != 0 ? 0 : 1;
  }
  write_tuple(io.queue, first);
  timer = row.first.frames;
  // Counter, lock and frequency are copied only when the row's bits say so. Effects 9 and 20 are
  // the only ones that set lock.
  if ((row.sets & kSetsCounter) != 0) {
    counter = row.counter;
  }
  if ((row.sets & kSetsLock) != 0) {
    lock = 1;
  }
  if ((row.sets & kSetsFrequency) != 0) {
    frequency = row.frequency;
  }
}

// An idle effect does nothing. Otherwise effect_due takes the timer and the every-frame choice and
// decides whether act runs on this frame.
void WaveEffect::step(WaveEffectIo io) {
  if (active_id == 0) {
    return;
  }
  if (effect_due(timer, every_frame(active_id))) act(io);
}

// Clears position, id, timer and lock, then queues a DAC disable and the driver's saved pattern.
// Counter and frequency keep their last values.
void WaveEffect::plain_end(WaveEffectIo io) {
  script_step = 0;
  active_id = 0;
  timer = 0;
  lock = 0;
  write(io.queue, queues::wave_tag::kDacEnable, 0x00);
  write_pattern(io.queue, io.saved_pattern);
}

// The silent note has output level 0 (mute), so the channel is silenced before the usual ending.
void WaveEffect::soft_end(WaveEffectIo io) {
  write_tuple(io.queue, kSilentNote);
  plain_end(io);
}

// Adds a signed delta with 16-bit wraparound and queues the low byte and then the high byte. The
// high byte also carries bits above 10. Example for effect 10: 0x4C0 plus -32768 gives 0x84C0,
// whose high byte 0x84 has bit 7, the retrigger bit, set.
void WaveEffect::add_frequency(WaveEffectIo io, int delta) {
  frequency = static_cast<std::uint16_t>(frequency + delta);
  write(io.queue, queues::wave_tag::kFrequencyLow, static_cast<std::uint8_t>(frequency & 0xFF));
  write(io.queue, queues::wave_tag::kFrequencyHigh, static_cast<std::uint8_t>(frequency >> 8));
}

namespace {

// Plays one script row and sets the timer.
void play_row(std::vector<queues::WaveWrite>& queue, const WaveRow& row, std::uint8_t& timer) {
  // Frequency rows write only the low and high registers; the timer is set either way.
  if (row.whole_note) {
    write_tuple(queue, row.registers);
  } else {
    write(queue, queues::wave_tag::kFrequencyLow, row.registers.frequency_low);
    write(queue, queues::wave_tag::kFrequencyHigh, row.registers.frequency_high);
  }
  timer = row.frames;
}

void play_note(std::vector<queues::WaveWrite>& queue, const WaveTuple& note, std::uint8_t frames,
               std::uint8_t& timer) {
  write_tuple(queue, note);
  timer = frames;
}

}  // namespace

// The effect's action when its timer runs out (every frame for the continuous ones).
void WaveEffect::act(WaveEffectIo io) {
  std::vector<queues::WaveWrite>& queue = io.queue;
  switch (active_id) {
    // Rows 0-22 play once. The action after row 22 decrements counter and, unless it reaches 0,
    // replays row 11 and continues at 12. With counter 2, rows 11-22 play twice in all, and the
    // next boundary ends the effect.
    case 1: {
      std::uint8_t row = script_step++;
      if (row > 22) {
        --counter;
        if (counter == 0) {
          plain_end(io);
          return;
        }
        script_step = 12;
        row = 11;
      }
      play_row(queue, kEffect1Rows[row], timer);
      return;
    }
    // Plays each row once; there is no counter.
    case 2: {
      const std::uint8_t row = script_step++;
      if (row > 16) {
        plain_end(io);
        return;
      }
      play_row(queue, kEffect2Rows[row], timer);
      return;
    }
    // The start sets counter 2, so the seven rows run twice, with the start note replayed between
    // the passes.
    case 3: {
      const std::uint8_t row = script_step++;
      if (row > 6) {
        --counter;
        script_step = 0;
        if (counter == 0) {
          plain_end(io);
        } else {
          play_note(queue, kStarts[3].first.registers, kStarts[3].first.frames, timer);
        }
        return;
      }
      play_row(queue, kEffect3Rows[row], timer);
      return;
    }
    case 4:
    case 7:
    case 9: {
      // Two falling or rising sweeps; the second at a lower output level.
      struct Sweep {
        std::uint8_t halfway;  // counter value at which the second sweep begins
        std::uint16_t start;   // frequency of each sweep's start
        WaveTuple second;      // the second sweep's note
        std::uint8_t frames;   // its timer
        int delta;             // frequency change per frame
      };
      static constexpr Sweep kSweeps[] = {
          {18, 0x100, {0x80, 0x00, 0x60, 0x00, 0x81}, 2, 80},   // effect 4
          {24, 0x200, {0x80, 0x00, 0x40, 0x00, 0x82}, 2, 16},   // effect 7
          {16, 0x600, {0x80, 0x00, 0x40, 0x00, 0x86}, 1, -12},  // effect 9
      };
      // Effect 4 uses the first entry, 7 the second, and any other id here (9) the third.
      const Sweep& sweep = kSweeps[active_id == 4 ? 0 : active_id == 7 ? 1 : 2];
      // The counter drops once per action. For effect 4, starting at 36, the frequency rises by 80
      // on each of 17 frames from 0x100 to 0x650. At 18 it restarts at 0x100 with the
      // quarter-level note, and it ends softly at 0.
      --counter;
      if (counter == sweep.halfway) {
        // Resetting the field keeps it equal to the period the note writes, so later deltas
        // continue from the note and not from the end of the first sweep.
        frequency = sweep.start;
        play_note(queue, sweep.second, sweep.frames, timer);
      } else if (counter == 0) {
        soft_end(io);
      } else {
        add_frequency(io, sweep.delta);
      }
      return;
    }
    // Sixteen deltas two frames apart. At step 16 a pass ends: the effect either ends softly or
    // restarts at 0x6C0 with a quarter-level note, where the first pass began at full level.
    case 5: {
      const std::uint8_t b = script_step++;
      if (b == 16) {
        --counter;
        if (counter == 0) {
          soft_end(io);
          return;
        }
        script_step = 0;
        frequency = 0x6C0;
        play_note(queue, {0x80, 0x10, 0x60, 0xC0, 0x86}, 2, timer);
        return;
      }
      timer = 2;
      add_frequency(io, kDeltas5[b]);
      return;
    }
    // Actions 1 and 2 play the two later notes chosen by the flag that start flipped; action 3
    // ends the effect.
    case 6: {
      ++script_step;
      if (script_step == 3) {
        plain_end(io);
        return;
      }
      const TimedTuple& row =
          alternation != 0 ? kEffect6HalfRows[script_step - 1] : kEffect6FullRows[script_step - 1];
      play_note(queue, row.registers, row.frames, timer);
      return;
    }
    // Effect 8 steps every frame through 28 deltas, then replays its note at quarter level until
    // counter runs out.
    case 8: {
      const std::uint8_t b = script_step++;
      if (b == 28) {
        --counter;
        if (counter == 0) {
          soft_end(io);
          return;
        }
        script_step = 0;
        frequency = 0x758;
        play_note(queue, {0x80, 0x00, 0x60, 0x58, 0x87}, 2, timer);
        return;
      }
      timer = 1;
      add_frequency(io, kDeltas8[b]);
      return;
    }
    // Steps 0-9 add kDeltas10. At step 10, effects 10 and 11 end softly, while effect 12, started
    // with counter 2, replays its start note at 0x400 once and ends after the second pass.
    case 10:
    case 11:
    case 12: {
      const std::uint8_t b = script_step++;
      if (b == 10) {
        if (active_id == 12) {
          // Only effect 12 reads the counter; 10 and 11 do not set it at start.
          --counter;
          if (counter != 0) {
            script_step = 0;
            frequency = 0x400;
            play_note(queue, {0x80, 0x00, 0x40, 0x00, 0x84}, 1, timer);
            return;
          }
        }
        soft_end(io);
        return;
      }
      add_frequency(io, kDeltas10[b]);
      return;
    }
    // Timer 2 is set before the branch, so the delta steps keep a two-frame pace; the soft end
    // then sets it to 0.
    case 13: {
      timer = 2;
      const std::uint8_t b = script_step++;
      if (b == 10) {
        --counter;
        if (counter == 0) {
          soft_end(io);
          return;
        }
        script_step = 0;
        frequency = 0x300;
        play_note(queue, {0x80, 0x00, 0x60, 0x00, 0x83}, 2, timer);
        return;
      }
      add_frequency(io, kDeltas13[b]);
      return;
    }
    // Ends on its first action, when the start note's 6-frame timer has run down.
    case 14:
      plain_end(io);
      return;
    // With counter 3 from start, the first boundary restarts at half level (0x40), the second at
    // quarter level (0x60), and the third ends softly. Each restart begins at index 4 and 0x5A0.
    case 15: {
      timer = 2;
      const std::uint8_t b = script_step++;
      if (b == 20) {
        --counter;
        if (counter == 0) {
          soft_end(io);
          return;
        }
        script_step = 4;
        frequency = 0x5A0;
        const std::uint8_t level = counter == 1 ? 0x60 : 0x40;
        play_note(queue, {0x80, 0x00, level, 0xA0, 0x85}, 2, timer);
        return;
      }
      add_frequency(io, kDeltas15[b]);
      return;
    }
    // Counter 8 gives seven falling steps, then a plain end. Example for effect 16: 0x500 minus 7
    // × 160 leaves 0xA0.
    case 16:
    case 17:
      --counter;
      if (counter == 0) {
        plain_end(io);
        return;
      }
      add_frequency(io, active_id == 16 ? -160 : -64);
      return;
    // Plays six rows once, then ends.
    case 18: {
      const std::uint8_t row = script_step++;
      if (row > 5) {
        plain_end(io);
        return;
      }
      play_row(queue, kEffect18Rows[row], timer);
      return;
    }
    // At index 8, while passes remain, the frame plays index 0 instead and continues at index 1.
    // Counter 7 gives six short passes over indices 0-7, then one full pass through index 15, then
    // a soft end at 16.
    case 20: {
      std::uint8_t b = script_step++;
      if (b == 16) {
        soft_end(io);
        return;
      }
      if (b == 8) {
        --counter;
        if (counter != 0) {
          script_step = 1;
          b = 0;
        }
      }
      add_frequency(io, kDeltas20[b]);
      return;
    }
    // Effect 24 plays exactly as 21; only its start condition differs.
    case 21:
    case 24: {
      const std::uint8_t row = script_step++;
      if (row > 4) {
        plain_end(io);
        return;
      }
      play_row(queue, kEffect21Rows[row], timer);
      return;
    }
    // Alternates -22 and +17 on every frame, starting from counter 10. Each boundary lowers the
    // counter: 9-6 and 4-1 wrap to index 0, 5 replays the start note at 0x6C0 and step 0, and 0
    // ends the effect.
    case 22: {
      std::uint8_t b = script_step++;
      if (b == 2) {
        --counter;
        if (counter == 5) {
          script_step = 0;
          frequency = 0x6C0;
          play_note(queue, kStarts[22].first.registers, kStarts[22].first.frames, timer);
          return;
        }
        if (counter == 0) {
          plain_end(io);
          return;
        }
        script_step = 1;
        b = 0;
      }
      add_frequency(io, kDeltas22[b]);
      return;
    }
    // Every action waits two frames. Counter 7 gives seven passes of +32 and -24 before the soft
    // end.
    case 23: {
      timer = 2;
      std::uint8_t b = script_step++;
      if (b == 2) {
        --counter;
        if (counter == 0) {
          soft_end(io);
          return;
        }
        script_step = 1;
        b = 0;
      }
      add_frequency(io, kDeltas23[b]);
      return;
    }
    // An id with no case clears active_id without queuing anything, so later steps return at once.
    default:
      active_id = 0;
      return;
  }
}

}  // namespace orv2::audio::effects

/*
 * Plays the noise channel's sound effects as scripts of register writes appended to a queue, one
 * call per frame. start writes an effect's first register tuple from kStarts and sets the frame
 * timer. step counts that timer down each frame; when it reaches 0, act advances script_step and
 * either writes the next row of the effect's table with a new timer or ends the effect. The only
 * state carried between frames is the effect's own fields. Effect 3, the drum hit, bypasses the
 * timer and finishes on the frame after its start.
 */
#include "core/audio/effects/noise_effect.hpp"

#include <array>

#include "core/audio/effects/effect_timer.hpp"

namespace orv2::audio::effects {
namespace {

namespace noise_index = queues::noise_index;

// Register values in hexadecimal; timers in frames, in decimal.
struct NoiseTuple {
  std::uint8_t length;      // length load
  std::uint8_t envelope;    // volume (bits 4-7), direction, pace
  std::uint8_t polynomial;  // clock shift (bits 4-7), width (3), divisor (0-2)
  std::uint8_t control;     // length enable (6), retrigger (7)
};

struct TimedTuple {
  NoiseTuple registers;
  std::uint8_t frames;  // timer after the write
};

// Starts by id (index 0 unused).
//  first tuple (length envelope polynomial control) / timer
constexpr std::array<TimedTuple, 12> kStarts = {{
    {{0x00, 0x00, 0x00, 0x00}, 0},  // 0
    {{0x3A, 0x40, 0x70, 0xC0}, 2},  // 1
    {{0x2F, 0x49, 0x35, 0xC0}, 4},  // 2
    {{0x3B, 0x80, 0x07, 0xC0}, 1},  // 3
    {{0x3C, 0x81, 0x00, 0xC0}, 6},  // 4
    {{0x00, 0x86, 0x57, 0x80}, 5},  // 5
    {{0x00, 0x20, 0x15, 0x80}, 2},  // 6
    {{0x3B, 0xA0, 0x20, 0xC0}, 2},  // 7
    {{0x00, 0x80, 0x3C, 0x80}, 3},  // 8
    {{0x00, 0x80, 0x24, 0x80}, 4},  // 9
    {{0x00, 0x80, 0x65, 0x80}, 8},  // 10
    {{0x2F, 0x0A, 0x35, 0xC0}, 4},  // 11
}};

// Rows by step value (row 1 first).
constexpr std::array<TimedTuple, 7> kEffect1Rows = {{
    {{0x3A, 0x90, 0x50, 0xC0}, 2},
    {{0x3A, 0xE0, 0x30, 0xC0}, 2},
    {{0x3A, 0xE0, 0x30, 0xC0}, 2},
    {{0x3A, 0x90, 0x50, 0xC0}, 2},
    {{0x3A, 0x90, 0x50, 0xC0}, 2},
    {{0x3A, 0x40, 0x70, 0xC0}, 2},
    {{0x3A, 0x40, 0x70, 0xC0}, 2},
}};
constexpr std::array<TimedTuple, 5> kEffect6Rows = {{
    {{0x00, 0x30, 0x17, 0x80}, 2},
    {{0x00, 0x50, 0x25, 0x80}, 2},
    {{0x00, 0x70, 0x27, 0x80}, 3},
    {{0x00, 0xA0, 0x35, 0x80}, 3},
    {{0x00, 0xD1, 0x37, 0x80}, 12},
}};
constexpr std::array<TimedTuple, 4> kEffect8Rows = {{
    {{0x00, 0x70, 0x3D, 0x80}, 3},
    {{0x00, 0x60, 0x3E, 0x80}, 3},
    {{0x00, 0x50, 0x3F, 0x80}, 3},
    {{0x00, 0x40, 0x4C, 0x80}, 3},
}};
constexpr std::array<TimedTuple, 7> kEffect11Rows = {{
    {{0x2F, 0x09, 0x45, 0xC0}, 5},
    {{0x2F, 0x0A, 0x34, 0xC0}, 4},
    {{0x2F, 0x09, 0x45, 0xC0}, 5},
    {{0x2F, 0x0A, 0x33, 0xC0}, 4},
    {{0x2F, 0x09, 0x45, 0xC0}, 5},
    {{0x2F, 0x0A, 0x32, 0xC0}, 4},
    {{0x2F, 0x09, 0x45, 0xC0}, 5},
}};

// Polynomial-only rows: polynomial with control, and the timer.
struct PolynomialRow {
  std::uint8_t polynomial;  // clock shift, width, divisor
  std::uint8_t control;     // length enable (6), retrigger (7)
  std::uint8_t frames;      // timer after the write
};
constexpr std::array<PolynomialRow, 7> kEffect5Rows = {{
    {0x55, 0x80, 5},
    {0x47, 0x80, 4},
    {0x45, 0x80, 4},
    {0x37, 0x80, 3},
    {0x35, 0x80, 3},
    {0x27, 0x80, 2},
    {0x25, 0x80, 64},
}};
constexpr std::array<PolynomialRow, 3> kEffect9Rows = {{{0x26, 0x80, 4}, {0x34, 0x80, 4}, {0x36, 0xC0, 4}}};
constexpr std::array<PolynomialRow, 6> kEffect10Rows = {{
    {0x64, 0x80, 8},
    {0x57, 0x80, 10},
    {0x64, 0x80, 8},
    {0x65, 0x80, 12},
    {0x66, 0x80, 14},
    {0x67, 0x80, 16},
}};

// Effect 2, steps 1-11: polynomial; effect 8, steps 5-9: polynomial.
constexpr std::array<std::uint8_t, 11> kEffect2Polynomials = {0x35, 0x34, 0x34, 0x33, 0x33, 0x32,
                                                              0x32, 0x31, 0x31, 0x30, 0x30};
constexpr std::array<std::uint8_t, 5> kEffect8Polynomials = {0x3C, 0x3D, 0x3E, 0x3F, 0x4C};

// What the drum hit (effect 3) leaves on its second frame.
constexpr NoiseTuple kDrumTail = {0x00, 0x42, 0x02, 0xC0};
// The silence written before effects 8 and 10 end.
constexpr NoiseTuple kSilence = {0x00, 0x00, 0x00, 0x00};

void write(std::vector<queues::RegWrite>& queue, std::uint8_t index, std::uint8_t value) {
  queue.push_back(queues::RegWrite{index, value});
}

// Control is written last because it carries the retrigger bit, so a trigger in it comes after the
// length, envelope and polynomial it should start from.
void write_tuple(std::vector<queues::RegWrite>& queue, const NoiseTuple& tuple) {
  write(queue, noise_index::kLength, tuple.length);
  write(queue, noise_index::kEnvelope, tuple.envelope);
  write(queue, noise_index::kPolynomial, tuple.polynomial);
  write(queue, noise_index::kControl, tuple.control);
}

// Length and envelope keep the values the last full tuple wrote. Control is still written, so a
// row whose control has bit 7 set restarts the channel with the new polynomial.
void write_polynomial(std::vector<queues::RegWrite>& queue, const PolynomialRow& row, std::uint8_t& timer) {
  write(queue, noise_index::kPolynomial, row.polynomial);
  write(queue, noise_index::kControl, row.control);
  timer = row.frames;
}

void play(std::vector<queues::RegWrite>& queue, const TimedTuple& row, std::uint8_t& timer) {
  write_tuple(queue, row.registers);
  timer = row.frames;
}

}  // namespace

// Id 0 and ids past the table are ignored and nothing is written. Effects 4 and 7 are not
// restarted while they are already running. Any other id starts over, including the running one.
void NoiseEffect::start(std::vector<queues::RegWrite>& queue) {
  if (id == 0 || id >= kStarts.size()) {
    return;
  }
  if ((id == 4 || id == 7) && active_id == id) {
    return;
  }
  if (id == 3) {
    // The drum hit keeps the step and leaves no end bookkeeping.
    active_id = id;
    // kStarts[3] overwrites the timer with 1. script_step keeps the interrupted effect's value.
    play(queue, kStarts[3], timer);
    return;
  }
  active_id = id;
  timer = 0;
  // act increments script_step before using it, so the first action handles step 1 and reads table
  // index 0.
  script_step = 0;
  play(queue, kStarts[id], timer);
}

void NoiseEffect::step(std::vector<queues::RegWrite>& queue) {
  if (active_id == 0) {
    return;
  }
  // The drum hit ignores its timer. The frame after its start writes kDrumTail and goes idle
  // without calling end, so timer, script_step and counter keep their values.
  if (active_id == 3) {
    active_id = 0;
    write_tuple(queue, kDrumTail);
    return;
  }
  // effect_due decrements the byte timer and acts only when it reaches 0. A timer of 2 set at
  // start means no action on the next frame and an action on the one after. A timer of 0 would
  // wrap to 255 and delay the action by 256 frames.
  if (effect_due(timer, false)) act(queue);
}

// No registers are written, so the channel keeps the last values the script wrote.
void NoiseEffect::end() {
  active_id = 0;
  timer = 0;
  script_step = 0;
  counter = 0;
}

// The effect's action when its timer runs out.
void NoiseEffect::act(std::vector<queues::RegWrite>& queue) {
  // s runs 1, 2, ... and table rows are read at s - 1. Each case ends on the first step past its
  // table.
  ++script_step;
  const std::uint8_t s = script_step;
  switch (active_id) {
    case 1:
      if (s == 8) {
        end();
      } else {
        play(queue, kEffect1Rows[s - 1], timer);
      }
      return;
    case 2:
      if (s == 12) {
        end();
      } else {
        // Odd steps use envelope 0x20 and even steps 0x49, with the next polynomial from the
        // table. Step 1 writes 2F 20 35 C0 and step 2 writes 2F 49 34 C0, each 4 frames apart.
        write_tuple(queue, {0x2F, static_cast<std::uint8_t>((s & 1) != 0 ? 0x20 : 0x49),
                            kEffect2Polynomials[s - 1], 0xC0});
        timer = 4;
      }
      return;
    // Effect 4 has no script: its first action, 6 frames after the start, ends it.
    case 4:
      end();
      return;
    case 5:
      if (s == 8) {
        end();
      } else {
        // Row 7 sets a 64-frame timer, so its sound holds that long before step 8 ends the effect.
        write_polynomial(queue, kEffect5Rows[s - 1], timer);
      }
      return;
    case 6:
      if (s == 6) {
        end();
      } else {
        play(queue, kEffect6Rows[s - 1], timer);
      }
      return;
    case 7:
      if (s == 2) {
        end();
      } else {
        // Effect 7 writes one more tuple on step 1 and ends on step 2, four frames later.
        play(queue, {{0x39, 0x40, 0x20, 0xC0}, 4}, timer);
      }
      return;
    case 8:
      if (s == 10) {
        // end writes nothing, so the all-zero tuple is written here first.
        write_tuple(queue, kSilence);
        end();
      } else if (s <= 4) {
        play(queue, kEffect8Rows[s - 1], timer);
      } else {
        // Steps 5-9 keep row 4's length and write envelope 0x20 with the next polynomial, read
        // from index 0 at step 5.
        write(queue, noise_index::kEnvelope, 0x20);
        write(queue, noise_index::kPolynomial, kEffect8Polynomials[s - 5]);
        write(queue, noise_index::kControl, 0x80);
        timer = 3;
      }
      return;
    case 9:
      if (s == 12) {
        // Steps 4 and 8 rewrite the full tuple with a new envelope, 0x40 and then 0x10. The other
        // steps cycle by (s - 1) % 4, so steps 1-3, 5-7 and 9-11 each read rows 0-2.
        end();
      } else if (s == 4 || s == 8) {
        write_tuple(queue, {0x2F, static_cast<std::uint8_t>(s == 4 ? 0x40 : 0x10), 0x24, 0x80});
        timer = 4;
      } else {
        write_polynomial(queue, kEffect9Rows[(s - 1) % 4], timer);
      }
      return;
    case 10:
      if (s == 7) {
        write_tuple(queue, kSilence);
        end();
      } else {
        write_polynomial(queue, kEffect10Rows[s - 1], timer);
      }
      return;
    case 11:
      if (s == 8) {
        end();
      } else {
        play(queue, kEffect11Rows[s - 1], timer);
      }
      return;
    // Any other running id stops without writing anything.
    default:
      end();
      return;
  }
}

}  // namespace orv2::audio::effects

/*
 * Moves five flying hazards along fixed curves by adding per-step pixel counts from constant
 * tables to x and y, keeping step indices and leg or quarter state in the slot's bytes. Each
 * behaviour uses phase 0 to set flags and call face_target, then uses later phases for legs,
 * quarters or sides, changing phase when one runs out. Phases past each range, and in two of them
 * indices past a table, go to note_unported and move nothing.
 */
#include "core/objects/enemies/curve_fliers.hpp"

#include <array>
#include <optional>
#include <span>

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

// The long pendulum X tables end on this mark, which closes a quarter. In the loop block entries 0
// and 21 hold it, but both loop indices stay within 1 to 20.
constexpr std::uint8_t kEndMark = 0x80;

// The loop flier's five step tables, one block in this order, 22 entries each; entries 0 and 21
// are end marks. Rows: V1 rise/sink of legs 1-4, H1 across of legs 1-2, H2 across of legs 3-4,
// V2 sink/rise of legs 5-8, H3 across of legs 5-8.
constexpr std::size_t kLoopRow = 22;
// Read as row * 22 + index: row kH2 at index 5 is entry 49, a step of 2.
constexpr std::array<std::uint8_t, 5 * kLoopRow> kLoopBlock = {
    0x80, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0x80,  // V1
    0x80, 0, 0, 0, 1, 0, 1, 1, 1, 1, 2, 1, 1, 2, 2, 1, 2, 2, 2, 2, 2, 0x80,  // H1
    0x80, 1, 2, 2, 2, 2, 1, 2, 2, 1, 1, 2, 1, 1, 1, 1, 0, 1, 0, 0, 1, 0x80,  // H2
    0x80, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 2, 3, 2, 2, 2, 0, 0x80,  // V2
    0x80, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 0x80,  // H3
};
enum LoopRow : std::size_t { kV1, kH1, kH2, kV2, kH3 };
constexpr std::uint8_t kLegSteps = 20;
constexpr std::size_t kByteLoopV = 24, kByteLoopH = 25;
// The fliers' picture cycle: base, base+1, base, base+2.
constexpr std::array<std::int8_t, 4> kFlapCycle = {-2, 1, -1, 2};

// Gentle wave: one quarter rises or sinks 16 pixels in 12 steps.
constexpr std::array<std::uint8_t, 13> kWaveSpeedUp = {0, 0, 1, 1, 1, 2, 1, 2, 2, 1, 2, 3, 2};
constexpr std::array<std::uint8_t, 13> kWaveSlowDown = {3, 2, 1, 2, 2, 1, 2, 1, 1, 1, 0, 0, 0};
constexpr std::uint8_t kWaveQuarterSteps = 12;
constexpr std::size_t kByteQuarter = 24;

// Steep wave: each half adds one pixel to every step of a 21-step table.
constexpr std::array<std::uint8_t, 22> kSteepRise = {3, 2, 3, 3, 2, 3, 3, 3, 2, 3, 2,
                                                     1, 2, 2, 1, 2, 1, 1, 1, 0, 0, 0};
constexpr std::uint8_t kSteepHalfSteps = 21;
constexpr std::size_t kByteSinking = 24;

// A pendulum's four step tables: X1/Y1 from the bottom up to an end, X2/Y2 from an end down.
struct PendulumTables {
  std::span<const std::uint8_t> x1, y1, x2, y2;
};
constexpr std::array<std::uint8_t, 37> kLongX1 = {4, 4, 4, 4, 3, 3, 3, 2, 3, 2, 2, 2, 2, 2, 2, 1, 2, 2, 1,
                                                  2, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, kEndMark};
constexpr std::array<std::uint8_t, 36> kLongY1 = {0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 2, 2, 2, 2, 2,
                                                  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 0, 0, 0, 0, 0};
constexpr std::array<std::uint8_t, 37> kLongX2 = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 2, 1, 2,
                                                  2, 1, 2, 2, 2, 2, 2, 2, 3, 2, 3, 3, 3, 4, 4, 4, 4, kEndMark};
constexpr std::array<std::uint8_t, 36> kLongY2 = {0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                                  2, 2, 2, 2, 2, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 0};
constexpr std::array<std::uint8_t, 32> kShortX1 = {4, 4, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1,
                                                   1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<std::uint8_t, 32> kShortY1 = {0, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 2, 1, 2, 2,
                                                   2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<std::uint8_t, 32> kShortX2 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                                                   1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 4, 4};
constexpr std::array<std::uint8_t, 32> kShortY2 = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                                   2, 2, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 0};
constexpr PendulumTables kLongPendulum = {kLongX1, kLongY1, kLongX2, kLongY2};
constexpr PendulumTables kShortPendulum = {kShortX1, kShortY1, kShortX2, kShortY2};

// Square patrol: byte 24 the side length, byte 25 the distance left on this side, byte 16 the
// direction chosen at the start (1: anticlockwise).
constexpr std::size_t kByteSide = 24;
constexpr std::size_t kByteSideLeft = 25;
constexpr std::uint8_t kSide = 48;
constexpr std::uint8_t kAcrossSprite = 116, kUpSprite = 118, kDownSprite = 120;

// One loop-flier table entry, or none past the end of the block.
std::optional<std::uint8_t> loop_step(LoopRow row, std::uint8_t index) {
  const std::size_t at = row * kLoopRow + index;
  if (at >= kLoopBlock.size()) return std::nullopt;
  return kLoopBlock[at];
}

}  // namespace

// There are eight legs of 20 steps. Phases 1 and 2 rise, reading V1 and H1 forward; 3 and 4 sink,
// reading V1 backward and H2 forward, and then the facing flips. Phases 5 and 6 sink, reading V2
// and H3 forward, and 7 and 8 rise, reading both backward. Phase 7 then continues as 2 and 8 as 1,
// which keeps the direction of travel: phases 7 and 2 both fly right.
void loop_flier(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& v = s.byte(kByteLoopV);
  std::uint8_t& h = s.byte(kByteLoopH);
  if (s.phase == 0) {
    s.flags = 0x48;
    face_target(world, s);
    v = 1;
    h = 1;
    return;
  }
  if (s.phase > 8) {
    world.note_unported(run.key);
    return;
  }
  // A false result from four_step_cycle ends the run before any movement.
  if (fourth_run(world) && !four_step_cycle(world, s, kFlapCycle, run.key)) return;
  if (!even_run(world)) return;
  const std::uint8_t phase = s.phase;
  // Odd phases fly left in the first half of the loop and right in the second.
  const bool odd = (phase & 1) != 0;
  const LoopRow vertical = phase <= 4 ? kV1 : kV2;
  const LoopRow across = phase <= 2 ? kH1 : phase <= 4 ? kH2 : kH3;
  const auto dy = loop_step(vertical, v);
  const auto dx = loop_step(across, h);
  if (!dy || !dx) {
    world.note_unported(run.key);
    return;
  }
  // It rises in phases 1, 2, 7 and 8 and sinks in phases 3 to 6.
  const bool rising = phase <= 2 || phase >= 7;
  shift_y(s, rising ? -*dy : *dy);
  const bool left = phase <= 4 ? odd : !odd;
  shift_x(s, left ? -*dx : *dx);
  switch (phase) {
    case 1:
    case 2:
      // v stops at 20 while h counts 20 steps, so the leg reads V1 entries 1 to 20 once each and
      // leaves v at 20 for the backward read in phases 3 and 4.
      if (v < kLegSteps) ++v;
      if (++h == kLegSteps + 1) {
        h = 1;
        s.phase = lo8(phase + 2);
      }
      return;
    case 3:
    case 4:
      if (v > 1) --v;
      if (++h == kLegSteps + 1) {
        h = 1;
        if (phase == 4) v = 1;
        s.phase = lo8(phase + 2);
        s.byte(kByteCycle) = 0;
        s.flip_b ^= kFacesRight;
      }
      return;
    case 5:
    case 6:
      v = v == kLegSteps ? 1 : lo8(v + 1);
      if (++h == kLegSteps + 1) {
        // Both start at 20 so that phases 7 and 8 replay V2 and H3 from entry 20 down to 1.
        v = h = kLegSteps;
        s.phase = lo8(phase + 2);
      }
      return;
    default:
      if (v > 1) --v;
      if (--h == 0) {
        v = h = 1;
        s.phase = phase == 7 ? 2 : 1;
      }
  }
}

// Each of the four quarters is 12 moves, one pixel across per move. Only entries 0 to 11 of the
// wave tables are read, since i resets at 12, and each table's first twelve sum to 16. Up 16, down
// 16, down 16, up 16 brings it back to its starting height.
void gentle_wave_flier(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    face_target(world, s);
    s.flags = 0x48;
    return;
  }
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  // The picture toggles on eighth runs, including runs that then move nothing.
  if (eighth_run(world)) s.sprite ^= 1;
  if (!even_run(world)) return;
  std::uint8_t& i = s.byte(kByteStep);
  if (i > kWaveQuarterSteps) {
    world.note_unported(run.key);
    return;
  }
  shift_x(s, s.phase == 1 ? -1 : 1);
  std::uint8_t& quarter = s.byte(kByteQuarter);
  // Up slowing, down speeding up, down slowing, up speeding up.
  switch (quarter & 3) {
    case 0:
      shift_y(s, -kWaveSlowDown[i]);
      break;
    case 1:
      shift_y(s, kWaveSpeedUp[i]);
      break;
    case 2:
      shift_y(s, kWaveSlowDown[i]);
      break;
    default:
      shift_y(s, -kWaveSpeedUp[i]);
  }
  if (++i != kWaveQuarterSteps) return;
  i = 0;
  quarter = lo8((quarter + 1) & 3);
}

// Each half is 21 moves of 2 pixels across. The vertical step is one more than the table entry for
// the move, so a rising half lifts 21 + 40 = 61 pixels using kSteepRise's first 21 entries;
// sinking halves read kFallSteps instead.
void steep_wave_flier(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // The picture toggles every fourth run, in phase 0 as well.
  if (fourth_run(world)) s.sprite ^= 1;
  if (s.phase == 0) {
    s.flags = 0x4D;
    s.flip_c = 0x10;
    face_target(world, s);
    return;
  }
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  if (!even_run(world)) return;
  shift_x(s, s.phase == 1 ? -2 : 2);
  std::uint8_t& n = s.byte(kByteStep);
  std::uint8_t& sinking = s.byte(kByteSinking);
  int step = 1;
  if (n <= 21) step += sinking != 0 ? kFallSteps[n] : kSteepRise[n];
  shift_y(s, sinking != 0 ? step : -step);
  if (++n != kSteepHalfSteps) return;
  // n counts 0 to 20 and resets on reaching 21, and the sinking flag flips for the other half.
  n = 0;
  sinking ^= 1;
}

// Phases 1 and 4 move left and 2 and 3 move right. The quarters run 1, 3, 2, 4, 1: up to the left
// end, down, up to the right end, down again. Long tables give 36 moves a quarter and short ones
// 32, and each Y table sums to 48 (long) or 32 (short), so every fall undoes the rise before it.
void pendulum(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  const PendulumTables& t = run.args.flag != 0 ? kShortPendulum : kLongPendulum;
  if (fourth_run(world)) walk_cycle_step(s.byte(kByteCycle), s.sprite);
  if (s.phase == 0) {
    s.flags = 0x48;
    face_target(world, s);
    s.flip_c = 0x10;
    return;
  }
  if (s.phase > 4) {
    world.note_unported(run.key);
    return;
  }
  // Phases 1 and 2 rise to the left and right ends, 3 and 4 fall back to the bottom.
  const bool rising = s.phase <= 2;
  const std::span<const std::uint8_t> across = rising ? t.x1 : t.x2;
  const std::span<const std::uint8_t> up_down = rising ? t.y1 : t.y2;
  std::uint8_t& n = s.byte(kByteStep);
  // The short X tables carry no end mark and end on the size check; the long ones end on the mark
  // after 36 moves.
  if (n >= across.size() || across[n] == kEndMark) {
    // The quarter ends on this run, which moves nothing.
    constexpr std::array<std::uint8_t, 5> kNextQuarter = {0, 3, 4, 2, 1};
    s.phase = kNextQuarter[s.phase];
    n = 0;
    return;
  }
  const int dy = n < up_down.size() ? up_down[n] : 0;
  const bool left = s.phase == 1 || s.phase == 4;
  shift_x(s, left ? -across[n] : across[n]);
  shift_y(s, rising ? -dy : dy);
  ++n;
}

// The patrol starts mid-side with 24 moves left, then turns after every 48. With byte 16 not 1 the
// sides go left, up, right, down (phases 1, 4, 2, 3); with 1 they go left, down, right, up. flip_b
// is set to kFacesRight on entering phase 2 and cleared on leaving it.
void square_patrol(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (even_run(world)) s.sprite ^= 1;
  if (s.phase == 0) {
    s.flags = 0x4D;
    s.byte(kByteSide) = kSide;
    s.byte(kByteSideLeft) = kSide / 2;
    face_target(world, s);
    // Stores the phase as it stands after face_target, so a start in phase 1 later reads as
    // anticlockwise.
    s.byte(kByteStep) = s.phase;
    return;
  }
  if (s.phase > 4) {
    world.note_unported(run.key);
    return;
  }
  const bool clockwise = s.byte(kByteStep) != 1;
  switch (s.phase) {
    case 1:
      shift_x(s, -1);
      break;
    case 2:
      shift_x(s, 1);
      break;
    case 3:
      shift_y(s, 1);
      break;
    default:
      shift_y(s, -1);
  }
  std::uint8_t& left = s.byte(kByteSideLeft);
  // Counting 48 down to 1, with the move made first, gives 48 moves per side; the first side,
  // counted from 24, gives 24.
  if (left != 1) {
    left = lo8(left - 1);
    return;
  }
  left = s.byte(kByteSide);
  switch (s.phase) {
    case 1:
      s.phase = clockwise ? 4 : 3;
      s.sprite = clockwise ? kUpSprite : kDownSprite;
      return;
    case 2:
      s.flip_b = 0;
      s.phase = clockwise ? 3 : 4;
      s.sprite = clockwise ? kDownSprite : kUpSprite;
      return;
    case 3:
      s.sprite = kAcrossSprite;
      if (clockwise) {
        s.phase = 1;
      } else {
        s.flip_b = kFacesRight;
        s.phase = 2;
      }
      return;
    default:
      s.sprite = kAcrossSprite;
      if (clockwise) {
        s.flip_b = kFacesRight;
        s.phase = 2;
      } else {
        s.phase = 1;
      }
  }
}

}  // namespace orv2::objects::enemies

/*
 * Drives a boss around a fixed lap of 29 legs, phases 3 to 31, with one entry in kLegs per phase.
 * circuit_boss runs once per frame: a hit sends it into the hurt phase, the waiting phase starts
 * the lap once level_time is 0, and the hurt and beaten phases are handled on their own. Any other
 * phase advances the walk picture every fourth frame, takes one circuit_step and requests the
 * running sounds. circuit_step moves the boss according to the leg's kind and calls end_leg when
 * the leg's distance, wait or curve runs out; end_leg applies the leg's LegEnd and advances the
 * phase, wrapping 31 back to 3. Bytes 24 and 25, the timer and the step byte carry each leg's
 * remaining distance, wait and curve index between frames, so every leg depends on the end of the
 * leg before it to load them.
 */
#include "core/objects/bosses/circuit.hpp"

#include <array>
#include <optional>
#include <span>

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses {

namespace {

// phase - kFirstLeg is the index into kLegs, so phases above kLastLeg are rejected in circuit_boss
// before the table is read.
constexpr std::uint8_t kFirstLeg = 3;
constexpr std::uint8_t kLastLeg = 31;
constexpr std::uint8_t kFightFlags = 0x45;
constexpr std::uint8_t kStompPicture = 0x4A;
// Number of hurt runs after a stomp; the test sees the boss return to its leg 48 runs later.
constexpr std::uint8_t kStompTime = 48;
// Byte 25 distance for leg 3 on the first lap only: at step -2, 36 pixels take 18 runs. On later
// laps leg 31's end reloads it with 36 and adds a 64-run wait.
constexpr std::uint8_t kFirstRun = 36;
// The boss always draws with its second palette.
constexpr std::uint8_t kPalette = 0x10;
constexpr std::uint8_t kBehindScenery = 0x80;
constexpr std::uint8_t kRunningSound = 7;
constexpr std::uint8_t kRumbleSound = 3;

// --- Curves: per run a vertical and a horizontal step; the vertical list ends at kCurveEnd ---
constexpr std::uint8_t kCurveEnd = 0x80;
// Each vertical list ends in kCurveEnd, and each horizontal list has one entry per non-marker
// vertical entry. kC1 adds 80 on the vertical axis and 24 on the horizontal axis over 25 moving
// runs. kC2's horizontal list also ends in the marker at the same index, which lets kC2Swapped use
// it as a vertical list.
constexpr std::array<std::uint8_t, 26> kC1V = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4,
                                               4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, kCurveEnd};
constexpr std::array<std::uint8_t, 25> kC1H = {2, 2, 2, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1,
                                               1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
constexpr std::array<std::uint8_t, 13> kC2V = {3, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0, 0, kCurveEnd};
constexpr std::array<std::uint8_t, 13> kC2H = {0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, kCurveEnd};
constexpr std::array<std::uint8_t, 17> kC3V = {0, 1, 1, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, kCurveEnd};
constexpr std::array<std::uint8_t, 16> kC3H = {2, 2, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 0, 0};
constexpr std::array<std::uint8_t, 12> kC4V = {3, 2, 3, 2, 2, 2, 1, 0, 1, 0, 0, kCurveEnd};
constexpr std::array<std::uint8_t, 11> kC4H = {0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr std::array<std::uint8_t, 12> kC5V = {0, 0, 1, 0, 1, 2, 2, 2, 3, 2, 3, kCurveEnd};
constexpr std::array<std::uint8_t, 11> kC5H = {1, 2, 2, 2, 2, 2, 2, 1, 1, 1, 0};

// v is read first at each index; h is read only while v has not reached its marker.
struct Curve {
  std::span<const std::uint8_t> v, h;
};
constexpr Curve kC1{kC1V, kC1H};
constexpr Curve kC2{kC2V, kC2H};
// C2 with its lists exchanged: C2's horizontal list (with its end marker) is the vertical one.
constexpr Curve kC2Swapped{kC2H, kC2V};
constexpr Curve kC3{kC3V, kC3H};
constexpr Curve kC4{kC4V, kC4H};
constexpr Curve kC5{kC5V, kC5H};

// What a leg sets when it ends (a new picture restarts the picture cycle).
struct LegEnd {
  std::optional<std::uint8_t> sprite{}, flags{}, flip_a{}, flip_b{}, b24{}, b25{}, b28{};
  std::int8_t dx = 0;
};

enum class LegKind : std::uint8_t {
  kStraightX,  // screen_x moves by step, byte 25 counts the distance
  kStraightY,  // screen_y moves by step, byte 24 counts the distance
  kWaitThenX,  // byte 28 counts down first, then as kStraightX
  kCurve,      // a curve with its directions
};

// step is used only by straight legs and curve only by curve legs. v_sign and h_sign multiply the
// curve entries, which are unsigned, to set the direction.
struct Leg {
  LegKind kind;
  std::int8_t step;       // straight legs: pixels per run
  const Curve* curve;     // curve legs
  std::int8_t v_sign, h_sign;
  LegEnd end;
};

// These helpers zero the fields a kind does not use, so each table row reads as the move followed
// by what its end sets.
constexpr Leg wait_x(std::int8_t step, LegEnd end) {
  return {LegKind::kWaitThenX, step, nullptr, 0, 0, end};
}
constexpr Leg x_leg(std::int8_t step, LegEnd end) {
  return {LegKind::kStraightX, step, nullptr, 0, 0, end};
}
constexpr Leg y_leg(std::int8_t step, LegEnd end) {
  return {LegKind::kStraightY, step, nullptr, 0, 0, end};
}
constexpr Leg curve(const Curve& c, std::int8_t v_sign, std::int8_t h_sign, LegEnd end) {
  return {LegKind::kCurve, 0, &c, v_sign, h_sign, end};
}

// Pictures that leg ends switch to; the walk cycle then works from them because end_leg clears
// kByteCycle.
constexpr std::uint8_t kRunPicture = 0x45;
constexpr std::uint8_t kClimbPicture = 0x42;

// The circuit, phases 3 to 31 (columns: the move, then what its end sets).
// clang-format off
constexpr std::array<Leg, kLastLeg - kFirstLeg + 1> kLegs = {{
    wait_x(-2, {.flip_a = 0}),                                                               // 3
    curve(kC1, +1, -1, {.b25 = 76}),                                                         // 4
    x_leg(-2, {.sprite = kRunPicture, .flags = 0x44}),                                       // 5
    curve(kC2, -1, -1, {.b24 = 28}),                                                         // 6
    y_leg(-1, {.sprite = kClimbPicture, .flip_a = kBehindScenery, .b25 = 34, .dx = 2}),      // 7
    x_leg(-2, {.flags = kFightFlags, .flip_b = 0x20, .b25 = 36, .b28 = 64}),                 // 8
    wait_x(+2, {.flip_a = 0}),                                                               // 9
    curve(kC3, +1, +1, {.b25 = 80}),                                                         // 10
    x_leg(+2, {.sprite = kRunPicture, .flags = 0x44}),                                       // 11
    curve(kC2, -1, +1, {.b24 = 68}),                                                         // 12
    y_leg(-1, {.sprite = kClimbPicture, .flip_b = 0x40}),                                    // 13
    curve(kC2Swapped, -1, -1, {.b25 = 28}),                                                  // 14
    x_leg(-2, {.sprite = kRunPicture, .flags = kFightFlags, .b24 = 96}),                     // 15
    y_leg(+3, {.sprite = kClimbPicture, .flip_b = 0x20, .b25 = 28}),                         // 16
    x_leg(+2, {}),                                                                           // 17
    curve(kC4, -1, +1, {.flip_a = kBehindScenery, .b25 = 36}),                               // 18
    x_leg(+2, {.flip_b = 0, .b25 = 36, .b28 = 64}),                                          // 19
    wait_x(-2, {.flip_a = 0}),                                                               // 20
    curve(kC5, +1, -1, {.b25 = 84}),                                                         // 21
    x_leg(-2, {.sprite = kRunPicture, .flags = 0x44}),                                       // 22
    curve(kC2, -1, -1, {.b24 = 68}),                                                         // 23
    y_leg(-1, {.sprite = kClimbPicture, .flip_b = 0x60}),                                    // 24
    curve(kC2Swapped, -1, +1, {.b25 = 28}),                                                  // 25
    x_leg(+2, {.sprite = kRunPicture, .flags = kFightFlags, .flip_b = 0x40, .b24 = 96}),     // 26
    y_leg(+3, {.sprite = kClimbPicture, .flip_b = 0x20, .b25 = 56}),                         // 27
    x_leg(+2, {.sprite = kRunPicture, .flags = 0x44, .flip_b = 0x20, .b24 = 96}),           // 28
    curve(kC2, -1, +1, {.b24 = 60}),                                                         // 29
    y_leg(-1, {.sprite = kClimbPicture, .flip_a = kBehindScenery, .flip_b = 0x20, .b25 = 36, .dx = -4}),  // 30
    x_leg(+2, {.flags = kFightFlags, .flip_b = 0, .b25 = 36, .b28 = 64}),                    // 31: back to 3
}};
// clang-format on

void end_leg(ObjectSlot& s, const LegEnd& end) {
  // A new picture also zeroes the cycle byte, so the walk cycle restarts from that picture.
  if (end.sprite) {
    s.sprite = *end.sprite;
    s.byte(kByteCycle) = 0;
  }
  if (end.flags) s.flags = *end.flags;
  if (end.flip_a) s.flip_a = *end.flip_a;
  if (end.flip_b) s.flip_b = *end.flip_b;
  // Bytes 24 and 25 are the distances the next straight legs count down, and b28 loads the wait of
  // the next wait leg. For example, leg 8 ends with b25 = 36 and a timer of 64, so leg 9 stands
  // for 64 runs, then moves 36 pixels at +2 over 18 runs.
  if (end.b24) s.byte(24) = *end.b24;
  if (end.b25) s.byte(25) = *end.b25;
  if (end.b28) s.byte(kByteTimer) = *end.b28;
  // dx is applied with 8-bit wrap on every leg end; legs 7 and 30 nudge x by +2 and -4 as the boss
  // goes behind the scenery.
  s.screen_x = lo8(s.screen_x + end.dx);
  // Leg 31 wraps to leg 3, which closes the lap.
  s.phase = s.phase == kLastLeg ? kFirstLeg : lo8(s.phase + 1);
}

// Moves a straight leg; true when its distance is used up.
bool straight(std::uint8_t& position, std::uint8_t& distance, std::int8_t step) {
  // The distance counts absolute pixels whatever the direction. Step -2 with distance 36 reaches
  // exactly 0 after 18 calls, and only exactly 0 ends the leg.
  position = lo8(position + step);
  distance = lo8(distance - (step < 0 ? -step : step));
  return distance == 0;
}

// One step of the leg of the boss's phase; false when the step cannot be taken (reported).
bool circuit_step(ObjectWorld& world, ObjectSlot& s, std::uint32_t key) {
  // circuit_boss has already rejected phases above kLastLeg.
  const Leg& leg = kLegs[s.phase - kFirstLeg];
  switch (leg.kind) {
    case LegKind::kWaitThenX:
      // The run that brings the timer from 1 to 0 still does not move, so a timer of 64 gives 64
      // still runs and the movement starts on the next run.
      if (s.byte(kByteTimer) != 0) {
        s.byte(kByteTimer) = lo8(s.byte(kByteTimer) - 1);
        return true;
      }
      [[fallthrough]];
    case LegKind::kStraightX:
      if (straight(s.screen_x, s.byte(25), leg.step)) end_leg(s, leg.end);
      return true;
    case LegKind::kStraightY:
      if (straight(s.screen_y, s.byte(24), leg.step)) end_leg(s, leg.end);
      return true;
    case LegKind::kCurve: {
      std::uint8_t& i = s.byte(kByteStep);
      const Curve& c = *leg.curve;
      // An index past the vertical list, or a non-marker vertical entry with no horizontal
      // partner, reports the key and returns false. Nothing moves and circuit_boss skips the
      // sounds.
      if (i >= c.v.size() || (c.v[i] != kCurveEnd && i >= c.h.size())) {
        world.note_unported(key);
        return false;
      }
      // The marker run resets the index for the next curve and ends the leg without moving, so
      // each curve costs one still run beyond its entries.
      if (c.v[i] == kCurveEnd) {
        i = 0;
        end_leg(s, leg.end);
        return true;
      }
      // The signed products wrap to 8 bits. For example, leg 4 (kC1, +1, -1) adds 80 to screen_y
      // and subtracts 24 from screen_x over 25 runs.
      s.screen_y = lo8(s.screen_y + leg.v_sign * c.v[i]);
      s.screen_x = lo8(s.screen_x + leg.h_sign * c.h[i]);
      ++i;
      return true;
    }
  }
  // Every LegKind returns inside the switch; this line is reached only by a kind value outside the
  // enum.
  return false;
}

}  // namespace

void circuit_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // The hit intake runs before any phase logic, so on a hit frame the boss only enters hurt and
  // does not move.
  if (take_room_hit(world, s)) {
    enter_hurt(world, s, kStompPicture, kStompTime);
    return;
  }
  // frame_count is sampled once, so the picture step and the sound parity agree within a run.
  const std::uint8_t count = world.clock.frame_count;
  switch (s.phase) {
    case kPhaseWaiting:
      // The boss holds until level_time reaches 0, then takes its fight flags, the first distance
      // and its palette, and enters leg 3.
      if (world.frame_inputs.level_time != 0) return;
      s.flags = kFightFlags;
      s.byte(25) = kFirstRun;
      s.flip_c = kPalette;
      s.phase = kFirstLeg;
      return;
    case kPhaseHurt:
      hurt_step(world, s);
      return;
    case kPhaseBeaten:
      // No palette flash: the picture blinks instead.
      if ((count & 3) == 0) s.sprite ^= 1;
      // A 0x20 timer gives 32 beaten runs, blinking sprite bit 0 on every fourth frame.
      s.byte(kByteTimer) = lo8(s.byte(kByteTimer) - 1);
      if (s.byte(kByteTimer) == 0) {
        s.phase = 0;
        s.anim = 3;
        s.byte(kByteCycle) = 0;
        // Only the object whose slot address has a low byte of 0 asks to stop the music.
        if (slot_low(world) == 0) world.requests.music_request.set(kStopMusic);
      }
      s.flip_c = kPalette;
      return;
    default:
      break;
  }
  // Reports phases past the lap with the handler's key and leaves the slot otherwise untouched.
  if (s.phase > kLastLeg) {
    world.note_unported(run.key);
    return;
  }
  s.flip_c = kPalette;
  if ((count & 3) == 0) walk_cycle_step(s.byte(kByteCycle), s.sprite);
  // flip_a is read before the step because a leg end can set kBehindScenery. The run that ends leg
  // 7 therefore still sounds, using the value the boss had at the start of the run.
  const std::uint8_t flip_a = s.flip_a;
  // A failed curve step also skips the sounds.
  if (!circuit_step(world, s, run.key)) return;
  // The running sound plays on even frames only while flip_a is 0, that is, in front of the
  // scenery. A rumble is added when the divider's low six bits are all zero.
  if ((count & 1) == 0 && flip_a == 0) {
    world.requests.sfx_request_3 = kRunningSound;
    if ((world.frame_inputs.divider & 0x3F) == 0) world.requests.sfx_request_2 = kRumbleSound;
  }
}

}  // namespace orv2::objects::bosses

/*
 * Drives five fliers from their slot phase, one call per run. Each behaviour switches on the
 * phase, keeps its counters in spare slot bytes and moves the slot on runs picked by fourth_run,
 * even_run or eighth_run. The phantom passes from phantom_pick_spot through a fade and a wait to
 * phantom_chase. The floater's sway phases run floater_sway, which hands over to the bounce phases
 * when ground_probe finds ground. A phase or counter out of range is reported through
 * note_unported, and the behaviour returns.
 */
#include "core/objects/enemies/fliers.hpp"

#include <array>
#include <cstdlib>
#include <utility>

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/simple_behaviours.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

// Zigzag flier: byte 24 moves it down when set, byte 25 the half-pixels left of the bob.
constexpr std::size_t kByteDown = 24;
constexpr std::size_t kByteBobLeft = 25;
// Worked: the count drops by 2 from 48 on each moving step, so 23 steps each move one pixel up or
// down. The 24th step, starting at 2, resets the count and ends the half-bob.
constexpr std::uint8_t kBobLength = 48;

// Swooper: byte 24 set sweeps up; byte 26 the picture cycle.
constexpr std::size_t kByteSweepUp = 24;
// A sweep takes 21 steps of one vertical pixel each, on even runs only, so 42 runs; the sideways
// pixels come from kFallSteps.
constexpr std::uint8_t kSweepSteps = 21;
constexpr std::uint8_t kSwoopWait = 40;

// Phantom: byte 24 the vertical speed index, byte 31 the spots already used (bit n: spot n).
constexpr std::size_t kByteSpeed = 24;
constexpr std::size_t kByteUsedSpots = 31;
// Columns: x offset, y offset from where the phantom stands when it picks a spot.
constexpr std::array<std::pair<std::int8_t, std::int8_t>, 8> kPhantomSpots = {{
    {0, 4}, {-16, -20}, {24, -32}, {-24, 40}, {32, 28}, {-40, 16}, {-16, -44}, {40, -8},
}};
// Vertical pixels per chase step by speed index; the sideways step is 3 minus their size.
constexpr std::array<std::int8_t, 17> kPhantomClimb = {-3, -2, -2, -1, -2, -1, -1, 0, 0,
                                                       0,  1,  1,  2,  1,  2,  2,  3};
// Speed indices run from 0 to 16. Index 8 is the middle entry, which climbs 0 and moves 3
// sideways.
constexpr std::uint8_t kPhantomLastSpeed = 16;
constexpr std::uint8_t kPhantomFade = 48;

// Fleeing bird.
constexpr std::uint8_t kBirdSound = 23;

// Swaying floater: byte 24 the sink index (the bounce height while bouncing), byte 25 the sway
// index.
constexpr std::size_t kByteSink = 24;
constexpr std::size_t kByteSway = 25;
// Sideways pixels per sway step: fast to slow.
constexpr std::array<std::uint8_t, 16> kFloaterSway = {3, 3, 3, 3, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0};
// Pixels sunk per sway step: 8 in 16 runs.
constexpr std::array<std::uint8_t, 16> kFloaterSink = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1};
// Pixels dropped per step as it settles after a bounce.
constexpr std::array<std::uint8_t, 9> kFloaterSettle = {2, 1, 2, 1, 1, 1, 0, 0, 0};
constexpr std::uint8_t kFloaterLanded = 150, kFloaterSettling = 151;

void phantom_pick_spot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  s.flags = 0;
  s.flip_b = 0;
  s.flip_c = 0x10;
  // The search starts at the spot given by the divider's low three bits and wraps past 7. Worked:
  // divider 0x07 with spots 0 and 7 used (0x81) tries 7, then 0, then takes spot 1: it moves by
  // (-16, -20) and leaves 0x83.
  const unsigned first = world.frame_inputs.divider & 7;
  for (unsigned k = 0; k < kPhantomSpots.size(); ++k) {
    const unsigned spot = (first + k) & 7;
    const auto bit = static_cast<std::uint8_t>(1u << spot);
    if (s.byte(kByteUsedSpots) & bit) continue;
    s.byte(kByteUsedSpots) |= bit;
    shift_x(s, kPhantomSpots[spot].first);
    shift_y(s, kPhantomSpots[spot].second);
    // Phase 3 is the 48-run fade before the phantom takes its chasing picture.
    s.phase = 3;
    s.byte(kByteTimer) = kPhantomFade;
    return;
  }
  // With all eight bits set, no spot is left: defeat_mode is set to 2 and the slot despawns.
  world.counts.defeat_mode = 2;
  world.despawn(copy, run.tables);
}

void phantom_chase(ObjectWorld& world, ObjectSlot& s, const BehaviourContext& run) {
  // The picture flips every run, but the speed and position change only on every fourth run.
  s.sprite ^= 1;
  if (!fourth_run(world)) return;
  std::uint8_t& speed = s.byte(kByteSpeed);
  if (speed > kPhantomLastSpeed) {
    world.note_unported(run.key);
    return;
  }
  // The speed index steps once toward the player's height: down toward 0 while the player is
  // higher, up toward 16 otherwise.
  if (world.scan.target_y < s.y()) {
    if (speed > 0) --speed;
  } else if (speed < kPhantomLastSpeed) {
    ++speed;
  }
  const int climb = kPhantomClimb[speed];
  shift_y(s, climb);
  // Worked: speed 16 climbs 3 down and moves 0 sideways; speed 8 climbs 0 and moves 3.
  const int across = 3 - std::abs(climb);
  // The step uses the phase from the previous move, and only then is the phase re-aimed, so a turn
  // shows on the next move. A player at the same x counts as being on the left.
  shift_x(s, s.phase == 1 ? -across : across);
  const bool right = s.x() < world.scan.target_x;
  s.phase = right ? 2 : 1;
  s.flip_b = right ? kFacesRight : 0;
}

// One sway-and-sink run of the floater (phases 1 to 4).
void floater_sway(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& j = s.byte(kByteSway);
  std::uint8_t& i = s.byte(kByteSink);
  if (j > 15) {
    world.note_unported(run.key);
    return;
  }
  const std::uint8_t j_start = j;
  const bool moves_right = s.phase == 2 || s.phase == 3;
  // Phases 2 and 3 sway right and 1 and 4 sway left. Phases 1 and 2 walk j toward the slow end of
  // the table; phases 3 and 4 walk it back toward the fast end.
  shift_x(s, moves_right ? kFloaterSway[j] : -kFloaterSway[j]);
  j = s.phase <= 2 ? lo8(j + 1) : lo8(j - 1);
  // The probe comes after the sway step and before the sink step, so a landing run moves only
  // sideways. Phase 5 then starts the bounce with byte 24 reset to a height of 0.
  if (ground_probe(world, copy, run.layout, s.x(), s.y())) {
    i = 0;
    j = 0;
    s.phase = 5;
    s.byte(kByteStep) = 0;
    s.sprite = kFloaterLanded;
    return;
  }
  if (i > 15) {
    world.note_unported(run.key);
    return;
  }
  shift_y(s, kFloaterSink[i]);
  // Sixteen runs make one quarter of the sway, sinking 8 pixels.
  if (i++ != 15) return;
  i = 0;
  // By now j has moved past the table's end (16 or 255). Restoring this run's index keeps it in
  // range for the next quarter, which walks back over the table. Worked: phase 1 from 0 uses
  // indices 0 to 15, then phase 3 starts at 15.
  j = j_start;
  // 1 slows to the left, 3 speeds up to the right, 2 slows to the right, 4 speeds up to the left.
  constexpr std::array<std::uint8_t, 5> kNextSway = {0, 3, 4, 2, 1};
  s.phase = kNextSway[s.phase];
}

}  // namespace

void zigzag_flier(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  // Phase 0, and any phase from 3 up, sets the flier up again and refills the bob count. The
  // picture can still flip on the same run.
  if (s.phase == 0 || s.phase >= 3) {
    face_target_keep_flips(world, s);
    s.flip_c = 0x10;
    s.flags = 0x48;
    s.byte(kByteBobLeft) = kBobLength;
  } else if (fourth_run(world)) {
    shift_x(s, s.phase == 1 ? -2 : 2);
    std::uint8_t& left = s.byte(kByteBobLeft);
    std::uint8_t& down = s.byte(kByteDown);
    // Each step moves up while byte 24 is clear and down while it is set. The turn comes only
    // after a falling half, so there is one full bob per turn.
    if (left != 2) {
      left = lo8(left - 2);
      shift_y(s, down != 0 ? 1 : -1);
    } else {
      left = kBobLength;
      const bool was_down = down != 0;
      down ^= 1;
      if (was_down) turn_round(s);
    }
  }
  if (fourth_run(world)) s.sprite ^= 1;
}

void swooper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& wait = s.byte(kByteTimer);
  std::uint8_t& cycle = s.byte(kByteCycle);
  std::uint8_t& step = s.byte(kByteStep);
  if (s.phase == 0) {
    face_target(world, s);
    s.flags = 0x4D;
    return;
  }
  if (s.phase > 2 || cycle > 2 || step > kSweepSteps) {
    world.note_unported(run.key);
    return;
  }
  // During the wait the picture advances on even runs. The run that takes the wait from 1 to 0
  // falls through and may sweep at once.
  if (wait != 0) {
    if (even_run(world)) three_picture_step(cycle, s.sprite);
    if (wait-- > 1) return;
  }
  three_picture_step(cycle, s.sprite);
  if (!even_run(world)) return;
  const std::uint8_t across = kFallSteps[std::min<std::uint8_t>(step, kSweepSteps)];
  if (step < kSweepSteps) ++step;
  shift_x(s, s.phase == 1 ? -across : across);
  shift_y(s, s.byte(kByteSweepUp) == 0 ? 1 : -1);
  if (step != kSweepSteps) return;
  step = 0;
  // At the end of a sweep the flier turns toward the player's x and picks the next vertical
  // direction: down when the player is lower, up when higher. At equal y it goes down only when
  // the low byte of y is 1.
  const bool right = world.scan.target_x > s.x();
  s.phase = right ? 2 : 1;
  s.flip_b = right ? kFacesRight : 0;
  const std::uint16_t ty = world.scan.target_y;
  std::uint8_t up = 1;
  if (ty > s.y()) up = 0;
  if (ty == s.y() && (ty & 0xFF) == 1) up = 0;
  s.byte(kByteSweepUp) = up;
  wait = kSwoopWait;
}

void phantom(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& timer = s.byte(kByteTimer);
  switch (s.phase) {
    case 0:
      phantom_pick_spot(world, copy, run);
      return;
    case 1:
    case 2:
      phantom_chase(world, s, run);
      return;
    case 3:
      if (eighth_run(world)) s.sprite ^= 1;
      if (--timer != 0) return;
      s.phase = 4;
      s.flags = 0x52;
      s.sprite = run.args.byte_1;
      timer = run.args.byte_2;
      return;
    case 4:
      if (fourth_run(world)) s.sprite ^= 1;
      if (--timer != 0) return;
      face_target(world, s);
      s.byte(kByteSpeed) = 8;
      return;
    default:
      world.note_unported(run.key);
  }
}

void fleeing_bird(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case 3: {
      s.sprite |= 1;
      // Only the low bytes of the x values are compared. Worked, with x 200: a player at 223 gives
      // 255 and one at 177 gives 209, so the bird flies; 224 gives 0 and 176 gives 208, so it
      // stays.
      const std::uint8_t d = lo8(world.scan.target_x - s.x_lo - 24);
      if (d < 209) return;
      world.requests.sfx_request_2 = kBirdSound;
      const bool player_right = s.x() < world.scan.target_x;
      // Phase 2 is chosen with the player on the right and moves left, so the bird flies away from
      // the player, climbing one pixel per run.
      s.phase = player_right ? 2 : 1;
      s.flip_b = static_cast<std::uint8_t>((s.flip_b & ~kFacesRight) | (player_right ? kFacesRight : 0));
      return;
    }
    case 1:
    case 2:
      shift_y(s, -1);
      shift_x(s, s.phase == 1 ? 3 : -3);
      if (even_run(world)) s.sprite ^= 1;
      return;
    default:
      // Any other phase, including 0, perches the bird in phase 3.
      s.phase = 3;
      s.flags = 0x4D;
  }
}

void swaying_floater(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& height = s.byte(kByteSink);
  switch (s.phase) {
    case 0:
      s.flags = 0x4D;
      s.phase = 5;
      return;
    case 1:
    case 2:
    case 3:
    case 4:
      floater_sway(world, copy, run);
      return;
    case 5: {
      // Phase 5 rises 2 pixels a run while byte 24 counts the height. The run that starts at 62
      // makes 64 pixels, and then phase 6 drops 3 a run from a count of 9 until the run that
      // starts at 3.
      shift_y(s, -2);
      const std::uint8_t before = height;
      height = lo8(height + 2);
      if (before == 62) {
        height = 9;
        s.phase = 6;
      }
      return;
    }
    case 6: {
      shift_y(s, 3);
      const std::uint8_t before = height;
      height = lo8(height - 3);
      if (before == 3) {
        s.phase = 7;
        s.sprite = kFloaterSettling;
      }
      return;
    }
    case 7: {
      std::uint8_t& n = s.byte(kByteStep);
      // Worked: the first eight settle entries drop 2, 1, 2, 1, 1, 1, 0 and 0 pixels, 8 in all.
      // The run that starts at index 7 resets the index and faces the player.
      if (n > 8) {
        world.note_unported(run.key);
        return;
      }
      shift_y(s, kFloaterSettle[n]);
      const std::uint8_t before = n;
      if (n != 8) ++n;
      if (before >= 7) {
        n = 0;
        face_target(world, s);
      }
      return;
    }
    default:
      world.note_unported(run.key);
  }
}

}  // namespace orv2::objects::enemies

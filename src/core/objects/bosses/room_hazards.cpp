/*
 * Drives three boss-room hazards, each called once per run with a working copy of its slot. Each
 * keeps its progress in s.phase and in extra slot bytes: a timer, a picture-cycle step, a
 * direction and a falling flag. They move through the room_steps helpers, which advance kByteStep
 * through a rise table or the shared boss_picker_profile. When a helper returns no value because
 * the table is too short or the index is out of range, the behaviour breaks out of its switch and
 * reports its key through note_unported. Different hazards read different lengths of the same
 * profile: 22, 37 or 16 entries.
 */
#include "core/objects/bosses/room_hazards.hpp"

#include <array>

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/bosses/room_steps.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/simple_behaviours.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses {

namespace {

using enemies::eighth_run;
using enemies::even_run;
using enemies::fourth_run;

// Byte 25 of the slot holds the dropper's creep direction.
constexpr std::size_t kByteDirection = 25;  // the quake dropper creeps right while set
// Flipped in flip_b at each turn of the riser; kHurtsOnContact is the same bit, but in flags.
constexpr std::uint8_t kUpsideDown = 0x40;
constexpr std::uint8_t kHurtsOnContact = 0x40;

// Added to the spinning riser's sprite as byte 26 steps 1, 2, 3, 4, 0.
constexpr std::array<std::int8_t, 5> kSpinCycle = {-1, 1, 1, 0, -1};
// The riser's companion.
constexpr std::uint8_t kCompanionAnim = 5;
constexpr std::uint8_t kCompanionSprite = 0x0C;
// The flapping riser waits this many runs, then drops this far into view.
constexpr std::uint8_t kFlapperWait = 8;
constexpr std::uint8_t kFlapperDrop = 24;
// The flapping riser shifts this far at each turn of its flight.
constexpr std::uint8_t kFlapperShift = 16;
// In phase 3 the riser climbs 4 rows per even run and signals the end once it is above row 8.
constexpr std::uint8_t kRiserLeaveStep = 4;
constexpr std::uint8_t kRiserGoneRow = 8;

constexpr std::uint8_t kDropperRightEdge = 176;  // at or past it (or wrapped below 0) it turns
constexpr std::uint8_t kDropperCreep = 3;
constexpr std::uint8_t kDropperCeilingRow = 0x38;
constexpr std::uint8_t kDropperFirstPicture = 0x60;
constexpr std::uint8_t kDropperShatteredPicture = 0x63;
// When the divider is odd, the dropper restarts at this x and creeps left.
constexpr std::uint8_t kDropperRightCorner = 0xA7;

constexpr std::uint8_t kHopperStep = 2;
constexpr std::uint8_t kHopperReach = 7;   // the player within this many pixels on either side
constexpr std::uint8_t kHopperFloor = 143;  // below it the drop has landed
constexpr std::uint8_t kHopperRestingPicture = 0x6C;
constexpr std::uint8_t kHopperDropSound = 6;

// The four-picture cycle: base, base+1, base+2, base+3.
void four_picture_step(ObjectSlot& s) {
  // kByteCycle goes 1, 2, 3, then wraps to 0 and the sprite steps back 3. From 0x68 the sprites
  // run 0x69, 0x6A, 0x6B, 0x68.
  std::uint8_t& step = s.byte(kByteCycle);
  step = lo8(step + 1);
  if (step == 4) {
    step = 0;
    s.sprite = lo8(s.sprite - 3);
  } else {
    s.sprite = lo8(s.sprite + 1);
  }
}

}  // namespace

void finale_riser(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // run.args.flag picks the variant: 0 is the spinning riser with a companion, and anything else
  // is the flapper.
  const bool flapper = run.args.flag != 0;
  if (s.phase == 0) {
    if (!flapper) {
      s.phase = 1;
      // Places the companion using the riser's facing. The bench shows it in slot 2 with the
      // riser's screen_y, and room_count goes up by one.
      place_child(world, copy, kCompanionAnim, kCompanionSprite, s.flip_b);
      return;
    }
    // The flapper counts runs in the timer byte. On the eighth run it resets the timer, starts
    // rising and appears 24 rows lower.
    s.byte(kByteTimer) = lo8(s.byte(kByteTimer) + 1);
    if (s.byte(kByteTimer) == kFlapperWait) {
      s.byte(kByteTimer) = 0;
      s.phase = 1;
      s.screen_y = lo8(s.screen_y + kFlapperDrop);
    }
    return;
  }
  // Every later phase moves only on even runs; an odd run leaves the slot unchanged.
  if (!even_run(world)) return;

  if (flapper) {
    s.sprite ^= 1;
  } else {
    std::uint8_t& step = s.byte(kByteCycle);
    const std::uint8_t before = step;
    // The step cycles 0 to 4, and the offset is read at the new step. Starting at 0x40, the
    // sprites go 0x41, 0x42, 0x42, 0x41, 0x40, and the facing flips on the runs that leave steps 2
    // and 4.
    step = static_cast<std::uint8_t>((step + 1) % kSpinCycle.size());
    s.sprite = lo8(s.sprite + kSpinCycle[step]);
    if (before == 2 || before == 4) s.flip_b ^= kFacingRight;
  }

  switch (s.phase) {
    case 1: {
      // No value means the rise table or index is bad, which breaks out to the report. False means
      // still rising; true means the top is reached, after which it turns upside down and the
      // flapper moves up 16 more.
      const auto ended = rise_over(s, kRise22Table);
      if (!ended) break;
      if (*ended) {
        s.phase = 2;
        s.flip_b ^= kUpsideDown;
        if (flapper) s.screen_y = lo8(s.screen_y - kFlapperShift);
      }
      return;
    }
    case 2: {
      // Entries 0..20 are added and the index parks at 21, so entry 21 must exist but is never
      // applied.
      const auto ended = fall_over(s, run.tables.boss_picker_profile, 22, 21);
      if (!ended) break;
      if (*ended) {
        s.phase = 3;
        // Resets the index that fall_over left at its last entry.
        s.byte(kByteStep) = 0;
        s.flip_b ^= kUpsideDown;
        if (flapper) s.screen_y = lo8(s.screen_y + kFlapperShift);
      }
      return;
    }
    case 3:
      s.screen_y = lo8(s.screen_y - kRiserLeaveStep);
      // A wrap below 0 lands at 252 or so and never counts. Every run that ends on rows 0 to 7
      // sets all three requests again.
      if (s.screen_y < kRiserGoneRow) {
        world.requests.boss_defeated = 1;
        world.requests.clear_request = 1;
        world.counts.slot_changed = 1;
      }
      return;
    default:
      break;
  }
  world.note_unported(run.key);
}

void quake_dropper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case 0:
      // Phase 0 only passes one run; the dropper comes back here after shattering.
      s.phase = 1;
      return;
    case 1:
      if (fourth_run(world)) {
        std::uint8_t& right = s.byte(kByteDirection);
        s.screen_x = lo8(right != 0 ? s.screen_x + kDropperCreep : s.screen_x - kDropperCreep);
        // The check follows the move. A left step from 1 wraps to 0xFE, which is 176 or more, so
        // the dropper turns right; a step onto 176 from 173 also turns it.
        if (s.screen_x >= kDropperRightEdge) right ^= 1;
      }
      // Checked on every run, not just fourth runs; clearing the flag means one shake releases one
      // dropper.
      if (world.boss.quake_flag != 0) {
        s.phase = 2;
        s.flags = kHurtsOnContact;
        world.boss.quake_flag = 0;
      }
      return;
    case 2: {
      if (fourth_run(world)) flash_toggle(world, s);
      // Needing 37 entries with the last at 36 makes the fall 36 runs long, covering entries
      // 0..35.
      const auto ended = fall_over(s, run.tables.boss_picker_profile, 37, 36);
      if (!ended) break;
      if (*ended) {
        s.flip_c = 0;
        s.phase = 3;
        s.byte(kByteStep) = 0;
      }
      return;
    }
    case 3:
      // Starting from kDropperFirstPicture, three increments on eighth runs reach the shattered
      // picture.
      if (eighth_run(world)) s.sprite = lo8(s.sprite + 1);
      if (s.sprite != kDropperShatteredPicture) return;
      // Back to a top corner chosen by the divider, creeping towards the other side.
      s.screen_y = kDropperCeilingRow;
      s.sprite = kDropperFirstPicture;
      s.flags = 0;
      s.phase = 0;
      // The divider's low bit picks the corner. Odd starts at 0xA7 creeping left; even starts at 0
      // creeping right.
      if ((world.frame_inputs.divider & 1) != 0) {
        s.screen_x = kDropperRightCorner;
        s.byte(kByteDirection) = 0;
      } else {
        s.screen_x = 0;
        s.byte(kByteDirection) = 1;
      }
      return;
    default:
      break;
  }
  world.note_unported(run.key);
}

void ceiling_hopper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  const auto& profile = run.tables.boss_picker_profile;
  std::uint8_t& falling = s.byte(kByteFalling);
  switch (s.phase) {
    case 0:
      // The facing bit chooses direction once; the hopper never turns at an edge.
      s.phase = (s.flip_b & kFacingRight) != 0 ? 2 : 1;
      return;
    case 1:
    case 2: {
      s.screen_x = lo8(s.phase == 1 ? s.screen_x - kHopperStep : s.screen_x + kHopperStep);
      // Movement happens every run, but the picture, the drop check and the bob advance only on
      // fourth runs.
      if (!fourth_run(world)) return;
      four_picture_step(s);
      // The sum stays in int, so there is no byte wrap here. It lies in 0..14 exactly when the
      // player is within 7 pixels; at x 100, a player at 93 gives 0, at 107 gives 14, and at 108
      // gives 15, which misses.
      const int window = world.room.player_screen_x + kHopperReach - s.screen_x;
      if (window >= 0 && window < 2 * kHopperReach + 1) {
        s.phase = 3;
        falling = 0;
        // The drop's hop starts at the top of its table (the bob may have left the index
        // anywhere, even past the end of the shorter hop table).
        s.byte(kByteStep) = 0;
        world.requests.sfx_request = kHopperDropSound;
        return;
      }
      // The bob alternates between a rise over kRise16Table, after which jump_rise sets the
      // falling byte, and a fall over profile entries 0..14, after which both bytes reset to start
      // the next rise.
      if (falling == 0) {
        if (!jump_rise(s, kRise16Table)) break;
        return;
      }
      const auto ended = fall_over(s, profile, 16, 15);
      if (!ended) break;
      if (*ended) {
        s.byte(kByteStep) = 0;
        falling = 0;
      }
      return;
    }
    case 3: {
      if (fourth_run(world)) four_picture_step(s);
      if (falling == 0) {
        // The hop uses kRise13Table and reaches 16 rows above where it dropped.
        if (!jump_rise(s, kRise13Table)) break;
        return;
      }
      // Tested before each fall step. Once below row 143, the hopper shows the resting picture,
      // and phase 4 does nothing from then on.
      if (s.screen_y > kHopperFloor) {
        s.sprite = kHopperRestingPicture;
        s.phase = 4;
        return;
      }
      // After the index parks at 21, every further run adds entry 21 again until the floor test
      // passes.
      if (!fall_over(s, profile, 22, 21)) break;
      return;
    }
    case 4:
      return;
    default:
      break;
  }
  world.note_unported(run.key);
}

}  // namespace orv2::objects::bosses

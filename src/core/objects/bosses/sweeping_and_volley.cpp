/*
 * Runs one step per pass for the sweeping boss, the volley boss and the volley shots, each on its
 * working slot copy. A room hit is handled first, then a switch on the phase. An unknown phase, a
 * table that is too short, or an index outside a table is reported as run.key through
 * note_unported, and the slot does not move. The sweeping boss walks byte 16 up the sweep profile
 * on its way out and back down on its way in. The volley boss counts the volleys left in
 * world.boss.room_pattern. fire_volley writes into world.slots[1] and [2], and volley_shot
 * launches a shot once its picture is no longer hidden.
 */
#include "core/objects/bosses/sweeping_and_volley.hpp"

#include <array>

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses {

namespace {

constexpr std::uint8_t kFightFlags = 0x45;
constexpr std::uint8_t kFacingRight = 0x20;

// Checks that a profile has `needed` entries and holds index i; reports `key` otherwise.
bool profile_holds(ObjectWorld& world, const std::vector<std::uint8_t>& profile, std::size_t needed, std::size_t i,
                   std::uint32_t key) {
  // A table that is short is reported even when i would fit inside it, so a cut-down profile never
  // drives part of a move.
  if (profile.size() >= needed && i < profile.size()) return true;
  world.note_unported(key);
  return false;
}

// --- The sweeping boss ---
enum : std::uint8_t { kDropIn = 3, kOutRight = 4, kBackFromRight = 5, kOutLeft = 6, kBackFromLeft = 7 };
constexpr std::uint8_t kSweepStompPicture = 0;
constexpr std::uint8_t kSweepStartPicture = 3;
constexpr std::uint8_t kSweepHurtPicture = 4;
constexpr std::uint8_t kSweepReturnPicture = 5;
constexpr std::uint8_t kSweepChargePicture = 2;
constexpr std::uint8_t kSweepRecoverRuns = 16;
// The drop reads picker entries 0 to 11, which is 12 steps, yet it asks for 13 entries.
constexpr std::size_t kSweepDropNeeded = 13;
constexpr std::uint8_t kSweepLastDropStep = 11;
// A charge runs the index from 1 up to 104, which is 104 steps, so the profile must hold 105
// entries.
constexpr std::size_t kSweepNeeded = 105;
constexpr std::uint8_t kSweepEnd = 105;
// From this index on the boss climbs on the way out and sinks on the way back.
constexpr std::uint8_t kSweepClimbFrom = 12;
constexpr std::uint8_t kSweepPauseRuns = 80;
constexpr std::uint8_t kEnragedHealth = 2;
// An enraged return starts at 92 instead of 104. It covers 92 steps, so it ends 12 pixels further
// along than its start: 104 out minus 92 back.
constexpr std::uint8_t kEnragedReturnIndex = 92;
constexpr std::uint8_t kChargeSound = 2;
constexpr std::uint8_t kReturnSound = 8;

// Blinks out the timer set on entering hurt. It then either hands over to the beaten phase or
// shows picture 4 for 16 runs, after which recover() resumes the phase that was hit.
void sweep_hurt(ObjectWorld& world, ObjectSlot& s) {
  palette_flash(world, s);
  std::uint8_t& timer = s.byte(kByteTimer);
  if (timer != 0) {
    // Even frames toggle bit 0 of the picture, so the picture blinks on every second run.
    if ((world.clock.frame_count & 1) == 0) s.sprite ^= 1;
    --timer;
    return;
  }
  // This is checked only once the timer is spent, so a beaten boss still blinks out its whole
  // timer first.
  if (world.counts.defeat_mode != 0) {
    become_beaten(world, s);
    return;
  }
  s.sprite = kSweepHurtPicture;
  // The cycle byte counts the runs on picture 4. It goes back to 0 on recovery, so the next hurt
  // counts from 0 again.
  std::uint8_t& runs = s.byte(kByteCycle);
  runs = lo8(runs + 1);
  if (runs == kSweepRecoverRuns) {
    runs = 0;
    recover(world, s);
    s.flags = kFightFlags;
  }
}

// Takes one step of a charge. x moves by the sweep entry at byte 16, added in kOutRight and
// subtracted in kOutLeft, and y climbs 1 per step from index 12 on. Starting at index 1, the 104
// steps climb 93 pixels, covering indices 12 to 104.
void sweep_out(ObjectWorld& world, ObjectSlot& s, const BehaviourContext& run) {
  std::uint8_t& i = s.byte(kByteStep);
  const auto& sweep = run.tables.boss_sweep_profile;
  if (!profile_holds(world, sweep, kSweepNeeded, i, run.key)) return;
  if (i >= kSweepClimbFrom) s.screen_y = lo8(s.screen_y - 1);
  s.screen_x = lo8(s.phase == kOutRight ? s.screen_x + sweep[i] : s.screen_x - sweep[i]);
  i = lo8(i + 1);
  if (i != kSweepEnd) return;
  // The return walks the same entries backwards, starting from the last one.
  i = kSweepEnd - 1;
  // kOutRight (4) becomes kBackFromRight (5), and kOutLeft (6) becomes kBackFromLeft (7).
  s.phase = lo8(s.phase + 1);
  s.byte(kByteTimer) = kSweepPauseRuns;
  // At health 2 or less the return starts from 92. Once room_enraged is set, every return step
  // sinks, not only the steps from index 12 on.
  if (world.boss.room_health <= kEnragedHealth) {
    i = kEnragedReturnIndex;
    world.boss.room_enraged = 1;
  }
}

// During the pause the picture blinks on every fourth frame. The run that empties the timer shows
// the return picture, asks for sound 8 and also takes the first step back. An 80-run pause
// followed by 104 steps therefore ends 183 runs after the pause began.
void sweep_back(ObjectWorld& world, ObjectSlot& s, const BehaviourContext& run) {
  const bool quarter = (world.clock.frame_count & 3) == 0;
  std::uint8_t& timer = s.byte(kByteTimer);
  if (timer != 0) {
    if (quarter) s.sprite ^= 1;
    if (--timer != 0) return;
    s.sprite = kSweepReturnPicture;
    world.requests.sfx_request_2 = kReturnSound;
  }
  std::uint8_t& i = s.byte(kByteStep);
  const auto& sweep = run.tables.boss_sweep_profile;
  if (!profile_holds(world, sweep, kSweepNeeded, i, run.key)) return;
  // On every fourth frame the picture toggles between two pictures six apart.
  if (quarter) s.sprite ^= 6;
  if (world.boss.room_enraged != 0 || i >= kSweepClimbFrom) s.screen_y = lo8(s.screen_y + 1);
  s.screen_x = lo8(s.phase == kBackFromRight ? s.screen_x - sweep[i] : s.screen_x + sweep[i]);
  // Walking down from 104 to 1 undoes the charge entry by entry. The 104 steps restore x exactly,
  // and the 93 steps from index 12 on restore y.
  i = lo8(i - 1);
  if (i != 0) return;
  // The index restarts at 1, so the next charge repeats the first charge made after the drop.
  i = 1;
  // A return from the right leads to a charge to the left, and a return from the left to a charge
  // to the right, so the boss alternates sides and its facing bit flips each time.
  s.phase = s.phase == kBackFromRight ? kOutLeft : kOutRight;
  s.sprite = kSweepChargePicture;
  s.flip_b ^= kFacingRight;
  world.requests.sfx_request_3 = kChargeSound;
}

// --- The volley boss ---
enum : std::uint8_t {
  kHoverRight = 3,
  kSwoopLeftDown = 4,
  kSwoopLeftUp = 5,
  kHoverLeft = 6,
  kSwoopRightDown = 7,
  kSwoopRightUp = 8,
  kStomped = 9,
};
constexpr std::uint8_t kVolleyStompPicture = 0x35;
constexpr std::uint8_t kFirstVolleys = 4;
constexpr std::uint8_t kStompedSound = 5;
// The bob: down by kBobDown, then up by the picker profile, 12 steps each.
constexpr std::array<std::uint8_t, 13> kBobDown = {3, 2, 1, 2, 2, 1, 2, 1, 1, 1, 0, 0, 0};
constexpr std::uint8_t kLastBobStep = 12;
constexpr std::size_t kBobUpNeeded = 13;
constexpr std::uint8_t kSwoopStart = 92;
constexpr std::size_t kSwoopNeeded = 93;
constexpr std::uint8_t kSwoopEnd = 93;
constexpr std::uint8_t kVolleyGap = 96;
constexpr std::uint8_t kHoverRuns = 80;
constexpr std::uint8_t kHoverRow = 48;
constexpr std::uint8_t kLeftHoverColumn = 32;
constexpr std::uint8_t kRightHoverColumn = 144;
constexpr std::uint8_t kUpperShotPicture = 0x3B;
constexpr std::uint8_t kLowerShotPicture = 0x3C;
constexpr std::uint8_t kShotReach = 8;
constexpr std::uint8_t kLowerShotDrop = 16;

// Launches the idle ones of the two shot slots from the boss.
void fire_volley(ObjectWorld& world, const ObjectSlot& boss) {
  ObjectSlot& upper = world.slots[1];
  if (upper.phase == 0) {
    upper.screen_y = boss.screen_y;
    upper.screen_x = lo8(boss.phase == kHoverRight ? boss.screen_x - kShotReach : boss.screen_x + kShotReach);
    upper.sprite = kUpperShotPicture;
    upper.flip_b = boss.flip_b;
  }
  ObjectSlot& lower = world.slots[2];
  if (lower.phase == 0) {
    lower.screen_y = lo8(boss.screen_y + kLowerShotDrop);
    lower.screen_x = boss.screen_x;
    lower.sprite = kLowerShotPicture;
    lower.flip_b = boss.flip_b;
  }
}

// While room_pattern still holds volleys, the boss bobs and byte 28 counts down to the next
// volley. Byte 24 picks the half of the bob: 0 moves down by kBobDown, 1 moves up by the picker
// profile. When room_pattern is 0, the boss starts a swoop from index 92 instead.
void hover(ObjectWorld& world, ObjectSlot& s, const BehaviourContext& run) {
  std::uint8_t& i = s.byte(kByteStep);
  if (world.boss.room_pattern == 0) {
    s.byte(24) = 0;
    // kHoverRight (3) becomes kSwoopLeftDown (4), and kHoverLeft (6) becomes kSwoopRightDown (7).
    s.phase = lo8(s.phase + 1);
    i = kSwoopStart;
    return;
  }
  // This check also guards kBobDown, which has only 13 entries.
  if (i > kLastBobStep) {
    world.note_unported(run.key);
    return;
  }
  const auto& up = run.tables.boss_picker_profile;
  if (s.byte(24) == 1 && !profile_holds(world, up, kBobUpNeeded, i, run.key)) return;
  if (s.byte(24) == 0) s.screen_y = lo8(s.screen_y + kBobDown[i]);
  if (s.byte(24) == 1) s.screen_y = lo8(s.screen_y - up[i]);
  // Only indices 0 to 11 are reached, giving 12 steps per half. The down half moves 16 pixels in
  // all: 3+2+1+2+2+1+2+1+1+1+0+0.
  if (i == kLastBobStep || i + 1 == kLastBobStep) {
    i = 0;
    s.byte(24) ^= 1;
  } else {
    ++i;
  }
  // The timer is set to 1 on arrival, so the first volley fires at once and later ones come every
  // 96 runs. Four volleys therefore land on runs 1, 97, 193 and 289.
  s.byte(kByteTimer) = lo8(s.byte(kByteTimer) - 1);
  if (s.byte(kByteTimer) != 0) return;
  fire_volley(world, s);
  world.boss.room_pattern = lo8(world.boss.room_pattern - 1);
  s.byte(kByteTimer) = kVolleyGap;
}

// Down phases walk the sweep index from 92 down to 1 and sink 1 per step. Up phases walk it from 1
// up to 92 and climb 1 per step, so the vertical moves cancel out. Left phases subtract the entry
// from x, and right phases add it.
void swoop(ObjectWorld& world, ObjectSlot& s, const BehaviourContext& run) {
  std::uint8_t& i = s.byte(kByteStep);
  const auto& sweep = run.tables.boss_sweep_profile;
  if (!profile_holds(world, sweep, kSwoopNeeded, i, run.key)) return;
  const bool down = s.phase == kSwoopLeftDown || s.phase == kSwoopRightDown;
  const bool left = s.phase == kSwoopLeftDown || s.phase == kSwoopLeftUp;
  s.screen_y = lo8(down ? s.screen_y + 1 : s.screen_y - 1);
  s.screen_x = lo8(left ? s.screen_x - sweep[i] : s.screen_x + sweep[i]);
  if (down) {
    i = lo8(i - 1);
    if (i != 0) return;
    // Down becomes up (4 to 5, 7 to 8), and the boss turns round as it climbs out.
    i = 1;
    s.phase = lo8(s.phase + 1);
    s.flip_b ^= kFacingRight;
    return;
  }
  i = lo8(i + 1);
  if (i != kSwoopEnd) return;
  // On arrival the boss snaps to the hover row and column for its side and restarts the bob index.
  // It takes 0 to 3 volleys from the divider. A 0 means the next hover run swoops straight back.
  i = 0;
  s.byte(kByteTimer) = kHoverRuns;
  world.boss.room_pattern = world.frame_inputs.divider & 3;
  s.screen_y = kHoverRow;
  if (left) {
    s.phase = kHoverLeft;
    s.screen_x = kLeftHoverColumn;
  } else {
    s.phase = kHoverRight;
    s.screen_x = kRightHoverColumn;
  }
}

// --- The volley shot ---
enum : std::uint8_t { kShotIdle = 0, kShotLeft = 1, kShotRight = 2 };
constexpr std::uint8_t kShotSound = 9;
constexpr std::uint8_t kShotStep = 3;
constexpr std::uint8_t kOutOfPictureX = 184;

}  // namespace

// The hit check comes before the phase switch, so a run with a hit does nothing else. Picture 0 is
// passed to enter_hurt as the stomp picture.
void sweeping_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (take_room_hit(world, s)) {
    enter_hurt(world, s, kSweepStompPicture);
    return;
  }
  switch (s.phase) {
    case kPhaseWaiting:
      // While waiting, the boss alternates between two pictures on every fourth frame until
      // level_time reaches 0.
      if ((world.clock.frame_count & 3) == 0) s.sprite ^= 6;
      if (world.frame_inputs.level_time == 0) {
        s.flags = kFightFlags;
        s.sprite = kSweepStartPicture;
        s.phase = kDropIn;
      }
      break;
    case kPhaseHurt:
      sweep_hurt(world, s);
      break;
    case kPhaseBeaten:
      flicker_out(world, s);
      break;
    case kDropIn: {
      std::uint8_t& i = s.byte(kByteStep);
      if (!profile_holds(world, run.tables.boss_picker_profile, kSweepDropNeeded, i, run.key)) break;
      s.screen_y = lo8(s.screen_y + run.tables.boss_picker_profile[i]);
      // The drop ends after index 11, which is 12 steps from 0, and the charge then starts at
      // index 1.
      if (i >= kSweepLastDropStep) {
        s.phase = kOutRight;
        i = 1;
        world.requests.sfx_request_3 = kChargeSound;
      } else {
        ++i;
      }
      break;
    }
    case kOutRight:
    case kOutLeft:
      sweep_out(world, s, run);
      break;
    case kBackFromRight:
    case kBackFromLeft:
      sweep_back(world, s, run);
      break;
    default:
      world.note_unported(run.key);
      break;
  }
}

// A stomp with boss_stomped set goes to kStomped. That phase holds the stomp picture until the
// timer left by enter_hurt runs out, then enters hurt for the room timer.
void volley_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (take_room_hit(world, s)) {
    enter_hurt(world, s, kVolleyStompPicture, 1);
    if (world.boss.boss_stomped != 0) s.phase = kStomped;
    return;
  }
  switch (s.phase) {
    case kPhaseWaiting:
      if (world.frame_inputs.level_time != 0) break;
      s.phase = kHoverRight;
      s.flags = kFightFlags;
      // A timer of 1 makes the first hover run fire the first volley.
      s.byte(kByteTimer) = 1;
      world.boss.room_pattern = kFirstVolleys;
      break;
    case kPhaseHurt:
      hurt_step(world, s);
      break;
    case kPhaseBeaten:
      // The beaten picture cycles through four frames while it flickers out.
      if ((world.clock.frame_count & 3) == 0) {
        // Cycle values 1, 2 and 3 add 1 to the picture, and cycle 0 takes 3 back, for example 54,
        // 55, 56, 57, 54.
        s.byte(kByteCycle) = (s.byte(kByteCycle) + 1) & 3;
        s.sprite = lo8(s.byte(kByteCycle) == 0 ? s.sprite - 3 : s.sprite + 1);
      }
      flicker_out(world, s);
      break;
    case kStomped:
      s.byte(kByteTimer) = lo8(s.byte(kByteTimer) - 1);
      if (s.byte(kByteTimer) != 0) break;
      s.phase = kPhaseHurt;
      s.byte(kByteTimer) = world.room.room_timer;
      world.requests.sfx_request_2 = kStompedSound;
      break;
    case kHoverRight:
    case kHoverLeft:
      hover(world, s, run);
      break;
    case kSwoopLeftDown:
    case kSwoopLeftUp:
    case kSwoopRightDown:
    case kSwoopRightUp:
      swoop(world, s, run);
      break;
    default:
      world.note_unported(run.key);
      break;
  }
}

// A shot idles until fire_volley gives it a visible picture. It then takes its direction from the
// facing bit it copied and moves 3 pixels on every second frame. A single unsigned test ends the
// flight. Moving right, it trips at 184 or more. Moving left, x wraps below 0 to a large value:
// for example, 2 - 3 gives 255.
void volley_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case kShotIdle:
      if (s.sprite == kHiddenSprite) break;
      s.flags = 0x40;
      s.phase = (s.flip_b & kFacingRight) ? kShotRight : kShotLeft;
      world.requests.sfx_request_3 = kShotSound;
      break;
    case kShotLeft:
    case kShotRight:
      if (world.clock.frame_count & 1) break;
      s.screen_x = lo8(s.phase == kShotLeft ? s.screen_x - kShotStep : s.screen_x + kShotStep);
      if (s.screen_x >= kOutOfPictureX) {
        s.sprite = kHiddenSprite;
        s.phase = kShotIdle;
      }
      break;
    default:
      world.note_unported(run.key);
      break;
  }
}

}  // namespace orv2::objects::bosses

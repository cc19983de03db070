/*
 * Runs the thrower boss, the object it throws and the pillars. The boss waits away, appears on one
 * side, blinks, throws, then vanishes and sinks before waiting again. throw_object draws
 * world.boss.room_pattern from the divider. That value picks the thrown object's flight path each
 * run and, with room_side, decides which pillar wakes. A landed object with a non-zero pattern
 * sets room_trigger and waits. The chosen pillar shakes, rises, holds and falls back. It clears
 * room_trigger at the top, which lets the waiting object leave the room.
 */
#include "core/objects/bosses/thrower.hpp"

#include <array>
#include <span>

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/platforms/carry.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses {

namespace {

// --- The thrower boss ---
enum : std::uint8_t { kAway = 0, kAppearing = 3, kThrown = 4, kVanishing = 5, kSinking = 6, kGone = 7 };

constexpr std::uint8_t kStompPicture = 0x11;
// Runs counted while away, starting from a timer of 0, before the boss shows up.
constexpr std::uint8_t kAwayRuns = 112;
constexpr std::uint8_t kAppearBlinks = 8;
constexpr std::uint8_t kShowRow = 112;
constexpr std::uint8_t kLeftColumn = 24;
constexpr std::uint8_t kRightColumn = 152;
constexpr std::uint8_t kFacingRight = 0x20;
constexpr std::uint8_t kAppearSound = 2;
constexpr std::uint8_t kThrowPicture = 0x10;
constexpr std::uint8_t kFightFlags = 0x45;
constexpr std::uint8_t kAfterThrowRuns = 112;
constexpr std::uint8_t kThrownAnim = 9;
constexpr std::uint8_t kThrownSprite = 0x1A;
constexpr std::uint8_t kThrowSound = 6;
constexpr std::uint8_t kVanishPicture = 0x14;
constexpr std::uint8_t kVanishedPicture = 0x19;
// Byte 24 starts here and drops by 2 per run, so the sink lasts 24 runs.
constexpr std::uint8_t kSinkDepth = 48;

// --- The thrown object: its four paths, one x and one y step per run, ending at kPathEnd ---
enum : std::uint8_t { kLaunch = 0, kFlyLeft = 1, kFlyRight = 2, kLanded = 3, kWaitingForPillar = 4 };
// Ends each x list. Steps are only 0 or 1, so the marker never looks like a step.
constexpr std::uint8_t kPathEnd = 0x80;
constexpr std::uint8_t kLaunchRise = 28;
constexpr std::uint8_t kLaunchReach = 16;
constexpr std::uint8_t kLandedRuns = 32;

// Builds N steps from step(i) followed by kPathEnd. Every list therefore has N + 1 entries, and
// the x and y lists of a pattern have equal length.
template <std::size_t N, typename Step>
constexpr std::array<std::uint8_t, N + 1> path(Step step) {
  std::array<std::uint8_t, N + 1> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = step(i);
  out[N] = kPathEnd;
  return out;
}
// Pattern 0: 128 diagonal steps (one list for both coordinates).
constexpr auto kPath0 = path<128>([](std::size_t) -> std::uint8_t { return 1; });
// Pattern 1: 80 steps, level every twentieth step.
constexpr auto kPath1Y = path<80>([](std::size_t i) -> std::uint8_t { return i % 20 == 19 ? 0 : 1; });
// Pattern 1 moves 80 across and 76 down, staying level at i = 19, 39, 59 and 79.
constexpr auto kPath1X = path<80>([](std::size_t) -> std::uint8_t { return 1; });
// Pattern 2: 60 steps, four of five steps sideways.
constexpr auto kPath2X = path<60>([](std::size_t i) -> std::uint8_t { return i % 5 == 4 ? 0 : 1; });
// Pattern 2 moves 48 across and 60 down.
constexpr auto kPath2Y = path<60>([](std::size_t) -> std::uint8_t { return 1; });
// Pattern 3: 76 steps, one step sideways in five.
constexpr auto kPath3X = path<76>([](std::size_t i) -> std::uint8_t { return i % 5 == 0 ? 1 : 0; });
// Pattern 3 moves 16 across (at i = 0, 5, ..., 75) and 76 down.
constexpr auto kPath3Y = path<76>([](std::size_t) -> std::uint8_t { return 1; });

struct Path {
  std::span<const std::uint8_t> x, y;
};
// Any pattern outside 1 to 3 uses pattern 0, whose single list serves both axes.
Path path_of(std::uint8_t pattern) {
  switch (pattern) {
    case 1: return {kPath1X, kPath1Y};
    case 2: return {kPath2X, kPath2Y};
    case 3: return {kPath3X, kPath3Y};
    default: return {kPath0, kPath0};
  }
}

// --- The pillars ---
enum : std::uint8_t { kDown = 0, kShaking = 1, kRising = 2, kTop = 3, kFallingBack = 4 };
constexpr std::uint8_t kShakePicture = 0x19;
constexpr std::uint8_t kShakeRuns = 64;
constexpr std::uint8_t kRisePicture = 0x13;
constexpr std::uint8_t kRiseSound = 5;
constexpr std::uint8_t kTopRuns = 32;
constexpr std::size_t kProfileNeeded = 22;
constexpr std::uint8_t kLastFallStep = 21;
constexpr std::uint8_t kMiddlePattern = 2;
constexpr std::uint8_t kMiddleRewardRow = 116;
// Slot low bytes of the two side pillars (slots 1 and 3).
constexpr std::uint8_t kLeftPillarSlot = 0x20;
constexpr std::uint8_t kRightPillarSlot = 0x60;

// Low divider bits that are non-zero switch sides, and zero keeps the last side. room_side
// non-zero puts the boss at column 24 facing right. A room_side of 0 puts it at column 152 facing
// left.
void show_up(ObjectWorld& world, ObjectSlot& s) {
  s.byte(kByteTimer) = 0;
  s.phase = kAppearing;
  s.byte(kByteCycle) = kAppearBlinks;
  s.screen_y = kShowRow;
  if (world.frame_inputs.divider & 3) world.boss.room_side ^= 1;
  if (world.boss.room_side != 0) {
    s.screen_x = kLeftColumn;
    s.flip_b = kFacingRight;
  } else {
    s.screen_x = kRightColumn;
    s.flip_b = 0;
  }
  world.requests.sfx_request_2 = kAppearSound;
}

// The path is picked before the child is placed. The object's first flight run reads this
// room_pattern, and the same value later decides whether a pillar rises.
void throw_object(ObjectWorld& world, WorkingSlot& copy) {
  ObjectSlot& s = copy.slot;
  s.phase = kThrown;
  s.sprite = kThrowPicture;
  s.flags = kFightFlags;
  s.byte(kByteTimer) = kAfterThrowRuns;
  world.boss.room_pattern = world.frame_inputs.divider & 3;
  place_child(world, copy, kThrownAnim, kThrownSprite, s.flip_b);
  world.requests.sfx_request_3 = kThrowSound;
}

void vanish(ObjectSlot& s) {
  s.sprite = kVanishPicture;
  s.phase = kVanishing;
  s.flags = 0;
}

// Counts byte 28 down; true when it reaches 0.
bool count_down(ObjectSlot& s) {
  s.byte(kByteTimer) = lo8(s.byte(kByteTimer) - 1);
  return s.byte(kByteTimer) == 0;
}

// Needs room_trigger, which a landed object sets. Pattern 2 wakes only the middle pillar. Patterns
// 1 and 3 wake one side pillar: the left one for pattern 1 with room_side 0 or pattern 3 with
// room_side non-zero. For example, pattern 1 with room_side 1 gives left = false, so only the slot
// whose low byte is 0x60 starts. Pattern 0 wakes none.
bool pillar_starts(const ObjectWorld& world, bool middle) {
  const BossBytes& b = world.boss;
  if (b.room_trigger == 0) return false;
  if (middle) return b.room_pattern == kMiddlePattern;
  if ((b.room_pattern & 1) == 0) return false;
  const bool left = (b.room_pattern == 1) != (b.room_side != 0);
  return slot_low(world) == (left ? kLeftPillarSlot : kRightPillarSlot);
}

}  // namespace

void thrower_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (take_room_hit(world, s)) {
    enter_hurt(world, s, kStompPicture);
    return;
  }
  const std::uint8_t count = world.clock.frame_count;
  switch (s.phase) {
    case kAway:
      // The away count runs only once level_time is 0.
      if (world.frame_inputs.level_time != 0) break;
      s.byte(kByteTimer) = lo8(s.byte(kByteTimer) + 1);
      if (s.byte(kByteTimer) == kAwayRuns) show_up(world, s);
      break;
    case kPhaseHurt:
      // A boss that is not beaten vanishes instead of taking up its throw again.
      if (!hurt_time_over(world, s)) break;
      if (world.counts.defeat_mode == 0) {
        s.flip_c = 0;
        vanish(s);
      } else {
        become_beaten(world, s);
      }
      break;
    case kPhaseBeaten:
      room_countdown(world, s);
      break;
    case kAppearing:
      // At each multiple of 8 frames the cycle byte drops and the picture goes back to even.
      // Within the window the picture flips at the offset equal to the cycle, so with cycle 3 the
      // other picture shows on frames 3 to 7. As the cycle falls from 7 to 1 the flash grows from
      // 1 to 7 frames, and the throw comes at 0.
      if ((count & 7) == 0) {
        s.byte(kByteCycle) = lo8(s.byte(kByteCycle) - 1);
        s.sprite &= 0xFE;
      } else if ((count & 7) == s.byte(kByteCycle)) {
        s.sprite ^= 1;
      }
      if (s.byte(kByteCycle) == 0) throw_object(world, copy);
      break;
    case kThrown:
      // The thrown phase lasts 112 runs. count_down leaves the timer at 0, which is where the away
      // count starts again.
      if (count_down(s)) vanish(s);
      break;
    case kVanishing:
      if ((count & 3) != 0) break;
      // On every fourth frame the picture advances from 0x14. At 0x19, five steps later, the boss
      // hides and starts to sink.
      s.sprite = lo8(s.sprite + 1);
      if (s.sprite == kVanishedPicture) {
        s.byte(24) = kSinkDepth;
        s.phase = kSinking;
        s.sprite = kHiddenSprite;
      }
      break;
    case kSinking:
      s.byte(24) = lo8(s.byte(24) - 2);
      // One run in kGone follows the sink before the boss is back in kAway.
      if (s.byte(24) == 0) s.phase = kGone;
      break;
    case kGone:
      s.phase = kAway;
      break;
    default:
      world.note_unported(run.key);
      break;
  }
}

// Launch jumps 28 up and 16 ahead. Each flight run then applies entry i of the path's x and y
// lists. On the run that finds kPathEnd, the object lands without moving. Pattern 0 leaves after
// 32 landed runs. Other patterns set room_trigger and wait until a pillar clears it.
void thrown_object(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if ((world.clock.frame_count & 3) == 0) s.sprite ^= 1;
  switch (s.phase) {
    case kLaunch:
      s.flags = 0x40;
      s.phase = (s.flip_b & kFacingRight) ? kFlyRight : kFlyLeft;
      s.screen_y = lo8(s.screen_y - kLaunchRise);
      s.screen_x = lo8(s.flip_b != 0 ? s.screen_x + kLaunchReach : s.screen_x - kLaunchReach);
      break;
    case kFlyLeft:
    case kFlyRight: {
      const Path p = path_of(world.boss.room_pattern);
      const std::uint8_t i = s.byte(kByteStep);
      if (i >= p.x.size()) {
        world.note_unported(run.key);
        break;
      }
      if (p.x[i] == kPathEnd) {
        // The landed picture is two pictures on from the flying one.
        s.sprite = lo8(s.sprite + 2);
        s.phase = kLanded;
        s.byte(kByteTimer) = kLandedRuns;
        break;
      }
      s.screen_x = lo8(s.phase == kFlyLeft ? s.screen_x - p.x[i] : s.screen_x + p.x[i]);
      s.screen_y = lo8(s.screen_y + p.y[i]);
      s.byte(kByteStep) = lo8(i + 1);
      break;
    }
    case kLanded:
      if (!count_down(s)) break;
      if (world.boss.room_pattern == 0) {
        leave_room(world, s);
      } else {
        s.phase = kWaitingForPillar;
        world.boss.room_trigger = 1;
      }
      break;
    case kWaitingForPillar:
      if (world.boss.room_trigger == 0) leave_room(world, s);
      break;
    default:
      world.note_unported(run.key);
      break;
  }
}

// byte_1 is the row the pillar rests on, and byte_2 is the height it rises in steps of 2. The flag
// marks the middle pillar. Once the room is cleared, the middle pillar becomes a reward on every
// run, whatever its phase.
void pillar(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  const std::uint8_t floor_row = run.args.byte_1;
  const std::uint8_t rise = run.args.byte_2;
  const bool middle = run.args.flag != 0;
  if (middle && world.counts.defeat_mode == kRoomCleared) {
    become_reward(s, kMiddleRewardRow);
    return;
  }
  switch (s.phase) {
    case kDown:
      if (!pillar_starts(world, middle)) break;
      s.sprite = kShakePicture;
      s.phase = kShaking;
      // Byte 24 holds the rise still to go. A rise of 48 takes 24 runs of 2 pixels.
      s.byte(24) = rise;
      s.byte(kByteTimer) = kShakeRuns;
      break;
    case kShaking:
      if ((world.clock.frame_count & 3) == 0) s.flip_b ^= kFacingRight;
      if (!count_down(s)) break;
      s.phase = kRising;
      s.sprite = kRisePicture;
      world.requests.sfx_request_3 = kRiseSound;
      break;
    case kRising:
      // Once defeat_mode is set, a rising pillar stops and clears its flags, and it stays in
      // kRising.
      if (world.counts.defeat_mode != 0) {
        s.flags = 0;
        break;
      }
      s.screen_y = lo8(s.screen_y - 2);
      s.byte(24) = lo8(s.byte(24) - 2);
      if (s.byte(24) == 0) {
        s.phase = kTop;
        s.byte(kByteTimer) = kTopRuns;
      }
      // A player standing on the pillar moves up with it by the same 2 pixels.
      if (platforms::stood_on(s)) platforms::carry_player_y(world, -2);
      break;
    case kTop:
      if (!count_down(s)) break;
      s.phase = kFallingBack;
      // Clearing room_trigger releases a thrown object in kWaitingForPillar, which then leaves the
      // room.
      world.boss.room_trigger = 0;
      break;
    case kFallingBack:
      // fall_step runs only while the pillar is above floor_row, and a false return ends the run
      // there. The check that follows catches a step that lands on or past the floor, snaps the
      // pillar to floor_row and returns it to kDown.
      if (s.screen_y < floor_row &&
          !fall_step(world, s, run.tables.boss_picker_profile, kProfileNeeded, kLastFallStep, run.key)) {
        break;
      }
      if (s.screen_y >= floor_row) {
        s.screen_y = floor_row;
        s.phase = kDown;
      }
      break;
    default:
      world.note_unported(run.key);
      break;
  }
}

}  // namespace orv2::objects::bosses

#include "core/objects/bosses/twin_bosses.hpp"

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/bosses/room_steps.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses {

namespace {

using enemies::even_run;
using enemies::fourth_run;

constexpr std::uint8_t kStompPicture = 0x1F;
constexpr std::uint8_t kJumpPicture = 0x20;
constexpr std::uint8_t kLandedPicture = 0x28;  // the eight-run landing pose
constexpr std::uint8_t kBoundingUpPicture = 0x29;
constexpr std::uint8_t kFightFlags = 0x45;
constexpr std::uint8_t kStartSound = 4;
constexpr std::uint8_t kLandingTime = 8;
constexpr std::uint8_t kStartDelay = 48;  // runs a waiting hopper counts before it jumps in

constexpr std::uint8_t kFloorRow = 144;
constexpr std::uint8_t kLeftTurn = 16;    // below it a boss going left turns
constexpr std::uint8_t kRightTurn = 160;  // at or past it a boss going right turns
constexpr std::uint8_t kFastest = 4;      // pixels per run with no hit points left

// Phase keys: the routine each unhandled phase would have continued into.
constexpr std::uint32_t kWalkingTwinPhaseKey = 0x9CA1;
constexpr std::uint32_t kHoppingTwinPhaseKey = 0x9D78;
constexpr std::uint32_t kBoundingPhaseKey = 0x9E5C;

constexpr std::uint8_t kBoundingCompanionAnim = 0x0D;
constexpr std::uint8_t kBoundingCompanionSprite = 0x0E;
// The bounding boss's hop adds this to every profile entry.
constexpr std::uint8_t kBoundingHopBoost = 2;

enum : std::uint8_t { kPhaseJumpIn = 3, kPhaseRight = 4, kPhaseLeft = 5 };

std::uint32_t phase_key(std::uint32_t base, std::uint8_t phase) {
  return base + 2u * phase;
}

// Waiting bosses look left and right.
void look_around(const ObjectWorld& world, ObjectSlot& s) {
  if ((world.clock.frame_count & 15) == 0) s.flip_b ^= kFacingRight;
}

void start_fight(ObjectWorld& world, ObjectSlot& s) {
  s.sprite = kJumpPicture;
  s.byte(kByteTimer) = 0;
  s.phase = kPhaseJumpIn;
  s.flags = kFightFlags;
  world.requests.sfx_request_2 = kStartSound;
}

// A waiting hopper counts its runs, holding defeat_mode at 0, and jumps in at kStartDelay;
// true on the run it starts.
bool count_to_start(ObjectWorld& world, ObjectSlot& s) {
  std::uint8_t& timer = s.byte(kByteTimer);
  timer = lo8(timer + 1);
  world.counts.defeat_mode = 0;
  if (timer != kStartDelay) return false;
  start_fight(world, s);
  return true;
}

// The landing pose a hopper holds while byte 28 runs down, then `next_picture`; true while it
// still holds.
bool landing_pause(ObjectSlot& s, std::uint8_t next_picture) {
  std::uint8_t& timer = s.byte(kByteTimer);
  if (timer == 0) return false;
  s.sprite = kLandedPicture;
  if (--timer != 0) return true;
  s.sprite = next_picture;
  return false;
}

// The turn at an edge: the travelling phases swap and the boss faces the other way.
void turn(ObjectWorld& world, ObjectSlot& s) {
  s.phase ^= 1;
  s.flip_b ^= kFacingRight;
  world.requests.sfx_request_2 = s.anim;
}

// Moves `speed` pixels in the direction `rightward`; true when the boss has reached the edge
// it was going to (and turned).
bool travel(ObjectWorld& world, ObjectSlot& s, bool rightward, std::uint8_t speed) {
  s.screen_x = lo8(rightward ? s.screen_x + speed : s.screen_x - speed);
  const bool at_edge = rightward ? s.screen_x >= kRightTurn : s.screen_x < kLeftTurn;
  if (at_edge) turn(world, s);
  return at_edge;
}

// A hop of the hopping twin: up over R16, down over P entries 0..14, then the landing pose.
bool twin_hop_step(ObjectWorld& world, ObjectSlot& s, std::span<const std::uint8_t> profile) {
  std::uint8_t& falling = s.byte(kByteFalling);
  if (falling == 0) return jump_rise(s, kRise16Table);
  const auto ended = fall_over(s, profile, 16, 15);
  if (!ended) return false;
  if (*ended) {
    s.byte(kByteStep) = 0;
    falling = 0;
    s.byte(kByteTimer) = kLandingTime;
    world.requests.sfx_request_2 = s.anim;
  }
  return true;
}

// The walking twin's eight-picture cycle.
void walk_picture_step(ObjectSlot& s) {
  std::uint8_t& step = s.byte(kByteCycle);
  step = static_cast<std::uint8_t>((step + 1) & 7);
  s.sprite = lo8(step == 0 ? s.sprite - 7 : s.sprite + 1);
}

// A hit on a twin costs its own hit points: 2 for a stomp, else 1; running out beats it at once.
void twin_takes_hit(ObjectWorld& world, ObjectSlot& s) {
  enter_hurt(world, s, kStompPicture);
  const bool stomped = world.boss.boss_stomped != 0;
  const std::uint8_t d = stomped ? 2 : 1;
  const std::uint8_t before = s.state;
  s.state = lo8(before - d);
  if (before < d || s.state == 0) become_beaten(world, s);
  if (stomped) {
    world.requests.sfx_request = kStompSound;
  } else {
    world.requests.sfx_request_2 = kStruckSound;
  }
}

// The beaten phase of both: a two-picture flicker, then the countdown to the beaten fall.
void beaten_step(ObjectWorld& world, ObjectSlot& s) {
  if (even_run(world)) s.sprite ^= 1;
  room_countdown(world, s);
}

// One run of the twin; false when it reports.
bool twin_boss_step(ObjectWorld& world, ObjectSlot& s, std::span<const std::uint8_t> profile, bool hopper) {
  const std::uint8_t speed = lo8(kFastest - (s.state >> 1));
  std::uint8_t& timer = s.byte(kByteTimer);
  switch (s.phase) {
    case kPhaseWaiting:
      look_around(world, s);
      if (!hopper) {
        if (world.frame_inputs.level_time == 0) start_fight(world, s);
        return true;
      }
      if (world.boss.room_count == 1) count_to_start(world, s);
      return true;
    case kPhaseHurt:
      hurt_step(world, s);
      return true;
    case kPhaseBeaten:
      beaten_step(world, s);
      return true;
    case kPhaseJumpIn:
      if (!hopper) {
        s.screen_x = lo8(s.screen_x + 1);
        return twin_boss_arc(s, profile);
      }
      s.screen_x = lo8(s.screen_x - 1);
      timer = kLandingTime;
      return twin_boss_arc(s, profile);
    case kPhaseRight:
    case kPhaseLeft:
      if (!hopper) {
        if (fourth_run(world)) walk_picture_step(s);
        travel(world, s, s.phase == kPhaseRight, speed);
        return true;
      }
      if (landing_pause(s, kJumpPicture)) return true;
      if (travel(world, s, s.phase == kPhaseLeft, speed)) return true;
      return twin_hop_step(world, s, profile);
    default:
      world.note_unported(phase_key(hopper ? kHoppingTwinPhaseKey : kWalkingTwinPhaseKey, s.phase));
      return true;
  }
}

// A hop of the bounding boss: up over P15 + 2, down over P + 2, entries 0..14 of each.
bool bounding_hop_step(ObjectWorld& world, ObjectSlot& s, const level_docs::ObjectTables& tables) {
  std::uint8_t& falling = s.byte(kByteFalling);
  const auto& table = falling == 0 ? tables.boss_picker_profile_15 : tables.boss_picker_profile;
  const auto value = table_step(s, table, 16, 15);
  if (!value) return false;
  const int step = *value + kBoundingHopBoost;
  s.screen_y = lo8(falling == 0 ? s.screen_y - step : s.screen_y + step);
  if (s.byte(kByteStep) != 15) return true;
  s.byte(kByteStep) = 0;
  if (falling == 0) {
    falling = 1;
    return true;
  }
  falling = 0;
  s.byte(kByteTimer) = kLandingTime;
  world.requests.sfx_request_2 = s.anim;
  return true;
}

// One run of the bounding boss; false when it reports.
bool bounding_boss_step(ObjectWorld& world, WorkingSlot& copy, const level_docs::ObjectTables& tables) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& timer = s.byte(kByteTimer);
  switch (s.phase) {
    case kPhaseWaiting:
      look_around(world, s);
      if (world.boss.room_count != 0 || !count_to_start(world, s)) return true;
      place_child(world, copy, kBoundingCompanionAnim, kBoundingCompanionSprite, std::nullopt);
      return true;
    case kPhaseHurt:
      hurt_step(world, s);
      return true;
    case kPhaseBeaten:
      beaten_step(world, s);
      return true;
    case kPhaseJumpIn:
      timer = kLandingTime;
      return twin_boss_arc(s, tables.boss_picker_profile);
    case kPhaseRight:
    case kPhaseLeft: {
      if (landing_pause(s, kBoundingUpPicture)) return true;
      if (!even_run(world)) return true;
      const std::uint8_t speed = lo8(kFastest - (world.boss.room_health >> 1));
      if (travel(world, s, s.phase == kPhaseLeft, speed)) return true;
      return bounding_hop_step(world, s, tables);
    }
    default:
      world.note_unported(phase_key(kBoundingPhaseKey, s.phase));
      return true;
  }
}

}  // namespace

bool twin_boss_arc(ObjectSlot& s, std::span<const std::uint8_t> profile) {
  std::uint8_t& falling = s.byte(kByteFalling);
  if (falling == 0) return jump_rise(s, kRise16Table);
  if (!fall_over(s, profile, 22, 21)) return false;
  if (s.screen_y >= kFloorRow) {
    s.screen_y = kFloorRow;
    s.byte(kByteStep) = 0;
    falling = 0;
    if (s.phase <= kPhaseJumpIn) {
      s.phase = kPhaseRight;
      s.flip_b = kFacingRight;
    }
  }
  return true;
}

void twin_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (take_room_hit(world, s)) {
    twin_takes_hit(world, s);
    return;
  }
  if (!twin_boss_step(world, s, run.tables.boss_picker_profile, run.args.flag != 0)) world.note_unported(run.key);
}

void bounding_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (take_room_hit(world, s)) {
    enter_hurt(world, s, kStompPicture);
    return;
  }
  if (!bounding_boss_step(world, copy, run.tables)) world.note_unported(run.key);
}

}  // namespace orv2::objects::bosses

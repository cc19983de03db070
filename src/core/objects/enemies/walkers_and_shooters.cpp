/*
 * Behaviours for walking and shooting enemies, each acting on a working copy of its slot. Most
 * begin with a set-up run, in a phase outside their moving phases, that sets flags and facing and
 * moves them to phase 1 (left) or 2 (right). Walking then uses the walk helpers, while shooting
 * fills world.pending, calls spawn_dynamic and may request a sound. Timers and counters are kept
 * in slot bytes. Behaviours that meet a phase they do not handle report run.key through
 * note_unported.
 */
#include "core/objects/enemies/walkers_and_shooters.hpp"

#include "core/objects/child_spawning.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

constexpr std::uint8_t kFacingRight = 0x20;

// Slot bytes beyond the shared counters.
constexpr std::size_t kByteLegLength = 24;  // walking shooter: pixels of a full leg
constexpr std::size_t kByteStepsLeft = 25;  // steps left in the leg; thrower: runs to the throw
constexpr std::size_t kByteLastLeg = 31;    // walking shooter: 1 left, 2 right

void move_x(ObjectSlot& s, int dx) {
  s.set_x(lo16(s.x() + dx));
}

void turn(ObjectSlot& s) {
  // Phase 1 becomes 2, and every other phase becomes 1.
  s.phase = s.phase == 1 ? 2 : 1;
  s.flip_b ^= kFacingRight;
}

// Fills the spawn request and spawns the child beside the object.
void fire(ObjectWorld& world, const ObjectSlot& s, std::uint8_t anim, std::uint8_t sprite,
          std::uint8_t facing) {
  world.pending.spawn_anim = anim;
  world.pending.spawn_sprite = sprite;
  world.pending.spawn_facing = facing;
  spawn_dynamic(world, s);
}

}  // namespace

void ledge_turning_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (fourth_run(world)) walk_cycle_step(s.byte(kByteCycle), s.sprite);
  // Outside phases 1 and 2 this is the set-up: face_target_keep_flips puts it into phase 1 or 2
  // for the next run.
  if (s.phase != 1 && s.phase != 2) {
    s.flags = 0x4D;
    face_target_keep_flips(world, s);
    return;
  }
  const bool left = s.phase == 1;
  // Odd runs test the ground at the present x and turn where it ends; even runs step and turn at
  // walls. This is the same split as in patrol_step.
  if (!even_run(world)) {
    if (!ground_probe(world, copy, run.layout, s.x(), s.y())) turn(s);
    return;
  }
  move_x(s, left ? -1 : 1);
  if (left) {
    probe_left_7_11(world, copy, run.layout);
  } else {
    probe_right_7_11(world, copy, run.layout);
  }
  if (probe_blocked(world)) turn(s);
}

void pausing_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& pause = s.byte(kByteTimer);
  std::uint8_t& steps = s.byte(kByteStepsLeft);
  // args.flag picks the picture: a two-picture blink every fourth run, or the walk cycle every
  // even run.
  const bool blinking = run.args.flag != 0;
  if (blinking) {
    if (fourth_run(world)) s.sprite ^= 1;
  } else if (even_run(world)) {
    walk_cycle_step(s.byte(kByteCycle), s.sprite);
  }
  if (s.phase != 1 && s.phase != 2) {
    s.flip_c = 0x10;
    s.flags = run.args.byte_1;
    face_target_keep_flips(world, s);
    // A pause of 1 makes the first walking run load 48 steps without moving.
    pause = 1;
    return;
  }
  const bool left = s.phase == 1;
  // The wall probe happens on every run, paused or not, so the walker can turn at a wall while
  // standing.
  if (left) {
    probe_left_7_11(world, copy, run.layout);
  } else {
    probe_right_7_11(world, copy, run.layout);
  }
  if (probe_blocked(world)) {
    turn(s);
    return;
  }
  // Walking and pausing alternate: 48 one-pixel steps, one per run, then 16 runs standing. The run
  // that ends a pause only loads the steps.
  if (pause != 0) {
    if (--pause == 0) steps = 48;
    return;
  }
  move_x(s, left ? -1 : 1);
  if (--steps == 0) pause = 16;
}

void dropping_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (even_run(world)) walk_cycle_step(s.byte(kByteCycle), s.sprite);
  if (s.phase == 1 || s.phase == 2) {
    patrol_step(world, copy, run.layout);
    return;
  }
  // While not walking it sets flags and falls from the fall-table index; on finding ground it
  // resets the index and faces the target, which puts it back in phase 1 or 2.
  s.flags = run.args.byte_1;
  std::uint8_t& index = s.byte(kByteStep);
  if (ground_probe(world, copy, run.layout, s.x(), s.y())) {
    index = 0;
    face_target_keep_flips(world, s);
  } else {
    fall_one_step(s, index);
  }
}

void walking_shooter(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& timer = s.byte(kByteTimer);
  std::uint8_t& steps = s.byte(kByteStepsLeft);
  constexpr std::uint8_t kAimUp = 0x94, kAimLevel = 0x93, kWalking = 0x92;
  constexpr std::uint8_t kShotAnim = 0x4E, kShotSprite = 0x91, kShotSound = 0x11;
  switch (s.phase) {
    case 1:
    case 2: {
      const bool left = s.phase == 1;
      if (fourth_run(world)) s.sprite ^= 1;
      move_x(s, left ? -1 : 1);
      // It moves one pixel every run. At the end of a leg it stores its direction, enters phase 3
      // and picks the up or level aiming picture.
      if (--steps == 0) {
        s.byte(kByteLastLeg) = left ? 1 : 2;
        s.phase = 3;
        timer = 16;
        s.sprite = world.scan.target_y < s.y() ? kAimUp : kAimLevel;  // the player is higher
      }
      return;
    }
    case 3:
      // It waits 16 runs and fires on the next one; the up-aiming picture sets bit 0 of the facing
      // passed to the shot.
      if (timer != 0) {
        --timer;
        return;
      }
      fire(world, s, kShotAnim, kShotSprite,
           static_cast<std::uint8_t>(s.flip_b | (s.sprite == kAimUp ? 1 : 0)));
      world.requests.sfx_request_2 = kShotSound;
      s.phase = 4;
      timer = 32;
      return;
    case 4:
      // Decrement then test gives 32 runs after firing. A timer found at 0 does not wrap, and the
      // walker resumes at once.
      if (timer != 0) --timer;
      if (timer != 0) return;
      s.sprite = kWalking;
      // 1 ^ 3 = 2 and 2 ^ 3 = 1, so a leg that went left is followed by one to the right, and the
      // reverse.
      s.phase = s.byte(kByteLastLeg) ^ 3;  // back the other way
      s.flip_b ^= kFacingRight;
      steps = s.byte(kByteLegLength);
      return;
    default:
      s.flags = 0x4D;
      face_target_keep_flips(world, s);
      s.byte(kByteLegLength) = 48;
      steps = 24;  // the first leg is half as long
  }
}

void walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // Moving happens only on even runs, so the walker covers one pixel every two runs.
  if (fourth_run(world)) walk_cycle_step_loose(s.byte(kByteCycle), s.sprite);
  if (s.phase == 0) {
    face_target(world, s);
    s.flags = 0x4D;
    if (run.args.flag != 0) s.flip_c = 16;
    return;
  }
  if (even_run(world)) ledge_walker(world, copy, run.layout, s.phase);
}

void turning_hopper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    face_target(world, s);
    s.flags = 0x4D;
    return;
  }
  // Flipping bit 5 every eighth run leaves the phase alone, so the picture turns while the walking
  // direction stays. Mode 0 skips ground_walker's start-up and picture toggle.
  if (eighth_run(world)) s.flip_b ^= kFacingRight;
  ground_walker(world, copy, run.layout, 0);
}

void shooter(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& timer = s.byte(kByteTimer);
  const bool waits = run.args.flag != 0;
  // Values of the two shooters: {fires at once, waits first}.
  const std::uint8_t shot_anim = waits ? 0x24 : 0x52;
  const std::uint8_t shot_sprite = waits ? 0x3E : 0x2C;
  const std::uint8_t rest_time = waits ? 112 : 96;
  const std::uint8_t rest_sprite = waits ? 0x3B : 0x2A;
  const std::uint8_t wait_floor = waits ? 2 : 1;  // it waits while the timer is at least this
  switch (s.phase) {
    case 0:
      face_target(world, s);
      s.flags = 0x4D;
      if (waits) timer = 24;
      return;
    case 1:
    case 2:
      // When it waits, the timer loaded as 24 counts down to 1 over 23 runs and the shot comes on
      // the 24th. The other shooter fires once its timer is 0.
      if (timer >= wait_floor) {
        --timer;
        return;
      }
      fire(world, s, shot_anim, shot_sprite, s.flip_b);
      s.phase = 3;
      timer = 16;
      if (!waits) s.sprite = shot_sprite;  // the firing picture
      return;
    case 3:
      if (waits && fourth_run(world)) walk_cycle_step_loose(s.byte(kByteCycle), s.sprite);
      if (timer >= wait_floor) {
        --timer;
        return;
      }
      // After the cool-down it faces the target again, back in phase 1 or 2, and rests for 96 or
      // 112 runs before the next shot.
      face_target(world, s);
      timer = rest_time;
      s.sprite = rest_sprite;
      return;
    default:
      world.note_unported(run.key);
  }
}

void thrower(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& to_throw = s.byte(kByteStepsLeft);
  std::uint8_t& timer = s.byte(kByteTimer);
  constexpr std::uint8_t kThrowingSprite = 0x42, kShotAnim = 0x26, kShotSprite = 0x45, kThrowSound = 17;
  if (s.phase == 0) {
    s.flags = 0x4D;
    face_target(world, s);
    to_throw = 48;
    return;
  }
  // This is decremented on every run after set-up, in all phases. After a throw it wraps from 0 to
  // 255 on the next run, so it cannot reach 0 again before phase 3 or 4 reloads it with 88.
  if (--to_throw == 0) {
    s.sprite = kThrowingSprite;
    timer = 16;
    // Phase 1 or 2 becomes 3 or 4, so the direction is kept for the return.
    s.phase = lo8(s.phase + 2);
    s.byte(kByteCycle) = 0;
    fire(world, s, kShotAnim, kShotSprite, s.flip_b);
    world.requests.sfx_request_2 = kThrowSound;
    return;
  }
  switch (s.phase) {
    case 1:
    case 2:
      if (even_run(world)) walk_cycle_step_loose(s.byte(kByteCycle), s.sprite);
      patrol_step(world, copy, run.layout);
      return;
    case 3:
    case 4:
      if (timer != 0) --timer;
      if (timer != 0) return;
      // A flip_b of 0 steps 3 pixels right; any other value steps 3 pixels left.
      move_x(s, s.flip_b == 0 ? 3 : -3);  // one step back from the throw
      to_throw = 88;
      s.phase = lo8(s.phase - 2);
      return;
    default:
      world.note_unported(run.key);
  }
}

void rising_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  constexpr std::uint8_t kLaunchSound = 11;
  if (s.phase != 1 && s.phase != 2) {
    // The facing bit chooses phase 2 (right) or 1, and this set-up run also requests the launch
    // sound.
    s.phase = (s.flip_b & kFacingRight) ? 2 : 1;
    s.flags = 0x4D;
    world.requests.sfx_request_3 = kLaunchSound;
    return;
  }
  if (!even_run(world)) return;
  std::uint8_t& cycle = s.byte(kByteCycle);
  // A cycle byte above 2 is reported instead of stepped, and the shot does not move that run.
  if (cycle > 2) {
    world.note_unported(run.key);
    return;
  }
  three_picture_step(cycle, s.sprite);
  // Steps happen on even runs only: 1 pixel up and 2 across every two runs.
  s.set_y(lo16(s.y() - 1));
  move_x(s, s.phase == 1 ? -2 : 2);
}

void accelerating_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  constexpr std::uint8_t kLastSlowSprite = 72;
  switch (s.phase) {
    case 0: {
      const bool right = (s.flip_b & kFacingRight) != 0;
      // The set-up run places the shot 15 pixels up and 11 ahead, in the direction its facing bit
      // gives.
      s.set_y(lo16(s.y() - 15));
      move_x(s, right ? 11 : -11);
      s.phase = right ? 2 : 1;
      s.flags = 0x48;
      return;
    }
    case 1:
    case 2:
      if (!fourth_run(world)) return;
      move_x(s, s.phase == 1 ? -1 : 1);
      // The value before the increment is compared. One-pixel steps every fourth run continue
      // until the step that moves sprite 72 on; from then on, phases 3 and 4 move 2 pixels every
      // run.
      if (s.sprite++ == kLastSlowSprite) s.phase = lo8(s.phase + 2);
      return;
    case 3:
    case 4:
      move_x(s, s.phase == 3 ? -2 : 2);
      return;
    default:
      world.note_unported(run.key);
  }
}

}  // namespace orv2::objects::enemies

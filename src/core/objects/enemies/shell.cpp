/*
 * Shell behaviours for the slot system. Kicked and carried shells both call shell_strike, which
 * marks each overlapping object slot as hit and sets world.run.shell_hit; the carried shell reads
 * that flag back to decide whether it bursts. Each of these two has a private step function that
 * moves the slot and returns a result code, and the public wrapper turns the code into a sound, a
 * despawn, a reward or a restart as the kicked shell. spin animates kicked and touched pickup
 * shells from the cycle byte, and the reviving shell counts its lying time and its shakes in the
 * timer byte.
 */
#include "core/objects/enemies/shell.hpp"

#include <cstdlib>

#include "core/objects/child_spawning.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_contact.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/object_tables_lookup.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

constexpr std::uint8_t kFacingRight = 0x20;
constexpr std::uint8_t kWallBounceSound = 2;
constexpr int kShellSpeed = 3;
// In a wide view only objects nearer than this on both axes are struck.
constexpr int kStrikeReach = 128;
// Pixels above the carried shell's new y that must be free of a solid ceiling.
constexpr int kCarriedCeilingReach = 8;
// The walker a reviving shell turns back into.
constexpr std::uint8_t kRevivedAnim = 1;
// Phase 1 lasts this many runs before the shaking starts.
constexpr std::uint8_t kLyingRuns = 192;
constexpr std::uint8_t kShakes = 8;
constexpr std::uint8_t kShakeSpriteBits = 0x0B;
// hit bit 4: the player touched the object.
constexpr std::uint8_t kHitTouched = 0x10;
constexpr std::uint8_t kPickupShellFlags = 0x86;      // pickup of kind 6
constexpr std::uint8_t kCheckpointShellFlags = 0x87;  // pickup of kind 7

// Two pictures, each shown plain and mirrored, stepping every fourth count.
void spin(const ObjectWorld& world, ObjectSlot& s) {
  if (!fourth_run(world)) return;
  std::uint8_t& step = s.byte(kByteCycle);
  // The step cycles 1, 2, 3, 0: from sprite N that gives N+1, N, N+1 mirrored, N plain, so the
  // picture stays within N..N+1.
  step = step >= 3 ? 0 : lo8(step + 1);
  switch (step) {
    case 0:
      s.sprite = lo8(s.sprite - 1);
      s.flip_b &= static_cast<std::uint8_t>(~kFacingRight);
      return;
    case 2:
      s.sprite = lo8(s.sprite - 1);
      return;
    case 3:
      s.flip_b |= kFacingRight;
      [[fallthrough]];
    default:
      s.sprite = lo8(s.sprite + 1);
  }
}

enum class KickedResult : std::uint8_t { kStarted = 1, kMoving = 2, kBounced = 4 };

// One run of a kicked shell. Phases 1 and 3 run right, 2 and 4 left, and 3 and 4 are falling;
// phase 0 only picks a direction and flags, without moving.
KickedResult kicked_shell_step(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout) {
  ObjectSlot& s = copy.slot;
  // Only a slot whose flags carry bit 6 strikes, and it strikes from its position before this
  // run's move.
  if (s.flags & 0x40) shell_strike(world, s);
  spin(world, s);
  // Phases above 4 still strike and spin but do not move.
  if (s.phase > 4) return KickedResult::kMoving;
  if (s.phase == 0) {
    // Phase 2 runs left: the shell runs away from the player.
    const bool player_right = s.x() < world.scan.target_x;
    s.flip_b = player_right ? kFacingRight : 0;
    s.phase = player_right ? 2 : 1;
    s.flags = kMovingShellFlags;
    return KickedResult::kStarted;
  }
  const bool right = s.phase == 1 || s.phase == 3;
  if (right) {
    probe_right_7_8(world, copy, layout);
  } else {
    probe_left_7_8(world, copy, layout);
  }
  if (probe_blocked(world)) {
    // A bounce swaps 1↔2 or 3↔4, keeping any fall, and skips the move: at x 121 running right into
    // the wall at 128 it stays at 121.
    s.phase = right ? lo8(s.phase + 1) : lo8(s.phase - 1);
    return KickedResult::kBounced;
  }
  s.set_x(lo16(s.x() + (right ? kShellSpeed : -kShellSpeed)));
  // The floor is probed at the new x, after the 3-pixel move.
  const bool floor = ground_probe(world, copy, layout, s.x(), s.y());
  std::uint8_t& index = s.byte(kByteStep);
  if (s.phase >= 3) {
    if (floor) {
      index = 0;
      s.phase = lo8(s.phase - 2);
      s.set_y(s.y() & 0xFFF0);  // it rests on the top of the metatile row
    } else {
      // A falling run adds one pixel on top of the kFallSteps entry for the index.
      s.set_y(lo16(s.y() + kFallSteps[std::min<std::uint8_t>(index, kLastFallStep)] + 1));
      if (index < kLastFallStep) ++index;
    }
  } else if (!floor) {
    // Leaving the floor only switches to the falling phase; the drop starts on the next run.
    s.phase = lo8(s.phase + 2);
  }
  return KickedResult::kMoving;
}

enum class CarriedResult : std::uint8_t { kCarried = 0, kDropped = 1, kBurst = 2, kThrown = 3 };

// One run of a carried shell, which follows the player snapshot. A pipe drop is checked first;
// phase 0 only clears the flags; later runs reposition, strike, then check for a burst and then a
// throw, in that order.
CarriedResult carried_shell_step(ObjectWorld& world, WorkingSlot& copy,
                                 const level_docs::LayoutView& layout) {
  ObjectSlot& s = copy.slot;
  const PlayerSnapshot& player = world.snapshot;
  if (player.pipe_flag & 1) return CarriedResult::kDropped;
  if (s.phase == 0) {
    s.flags = 0;
    s.phase = 1;
    return CarriedResult::kCarried;
  }
  // The copy is taken before the reposition, so the strike uses where the shell was, not where it
  // is put.
  const ObjectSlot before = s;
  // How far below the player's y the shell rides: {small, big} x {standing, crouching}.
  const bool big = player.power != 0, crouching = (player.crouch & 1) != 0;
  const int below = big ? (crouching ? 14 : 5) : (crouching ? 20 : 14);
  // Example: player at (0x120, 0x60), small and standing, puts the shell at (0x128, 0x6E).
  s.set_x(lo16(player.player_x + 8));
  s.set_y(lo16(player.player_y + below));
  shell_strike(world, before);
  if (world.run.shell_hit != 0) return CarriedResult::kBurst;
  // A solid metatile 8 pixels above the new y also bursts it; for the example above that reads y
  // 0x66.
  if (ceiling_solid(world, copy, layout, s.x(), lo16(s.y() - kCarriedCeilingReach)))
    return CarriedResult::kBurst;
  if ((player.b_held & 1) == 0) {
    s.anim = lo8(s.anim - 1);  // the kicked shell
    return CarriedResult::kThrown;
  }
  return CarriedResult::kCarried;
}

}  // namespace

// Overlap uses 8-bit screen coordinates, with the shell's reference point 3 px above and 5 px
// right of its screen position. Each axis subtracts the object's near edge and compares unsigned,
// so a point before that edge wraps to a large value and fails the same compare as a point past
// the far edge.
void shell_strike(ObjectWorld& world, const ObjectSlot& shell) {
  const std::uint8_t cy = lo8(shell.screen_y - 3);
  const std::uint8_t cx = lo8(shell.screen_x + 5);
  for (ObjectSlot& k : world.slots) {
    // Skips slots with flags 0, moving shells, pickups and platforms; a kicked shell's own stored
    // slot has moving-shell flags and a carried one has flags 0, so neither strikes itself.
    if (k.flags == 0 || k.flags == kMovingShellFlags || (k.flags & (kFlagsPickup | kFlagsPlatform))) continue;
    // The distance cut applies only when a view margin is set; differences are signed 16-bit, so
    // 127 apart is still tested and 128 is not.
    if (world.view.view_margin_x != 0 || world.view.view_margin_y != 0) {
      const int dx = static_cast<std::int16_t>(lo16(k.x() - shell.x()));
      const int dy = static_cast<std::int16_t>(lo16(k.y() - shell.y()));
      if (std::abs(dx) >= kStrikeReach || std::abs(dy) >= kStrikeReach) continue;
    }
    const int top = k.extent_top(), bottom = k.extent_bottom(), left = k.extent_left(),
              right = k.extent_right();
    // Example: with top + screen_y at 80 and cy at 77 the difference wraps to 253, which fails
    // unless the span exceeds 253.
    const bool across = lo8(cy - (top + k.screen_y)) < lo8(bottom - top + 7);
    const bool along = lo8(cx - (left + k.screen_x)) < lo8(right - left + 10);
    if (!across || !along) continue;
    // Hits accumulate with OR, and one call can mark several slots.
    k.hit |= kHitProjectile;
    world.run.shell_hit = 1;
  }
}

void kicked_shell(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  if (kicked_shell_step(world, copy, run.layout) == KickedResult::kBounced) {
    // Sound only on the bounce run; starting and moving are silent.
    world.requests.sfx_request = kWallBounceSound;
  }
}

void carried_shell(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (carried_shell_step(world, copy, run.layout)) {
    case CarriedResult::kCarried:
      return;
    case CarriedResult::kDropped:
      // Every outcome other than staying carried clears kick_guard.
      world.pending.kick_guard = 0;
      world.despawn(copy, run.tables);
      return;
    case CarriedResult::kBurst:
      world.pending.kick_guard = 0;
      // Bursting pays out through moneybag_reward and leaves a cleared, harmless anim 0 slot, with
      // slot_changed and clear_hit raised.
      moneybag_reward(world);
      s.anim = 0;
      s.phase = 0;
      s.flip_a = 0;
      s.flags = 0;
      world.counts.slot_changed = 1;
      world.run.clear_hit = 1;
      return;
    case CarriedResult::kThrown:
      world.pending.kick_guard = 0;
      // Restarts as the anim already lowered to the kicked shell, then kick_push sends it off in
      // the player's facing direction.
      restart_as_anim(world, s, run.tables);
      kick_push(copy, world, world.snapshot.facing_right, run.layout);
      return;
  }
}

// Phase 0 arms it as kickable for kLyingRuns; phase 1 lies, falling onto ground if needed, until
// the timer reaches 0; phase 2 counts eight shakes up from 0 and restarts it as anim 1.
void reviving_shell(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& timer = s.byte(kByteTimer);
  switch (s.phase) {
    case 1:
      // The timer reaches 0 on the 192nd run of phase 1, which only changes phase and leaves the
      // timer at 0 for the shake count.
      if (--timer == 0) {
        s.phase = 2;
        return;
      }
      if (!ground_probe(world, copy, run.layout, s.x(), s.y())) fall_one_step(s, s.byte(kByteStep));
      return;
    case 2:
      // Shakes come on every fourth run, so phase 2 lasts 29 to 32 runs, depending on where the
      // count stands.
      if (!fourth_run(world)) return;
      // XOR with 0x0B twice restores the sprite, so an even number of shakes ends on the starting
      // picture.
      s.sprite ^= kShakeSpriteBits;
      if (++timer != kShakes) return;
      s.anim = kRevivedAnim;
      restart_as_anim(world, s, run.tables);
      return;
    default:
      s.flags = kFlagsKickable;
      s.phase = 1;
      timer = kLyingRuns;
  }
}

// Until touched it is re-flagged as a kind-6 pickup each run; a touch makes it harmless in phase
// 1, where the hit bits are no longer read.
void pickup_shell(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 1) {
    spin(world, s);
  } else if (s.hit & kHitTouched) {
    s.phase = 1;
    s.flags = 0;
  } else {
    s.flags = kPickupShellFlags;
  }
}

void checkpoint_pickup_shell(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case 1:
      spin(world, s);
      return;
    case 2:
      if (s.hit & kHitTouched) {
        s.phase = 1;
        s.flags = 0;
      }
      return;
    default:
      // The checkpoint is read only in phase 0, on the first run; afterwards the shell stays a
      // pickup or a spinner.
      if (world.frame_inputs.checkpoint != 0) {
        // defeat_mode 2 with despawn keeps its record used, so it does not come back.
        world.counts.defeat_mode = 2;
        world.despawn(copy, run.tables);
        return;
      }
      s.phase = 2;
      s.flags = kCheckpointShellFlags;
  }
}

}  // namespace orv2::objects::enemies

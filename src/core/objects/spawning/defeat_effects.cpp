/*
 * Per-run behaviours that finish a defeated object, plus the object that turns a pending spawn
 * request into a dynamic spawn. Each finishing behaviour is a small phase machine kept in the
 * slot's phase and counter bytes. Each one ends by giving the slot back through respawn_from_link
 * or despawn, and timed_vanish and flash_and_burst set defeat_mode to 1 first. A phase none of
 * them knows is reported with note_unported and left unchanged.
 */
#include "core/objects/spawning/defeat_effects.hpp"

#include <algorithm>
#include <array>

#include "core/objects/child_spawning.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/simple_behaviours.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::spawning {

namespace {

// Keys reported for cases the console routines would have continued into.
constexpr std::uint32_t kTumbleRiseKey = 0x581CE;
constexpr std::uint32_t kTumbleReleaseKey = 0x5B2BF;

// Half the pixels the tumble rises per run.
constexpr std::array<std::uint8_t, 9> kTumbleRise = {2, 1, 2, 1, 1, 1, 0, 0, 0};
// Sprite steps of the burst.
constexpr std::array<std::int8_t, 3> kBurstCycle = {-2, 1, 1};

constexpr std::uint8_t kBurstSprite = 0x82;
constexpr std::uint8_t kBurstEndSprite = 0x84;
constexpr std::uint8_t kBurstSound = 13;

}  // namespace

void tumble(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& i = s.byte(kByteStep);
  switch (s.phase) {
    case 0:
      // Phase 0 runs once: a 20-pixel jump, the vertical flip, the step counter reset and the call
      // to moneybag_reward.
      s.set_y(lo16(s.y() - 20));
      s.flip_b ^= 0x40;
      s.flip_c = 0x10;
      s.phase = 1;
      i = 0;
      s.flags = 0;
      moneybag_reward(world);
      return;
    case 1:
      if (i > 8) {
        world.note_unported(kTumbleRiseKey);
        return;
      }
      // Entries are doubled, and the first eight sum to 8, so the body climbs 16 pixels over eight
      // runs before phase 2.
      s.set_y(lo16(s.y() - 2 * kTumbleRise[i]));
      ++i;
      if (i == 8) {
        s.phase = 2;
        i = 0;
      }
      return;
    case 2:
      // The fall speeds up with the step counter and stays at the step of index 21 once the
      // counter gets there.
      s.set_y(lo16(s.y() + kFallSteps[std::min<std::size_t>(i, 21)]));
      i = std::min<std::uint8_t>(static_cast<std::uint8_t>(i + 1), 21);
      if (!left_picture_vertically(world, s)) return;
      s.anim = lo8(s.anim - 1);
      s.phase = 2;
      if (!world.respawn_from_link(copy, run.tables).done()) world.note_unported(kTumbleReleaseKey);
      return;
    default:
      world.note_unported(run.key);
  }
}

void timed_vanish(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& timer = s.byte(kByteTimer);
  if (s.phase == 0) {
    s.flip_c = 16;
    s.phase = 1;
    // This gives 32 runs in phase 1: 31 decrements take the timer to 1, and the next run despawns.
    timer = 32;
  } else if (s.phase == 1) {
    if (timer == 1) {
      timer = 0;
      world.counts.defeat_mode = 1;
      world.despawn(copy, run.tables);
    } else {
      --timer;
    }
  } else {
    world.note_unported(run.key);
  }
}

void flash_and_burst(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& timer = s.byte(kByteTimer);
  std::uint8_t& cycle = s.byte(kByteCycle);
  switch (s.phase) {
    case 0:
      // This gives 48 runs of flashing: the sprite alternates every run, and the palette toggles
      // on even frame counts.
      timer = 48;
      s.phase = 1;
      s.flags = 0;
      return;
    case 1:
      --timer;
      if (timer == 0) {
        s.sprite = kBurstSprite;
        s.flip_c = 0x10;
        s.phase = 2;
        s.flags = 0x48;
        // The noise channel's request (the player's third sound request).
        world.requests.sfx_request_3 = kBurstSound;
      } else {
        s.sprite ^= 1;
        if ((world.clock.frame_count & 1) == 0) flash_toggle(world, s);
      }
      return;
    case 2:
      // The burst steps every eighth frame count. From cycle 0 and sprite 0x82, cycle 1 gives 0x83
      // and cycle 2 gives 0x84, which ends it.
      if ((world.clock.frame_count & 7) == 0) {
        if (cycle > 2) {
          world.note_unported(run.key);
          return;
        }
        cycle = static_cast<std::uint8_t>((cycle + 1) % 3);
        s.sprite = lo8(s.sprite + kBurstCycle[cycle]);
      }
      // This is tested every run, so the despawn follows the very step that reaches the end
      // sprite.
      if (s.sprite == kBurstEndSprite) {
        world.counts.defeat_mode = 1;
        world.despawn(copy, run.tables);
      }
      return;
    default:
      world.note_unported(run.key);
  }
}

void spawn_pending_request(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  // An empty request (anim 0) would fill a free slot every run until all sixteen are taken.
  if (world.pending.spawn_anim == 0) {
    // Only the sprite and facing of the empty request are cleared.
    world.pending.spawn_sprite = world.pending.spawn_facing = 0;
    return;
  }
  spawn_dynamic(world, copy.slot);
}

}  // namespace orv2::objects::spawning

/*
 * Moves pickups, each through a phase machine called once per run on a working copy of its slot. A
 * pickup's kind lives in its flags, set when it becomes collectable: 0x84 for the star, 0x88 for
 * the rising pickup, anim plus 112 for a collected record. Flashing goes through flash_toggle, and
 * pacing through even_run, fourth_run and eighth_run. Finished items are removed with despawn, and
 * rising_pickup reports unknown phases through note_unported.
 */
#include "core/objects/enemies/pickups.hpp"

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/simple_behaviours.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

constexpr std::uint8_t kStarFlags = 0x84;  // pickup of kind 4, the star
constexpr int kStarDrop = 56;

constexpr std::uint8_t kRisingPickupFlags = 0x88;  // pickup of kind 8
constexpr std::uint8_t kGrownSprite = 0x87;
constexpr std::uint8_t kHitTouched = 0x10;  // hit bit 4: the player touched it

constexpr std::size_t kByteRisen = 24;
constexpr std::uint8_t kEmergeHeight = 8;
// A record marked 0x10 (its object was collected before) holds a pickup of the anim's kind.
constexpr std::uint8_t kCollectedRecord = 0x10;
// Added to the anim number to give the flags of the pickup a collected record turns into.
constexpr std::uint8_t kKindFromAnim = 112;

constexpr std::uint8_t kPopupLastHeight = 30;

}  // namespace

void falling_star(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    shift_y(s, -kStarDrop);
    s.flags = kStarFlags;
    s.phase = 1;
  } else {
    shift_y(s, 1);
  }
  flash_toggle(world, s);
}

void rising_pickup(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case 0:
      s.phase = 1;
      return;
    case 1:
      if (!player_within(world, s, 47)) return;
      s.phase = 2;
      s.flags = kRisingPickupFlags;
      return;
    case 2:
      if (!fourth_run(world)) return;
      // The phase changes on the picture before the increment, so from 0x84 it takes four fourth
      // runs and ends showing 0x88.
      if (s.sprite++ == kGrownSprite) s.phase = 3;
      return;
    case 3:
      // The touch is checked before moving, so the run that sees hit bit 4 removes it without
      // another rise.
      if (s.hit & kHitTouched) {
        world.despawn(copy, run.tables);
        return;
      }
      shift_y(s, -1);
      if (eighth_run(world)) s.sprite ^= 1;
      return;
    default:
      world.note_unported(run.key);
  }
}

void emerging_pickup(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (run.args.flag != 0) flash_toggle(world, s);
  std::uint8_t& risen = s.byte(kByteRisen);
  switch (s.phase) {
    case 1:
      if (!even_run(world)) return;
      shift_y(s, -1);
      // risen counts the pixels already climbed, and the eighth step ends the rise at the front.
      // This function never sets phase 1 itself.
      if (risen == kEmergeHeight - 1) {
        risen = kEmergeHeight;
        s.flip_a = 0;  // in front of the background again
        s.phase = 2;
      } else {
        ++risen;
      }
      return;
    case 2:
      return;
    default:
      // Phase 0 and any unknown phase settle here straight into phase 2. Without a collected
      // record it waits in place as a kind-0 pickup, behind the background unless vivid is set.
      // With one it drops 8 pixels and takes its kind from the anim.
      if (s.record_flags != kCollectedRecord) {
        s.flip_a = world.setup.vivid != 0 ? 0 : 0x80;
        s.phase = 2;
        s.flags = 0x80;  // pickup of kind 0
        world.counts.slot_changed = 1;
      } else {
        shift_y(s, kEmergeHeight);
        s.flags = lo8(s.anim + kKindFromAnim);
        s.phase = 2;
      }
  }
}

void rising_popup(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  flash_toggle(world, s);
  shift_y(s, -2);
  s.phase = 1;
  std::uint8_t& height = s.byte(kByteRisen);
  // The height before the step decides removal. From 0 it goes 0, 2, ... 30, which is sixteen runs
  // and 32 pixels, the last 2 moved just before despawn.
  const std::uint8_t before = height;
  height = lo8(height + 2);
  if (before != kPopupLastHeight) return;
  world.counts.defeat_mode = 2;
  world.despawn(copy, run.tables);
}

}  // namespace orv2::objects::enemies

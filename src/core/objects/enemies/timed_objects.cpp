/*
 * Two behaviours that count a slot byte down and then end. counted_vanish removes itself as a
 * defeat. timed_turn_back either removes itself (easy mode) or restarts as the previous anim at a
 * phase stored in the slot. Each has a set-up run that sets phase 1 and loads its counter.
 */
#include "core/objects/enemies/timed_objects.hpp"

#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

constexpr std::uint8_t kVanishRuns = 32;
constexpr std::uint8_t kTurnBackRuns = 56;
constexpr std::size_t kByteReturnPhase = 31;

}  // namespace

void counted_vanish(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& left = s.byte(kByteStep);
  if (s.phase != 1) {
    s.flip_c = 0x10;
    s.phase = 1;
    left = kVanishRuns;
    s.flags = 0;
    return;
  }
  // Set-up loads 32, later runs count down to 1, and the run after that removes the slot: 31
  // countdown runs plus the removal run make 32 runs after set-up.
  if (left != 1) {
    --left;
    return;
  }
  left = 0;
  world.counts.defeat_mode = 1;
  world.despawn(copy, run.tables);
}

void timed_turn_back(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& timer = s.byte(kByteTimer);
  switch (s.phase) {
    case 0:
      s.phase = 1;
      timer = kTurnBackRuns;
      return;
    case 1: {
      // Because of the pre-decrement, the timer loaded with 56 reaches 0 on the 56th run after
      // set-up.
      if (--timer != 0) return;
      if (world.setup.easy_mode != 0) {
        world.counts.defeat_mode = 2;
        world.despawn(copy, run.tables);
        if (world.view.camera_hold != 0) --world.view.camera_hold;
        return;
      }
      // Saved before restart_as_anim so that the phase set afterwards is the value the slot held
      // before the restart.
      const std::uint8_t return_phase = s.byte(kByteReturnPhase);
      s.anim = lo8(s.anim - 1);
      restart_as_anim(world, s, run.tables);
      s.flags = 0x49;
      s.phase = return_phase;
      return;
    }
    default:
      world.note_unported(run.key);
  }
}

}  // namespace orv2::objects::enemies

/*
 * Phase 0 makes the slot a platform; phase 1 steps three pictures every fourth run and, on even
 * runs, pushes a standing player one pixel right with a camera nudge; other phases are noted
 * unported.
 */
#include "core/objects/platforms/conveyor.hpp"

#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/platforms/carry.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::platforms {

void conveyor(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    s.flags = kFlagsPlatform;
    s.phase = 1;
    return;
  }
  if (s.phase != 1) {
    world.note_unported(run.key);
    return;
  }
  if (enemies::fourth_run(world)) enemies::three_picture_step(s.byte(kByteCycle), s.sprite);
  if (enemies::even_run(world) && stood_on(s)) carry_player_x_nudged(world, 1);
}

}  // namespace orv2::objects::platforms

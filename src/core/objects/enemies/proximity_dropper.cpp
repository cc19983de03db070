/*
 * Drives a hazard through four phases. After setup it hangs in phase 3 until the 8-bit distance to
 * the player is under 48 either way. It then falls in phase 1 until ground_probe finds the floor,
 * and climbs in phase 2 until the cell 32 pixels above is solid, after which it hangs again. While
 * moving, the picture cycles through three frames on even runs, and the step byte holds the fall
 * index.
 */
#include "core/objects/enemies/proximity_dropper.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

void proximity_dropper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& fall = s.byte(kByteStep);
  switch (s.phase) {
    case 0:
      s.flip_c = 0x10;
      s.phase = 3;
      s.flags = 0x48;
      return;
    case 3:
      // Setup only parks it in phase 3, so the distance is first compared on the next run.
      if (std::abs(int{distance_8bit(world, s)}) < 48) s.phase = 1;
      return;
    case 1:
      if (even_run(world)) three_picture_step(s.byte(kByteCycle), s.sprite);
      if (ground_probe(world, copy, run.layout, s.x(), s.y())) {
        s.phase = 2;
        // Resetting the index makes each drop start again from the first table entry.
        fall = 0;
        world.requests.sfx_request_2 = 10;  // it lands
        return;
      }
      // Each falling run moves by the kFallSteps entry at the fall index, capped at kLastFallStep,
      // plus one pixel.
      s.set_y(lo16(s.y() + kFallSteps[std::min(fall, kLastFallStep)] + 1));
      if (fall < kLastFallStep) ++fall;
      return;
    case 2:
      if (even_run(world)) three_picture_step(s.byte(kByteCycle), s.sprite);
      // Climbs while the cell 32 pixels above is open; outside the layout counts as solid.
      if (ceiling_solid(world, copy, run.layout, s.x(), lo16(s.y() - 32))) {
        s.phase = 3;
      } else {
        s.set_y(lo16(s.y() - 1));
      }
      return;
    default:
      world.note_unported(run.key);
      return;
  }
}

}  // namespace orv2::objects::enemies

/*
 * Runs a crawler that starts in phase 5 behind the background with 16 pixels to climb. It rises
 * one pixel per even run, and on the last pixel it faces the target and comes to the front. Phases
 * 1 to 4 hand the slot to ground_walker on each run. In phases 1 to 5 the picture steps through
 * three frames every fourth run.
 */
#include "core/objects/enemies/rising_crawler.hpp"

#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

constexpr std::uint8_t kRisingPhase = 5;
constexpr std::size_t kByteToRise = 24;  // pixels still to climb
constexpr std::uint8_t kBehindBackground = 0x80;

}  // namespace

void rising_crawler(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& to_rise = s.byte(kByteToRise);
  if (s.phase == 0) {
    s.flags = 0x4D;
    s.flip_a = kBehindBackground;
    s.phase = kRisingPhase;
    to_rise = 16;
    return;
  }
  if (s.phase > kRisingPhase) {
    world.note_unported(run.key);
    return;
  }
  if (fourth_run(world)) three_picture_step(s.byte(kByteCycle), s.sprite);
  if (s.phase != kRisingPhase) {
    ground_walker(world, copy, run.layout, 0);
    return;
  }
  // The rise is paced to even runs, so 16 pixels take about 32 runs.
  if (!even_run(world)) return;
  s.set_y(lo16(s.y() - 1));
  if (to_rise == 1) {
    face_target(world, s);
    s.flip_a = 0;
    to_rise = 0;
  } else {
    --to_rise;
  }
}

}  // namespace orv2::objects::enemies

/*
 * Each call steps the picture by the bob table entry for the next count, and those entries sum to
 * zero, so the sprite is back at its base every eight calls. The picture turns upside down after
 * count 2 and back after count 5. On even runs the pacer walks one pixel and calls turn_round when
 * its leg count runs out.
 */
#include "core/objects/enemies/bobbing_pacer.hpp"

#include <array>

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

// Sprite steps of the bob, indices 0..7.
constexpr std::array<std::int8_t, 8> kBobSteps = {-1, 1, 1, -1, -1, 1, 1, -1};
constexpr std::uint8_t kUpsideDown = 0x40;  // flip_b bit 6

}  // namespace

void bobbing_pacer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& bob = s.byte(kByteCycle);
  const std::uint8_t next = lo8((bob + 1) & 7);
  s.sprite = lo8(s.sprite + kBobSteps[next]);
  if (bob == 2) s.flip_b |= kUpsideDown;
  if (bob == 5) s.flip_b &= static_cast<std::uint8_t>(~kUpsideDown);
  bob = next;
  if (s.phase == 0) {
    face_target(world, s);  // also rights the picture
    // The first leg is 56 moves, half a stroke; every later leg reloads 112 from byte 24.
    s.byte(24) = 112;
    s.byte(25) = 56;
    s.flags = 0x48;
    return;
  }
  if (!even_run(world)) return;
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  shift_x(s, s.phase == 1 ? -1 : 1);
  std::uint8_t& left = s.byte(25);
  if (left != 1) {
    left = lo8(left - 1);
    return;
  }
  left = s.byte(24);
  turn_round(s);
}

}  // namespace orv2::objects::enemies

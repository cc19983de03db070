#include "core/objects/platforms/flying.hpp"

#include <array>

#include "core/objects/child_spawning.hpp"
#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/platforms/carry.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::platforms {

namespace {

// Pixels per bob step: one cycle rises 8 and sinks 10, so the platform drifts down slowly.
constexpr std::array<std::uint8_t, 9> kBobUp = {2, 1, 2, 1, 1, 1, 0, 0, 0};
constexpr std::array<std::uint8_t, 9> kBobDown = {0, 0, 1, 1, 1, 2, 1, 2, 2};
constexpr std::size_t kByteBob = 16;      // step in the bob table
constexpr std::size_t kByteSinking = 24;  // 0 rising, 1 sinking
// Its companion (the propeller drawn above it).
constexpr std::uint8_t kCompanionAnim = 0x45, kCompanionSprite = 0xA8;

// The way ahead at (x -+ 11, y - 19) and (x -+ 11, y - 4), leaving probe_flags as they were.
bool way_blocked(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout, bool right) {
  const std::uint8_t kept = world.counts.probe_flags;
  if (right) {
    probe_right_11_19(world, copy, layout);
  } else {
    probe_left_11_19(world, copy, layout);
  }
  const bool blocked = probe_blocked(world);
  world.counts.probe_flags = kept;
  return blocked;
}

// One bob step; returns the pixels moved (down positive).
int bob_step(ObjectSlot& s) {
  std::uint8_t& i = s.byte(kByteBob);
  std::uint8_t& sinking = s.byte(kByteSinking);
  int dy = 0;
  if (i < kBobUp.size()) {
    if (sinking == 0) dy = -kBobUp[i];
    if (sinking == 1) dy = kBobDown[i];
  }
  if (i >= kBobUp.size() - 1) {
    i = 0;
    sinking ^= 1;
  } else {
    ++i;
  }
  return dy;
}

}  // namespace

void flying_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    s.flags = kFlagsPlatform;
    s.flip_c = 0x10;
    enemies::face_target(world, s);
    world.pending.spawn_anim = kCompanionAnim;
    world.pending.spawn_sprite = kCompanionSprite;
    world.pending.spawn_facing = s.flip_b;
    spawn_dynamic(world, s);
    return;
  }
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  if (enemies::eighth_run(world)) {
    std::uint8_t& cycle = s.byte(kByteCycle);
    cycle = lo8((cycle + 1) & 3);
    s.sprite = lo8(s.sprite + enemies::kFourPictureCycle[cycle]);
  }
  if (!enemies::even_run(world)) return;
  const bool right = s.phase == 2;
  if (way_blocked(world, copy, run.layout, right)) {
    enemies::turn_round(s);
    return;
  }
  const int dx = right ? 1 : -1;
  const int dy = bob_step(s);
  s.set_x(lo16(s.x() + dx));
  s.set_y(lo16(s.y() + dy));
  if (!stood_on(s)) return;
  carry_player_x_nudged(world, dx);
  if (dy != 0) carry_player_y(world, dy);
}

}  // namespace orv2::objects::platforms

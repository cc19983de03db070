/*
 * Runs a mine through three phases held in its slot. Phase 0 arms a 32-run timer, and phase 2
 * counts it down while marking the slot changed on six runs of eight. Phase 1 then slides the mine
 * two pixels per run until it is outside the view, when it is respawned from its link.
 */
#include "core/objects/enemies/flashing_mine.hpp"

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

constexpr std::uint32_t kReleaseKey = 0x5B2BF;
constexpr std::uint8_t kAppearRuns = 32;
constexpr std::uint8_t kMineSound = 6;
constexpr int kMineSpeed = 2;

// The mine has left the picture: the right-hand bound of the rightward mine lies 8 pixels
// further out.
bool mine_gone(const ObjectWorld& w, const ObjectSlot& s, bool rightward) {
  // The narrow view compares the on-screen x, while the wide view compares the world x with bounds
  // around camera_x plus view_offset_x. Worked, with camera 0x100, offset 0 and margin 40: leaving
  // means x below 0x80, or x at least 0x180 (0x188 rightward).
  if (!w.wide_view()) return s.screen_x >= (rightward ? 184 : 176);
  const int centre = w.view.camera_x + w.view.view_offset_x;
  const int x = s.x();
  return x < centre - 88 - w.view.view_margin_x || x >= centre + w.view.view_margin_x + (rightward ? 96 : 88);
}

}  // namespace

void flashing_mine(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  const bool rightward = run.args.flag != 0;
  std::uint8_t& timer = s.byte(kByteTimer);
  switch (s.phase) {
    case 0:
      timer = kAppearRuns;
      s.phase = 2;
      s.flip_c = 0x10;
      if (rightward) s.flip_b = kFacesRight;
      return;
    case 2: {
      // Worked: the slot is left unmarked when the count before this run is 0 or 1 modulo 8, as at
      // 32, 25 and 24. The run from 1 to 0 arms the mine instead.
      const std::uint8_t before = timer--;
      if (timer == 0) {
        s.phase = 1;
        s.flags = 0x50;
        world.requests.sfx_request_3 = kMineSound;
      } else if (before & 0x06) {
        // The slot is redrawn on six runs of every eight: the mine flickers in.
        world.counts.slot_changed = 1;
      }
      return;
    }
    case 1: {
      // The bound is tested before the move, so a mine that crosses it on this run still moves and
      // is only parked on the next run.
      const bool gone = mine_gone(world, s, rightward);
      if (fourth_run(world)) three_picture_step(s.byte(kByteCycle), s.sprite);
      shift_x(s, rightward ? kMineSpeed : -kMineSpeed);
      if (!gone) return;
      // A respawn that does not finish is reported under kReleaseKey.
      if (!world.respawn_from_link(copy, run.tables).done()) world.note_unported(kReleaseKey);
      return;
    }
    default:
      world.note_unported(run.key);
  }
}

}  // namespace orv2::objects::enemies

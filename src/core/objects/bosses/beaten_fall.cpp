/*
 * Drives a beaten boss through four phases kept in its slot's phase byte. The flip, done in one
 * run, lifts the boss 32 pixels, turns it upside down and plays a fall sound. The hop rises along
 * kRiseSteps, the drop falls along the boss profile until screen_y reaches 208, and for the head
 * object a pause follows. The step and timer bytes carry progress between runs. The head object
 * requests music and waits before its slot is cleared; any other object leaves the room at once.
 * Both paths set defeat_mode to room cleared.
 */
#include "core/objects/bosses/beaten_fall.hpp"

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses {

namespace {

enum : std::uint8_t { kFlip = 0, kHop = 1, kDrop = 2, kPause = 3 };

constexpr std::uint8_t kFlipJump = 32;
constexpr std::uint8_t kUpsideDown = 0x40;
constexpr std::uint8_t kHeadFallSound = 13;
constexpr std::uint8_t kOtherFallSound = 23;
constexpr std::uint8_t kLastHopStep = 15;
constexpr std::size_t kProfileNeeded = 22;
constexpr std::uint8_t kLastFallStep = 21;
// Below the picture: the fall ends here.
constexpr std::uint8_t kOutOfPicture = 208;
constexpr std::uint8_t kClearedMusic = 0x0C;
constexpr std::uint8_t kPauseRuns = 208;
// A phase past the pause reports this base plus twice the phase.
constexpr std::uint32_t kUnknownPhaseKeyBase = 0x5354;

}  // namespace

void beaten_fall(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // Slot 0 is the head object; only it gets the head sound, the music request and the pause.
  const bool head = slot_low(world) == 0;
  switch (s.phase) {
    case kFlip:
      s.screen_y = lo8(s.screen_y - kFlipJump);
      s.flip_b ^= kUpsideDown;
      world.requests.sfx_request = head ? kHeadFallSound : kOtherFallSound;
      s.phase = kHop;
      break;
    case kHop: {
      const std::uint8_t i = s.byte(kByteStep);
      if (i > kLastHopStep) {
        world.note_unported(run.key);
        break;
      }
      s.screen_y = lo8(s.screen_y - kRiseSteps[i]);
      // The phase switches after the step that used index 14 (14 + 1 == 15), so index 15 is
      // applied only when the step byte already holds it on entry.
      if (i == kLastHopStep || i + 1 == kLastHopStep) {
        s.phase = kDrop;
        s.byte(kByteStep) = 0;
      } else {
        s.byte(kByteStep) = static_cast<std::uint8_t>(i + 1);
      }
      break;
    }
    case kDrop:
      // A failed fall_step moves nothing and keeps the phase, so each later run reports again.
      if (!fall_step(world, s, run.tables.boss_picker_profile, kProfileNeeded, kLastFallStep, run.key)) break;
      if (s.screen_y < kOutOfPicture) break;
      if (head) {
        world.requests.music_request.set(kClearedMusic);
        s.phase = kPause;
        s.byte(kByteTimer) = kPauseRuns;
      } else {
        leave_room(world, s);
        world.counts.defeat_mode = kRoomCleared;
      }
      break;
    case kPause:
      s.byte(kByteTimer) = lo8(s.byte(kByteTimer) - 1);
      if (s.byte(kByteTimer) != 0) break;
      // Resetting the slot with slot_changed set is what removes the head object after the 208-run
      // pause.
      s = ObjectSlot{};
      world.counts.defeat_mode = kRoomCleared;
      world.counts.slot_changed = 1;
      break;
    default:
      world.note_unported(kUnknownPhaseKeyBase + 2u * s.phase);
      break;
  }
}

}  // namespace orv2::objects::bosses

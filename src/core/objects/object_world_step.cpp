// One frame of the object system: the contact pass, then each slot in order is activated,
// parked, removed or run by its behaviour, then new objects come in from the spawn records.

#include <algorithm>

#include "core/objects/behaviour.hpp"
#include "core/objects/object_contact.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/object_rooms.hpp"
#include "core/objects/object_stream.hpp"
#include "core/objects/object_tables_lookup.hpp"
#include "core/objects/object_world.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects {

namespace {

// When frame_inputs.hurt equals this, no slot gets hit processing, knocked motion or its behaviour
// this frame. Screen positions, hit clearing and hitboxes are still refreshed for every active
// slot.
constexpr std::uint8_t kDying = 0xFF;
// The step ORs this into the column and keeps the low byte, so an unmoved camera turns a column of
// 0x170 into 0xFF70.
constexpr std::uint16_t kNoColumn = 0xFF00;
// Reach from the camera centre, past the view margin, to the spawn column. With centre 0x100 and
// margin 0, a rightward column is 0x100 + 112 = 0x170.
constexpr int kColumnReach = 112;
// Parked objects become active inside this narrower reach. Objects outside the keep reach are
// parked or removed, and objects between the two reaches are left as they are.
constexpr int kActivationReach = 96;
constexpr int kKeepReach = 160;
// The camera is the screen's centre: 80 + 8 across and 72 + 16 down in sprite space.
constexpr int kSpriteOffset = 88;
// A behaviour compares 8-bit differences with the player: in a wide view the target is brought
// within this of the object.
constexpr int kTargetReach = 127;

// The activation and keep windows of one frame (level pixels, inclusive).
struct Windows {
  // Only the lower bounds are clamped, at 0 by floor0. All comparisons are made as ints.
  int activate_x_lo, activate_x_hi, activate_y_lo, activate_y_hi;
  int keep_x_lo, keep_x_hi, keep_y_lo, keep_y_hi;

  // Inclusive on all four sides.
  bool activates(std::uint16_t x, std::uint16_t y) const {
    return x >= activate_x_lo && x <= activate_x_hi && y >= activate_y_lo && y <= activate_y_hi;
  }
  // The two axes are separate tests because the step checks them on opposite count parities.
  bool keeps_x(std::uint16_t x) const { return x >= keep_x_lo && x <= keep_x_hi; }
  bool keeps_y(std::uint16_t y) const { return y >= keep_y_lo && y <= keep_y_hi; }
};

// Clamps a window edge near the level's left or top to 0. For example, a centre of 50 minus a
// reach of 96 gives 0, not -46.
int floor0(int v) {
  return v > 0 ? v : 0;
}

// The centre is the camera plus the view offset, and the vertical centre also subtracts
// camera_lift. With camera x 0x100 and zero offset and margin, the activate window runs from 0xA0
// to 0x160 and the keep window from 0x60 to 0x1A0.
Windows frame_windows(const ObjectWorld& w) {
  const int mx = w.view.view_margin_x, my = w.view.view_margin_y;
  const int cx = w.view.camera_x + w.view.view_offset_x;
  const int cy = w.view.camera_y - w.view.camera_lift + w.view.view_offset_y;
  return {floor0(cx - (mx + kActivationReach)), floor0(cx + mx + kActivationReach),
          floor0(cy - (my + kActivationReach)), floor0(cy + my + kActivationReach),
          floor0(cx - (mx + kKeepReach)),       floor0(cx + mx + kKeepReach),
          floor0(cy - (my + kKeepReach)),       floor0(cy + my + kKeepReach)};
}

// Reads the wrapped 16-bit difference as signed, clamps it to ±127 and adds it to from. For
// example, target 0x300 from 0x100 gives a difference of 0x200, clamped to 127, which yields
// 0x17F.
std::uint16_t toward(std::uint16_t target, std::uint16_t from) {
  const int d = std::clamp<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(target - from)),
                                -kTargetReach, kTargetReach);
  return lo16(from + d);
}

}  // namespace

// In room mode this returns after the contact pass. The spawn column, the clock, the slots and
// prev_camera_x are then left untouched. Otherwise prev_camera_x is written last, so the next
// frame's column follows this frame's motion.
void ObjectWorld::step(std::uint16_t cam_x, std::uint16_t cam_y, const level_docs::LayoutView& layout,
                       const level_docs::ObjectTables& tables, const PlayerSnapshot& player, bool room_mode,
                       BehaviourLookup behaviours) {
  // The frame's camera and player.
  view.camera_x = cam_x;
  view.camera_y = cam_y;
  snapshot = player;
  mailbox.guard = player.blink_timer;
  mailbox.shield_bits = player.flags;

  // Contact with the player (none at all while the player travels through a pipe).
  if ((player.pipe_flag & 1) == 0) {
    // These are cleared whenever the player is outside a pipe, even when hurt skips the pass. In a
    // pipe they keep last frame's values.
    mailbox.carry_x.present = 0;
    mailbox.carry_y.present = 0;
    mailbox.stomped = mailbox.stomp_bounce = mailbox.stomp_in_room = mailbox.platform = mailbox.touched = 0;
    if (frame_inputs.hurt == 0) run_contact_pass(*this, layout);
  }

  // A boss room runs its own pass.
  if (room_mode) {
    step_room(cam_x, cam_y, layout, tables, behaviours);
    return;
  }

  // The spawn column at the side the camera moved to.
  const int mx = view.view_margin_x;
  const int cx = view.camera_x + view.view_offset_x;
  // A left move puts the column on the left side and a right move puts it on the right, both
  // aligned down to 8. For example, centre 0x1E8 minus 112 gives 0x178.
  if (view.camera_x < scan.prev_camera_x) {
    scan.scroll_dir = 0xFF;
    scan.spawn_column = lo16(floor0(cx - (mx + kColumnReach)) & 0xFFF8);
  } else if (view.camera_x > scan.prev_camera_x) {
    scan.scroll_dir = 1;
    scan.spawn_column = lo16(floor0(cx + mx + kColumnReach) & 0xFFF8);
  } else {
    // scroll_dir keeps its previous value.
    scan.spawn_column = static_cast<std::uint16_t>(kNoColumn | (scan.spawn_column & 0xFF));
  }

  // The player's point that behaviours aim at.
  const std::uint16_t aim_x = lo16(snapshot.player_x + 8);
  const std::uint16_t aim_y = lo16(snapshot.player_y + 32);
  scan.target_x = aim_x;
  scan.target_y = aim_y;

  // Parities: frame_count counts every second step.
  if (clock.frame_parity == 0) clock.frame_count = lo8(clock.frame_count + 1);
  clock.frame_parity ^= 1;
  clock.count_parity = clock.frame_count & 1;

  // The slots in order.
  const Windows windows = frame_windows(*this);
  const bool set_b = uses_table_set_b(setup.level);
  for (std::size_t i = 0; i < kSlots; ++i) {
    // This is reset per slot, so a value set by an earlier slot or by process_hit affects only
    // this slot. The run below needs it at 0.
    counts.slot_changed = 0;
    ObjectSlot& stored = slots[i];
    if (stored.state == kSlotEmpty) continue;

    // Parked slots never run. On count parity 1 they are only removed when outside the horizontal
    // keep window. On parity 0 they are only tested for activation, which restores saved_flags and
    // moves one count from parked to active.
    if (stored.state == kSlotParked) {
      if (clock.count_parity != 0) {
        if (!windows.keeps_x(stored.x())) {
          // despawn works on a copy, and its changes take effect only through the write-back.
          WorkingSlot copy{stored};
          despawn(copy, tables);
          stored = copy.slot;
        }
      } else if (windows.activates(stored.x(), stored.y())) {
        stored.state = kSlotActive;
        stored.flags = stored.saved_flags;
        stored.screen_x = stored.screen_y;
        --counts.parked_count;
        ++counts.active_count;
        counts.slot_changed = 1;
      }
      continue;
    }

    // Each frame tests an active object on one axis only. Parity 1 removes it when it is outside
    // the horizontal window. Parity 0 parks a record-linked object, saving and zeroing its flags,
    // and removes any other object.
    if (clock.count_parity != 0 && !windows.keeps_x(stored.x())) {
      WorkingSlot copy{stored};
      despawn(copy, tables);
      stored = copy.slot;
      continue;
    }
    if (clock.count_parity == 0 && !windows.keeps_y(stored.y())) {
      if (stored.linked_to_record()) {
        stored.state = kSlotParked;
        stored.saved_flags = stored.flags;
        stored.flags = 0;
        counts.slot_changed = 3;
        --counts.active_count;
        ++counts.parked_count;
      } else {
        WorkingSlot copy{stored};
        despawn(copy, tables);
        stored = copy.slot;
      }
      continue;
    }

    // Run the object.
    WorkingSlot copy{stored};
    ObjectSlot& s = copy.slot;
    // Slot 2, for example, gives kSlotBase + 64. The per-slot run flags are reset so that requests
    // from the previous object do not carry over.
    run.current_slot = static_cast<std::uint16_t>(kSlotBase + 32 * i);
    run.kick_request = 0;
    run.shell_hit = 0;
    // Each axis of the target is brought within 127 of this object, so the behaviour's 8-bit
    // differences do not wrap.
    if (wide_view() && snapshot.camera_room <= 15) {
      scan.target_x = toward(aim_x, s.x());
      scan.target_y = toward(aim_y, s.y());
    }
    if (frame_inputs.hurt != kDying) {
      if (frame_inputs.auto_walk != 0) s.flags = 0;
      process_hit(copy, tables);
      // Phase 0 runs every frame. Otherwise the slot runs only when its index parity equals
      // frame_parity, so neighbouring phased slots alternate.
      const bool runs_this_frame = s.phase == 0 || ((i ^ clock.frame_parity) & 1) == 0;
      if (counts.slot_changed == 0 && runs_this_frame) {
        run.clear_hit = 1;
        // When knocked_motion reports neither moving nor started, a record-linked object gets its
        // animation's sprite back and slot bytes 14 to 30 cleared. On kLandedRestore the phase
        // becomes 3 if bit 0x20 of the earlier flip_b was set, else 2, and the flags come from the
        // result.
        if (s.knocked() != 0) {
          const KnockedResult r = knocked_motion(copy, scan.target_x, *this, layout);
          if (r.kind != KnockedResult::kMoving && r.kind != KnockedResult::kStarted) {
            const std::uint8_t facing = s.flip_b;
            if (s.linked_to_record()) {
              s.sprite = anim_sprite(tables, set_b, s.anim);
              clear_slot_bytes(s, 14, 30);
            }
            if (r.kind == KnockedResult::kLandedRestore) {
              s.phase = (facing & 0x20) ? 3 : 2;
              s.flags = r.flags;
            }
          }
        } else {
          // The behaviour key is the animation's handler from table set A or B, chosen by level.
          dispatch_behaviour(anim_handler(tables, set_b, s.anim), copy, layout, tables, behaviours);
        }
      }
    }
    scan.target_x = aim_x;
    scan.target_y = aim_y;
    // A kick requested during the run is applied after the targets are restored, using the
    // player's facing.
    if (run.kick_request != 0) {
      run.kick_request = 0;
      kick_push(copy, *this, snapshot.facing_right, layout);
    }
    // Level position minus camera plus 88, with y adding shake_phase & 3, stored as 8 bits. For
    // example, x 0x100 with camera 0x110 gives 72.
    if (s.state == kSlotActive) {
      s.screen_y = lo8(s.y() - view.camera_y + kSpriteOffset + (snapshot.shake_phase & 3));
      s.screen_x = lo8(s.x() - view.camera_x + kSpriteOffset);
    }
    if (run.clear_hit != 0) {
      s.hit = 0;
      run.clear_hit = 0;
    }
    // When the sprite has no hitbox, the previous extents stay.
    if (const auto box = sprite_hitbox(tables, set_b, s.sprite)) s.extents = *box;
    stored = s;
  }

  // 9, 10. New objects from the spawn records.
  scan_spawn_stream(*this, tables);
  spawn_wide_bands(*this, tables);

  // 11.
  scan.prev_camera_x = view.camera_x;
}

void ObjectWorld::dispatch_behaviour(std::uint32_t key, WorkingSlot& copy,
                                     const level_docs::LayoutView& layout,
                                     const level_docs::ObjectTables& tables, BehaviourLookup behaviours) {
  // With no lookup or no entry, the key is noted and the object does not move this frame.
  const BehaviourEntry* entry = behaviours == nullptr ? nullptr : behaviours(key);
  if (entry == nullptr) {
    note_unported(key);
    return;
  }
  entry->routine(*this, copy, BehaviourContext{layout, tables, key, entry->args});
}

}  // namespace orv2::objects

// The boss-room pass: while the camera is in room mode the room's objects, placed by load_room
// in slots 0 and up with fixed screen coordinates, run through the room's handler table every
// frame and are drawn from the boss sprite records in slot order.

#include "core/objects/behaviour.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/object_world.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects {

namespace {

constexpr std::uint8_t kDying = 0xFF;
// The player's origin in the room's screen space: the camera is at (96, 98) in sprite space.
constexpr int kRoomOffsetX = 96;
constexpr int kRoomOffsetY = 98;
// Reported when an object's anim has no entry in the room handler table.
constexpr std::uint32_t kNoRoomHandlerKey = 0x92DF;
// Reported when an object's sprite has no boss sprite record.
constexpr std::uint32_t kNoRoomSpriteKey = 0x66092;

std::uint32_t draw_word(const ObjectSlot& s) {
  return static_cast<std::uint32_t>(s.sprite) | static_cast<std::uint32_t>(s.screen_x) << 8 |
         static_cast<std::uint32_t>(s.screen_y) << 16 | static_cast<std::uint32_t>(s.flip()) << 24;
}

}  // namespace

void ObjectWorld::step_room(std::uint16_t cam_x, std::uint16_t cam_y, const level_docs::LayoutView& layout,
                            const level_docs::ObjectTables& tables, BehaviourLookup behaviours) {
  room.player_screen_x = lo8(snapshot.player_x - cam_x + kRoomOffsetX);
  room.player_screen_y = lo8(snapshot.player_y - cam_y + kRoomOffsetY);
  // In a room the frame count advances every frame.
  clock.frame_count = lo8(clock.frame_count + 1);
  clock.count_parity = clock.frame_count & 1;
  room_sprite_cells.clear();
  room_draw_words.clear();

  int remaining = boss.room_count + 1;
  counts.slot_changed = 0;
  boss.boss_stomped = boss.boss_stomped_next = 0;
  for (std::size_t i = 0; remaining > 0 && i < kSlots; ++i) {
    WorkingSlot copy{slots[i]};
    ObjectSlot& s = copy.slot;
    run.current_slot = static_cast<std::uint16_t>(kSlotBase + 32 * i);
    if (s.anim == 0) continue;

    if (frame_inputs.hurt != kDying) {
      if (s.anim < tables.boss_anim_handlers.size()) {
        dispatch_behaviour(tables.boss_anim_handlers[s.anim], copy, layout, tables, behaviours);
      } else {
        note_unported(kNoRoomHandlerKey);
      }
    }
    if (counts.slot_changed == 0) {
      if (s.sprite < tables.boss_oam_lists.size()) {
        const std::uint32_t word = draw_word(s);
        room_draw_words.push_back(word);
        draw_boss_metasprite(tables.boss_oam_lists[s.sprite], word, room_sprite_cells);
      } else {
        note_unported(kNoRoomSpriteKey);
      }
    }
    s.hit = 0;
    if (s.sprite < tables.draw_index.size()) {
      const std::uint16_t e = tables.draw_index[s.sprite];
      if (e < tables.draw_records.size()) {
        const level_docs::ExtentRecord& box = tables.draw_records[e];
        for (std::size_t k = 0; k < 4; ++k) s.extents[k] = static_cast<std::uint8_t>(box[k]);
      }
    }
    slots[i] = s;

    if (--remaining > 0) {
      counts.slot_changed = 0;
      boss.boss_stomped = boss.boss_stomped_next = 0;
    }
  }
}

}  // namespace orv2::objects

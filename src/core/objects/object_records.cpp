// Objects and their origins: spawning from a spawn record, giving the record back at despawn,
// restoring an object from its link, and placing boss-room objects.

#include <optional>

#include "core/objects/child_spawning.hpp"
#include "core/objects/object_tables_lookup.hpp"
#include "core/objects/object_world.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects {

namespace {

// Key noted when a boss-room object would go past slot 15.
constexpr std::uint32_t kRoomObjectOverflowKey = 0xB224;
// From this many records on, the record area would run into the slot area.
constexpr std::size_t kMaxLinkableRecords = 85;
constexpr std::uint16_t kSlotAreaEnd = 0xAEFF;

void set_extents(ObjectSlot& s, const std::optional<std::array<std::uint8_t, 4>>& box) {
  s.extents = box.value_or(std::array<std::uint8_t, 4>{});
}

// Byte b (0..5) of record n's console view: x high, x low, flags byte, y high, y low, anim.
std::uint8_t record_view_byte(const level_docs::SpawnRecord& r, std::size_t b) {
  switch (b) {
    case 0:
      return static_cast<std::uint8_t>(r.x >> 8);
    case 1:
      return static_cast<std::uint8_t>(r.x & 0xFF);
    case 2:
      return r.mode_flag;
    case 3:
      return static_cast<std::uint8_t>(r.y >> 8);
    case 4:
      return static_cast<std::uint8_t>(r.y & 0xFF);
    default:
      return r.anim_index;
  }
}

// A console byte of the record and slot areas; none for any other address.
std::optional<std::uint8_t> console_byte(const ObjectWorld& w, std::uint16_t address) {
  if (address >= kRecordBase && address < kSlotBase) {
    const std::size_t offset = address - kRecordBase;
    const std::size_t n = offset / 6;
    if (n < w.records.size()) return record_view_byte(w.records[n], offset % 6);
    // The stream's end mark follows the last record.
    return offset - 6 * w.records.size() < 2 ? std::uint8_t{0xFF} : std::uint8_t{0};
  }
  if (address >= kSlotBase && address <= kSlotAreaEnd) {
    return w.slots[(address - kSlotBase) / 32].byte(address & 31);
  }
  return std::nullopt;
}

}  // namespace

void ObjectWorld::despawn(WorkingSlot& copy, const level_docs::ObjectTables& tables) {
  ObjectSlot& s = copy.slot;
  if (counts.defeat_mode == 0 && s.linked_to_record()) {
    const std::size_t n = static_cast<std::uint16_t>(s.link() - kRecordBase) / 6;
    if (n < records.size()) {
      records[n].mode_flag = s.record_flags == 0x10 ? 0x10 : 0;
      spawned[n] = 0;
    }
  }
  if (s.state == kSlotParked) {
    --counts.parked_count;
  } else {
    --counts.active_count;
    if (counts.defeat_mode == 1) moneybag_reward(*this);
  }
  s = ObjectSlot{};
  set_extents(s, sprite_hitbox(tables, uses_table_set_b(setup.level), 0));
  counts.slot_changed = 2;
  counts.defeat_mode = 0;
}

bool ObjectWorld::spawn_from_record(std::size_t n, std::uint16_t record_address,
                                    const level_docs::ObjectTables& tables) {
  if (n >= records.size()) return false;
  for (ObjectSlot& s : slots) {
    if (s.state != kSlotEmpty) continue;
    const level_docs::SpawnRecord& r = records[n];
    const bool set_b = uses_table_set_b(setup.level);
    s = ObjectSlot{};
    s.set_x(r.x);
    s.set_y(r.y);
    s.record_flags = r.mode_flag;
    s.anim = r.anim_index;
    // The link names the record's flags byte; the carry of the + 2 is dropped.
    s.link_hi = static_cast<std::uint8_t>(record_address >> 8);
    s.link_lo = lo8((record_address & 0xFF) + 2);
    s.state = kSlotParked;
    s.sprite = record_address > 0xACFF ? 0 : anim_sprite(tables, set_b, s.anim);
    set_extents(s, sprite_hitbox(tables, set_b, s.sprite));
    records[n].mode_flag = 2;
    spawned[n] = 1;
    ++counts.parked_count;
    return true;
  }
  return false;
}

void ObjectWorld::spawn_room_object(WorkingSlot& copy) {
  if (boss.room_count > 15) {
    note_unported(kRoomObjectOverflowKey);
    return;
  }
  if (boss.room_count < 15) {
    boss.room_count = static_cast<std::uint8_t>(boss.room_count + 1);
    ObjectSlot& s = slots[boss.room_count];
    s.anim = pending.spawn_anim;
    s.sprite = pending.spawn_sprite;
    s.flip_b = pending.spawn_facing;
    s.link_hi = copy.slot.link_hi;
    s.link_lo = copy.slot.link_lo;
    s.state = copy.slot.state;
    s.screen_y = copy.slot.screen_y;
    s.screen_x = copy.slot.screen_x;
  }
  pending.spawn_anim = pending.spawn_sprite = pending.spawn_facing = 0;
}

RespawnResult ObjectWorld::respawn_from_link(WorkingSlot& copy, const level_docs::ObjectTables& tables) {
  if (records.size() >= kMaxLinkableRecords) return {RespawnResult::kNotSupported};
  ObjectSlot& s = copy.slot;
  const std::uint16_t link = s.link();
  std::array<std::uint8_t, 5> origin{};
  for (int i = 0; i < 5; ++i) {
    const std::uint16_t address = lo16(link - 2 + i);
    const auto b = console_byte(*this, address);
    if (!b) return {RespawnResult::kUnmappedAddress, address};
    origin[static_cast<std::size_t>(i)] = *b;
  }
  s.x_hi = origin[0];
  s.x_lo = origin[1];
  s.record_flags = origin[2];
  s.y_hi = origin[3];
  s.y_lo = origin[4];
  s.state = kSlotParked;
  counts.slot_changed = 1;
  if (link < kSlotBase) {
    const bool set_b = setup.table_set != 0;
    if (!anim_in_sprite_table(tables, set_b, s.anim)) {
      return {RespawnResult::kAnimOutOfRange, 0, setup.level, s.anim};
    }
    s.sprite = anim_sprite(tables, set_b, s.anim);
    clear_slot_bytes(s, 14, 30);
    pending.spawn_facing = 0;
  } else {
    pending.spawn_facing = s.flip_b;
  }
  return {};
}

}  // namespace orv2::objects

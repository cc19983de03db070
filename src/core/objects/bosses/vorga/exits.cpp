#include "core/objects/bosses/vorga/exits.hpp"

#include "core/objects/bosses/vorga/battle_steps.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/simple_behaviours.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses::vorga {

namespace {

constexpr std::uint8_t kRunStep = 2;
constexpr std::uint8_t kOffTheRoom = 192;  // screen_x at which the runner has left
constexpr std::uint16_t kHandOnY = 0x00B0;

// Where the battle goes on after each phase: the camera's room value, the next anim (normal
// and easy mode) and the level x of its record.
struct HandOn {
  std::uint8_t room_value;
  std::uint8_t anim, easy_anim;
  std::uint16_t x;
};
constexpr HandOn kAfterPhase1 = {1, 29, 29, 0x07C8};
constexpr HandOn kAfterPhase2 = {2, 27, 29, 0x08C8};

void exit_run(ObjectWorld& world, ObjectSlot& s, const level_docs::ObjectTables& tables, const HandOn& next) {
  time_trick(world);
  if (enemies::fourth_run(world)) {
    flash_toggle(world, s);
    walk_cycle_step(s.byte(kByteCycle), s.sprite);
  }
  s.screen_x = lo8(s.screen_x + kRunStep);
  if (s.screen_x < kOffTheRoom) return;

  s = ObjectSlot{};
  world.counts.slot_changed = 1;
  world.requests.room_request.set(next.room_value);
  // The ordinary pass takes over again and spawns the next object from its one record.
  const std::uint8_t anim = world.setup.easy_mode != 0 ? next.easy_anim : next.anim;
  world.records = {hand_on_record(tables, anim, next.x)};
  world.spawned = {0};
  world.scan.stream_off = 0;
  world.scan.cursor = 0;
  world.band.band_valid = 0;
  world.setup.table_set = 1;
}

}  // namespace

level_docs::SpawnRecord hand_on_record(const level_docs::ObjectTables& tables, std::uint8_t anim, std::uint16_t x) {
  level_docs::SpawnRecord r;
  r.x = x;
  r.y = kHandOnY;
  r.anim_index = anim;
  r.mode_flag = 0;
  // Without a sprite entry the record has neither sprite nor hit box.
  if (anim < tables.anim_to_sprite_b.size()) {
    r.sprite_id = tables.anim_to_sprite_b[anim];
    if (r.sprite_id < tables.hitbox_index_b.size()) {
      const std::uint16_t box = tables.hitbox_index_b[r.sprite_id];
      if (box < tables.hitbox_records_b.size()) r.hitbox = tables.hitbox_records_b[box];
    }
  }
  // The console's six-byte form: x high, x low, flags 0, y high, y low, anim.
  r.raw = {static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x & 0xFF), 0,
           static_cast<std::uint8_t>(kHandOnY >> 8), static_cast<std::uint8_t>(kHandOnY & 0xFF), anim};
  return r;
}

void phase1_exit(ObjectWorld& world, ObjectSlot& s, const level_docs::ObjectTables& tables) {
  exit_run(world, s, tables, kAfterPhase1);
}

void phase2_exit(ObjectWorld& world, ObjectSlot& s, const level_docs::ObjectTables& tables) {
  exit_run(world, s, tables, kAfterPhase2);
}

}  // namespace orv2::objects::bosses::vorga

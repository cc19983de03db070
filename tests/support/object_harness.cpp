/*
 * Builds and drives an ObjectWorld for behaviour tests. Free helpers make object tables, spawn
 * records and active slot images. ObjectHarness holds the camera, player snapshot, layout cells
 * and tables that it passes into the world on every step, and its setters return the harness so a
 * test can chain them before stepping. run steps the whole world and records one slot after each
 * frame. run_behaviour and run_counting call only the behaviour dispatch, on a copy of one slot,
 * and write the copy back.
 */
#include "tests/support/object_harness.hpp"

#include <algorithm>
#include <utility>

#include "core/objects/key_table/key_table.hpp"

namespace orv2::test {

// Both sets hold a single hit box, and both 256-entry hit box indexes are all zero, so any sprite
// number looked up through them reaches that set's one box.
level_docs::ObjectTables harness_tables(const std::vector<std::uint32_t>& keys,
                                        level_docs::ExtentRecord box_b) {
  level_docs::ObjectTables t;
  t.hitbox_records_a = {kHarnessBox};
  t.hitbox_records_b = {box_b};
  for (std::size_t n = 0; n < keys.size(); ++n) {
    // For keys[3], set A gives sprite 3 and set B gives sprite 0x43.
    t.anim_to_sprite_a.push_back(static_cast<std::uint8_t>(n));
    t.anim_to_sprite_b.push_back(static_cast<std::uint8_t>(n + 0x40));
    t.anim_profiles_a.push_back({keys[n], {}, {}});
    t.anim_profiles_b.push_back({keys[n], {}, {}});
  }
  t.hitbox_index_a.assign(256, 0);
  t.hitbox_index_b.assign(256, 0);
  return t;
}

level_docs::SpawnRecord harness_record(std::uint16_t x, std::uint16_t y, std::uint8_t anim,
                                       std::uint8_t mode_flag) {
  level_docs::SpawnRecord r;
  r.x = x;
  r.y = y;
  r.anim_index = anim;
  r.mode_flag = mode_flag;
  // The raw bytes repeat the fields as x high, x low, mode flag, y high, y low, anim, so x =
  // 0x0123 gives 01 23.
  r.raw = {static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x), mode_flag,
           static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y), anim};
  return r;
}

objects::ObjectSlot active_object(std::uint16_t x, std::uint16_t y, std::uint8_t anim, std::size_t parent) {
  objects::ObjectSlot s;
  s.set_x(x);
  s.set_y(y);
  s.anim = anim;
  s.sprite = anim;
  // Slots lie 32 bytes apart from kSlotBase, so the default parent 15 links to kSlotBase + 480.
  s.set_link(static_cast<std::uint16_t>(objects::kSlotBase + 32 * parent));
  s.state = objects::kSlotActive;
  // The signed box values are narrowed to bytes, so -8 is stored as 0xF8.
  s.extents = {static_cast<std::uint8_t>(kHarnessBox[0]), static_cast<std::uint8_t>(kHarnessBox[1]),
               static_cast<std::uint8_t>(kHarnessBox[2]), static_cast<std::uint8_t>(kHarnessBox[3])};
  return s;
}

SlotRecord record_of(const objects::ObjectSlot& s) {
  return {s.x(), s.y(), s.sprite, s.phase, s.flags, s.state, s.anim, s.hit};
}

// The world is reset after the level is chosen, and frame parity is set after the reset. player_at
// takes the camera members' starting 0x100 values.
ObjectHarness::ObjectHarness() {
  world = objects::ObjectWorld::build({}, camera_x_);
  level(1);
  world.reset();
  world.clock.frame_parity = 1;
  layout(2, 1);
  player_at(camera_x_, camera_y_);
}

ObjectHarness& ObjectHarness::level(std::uint8_t number) {
  world.setup.level = number;
  // Levels 10 and up use table set 1; run_behaviour makes the same choice between profile sets A
  // and B.
  world.setup.table_set = number >= 10 ? 1 : 0;
  return *this;
}

ObjectHarness& ObjectHarness::frame(std::uint8_t count, std::uint8_t parity) {
  world.clock.frame_count = count;
  world.clock.frame_parity = parity;
  // Count parity is the low bit of count, so frame(3, 0) gives count parity 1.
  world.clock.count_parity = count & 1;
  return *this;
}

ObjectHarness& ObjectHarness::camera(std::uint16_t x, std::uint16_t y) {
  camera_x_ = x;
  camera_y_ = y;
  return *this;
}

ObjectHarness& ObjectHarness::player(const objects::PlayerSnapshot& snapshot) {
  snapshot_ = snapshot;
  return *this;
}

ObjectHarness& ObjectHarness::player_at(std::uint16_t x, std::uint16_t y) {
  snapshot_.player_x = x;
  snapshot_.player_y = y;
  return *this;
}

ObjectHarness& ObjectHarness::layout(std::uint16_t width, std::uint16_t height, std::uint8_t fill) {
  dims_ = {width, height, 0x0FFF, 1};
  // Each screen holds 256 cells, so the default 2 x 1 layout has 512.
  cells_.assign(std::size_t{width} * height * 256, fill);
  return *this;
}

ObjectHarness& ObjectHarness::cell(std::size_t column, std::size_t row, std::uint8_t metatile) {
  // A row is width * 16 cells long. In a 2-screen-wide layout, column 20 of row 3 is cell 3 * 32 +
  // 20 = 116; at() throws past the end.
  cells_.at(row * std::size_t{dims_.width} * 16 + column) = metatile;
  return *this;
}

ObjectHarness& ObjectHarness::tables(level_docs::ObjectTables t) {
  tables_ = std::move(t);
  return *this;
}

ObjectHarness& ObjectHarness::keys(const std::vector<std::uint32_t>& keys) {
  return tables(harness_tables(keys));
}

// The counts are only ever raised, so writing an active image twice to the same index counts it
// twice.
ObjectHarness& ObjectHarness::slot(std::size_t index, const objects::ObjectSlot& image) {
  world.slots.at(index) = image;
  if (image.state == objects::kSlotParked) ++world.counts.parked_count;
  if (image.state == objects::kSlotActive) ++world.counts.active_count;
  return *this;
}

ObjectHarness& ObjectHarness::records(std::vector<level_docs::SpawnRecord> records) {
  // The pristine copy is taken before the move; each record gets a spawned flag of 0.
  world.pristine_records = records;
  world.records = std::move(records);
  world.spawned.assign(world.records.size(), 0);
  return *this;
}

ObjectHarness& ObjectHarness::record_object(std::size_t index, std::uint16_t x, std::uint16_t y,
                                           std::uint8_t anim) {
  // This replaces every record with one, so the object's record is index 0 and spawned[0] marks it
  // in use.
  records({harness_record(x, y, anim)});
  objects::ObjectSlot s = active_object(x, y, anim);
  s.set_link(objects::kRecordBase + 2);  // an object's link names its record's flags byte
  world.spawned[0] = 1;
  return slot(index, s);
}

void ObjectHarness::step(bool room_mode) {
  // Camera, layout view, tables and snapshot are read again on every step, so setters called
  // between steps take effect on the next one.
  world.step(camera_x_, camera_y_, view(), tables_, snapshot_, room_mode, objects::key_table::find_behaviour);
}

std::vector<SlotRecord> ObjectHarness::run(int frames, std::size_t watched) {
  std::vector<SlotRecord> out;
  for (int i = 0; i < frames; ++i) {
    step();
    // watched must be a valid slot index, or at() throws.
    out.push_back(record_of(world.slots.at(watched)));
  }
  return out;
}

std::vector<SlotRecord> ObjectHarness::run_behaviour(int runs, std::size_t index) {
  std::vector<SlotRecord> out;
  for (int i = 0; i < runs; ++i) {
    objects::WorkingSlot copy{world.slots.at(index)};
    // current_slot gets the slot's address, kSlotBase + 32 * index, the same form active_object
    // uses for links.
    world.run.current_slot = static_cast<std::uint16_t>(objects::kSlotBase + 32 * index);
    const bool set_b = world.setup.level >= 10;
    const auto& profiles = set_b ? tables_.anim_profiles_b : tables_.anim_profiles_a;
    // An animation past the end of the profiles dispatches key 0.
    const std::uint32_t key = copy.slot.anim < profiles.size() ? profiles[copy.slot.anim].handler : 0;
    world.dispatch_behaviour(key, copy, view(), tables_, objects::key_table::find_behaviour);
    world.slots.at(index) = copy.slot;
    out.push_back(record_of(copy.slot));
  }
  return out;
}

std::vector<SlotRecord> ObjectHarness::run_counting(int runs, std::size_t index) {
  std::vector<SlotRecord> out;
  for (int i = 0; i < runs; ++i) {
    out.push_back(run_behaviour(1, index).front());
    // Run i sees frame_count as its starting value plus i; the byte wraps after 255.
    ++world.clock.frame_count;
  }
  return out;
}

level_docs::LayoutView ObjectHarness::view() const {
  return {cells_, dims_};
}

const std::vector<std::uint32_t> kLastingKeys = {0x586EB, 0x586EE, 0x5A8D2, 0x58100, 0x12345};

void place_sixteen_active(objects::ObjectWorld& world, std::uint16_t x, std::uint16_t y) {
  for (std::size_t i = 0; i < objects::ObjectWorld::kSlots; ++i) {
    // Columns sit at x - 72, x - 24, x + 24 and x + 72; rows sit at y - 100, y - 76, y - 52 and y
    // - 28.
    const auto ox = static_cast<std::uint16_t>(x - 72 + 48 * (i % 4));
    const auto oy = static_cast<std::uint16_t>(y - 100 + 24 * (i / 4));
    // Five lasting keys, so slots 0, 5, 10 and 15 all run animation 0.
    world.slots[i] = active_object(ox, oy, static_cast<std::uint8_t>(i % kLastingKeys.size()));
    world.slots[i].flags = 0x41;
  }
  // Slots are written directly rather than through slot(), so the active count is set here in one
  // step.
  world.counts.active_count = 16;
}

std::size_t active_slots(const objects::ObjectWorld& world) {
  // This reads each slot's state, not world.counts, so it also sees slots that the step itself
  // freed or spawned.
  return static_cast<std::size_t>(std::count_if(world.slots.begin(), world.slots.end(), [](const objects::ObjectSlot& s) {
    return s.state == objects::kSlotActive;
  }));
}

}  // namespace orv2::test

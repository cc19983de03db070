#pragma once

// A behaviour harness for the object system: an ObjectWorld with a chosen frame count and
// parity, a player snapshot, a small layout, object tables whose animation n runs a chosen key,
// and slot images; stepped frame by frame with each frame's slot bytes recorded.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/level_docs/layout_view.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/level_docs/spawn_record.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::test {

// The harness's hit box for every sprite: top, bottom, left, right.
inline constexpr level_docs::ExtentRecord kHarnessBox = {-8, 7, -8, 7};

// Object tables in which animation n runs keys[n] in both table sets, set A maps animation n
// to sprite n and set B to sprite n + 0x40; every sprite has kHarnessBox (set B: box_b).
level_docs::ObjectTables harness_tables(const std::vector<std::uint32_t>& keys,
                                        level_docs::ExtentRecord box_b = kHarnessBox);

// A spawn record at (x, y).
level_docs::SpawnRecord harness_record(std::uint16_t x, std::uint16_t y, std::uint8_t anim,
                                       std::uint8_t mode_flag = 0);

// An active object at (x, y) running animation `anim`, linked to slot `parent` (a child, so the
// record rules leave it alone) and with kHarnessBox.
objects::ObjectSlot active_object(std::uint16_t x, std::uint16_t y, std::uint8_t anim,
                                  std::size_t parent = 15);

// One frame's view of the watched slot.
struct SlotRecord {
  std::uint16_t x = 0, y = 0;
  std::uint8_t sprite = 0, phase = 0, flags = 0, state = 0, anim = 0, hit = 0;

  bool operator==(const SlotRecord&) const = default;
};

class ObjectHarness {
 public:
  // Level 1, camera at (0x100, 0x100), the player at the camera, a 2 x 1-screen layout of open
  // metatiles (0x58), frame count 0 with frame parity 1 (the first step has count parity 0).
  ObjectHarness();

  ObjectHarness& level(std::uint8_t number);
  // The frame count and frame parity the next step starts from.
  ObjectHarness& frame(std::uint8_t count, std::uint8_t parity);
  ObjectHarness& camera(std::uint16_t x, std::uint16_t y);
  ObjectHarness& player(const objects::PlayerSnapshot& snapshot);
  // Player position only.
  ObjectHarness& player_at(std::uint16_t x, std::uint16_t y);
  ObjectHarness& layout(std::uint16_t width, std::uint16_t height, std::uint8_t fill = 0x58);
  ObjectHarness& cell(std::size_t column, std::size_t row, std::uint8_t metatile);
  ObjectHarness& tables(level_docs::ObjectTables t);
  ObjectHarness& keys(const std::vector<std::uint32_t>& keys);
  ObjectHarness& slot(std::size_t index, const objects::ObjectSlot& image);
  ObjectHarness& records(std::vector<level_docs::SpawnRecord> records);
  // The level's only spawn record at (x, y) and its object, active in slot `index` and linked
  // to it; the record is marked in use.
  ObjectHarness& record_object(std::size_t index, std::uint16_t x, std::uint16_t y, std::uint8_t anim);

  // One frame of the object system.
  void step(bool room_mode = false);
  // `frames` steps, recording slot `watched` after each.
  std::vector<SlotRecord> run(int frames, std::size_t watched);
  // Runs the behaviour of slot `index` `runs` times on its own (no contact, windows or parity),
  // writing the copy back after each run and recording it.
  std::vector<SlotRecord> run_behaviour(int runs, std::size_t index);
  // run_behaviour with frame_count going up by one after each run, as a half-rate object sees it.
  std::vector<SlotRecord> run_counting(int runs, std::size_t index);

  level_docs::LayoutView view() const;
  const level_docs::ObjectTables& object_tables() const { return tables_; }

  objects::ObjectWorld world;

 private:
  std::uint16_t camera_x_ = 0x100, camera_y_ = 0x100;
  objects::PlayerSnapshot snapshot_;
  std::vector<std::uint8_t> cells_;
  level_docs::LayoutGeometry dims_{};
  level_docs::ObjectTables tables_;
};

SlotRecord record_of(const objects::ObjectSlot& s);

// Behaviours that keep their objects alive: a flashing pickup, a pickup, the one-time phase
// switch (half-rate afterwards) and an inert object; plus one key without a routine.
extern const std::vector<std::uint32_t> kLastingKeys;

// Sixteen active objects on a 4 x 4 grid around (x, y), out of reach of a player at (x, y + 20),
// each running animation i % 5 of harness_tables(kLastingKeys) with a hit box, so every frame
// runs the contact tests, the hit processing, the dispatch and the write-back for all of them.
void place_sixteen_active(objects::ObjectWorld& world, std::uint16_t x, std::uint16_t y);

// How many slots are active.
std::size_t active_slots(const objects::ObjectWorld& world);

}  // namespace orv2::test

#pragma once

// Hand-made overworld tables: node tables, node records and walk streams, built one node and one
// path at a time. By default no node has a level or a progress index, no path leads anywhere and
// every node record is zero.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/map_sim/bonus_room.hpp"
#include "core/map_sim/map_sim.hpp"
#include "core/map_sim/node_tables.hpp"

namespace orv2::test {

class MapFixture {
 public:
  MapFixture();

  // Node `node` holds level `id` (254 none, 255 the castle).
  MapFixture& level(std::uint8_t node, std::uint8_t id);
  // Node `node`'s stage is progress byte `index`.
  MapFixture& progress_index(std::uint8_t node, std::uint8_t index);
  // The retreat mask of progress index `index` (joypad direction bits).
  MapFixture& retreat_mask(std::uint8_t index, std::uint8_t mask);
  // Node `node`'s record: hub scroll and cursor position.
  MapFixture& record(std::uint8_t node, std::uint16_t scroll_x, std::uint16_t scroll_y, std::uint8_t cursor_x,
                     std::uint8_t cursor_y);
  // A walk stream from `node` in `direction`: the commands, a 0 byte, the destination. Streams
  // are appended behind the pointer block; returns the stream's console address.
  std::uint16_t path(std::uint8_t node, map_sim::WalkDirection direction,
                     const std::vector<std::uint8_t>& commands, std::uint8_t destination);
  // The special walk's stream at its fixed address (the walk table grows to hold it).
  MapFixture& special_walk(const std::vector<std::uint8_t>& commands, std::uint8_t destination);
  // Sets a node's raw stream pointer (tests of pointers outside the table).
  MapFixture& pointer(std::uint8_t node, map_sim::WalkDirection direction, std::uint16_t address);

  // Views of the tables; valid while the fixture lives and is not changed.
  map_sim::MapData data() const;

  assets::Bytes nodes;
  assets::Bytes walk;
  assets::Bytes records;
};

// A fresh map on `screen` at `node`, the screen not entered.
map_sim::MapSim map_at(std::uint8_t screen, std::uint8_t node);
// A fresh map at `node` that has entered `screen` (without node records), still at `node`.
map_sim::MapSim map_entered(std::uint8_t screen, std::uint8_t node, std::uint8_t reveal = 0);

// A bonus room whose bytes a test sets and reads, and whose step runs `on_step` (when set) and
// records its input and the divider bytes it found queued.
class FakeRoom final : public map_sim::BonusRoom {
 public:
  std::uint8_t room_kind = map_sim::kCoinRoom;
  std::uint8_t room_state = 0;
  std::uint8_t counter = 0;
  std::uint8_t music = 0;
  std::uint8_t effect = 0;
  std::uint8_t sum = 0;
  std::uint8_t reel = 0;
  std::uint8_t clock = 0;
  std::uint8_t row = 0;
  std::uint8_t marker = 0;
  assets::Bytes panel_bytes;
  map::DividerQueue queue;
  std::function<void(FakeRoom&, const map_sim::RoomInput&, map_sim::RoomRecord&)> on_step;
  std::vector<map_sim::RoomInput> inputs;  // every step's input
  std::vector<std::size_t> queued;         // divider bytes waiting at each step

  std::unique_ptr<map_sim::BonusRoom> clone() const override { return std::make_unique<FakeRoom>(*this); }
  void step(const map_sim::RoomInput& input, map_sim::RoomRecord& record) override {
    inputs.push_back(input);
    queued.push_back(queue.remaining());
    if (on_step) on_step(*this, input, record);
  }
  std::uint8_t kind() const override { return room_kind; }
  std::uint8_t state() const override { return room_state; }
  void set_state(std::uint8_t value) override { room_state = value; }
  void set_counter(std::uint8_t value) override { counter = value; }
  std::uint8_t take_music() override { return std::exchange(music, 0); }
  std::uint8_t take_effect() override { return std::exchange(effect, 0); }
  std::uint8_t random_sum() const override { return sum; }
  void set_random_sum(std::uint8_t value) override { sum = value; }
  map::DividerQueue& divider_queue() override { return queue; }
  std::uint8_t reel_position() const override { return reel; }
  std::uint8_t animation_clock() const override { return clock; }
  std::uint8_t panel_row() const override { return row; }
  void set_panel_row(std::uint8_t value) override { row = value; }
  std::uint8_t miss_marker() const override { return marker; }
  std::span<const std::uint8_t> panels() const override { return panel_bytes; }
};

// The map's room as the fake it holds.
FakeRoom& fake_room(map_sim::MapSim& map);

}  // namespace orv2::test

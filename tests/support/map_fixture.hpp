#pragma once

// Hand-made overworld tables: node tables, node records and walk streams, built one node and one
// path at a time. By default no node has a level or a progress index, no path leads anywhere and
// every node record is zero.

#include <cstdint>
#include <vector>

#include "core/assets/asset_source.hpp"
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

}  // namespace orv2::test

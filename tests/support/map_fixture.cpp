/*
 * Builds the three byte tables of an overworld (nodes, walk and records) and two helpers for fresh
 * MapSim values. The walk table starts with a 1024-byte pointer block filled with 0xFF: eight
 * bytes per node, two per direction, little-endian. path() appends a stream behind everything
 * already in the table and points the node at it, using kWalkTableAddress plus the stream's offset
 * as its console address. data() wraps the three vectors for MapSim.
 */
#include "tests/support/map_fixture.hpp"

#include <algorithm>

namespace orv2::test {

using map_sim::WalkDirection;

namespace {

constexpr std::size_t kPointerBlockBytes = 1024;

}  // namespace

// Nodes: 130 level bytes of kNoLevel, then 130 progress bytes of kNoProgress, then 42 zero bytes.
MapFixture::MapFixture() : nodes(302, 0), walk(kPointerBlockBytes, 0xFF), records(1024, 0) {
  std::fill_n(nodes.begin(), 130, map_sim::kNoLevel);
  std::fill_n(nodes.begin() + 130, 130, map_sim::kNoProgress);
}

MapFixture& MapFixture::level(std::uint8_t node, std::uint8_t id) {
  nodes.at(node) = id;
  return *this;
}

MapFixture& MapFixture::progress_index(std::uint8_t node, std::uint8_t index) {
  nodes.at(map_sim::kProgressIndexOffset + node) = index;
  return *this;
}

MapFixture& MapFixture::retreat_mask(std::uint8_t index, std::uint8_t mask) {
  nodes.at(map_sim::kRetreatMaskOffset + index) = mask;
  return *this;
}

MapFixture& MapFixture::record(std::uint8_t node, std::uint16_t scroll_x, std::uint16_t scroll_y,
                               std::uint8_t cursor_x, std::uint8_t cursor_y) {
  // Eight bytes per node record, with the scroll values big-endian. Node 3 starts at byte 24.
  // Bytes 6 and 7 of each record are never written.
  const std::size_t at = std::size_t{node} * 8;
  records.at(at) = static_cast<std::uint8_t>(scroll_x >> 8);
  records.at(at + 1) = static_cast<std::uint8_t>(scroll_x);
  records.at(at + 2) = static_cast<std::uint8_t>(scroll_y >> 8);
  records.at(at + 3) = static_cast<std::uint8_t>(scroll_y);
  records.at(at + 4) = cursor_x;
  records.at(at + 5) = cursor_y;
  return *this;
}

MapFixture& MapFixture::pointer(std::uint8_t node, WalkDirection direction, std::uint16_t address) {
  // Node 3 facing direction 2 uses bytes 28 and 29. The low byte comes first, unlike the
  // big-endian scrolls in the records.
  const std::size_t at = std::size_t{node} * 8 + 2 * static_cast<std::size_t>(direction);
  walk.at(at) = static_cast<std::uint8_t>(address);
  walk.at(at + 1) = static_cast<std::uint8_t>(address >> 8);
  return *this;
}

std::uint16_t MapFixture::path(std::uint8_t node, WalkDirection direction,
                               const std::vector<std::uint8_t>& commands, std::uint8_t destination) {
  // Taken before the insert, so it is the stream's first byte. The first path() call on a fresh
  // fixture gets kWalkTableAddress + 1024.
  const auto address = static_cast<std::uint16_t>(map_sim::kWalkTableAddress + walk.size());
  walk.insert(walk.end(), commands.begin(), commands.end());
  walk.push_back(0);
  walk.push_back(destination);
  pointer(node, direction, address);
  return address;
}

MapFixture& MapFixture::special_walk(const std::vector<std::uint8_t>& commands, std::uint8_t destination) {
  const std::size_t at = map_sim::kSpecialWalkAddress - map_sim::kWalkTableAddress;
  // Pads with zeros only when the table is too short. Otherwise the stream overwrites whatever
  // bytes already lie at that offset.
  if (walk.size() < at + commands.size() + 2) walk.resize(at + commands.size() + 2, 0);
  std::ranges::copy(commands, walk.begin() + static_cast<std::ptrdiff_t>(at));
  walk[at + commands.size()] = 0;
  walk[at + commands.size() + 1] = destination;
  return *this;
}

map_sim::MapSim map_at(std::uint8_t screen, std::uint8_t node) {
  map_sim::MapSim map = map_sim::MapSim::make();
  map.screen = screen;
  map.node = node;
  return map;
}

map_sim::MapSim map_entered(std::uint8_t screen, std::uint8_t node, std::uint8_t reveal) {
  map_sim::MapSim map = map_sim::MapSim::make();
  map.node = node;
  map.enter_screen(screen, reveal, {});
  // Set again after enter_screen, so the map ends at `node` whatever enter_screen left in that
  // field.
  map.node = node;
  return map;
}

map_sim::MapData MapFixture::data() const {
  return map_sim::MapData{nodes, walk, records};
}

}  // namespace orv2::test

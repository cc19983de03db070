#pragma once

// The asset kit's overworld and castle, drawn in simple shapes. The hub: from the start, routes
// lead right to two stages and on to the door of zone 1, up from the second stage to the castle,
// and down to the node where the zone's boss route ends, which leads back to the door's return
// node. Zone 1: the door's walk-in ends at its arrival node, from which a route climbs to the
// boss stage; Down at the arrival node walks back out to the hub. Zone 2, behind the door at the
// end of the boss route: the walk-in's path up to its arrival node, and Down back out.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/assets/asset_source.hpp"
#include "tests/support/map_fixture.hpp"

namespace orv2::test {

namespace kit_world {

// Hub nodes.
inline constexpr std::uint8_t kStartNode = 0;
inline constexpr std::uint8_t kFirstStageNode = 1;   // stage byte 1
inline constexpr std::uint8_t kSecondStageNode = 3;  // stage byte 3
inline constexpr std::uint8_t kCastleNode = 7;
inline constexpr std::uint8_t kZoneDoorNode = 9;     // the door into zone 1, taken on arrival
inline constexpr std::uint8_t kBossRouteNode = 25;   // the zone-1 boss's route ends here
inline constexpr std::uint8_t kZoneReturnNode = 28;  // zone 1's exit comes out here
// Zone 1 nodes.
inline constexpr std::uint8_t kZoneArrivalNode = 40;
inline constexpr std::uint8_t kBossNode = 42;  // stage byte 5, the first Ember Shard
// Zone 2's node: the door at the boss route's end walks in to it, and Down walks back out.
inline constexpr std::uint8_t kZoneTwoArrivalNode = 35;

// The background tile of the map's paths.
inline constexpr std::uint8_t kPathTile = 0x01;

// The levels of the stage nodes.
inline constexpr std::uint8_t kFirstStageLevel = 1;
inline constexpr std::uint8_t kSecondStageLevel = 2;
inline constexpr std::uint8_t kBossLevel = 5;

// Frames a hub walk of `steps` 8-pixel commands takes (one pixel a frame), plus the frame that
// reads the stream's end.
constexpr int hub_walk_frames(int steps) {
  return 8 * steps + 1;
}

}  // namespace kit_world

// A save file (240 bytes) whose first slot resumes at the second stage with five lives, five
// cleared stages and the Ember Shards of every zone but zone 1: a player's file one boss short
// of an open castle gate.
assets::Bytes kit_save_one_shard_short();

// The node tables, node records and walk streams of the kit's overworld.
MapFixture kit_map();

// Every file of the kit's overworld and castle ("map/..."), asset-folder path -> bytes.
std::map<std::string, assets::Bytes, std::less<>> kit_world_files();

}  // namespace orv2::test

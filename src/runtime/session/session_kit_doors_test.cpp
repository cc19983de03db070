// Every door of the kit's hub leads to a screen the player can see the way out of and take it:
// the walk in ends at the screen's arrival node, a path is drawn from there down to the edge the
// walk came in by, and the exit's button walks the player back out to the hub. Played by buttons
// from the door's node on.

#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/map_sim/doors.hpp"
#include "core/map_sim/node_tables.hpp"
#include "runtime/session/session.hpp"
#include "tests/support/asset_kit.hpp"
#include "tests/support/kit_world.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session {
namespace {

using namespace test::kit_world;

// The cursor stands still at `node` of `screen`, the map taking buttons again.
bool standing_at(const Session& s, std::uint8_t screen, std::uint8_t node) {
  const map_sim::MapSim* map = s.overworld();
  const Interludes& i = s.interludes;
  return s.mode() == SessionMode::Overworld && map->screen == screen && map->node == node &&
         map->walk.walking == 0 && !s.transition && i.arrival.flag == 0 && !s.pending_start;
}

// The hub nodes a player can walk to from the start, following the kit's walk streams.
std::set<std::uint8_t> walkable_hub_nodes() {
  const test::MapFixture map = test::kit_map();
  std::set<std::uint8_t> seen{kStartNode};
  std::vector<std::uint8_t> todo{kStartNode};
  while (!todo.empty()) {
    const std::uint8_t node = todo.back();
    todo.pop_back();
    for (std::size_t direction = 0; direction < 4; ++direction) {
      const std::size_t at = std::size_t{node} * 8 + 2 * direction;
      const auto pointer = static_cast<std::uint16_t>(map.walk[at] | map.walk[at + 1] << 8);
      if (pointer == map_sim::kNoPath) continue;
      std::size_t end = pointer - map_sim::kWalkTableAddress;
      while (map.walk.at(end) != 0) ++end;
      const std::uint8_t destination = map.walk.at(end + 1);
      if (seen.insert(destination).second) todo.push_back(destination);
    }
  }
  return seen;
}

// The cells under the 16 x 16 marker of a zone screen's cursor at (x, y) (sprite coordinates),
// from there down to the screen's bottom row, all show `tile`.
::testing::AssertionResult drawn_down_to_the_edge(std::span<const std::uint8_t> cells, int x, int y,
                                                  std::uint8_t tile) {
  constexpr int kLastCursorY = 144;  // the marker's feet on the screen's last line
  for (int cy = y; cy <= kLastCursorY; ++cy) {
    for (int row = (cy - 16) / 8; row <= (cy - 1) / 8; ++row) {
      for (int column = (x - 8) / 8; column <= (x + 7) / 8; ++column) {
        const std::uint8_t shown = cells[static_cast<std::size_t>(row * 32 + column)];
        if (shown != tile) {
          return ::testing::AssertionFailure()
                 << "cell (" << column << ", " << row << ") shows tile " << int{shown} << ", not the path";
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(SessionKitDoors, EveryHubDoorLeadsToAScreenWithAWayBackDrawnAndTaken) {
  struct Door {
    const char* what;
    std::uint8_t node;     // the hub node of the door
    bool press_a;          // the door opens on A; the others open by themselves on arrival
    std::uint8_t screen;   // the screen behind it
    std::uint8_t arrival;  // where the walk in ends
    std::uint8_t back_to;  // the hub node the way out leads to
  };
  const Door doors[] = {
      {"zone 1's door", kZoneDoorNode, false, 1, kZoneArrivalNode, kZoneReturnNode},
      {"the door at zone 1's return node", kZoneReturnNode, true, 1, kZoneArrivalNode, kZoneReturnNode},
      {"the door where zone 1's boss route ends", kBossRouteNode, true, 2, kZoneTwoArrivalNode,
       kBossRouteNode},
  };

  for (const std::uint8_t node : walkable_hub_nodes()) {
    const auto door = map_sim::door_entry(node);
    if (!door || !door->enter_screen) continue;
    bool listed = false;
    for (const Door& d : doors) listed |= d.node == node;
    EXPECT_TRUE(listed) << "hub node " << int{node} << " has a door into screen " << int{door->screen};
  }

  const auto store = asset_store::AssetStore::load(test::asset_kit().source(), [](std::string_view) {});
  ASSERT_TRUE(store.has_value());
  for (const Door& door : doors) {
    SCOPED_TRACE(door.what);
    test::SessionDriver d(*store);
    ASSERT_TRUE(d.session.warp_to_screen(map_sim::kHub, door.node).has_value());
    if (door.press_a) d.tick(test::kA);
    ASSERT_TRUE(
        d.idle_until([&](const Session& s) { return standing_at(s, door.screen, door.arrival); }, 400))
        << "the walk in ends at the arrival node";

    const map_sim::MapSim& map = *d.session.overworld();
    EXPECT_TRUE(drawn_down_to_the_edge(store->map_tilemaps.screen_map(door.screen), map.cursor_x,
                                       map.cursor_y, kPathTile));

    d.tick(test::kDown);
    EXPECT_TRUE(
        d.idle_until([&](const Session& s) { return standing_at(s, map_sim::kHub, door.back_to); }, 400))
        << "Down walks back out to the hub";
    EXPECT_TRUE(d.messages.empty()) << d.messages.front();
  }
}

}  // namespace
}  // namespace orv2::session

#include "tests/support/kit_world.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/json/document.hpp"
#include "core/map_sim/node_tables.hpp"
#include "core/save/save_image.hpp"
#include "tests/support/kit_art.hpp"
#include "tests/support/kit_castle.hpp"
#include "tests/support/world_docs.hpp"

namespace orv2::test {
namespace {

using namespace kit_world;
using map_sim::WalkDirection;

constexpr std::size_t kHubCells = 64;
constexpr std::size_t kZoneCells = 32;
constexpr std::size_t kZoneBase = 4096;  // screen n's map at 4096 + 1024 (n - 1)
constexpr std::size_t kTilemapBytes = 18 * 1024;
constexpr std::size_t kSetBytes = 6144;
constexpr std::size_t kSets = 13;
constexpr std::size_t kFirstRoomScreen = 9;  // the rooms keep tile maps and tiles of their own

// Background tile numbers of the map's tile sets.
constexpr std::uint8_t kGrass = 0x00;
constexpr std::uint8_t kPath = kPathTile;
constexpr std::uint8_t kTree = 0x02;
constexpr std::uint8_t kFlowers = 0x03;
constexpr std::uint8_t kStage = 0x04;   // 2 x 2
constexpr std::uint8_t kDoor = 0x08;    // 2 x 2
constexpr std::uint8_t kCastle = 0x10;  // 4 x 4
constexpr std::uint8_t kWaterLeft = 0x8E;  // the hub's animated water, a left and a right half
constexpr std::uint8_t kWaterRight = 0x8F;

// Sprite tile numbers.
constexpr std::uint8_t kMarker = 0x00;       // 2 x 2, standing
constexpr std::uint8_t kMarkerStep = 0x04;   // 2 x 2, in mid-step
constexpr std::uint8_t kShardMarker = 0x60;  // 2 x 2, three times (the hub's shard figures 2..4)
constexpr std::uint8_t kTimes = 0x6F;
constexpr std::uint8_t kDigits = 0x70;
constexpr std::uint8_t kLife = 0x7C;
constexpr std::uint8_t kCoin = 0x7D;

// A node's place as the cursor's world position (scroll + cursor, in sprite coordinates).
struct Place {
  std::uint8_t screen;
  std::uint8_t node;
  int x, y;
};
constexpr std::array<Place, 10> kPlaces{{
    {0, kStartNode, 24, 96},
    {0, kFirstStageNode, 56, 96},
    {0, kSecondStageNode, 96, 96},
    {0, kZoneDoorNode, 136, 96},
    {0, kCastleNode, 96, 64},
    {0, kBossRouteNode, 96, 128},
    {0, kZoneReturnNode, 136, 128},
    // A door's walk-in leaves the cursor 48 pixels above the door's cursor: (83, 137) into
    // zone 1, (48, 158) into zone 2.
    {1, kZoneArrivalNode, 83, 89},
    {1, kBossNode, 83, 65},
    {2, kZoneTwoArrivalNode, 48, 110},
}};

// A route: from a node, in a direction, a number of 8-pixel steps, to a node.
struct Route {
  std::uint8_t from;
  WalkDirection direction;
  int steps;
  std::uint8_t to;
};
constexpr std::array<Route, 14> kRoutes{{
    {kStartNode, WalkDirection::kRight, 4, kFirstStageNode},
    {kFirstStageNode, WalkDirection::kLeft, 4, kStartNode},
    {kFirstStageNode, WalkDirection::kRight, 5, kSecondStageNode},
    {kSecondStageNode, WalkDirection::kLeft, 5, kFirstStageNode},
    {kSecondStageNode, WalkDirection::kRight, 5, kZoneDoorNode},
    {kSecondStageNode, WalkDirection::kUp, 4, kCastleNode},
    {kCastleNode, WalkDirection::kDown, 4, kSecondStageNode},
    {kSecondStageNode, WalkDirection::kDown, 4, kBossRouteNode},
    {kBossRouteNode, WalkDirection::kUp, 4, kSecondStageNode},
    {kBossRouteNode, WalkDirection::kRight, 5, kZoneReturnNode},
    {kZoneReturnNode, WalkDirection::kLeft, 5, kBossRouteNode},
    {kZoneReturnNode, WalkDirection::kUp, 4, kZoneDoorNode},
    {kZoneArrivalNode, WalkDirection::kUp, 3, kBossNode},
    {kBossNode, WalkDirection::kDown, 3, kZoneArrivalNode},
}};

const Place& place_of(std::uint8_t node) {
  return *std::ranges::find_if(kPlaces, [node](const Place& p) { return p.node == node; });
}

std::uint8_t command_of(WalkDirection direction) {
  switch (direction) {
    case WalkDirection::kRight:
      return 0x01;
    case WalkDirection::kLeft:
      return 0x02;
    case WalkDirection::kUp:
      return 0x04;
    case WalkDirection::kDown:
      return 0x08;
  }
  return 0;
}

std::array<int, 2> step_of(WalkDirection direction) {
  switch (direction) {
    case WalkDirection::kRight:
      return {1, 0};
    case WalkDirection::kLeft:
      return {-1, 0};
    case WalkDirection::kUp:
      return {0, -1};
    case WalkDirection::kDown:
      return {0, 1};
  }
  return {0, 0};
}

// A cell map of one screen.
class CellMap {
 public:
  CellMap(std::size_t width, std::size_t height, std::uint8_t fill) : width_(width), cells_(width * height, fill) {}

  void set(int column, int row, std::uint8_t tile) {
    if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= width_) return;
    const std::size_t at = static_cast<std::size_t>(row) * width_ + static_cast<std::size_t>(column);
    if (at < cells_.size()) cells_[at] = tile;
  }
  std::uint8_t at(int column, int row) const {
    if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= width_) return kGrass;
    const std::size_t at = static_cast<std::size_t>(row) * width_ + static_cast<std::size_t>(column);
    return at < cells_.size() ? cells_[at] : kGrass;
  }
  // A block of tiles numbered from `first`, row by row.
  void block(int column, int row, int width, int height, std::uint8_t first) {
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < width; ++c) set(column + c, row + r, static_cast<std::uint8_t>(first + r * width + c));
    }
  }
  // The cells under the 16 x 16 marker of a cursor at world (x, y) (sprite coordinates).
  void footprint(int x, int y, std::uint8_t tile) {
    for (int row = (y - 16) / 8; row <= (y - 1) / 8; ++row) {
      for (int column = (x - 8) / 8; column <= (x + 7) / 8; ++column) set(column, row, tile);
    }
  }
  const std::vector<std::uint8_t>& cells() const { return cells_; }

 private:
  std::size_t width_;
  std::vector<std::uint8_t> cells_;
};

void water(CellMap& map, int column, int row, int width, int height) {
  for (int r = row; r < row + height; ++r) {
    for (int c = column; c < column + width; ++c) map.set(c, r, (c % 2) == 0 ? kWaterLeft : kWaterRight);
  }
}

// Trees and flowers on grass, in a fixed scatter, never beside a path.
void scatter(CellMap& map, int columns, int rows) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (map.at(c, r) != kGrass) continue;
      bool near_path = false;
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) near_path |= map.at(c + dc, r + dr) == kPath;
      }
      if (near_path) continue;
      const int h = (c * 7 + r * 13) % 17;
      if (h == 0 || h == 9) map.set(c, r, kTree);
      else if (h == 5) map.set(c, r, kFlowers);
    }
  }
}

// The routes of one screen drawn as path cells, and its stage nodes as stage marks.
void draw_routes(CellMap& map, std::uint8_t screen) {
  for (const Route& route : kRoutes) {
    const Place& from = place_of(route.from);
    if (from.screen != screen) continue;
    const auto [dx, dy] = step_of(route.direction);
    for (int p = 0; p <= 8 * route.steps; ++p) map.footprint(from.x + dx * p, from.y + dy * p, kPath);
  }
}

CellMap hub_map() {
  CellMap map(kHubCells, kHubCells, kGrass);
  water(map, 1, 16, 9, 6);
  water(map, 22, 0, 2, 64);
  draw_routes(map, 0);
  for (const std::uint8_t node : {kFirstStageNode, kSecondStageNode}) {
    const Place& p = place_of(node);
    map.block((p.x - 8) / 8, (p.y - 16) / 8, 2, 2, kStage);
  }
  const Place& castle = place_of(kCastleNode);
  map.block((castle.x - 8) / 8 - 1, (castle.y - 16) / 8 - 4, 4, 4, kCastle);
  const Place& door = place_of(kZoneDoorNode);
  map.block((door.x - 8) / 8, (door.y - 16) / 8 - 2, 2, 2, kDoor);
  scatter(map, kHubCells, kHubCells);
  return map;
}

// The way a door's walk-in comes up from the screen's bottom edge to the arrival node, which
// Down at that node walks back out by.
void draw_walk_in(CellMap& map, std::uint8_t arrival_node) {
  constexpr int kBottomCursorY = 144;  // the marker's feet on the screen's last line
  const Place& arrival = place_of(arrival_node);
  for (int y = arrival.y; y <= kBottomCursorY; ++y) map.footprint(arrival.x, y, kPath);
}

CellMap zone_map(std::uint8_t screen) {
  CellMap map(kZoneCells, kZoneCells, kGrass);
  if (screen == 1) {
    water(map, 0, 0, 3, 18);
    draw_routes(map, 1);
    draw_walk_in(map, kZoneArrivalNode);
    const Place& boss = place_of(kBossNode);
    map.block((boss.x - 8) / 8, (boss.y - 16) / 8, 2, 2, kStage);
    map.block((boss.x - 8) / 8 - 1, (boss.y - 16) / 8 - 4, 4, 4, kCastle);
  }
  if (screen == 2) {
    // A quiet meadow by the water: its only way is the one back to the hub.
    water(map, 12, 0, 8, 6);
    draw_walk_in(map, kZoneTwoArrivalNode);
  }
  scatter(map, static_cast<int>(kZoneCells), 18);
  return map;
}

assets::Bytes map_tilemaps() {
  // The coin and bell rooms keep the kit's earlier filler.
  assets::Bytes out = pattern_bytes(kTilemapBytes, 23);
  const CellMap hub = hub_map();
  std::ranges::copy(hub.cells(), out.begin());
  for (std::uint8_t screen = 1; screen < kFirstRoomScreen; ++screen) {
    const CellMap zone = zone_map(screen);
    std::ranges::copy(zone.cells(), out.begin() + static_cast<std::ptrdiff_t>(kZoneBase + 1024u * (screen - 1u)));
  }
  return out;
}

void put_background(assets::Bytes& set) {
  put_picture(set, background_slot(kGrass),
              {"00000000", "00000100", "00000000", "01000000", "00000000", "00000010", "00100000", "00000000"});
  put_picture(set, background_slot(kPath),
              {"11111111", "11111111", "11111211", "11111111", "11111111", "12111111", "11111111", "11111111"});
  put_picture(set, background_slot(kTree),
              {"00222200", "02222220", "22322322", "22222222", "02232220", "00222200", "00033000", "00033000"});
  put_picture(set, background_slot(kFlowers),
              {"00000000", "01000000", "13100010", "01001310", "00000100", "00100000", "01310000", "00100000"});
  put_picture(set, background_slot(kStage),
              {"1111133333311111", "1113322222233111", "1132222222222311", "1322222112222231",
               "1322221111222231", "3222211111122223", "3222211111122223", "3222211111122223",
               "3222211111122223", "3222211111122223", "1322221111222231", "1322222112222231",
               "1132222222222311", "1113322222233111", "1111133333311111", "1111111111111111"});
  put_picture(set, background_slot(kDoor),
              {"0000333333330000", "0003222222223000", "0032222222222300", "0322233333322230",
               "0322333333332230", "3223333333333223", "3223333333333223", "3223333333333223",
               "3223333333333223", "3223333333333223", "3223333333333223", "3223333333333223",
               "3223333333333223", "3223333333333223", "3223333333333223", "1111111111111111"});
  put_picture(set, background_slot(kCastle), castle_picture());
  // The water: one picture in both halves of every animated pair.
  for (const std::size_t slot : {142u, 158u, 206u, 222u}) {
    put_picture(set, slot,
                {"2222222222222222", "2221122222222222", "2112211222222222", "2222222222222222",
                 "2222222222112222", "2222222221221122", "2222222222222222", "2222222222222222"});
  }
}

void put_sprites(assets::Bytes& set) {
  // The marker: a round figure with a cap, standing and in mid-step. Colour 1 shows white
  // through the map's object palette, so the figure is drawn in colours 2 and 3.
  put_picture(set, kMarker, figure_picture(false, false));
  put_picture(set, kMarkerStep, figure_picture(false, true));
  for (int frame = 0; frame < 3; ++frame) {
    put_picture(set, kShardMarker + 4u * static_cast<unsigned>(frame),
                {"0000000330000000", "0000003223000000", "0000032222300000", "0000322112230000",
                 "0003221111223000", "0032211111122300", "0322111111112230", "3221111111111223",
                 "0322111111112230", "0032211111122300", "0003221111223000", "0000322112230000",
                 "0000032222300000", "0000003223000000", "0000000330000000", "0000000000000000"});
  }
  put_digits(set, kDigits);
  put_picture(set, kTimes,
              {"00000000", "03300330", "00333300", "00033000", "00333300", "03300330", "00000000", "00000000"});
  put_picture(set, kLife,
              {"00000000", "03300330", "33333333", "33333333", "03333330", "00333300", "00033000", "00000000"});
  put_picture(set, kCoin,
              {"00333300", "03222230", "32233223", "32232223", "32232223", "32233223", "03222230", "00333300"});
}

assets::Bytes map_tiles() {
  // The coin rooms' sets keep the kit's earlier filler.
  assets::Bytes out = pattern_bytes(kSets * kSetBytes, 24);
  assets::Bytes set(kSetBytes, 0);
  put_background(set);
  put_sprites(set);
  for (std::size_t screen = 0; screen < kFirstRoomScreen; ++screen) {
    std::ranges::copy(set, out.begin() + static_cast<std::ptrdiff_t>(screen * kSetBytes));
  }
  return out;
}

// The cursor poses: the standing figure and its mid-step on alternate steps, mirrored when
// walking left.
json::Value cursor_poses() {
  const char* directions[] = {"Left", "Right", "Up", "Down"};
  json::Value poses = json::Value::array();
  for (std::uint8_t p = 0; p < 16; ++p) {
    const std::uint8_t first = (p % 2) == 0 ? kMarker : kMarkerStep;
    const bool left = p < 4;
    const std::array<std::uint8_t, 4> order = left ? std::array<std::uint8_t, 4>{1, 0, 3, 2}
                                                   : std::array<std::uint8_t, 4>{0, 1, 2, 3};
    json::Value tiles = json::Value::array();
    for (std::uint8_t i = 0; i < 4; ++i) {
      tiles.push_back({{"dx", 8 * (i % 2)},
                       {"dy", 8 * (i / 2)},
                       {"tile", first + order[i]},
                       {"attr", left ? 0x20 : 0x00}});
    }
    poses.push_back({{"pose", p}, {"direction", directions[p / 4]}, {"step", p % 4}, {"tiles", tiles}});
  }
  return poses;
}

}  // namespace

MapFixture kit_map() {
  MapFixture map;
  for (const Place& p : kPlaces) {
    const int scroll_x = p.screen == 0 ? std::max(0, p.x - 75) : 0;
    const int scroll_y = p.screen == 0 ? std::max(0, p.y - 76) : 0;
    map.record(p.node, static_cast<std::uint16_t>(scroll_x), static_cast<std::uint16_t>(scroll_y),
               static_cast<std::uint8_t>(p.x - scroll_x), static_cast<std::uint8_t>(p.y - scroll_y));
  }
  for (const Route& r : kRoutes) {
    map.path(r.from, r.direction, std::vector<std::uint8_t>(static_cast<std::size_t>(r.steps), command_of(r.direction)),
             r.to);
  }
  map.level(kFirstStageNode, kFirstStageLevel).progress_index(kFirstStageNode, 1);
  map.level(kSecondStageNode, kSecondStageLevel).progress_index(kSecondStageNode, 3);
  map.level(kBossNode, kBossLevel).progress_index(kBossNode, 5);
  map.level(kCastleNode, map_sim::kCastleLevel);
  return map;
}

std::map<std::string, assets::Bytes, std::less<>> kit_world_files() {
  std::map<std::string, assets::Bytes, std::less<>> f;
  const MapFixture map = kit_map();
  f["map/nodes.bin"] = map.nodes;
  f["map/node_records.bin"] = map.records;
  f["map/walk.bin"] = map.walk;
  f["map/tilemaps.bin"] = map_tilemaps();
  json::Value manifest = overworld_manifest_tree();
  manifest["cursor_poses"] = cursor_poses();
  f["map/route_patches.json"] = [&] {
    const std::string text = json::write_document(manifest);
    return assets::Bytes(text.begin(), text.end());
  }();
  f["map/tiles.bin"] = map_tiles();
  for (auto& [path, bytes] : kit_castle_files()) f[path] = std::move(bytes);
  return f;
}

assets::Bytes kit_save_one_shard_short() {
  // The progress bytes of the Ember Shards of zones 2 to 6 (zone 1's is byte 5).
  constexpr std::array<std::size_t, 5> kShardBytes = {9, 14, 17, 23, 29};
  constexpr std::uint8_t kShard = 0x80;
  constexpr std::uint8_t kStages = 0x05, kLives = 0x05;
  std::array<std::uint8_t, 42> progress{};
  for (const std::size_t byte : kShardBytes) progress[byte] = kShard;
  save::SaveImage image;
  for (auto& slot : image.slots) slot = save::SaveSlot::make_default();
  image.slots[0] = save::SaveSlot::build(kSecondStageNode, progress, 0x00, 0x00, kStages, kLives, 0x00);
  const auto bytes = image.to_bytes();
  return assets::Bytes(bytes.begin(), bytes.end());
}

}  // namespace orv2::test

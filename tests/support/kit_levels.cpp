#include "tests/support/kit_levels.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/level_docs/level_assets.hpp"
#include "core/level_docs/level_layout.hpp"
#include "core/scenery/tile_counts.hpp"
#include "tests/support/front_end_fixture.hpp"
#include "tests/support/kit_boss.hpp"
#include "tests/support/kit_objects.hpp"
#include "tests/support/kit_tiles.hpp"
#include "tests/support/level_docs.hpp"

namespace orv2::test {
namespace {

namespace c = kit_cells;
namespace k = kit_course;

constexpr std::size_t kColumns = 256;
constexpr std::uint8_t kLastRow = 15;  // the course uses the top row of screens

// Palettes: the background with colours 0 and 1 exchanged (the kit's sky is colour 1, white);
// the objects' first palette plain; the second one, which beaten enemies and taken items flash
// to, keeps only colour 3 as a light grey.
constexpr std::uint8_t kBackgroundPalette = 0xE1;
constexpr std::uint8_t kObjectPalette0 = 0xE4;
constexpr std::uint8_t kObjectPalette1 = 0x40;
constexpr std::uint8_t kTimeLimit = 0x03;  // 300
// Every screen of the top row has a top and a bottom edge; the first one a left edge too.
constexpr std::uint8_t kEdgeRight = 0x01, kEdgeLeft = 0x02, kEdgeTop = 0x04, kEdgeBottom = 0x08;
constexpr std::uint8_t kSceneScript = 0x02;  // read only when a screen transition starts
constexpr std::uint8_t kTileAnimTable = 0x30;  // row 0 of "tileanim.bin", a step every 6 frames
constexpr std::uint8_t kAutoScrollLevel = 20;

class Course {
 public:
  Course() : cells_(level_docs::kFileLayoutBytes, c::kStone) {
    for (std::size_t row = 0; row <= kLastRow; ++row) {
      for (std::size_t column = 1; column < k::kWallColumn; ++column) set(column, row, c::kSky);
    }
  }
  void set(std::size_t column, std::size_t row, std::uint8_t id) { cells_.at(row * kColumns + column) = id; }
  assets::Bytes take() { return std::move(cells_); }

 private:
  assets::Bytes cells_;
};

// Where a level starts and what its header's scene byte says.
struct LevelStart {
  std::uint16_t x, y;                // the player
  std::uint16_t camera_x, camera_y;  // the camera
  std::uint8_t scene;                // 0: no room; otherwise the next screen is a boss room
};

constexpr LevelStart kCourseStart = {k::kStartX, k::kStartY, k::kCameraX, k::kCameraY, 0x00};
constexpr LevelStart kBossLevelStart = {kit_boss::kStartX, kit_boss::kStartY, kit_boss::kCameraX,
                                        kit_boss::kCameraY, kit_boss::kRoomScene};

constexpr LevelStart kFinalLevelStart = {kit_final_room::kStartX, kit_final_room::kStartY,
                                         kit_final_room::kCameraX, kit_final_room::kCameraY,
                                         kit_boss::kRoomScene};

// Levels that end in a room rather than at an exit.
bool is_room_level(std::uint8_t index) {
  return index == kit_boss::kLevel || index == kit_final_room::kLevel;
}

const LevelStart& start_of(std::uint8_t index) {
  if (index == kit_boss::kLevel) return kBossLevelStart;
  if (index == kit_final_room::kLevel) return kFinalLevelStart;
  return kCourseStart;
}

std::array<std::uint8_t, 20> header_bytes(std::uint8_t index) {
  const auto lo = [](std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
  const auto hi = [](std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); };
  const LevelStart& s = start_of(index);
  return {lo(s.y),        hi(s.y),         // +0 player y
          lo(s.x),        hi(s.x),         // +2 player x
          lo(s.camera_y), hi(s.camera_y),  // +4 camera y
          lo(s.camera_x), hi(s.camera_x),  // +6 camera x
          0x12,           0x34,            // +8 unknown
          index,                           // +10 level id
          0x00,           0x40,            // +11 metatile map place
          0x0C,                            // +13 level-data bank
          static_cast<std::uint8_t>(index % 8 + 1),  // +14 music track
          kBackgroundPalette, kObjectPalette0, kObjectPalette1,  // +15 palettes
          s.scene,                                               // +18 scene state
          kTimeLimit};                                           // +19 time limit
}

assets::Bytes layout_of(std::uint8_t index) {
  if (index == kit_boss::kLevel) return kit_boss_layout();
  if (index == kit_final_room::kLevel) return kit_final_room_layout();
  return kit_course_layout();
}

level_docs::SpawnRecord spawn(std::uint16_t x, std::uint16_t y, std::uint8_t anim) {
  const level_docs::ObjectTables tables = kit_object_tables();
  level_docs::SpawnRecord r;
  r.x = x;
  r.y = y;
  r.anim_index = anim;
  r.mode_flag = 0;
  r.sprite_id = tables.anim_to_sprite_a.at(anim);
  r.hitbox = tables.hitbox_records_a.front();
  r.raw = {static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x & 0xFF), r.mode_flag,
           static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y & 0xFF), anim};
  return r;
}

// The objects in stream order (by x, as the stream scan needs them).
std::vector<level_docs::SpawnRecord> course_spawns() {
  namespace a = kit_anims;
  const std::uint16_t ground = k::kGroundRow * 16;
  return {spawn(k::kPowerItemX, k::kBlockRow * 16, a::kGrowItem), spawn(k::kWalkerX, ground, a::kWalker),
          spawn(k::kHopperX, ground, a::kHopper), spawn(k::kFlierX, 8 * 16, a::kFlier),
          spawn(k::kFastWalkerX, ground, a::kFastWalker)};
}

}  // namespace

assets::Bytes kit_course_layout() {
  Course course;
  // The left wall.
  for (std::size_t row = 0; row < k::kGroundRow; ++row) course.set(0, row, c::kStone);
  // Ground, broken by the pit, whose floor is the hazard.
  for (std::size_t column = 0; column < k::kWallColumn; ++column) {
    const bool pit = column >= k::kPitFirstColumn && column <= k::kPitLastColumn;
    course.set(column, k::kGroundRow, pit ? c::kSky : c::kGroundTop);
    course.set(column, k::kGroundRow + 1, pit ? c::kSky : c::kGround);
    course.set(column, k::kGroundRow + 2, pit ? c::kHazard : c::kGround);
  }
  // Clouds.
  for (const auto& [column, row] : std::to_array<std::pair<int, int>>(
           {{4, 8}, {11, 7}, {19, 8}, {27, 7}, {36, 8}, {45, 7}, {55, 8}})) {
    course.set(column, row, c::kCloud);
  }
  // Coins, then the row of bricks with a coin block and a power-up block.
  for (std::size_t column = k::kFirstCoinColumn; column < k::kFirstCoinColumn + 3; ++column) {
    course.set(column, k::kCoinRow, c::kCoin);
  }
  for (std::size_t column = 10; column <= 14; ++column) course.set(column, k::kBlockRow, c::kBrick);
  course.set(k::kCoinBlockColumn, k::kBlockRow, c::kCoinBlock);
  course.set(k::kPowerBlockColumn, k::kBlockRow, c::kPowerBlock);
  // A platform with coins over it.
  for (std::size_t column = 24; column <= 27; ++column) {
    course.set(column, 10, c::kPlatform);
    course.set(column, 8, c::kCoin);
  }
  // A pipe two cells high.
  course.set(k::kPipeColumn, 11, c::kPipeTopLeft);
  course.set(k::kPipeColumn + 1, 11, c::kPipeTopRight);
  course.set(k::kPipeColumn, 12, c::kPipeLeft);
  course.set(k::kPipeColumn + 1, 12, c::kPipeRight);
  // The exit, a column from the top of the level down to the ground, so that no jump carries
  // the player over it.
  for (std::size_t row = 0; row < k::kGroundRow; ++row) course.set(k::kExitColumn, row, c::kExit);
  return course.take();
}

level_docs::LevelManifest kit_level_manifest(std::uint8_t index) {
  const assets::Bytes layout = layout_of(index);
  level_docs::LevelManifest m = valid_manifest(index, layout);
  const auto b = header_bytes(index);
  m.header_raw_hex.clear();
  for (std::uint8_t byte : b) m.header_raw_hex += fmt::format("{:02x}", byte);
  m.header.vello_spawn_y = start_of(index).y;
  m.header.vello_spawn_x = start_of(index).x;
  m.header.camera_start_y = start_of(index).camera_y;
  m.header.camera_start_x = start_of(index).camera_x;
  m.header.music_track = b[14];
  m.header.palettes = {b[15], b[16], b[17]};
  m.header.scene_state = b[18];
  m.header.layout_index = static_cast<std::uint8_t>(b[18] & 0x0F);
  m.header.time_limit = b[19];
  const LevelStart& start = start_of(index);
  m.secret_entry = level_docs::LevelStart{start.y, start.x, start.camera_y, start.camera_x};
  m.metatiles = kit_metatiles();
  m.tile_anim = {kTileAnimTable, true, static_cast<std::uint8_t>(kTileAnimTable & 0x0F),
                 static_cast<std::uint8_t>(((kTileAnimTable + 1) & 0xFF) >> 4)};
  m.properties = {0, static_cast<std::uint8_t>(index == kAutoScrollLevel ? 1 : 0), 0};
  m.spawns.records = is_room_level(index) ? std::vector<level_docs::SpawnRecord>{} : course_spawns();
  m.spawns.packed_len = static_cast<std::uint32_t>(3 * m.spawns.records.size() + 1);
  return m;
}

std::map<std::string, assets::Bytes> kit_level_files(std::uint8_t index) {
  const assets::Bytes layout = layout_of(index);
  const level_docs::LevelManifest manifest = kit_level_manifest(index);
  const std::string text = level_docs::write_level_manifest(manifest);
  std::map<std::string, assets::Bytes> files;
  files[level_docs::level_file_path(index, ".manifest.json")] = assets::Bytes(text.begin(), text.end());
  files["levels/" + manifest.layout.file] = layout;
  files[level_docs::level_file_path(index, ".bgblock.bin")] = kit_background_tiles();
  files[level_docs::level_file_path(index, ".objblock.bin")] = kit_object_tiles();
  assets::Bytes edge(level_docs::kScreenTableBytes, 0);
  for (std::size_t screen = 0; screen < 16; ++screen) edge[screen] = kEdgeTop | kEdgeBottom;
  edge[0] |= kEdgeLeft;
  assets::Bytes scene(level_docs::kScreenTableBytes, kSceneScript);
  if (is_room_level(index)) {
    // The first screen ends on the right, where the way into the room opens; no scene script
    // runs on the way.
    edge[0] |= kEdgeRight;
    edge[1] |= kEdgeLeft | kEdgeRight;
    std::fill(scene.begin(), scene.end(), 0);
  }
  files[level_docs::level_file_path(index, ".edge.bin")] = edge;
  files[level_docs::level_file_path(index, ".scene.bin")] = scene;
  return files;
}

assets::Bytes kit_demo_tapes() {
  // Joypad bytes: bit 0 A, bit 1 B, bit 4 Right. Running with A held on ticks 150..155 (a hop
  // onto the walker), 256..280 (the pit), 333..357 (the hopper) and 440..464 (the pipe) clears
  // the course at the exit.
  constexpr std::uint8_t kRun = 0x12, kRunJump = 0x13;
  const std::array<std::pair<std::uint8_t, std::uint8_t>, 10> pairs = {{{kRun, 150},
                                                                        {kRunJump, 6},
                                                                        {kRun, 100},
                                                                        {kRunJump, 25},
                                                                        {kRun, 52},
                                                                        {kRunJump, 25},
                                                                        {kRun, 82},
                                                                        {kRunJump, 25},
                                                                        {kRun, 200},
                                                                        {0xFF, 0}}};
  const assets::Bytes tape = demo_tape(pairs);
  return demo_tapes_blob({tape, tape, tape, tape});
}

}  // namespace orv2::test

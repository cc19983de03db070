/*
 * Builds JSON documents and byte files standing in for world data in tests: overworld screens,
 * patches, cursor poses and unlocks, tilesets, scene transfers, castle scripts, the ending scene
 * and the front end. Every byte block comes from pattern_bytes with its own seed, so blocks of
 * equal length still differ and a test can tell which block landed where.
 */
#include "tests/support/world_docs.hpp"

#include <array>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>

namespace orv2::test {

// Byte i is seed + 7i modulo 256: seed 3 gives 3, 10, 17 and so on, and at i = 37 gives 262 - 256
// = 6.
assets::Bytes pattern_bytes(std::size_t n, std::uint8_t seed) {
  assets::Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(seed + 7 * i);
  return out;
}

json::Value byte_list(std::span<const std::uint8_t> bytes) {
  json::Value out = json::Value::array();
  // Each byte becomes one number of the JSON array, in order.
  for (const auto b : bytes) out.push_back(b);
  return out;
}

namespace {

json::Value screen(std::uint8_t id, std::uint64_t width, std::uint64_t height, std::uint64_t offset,
                   std::uint64_t len, std::uint8_t palette) {
  // The name and picture path carry the id as two digits, so id 6 gives "screen06" and
  // "map/screen06.png".
  return {{"id", id},
          {"name", fmt::format("screen{:02}", id)},
          {"width", width},
          {"height", height},
          {"tilemap_offset", offset},
          {"tilemap_len", len},
          {"gfx", fmt::format("map/screen{:02}.png", id)},
          {"bg_palette", palette}};
}

json::Value patch(std::uint64_t id, std::initializer_list<std::array<std::uint8_t, 3>> tiles) {
  json::Value list = json::Value::array();
  for (const auto& t : tiles) list.push_back({{"dx", t[0]}, {"dy", t[1]}, {"tile", t[2]}});
  // A patch's pointer is 0x5000 plus 16 per id, in four hex digits, so id 3 gives "$5030".
  return {{"id", id}, {"ptr", fmt::format("${:04X}", 0x5000 + 16 * id)}, {"tiles", list}};
}

json::Value unlock(const char* name, std::uint8_t screen_id, std::uint64_t progress_offset, std::uint8_t mask,
                   json::Value placements) {
  return {{"name", name},
          {"screen_id", screen_id},
          {"progress_offset", progress_offset},
          {"mask", mask},
          {"patches", std::move(placements)}};
}

json::Value placement(std::uint8_t x, std::uint8_t y, std::initializer_list<std::uint64_t> ids) {
  return {{"x", x}, {"y", y}, {"patch_ids", ids}};
}

}  // namespace

json::Value overworld_manifest_tree() {
  json::Value screens = json::Value::array();
  // Screen 0 is 64 x 64 with a 4096-byte tilemap, and screens 1 and 6 are 32 x 18 with 576 bytes
  // each. Screen 6 starts at 4096 + 5 * 1024 = 9216.
  screens.push_back(screen(0, 64, 64, 0, 4096, 0xE4));
  screens.push_back(screen(1, 32, 18, 4096, 576, 0xE4));
  screens.push_back(screen(6, 32, 18, 4096 + 5 * 1024, 576, 0xE4));

  json::Value patches = json::Value::array();
  patches.push_back(patch(0, {{0, 0, 0x21}, {1, 0, 0x22}}));
  patches.push_back(patch(1, {{0, 1, 0x31}}));
  patches.push_back(patch(2, {{2, 2, 0x41}}));
  // Patch 3 sits at (255, 255), the largest offsets its byte fields hold.
  patches.push_back(patch(3, {{255, 255, 0x51}}));

  const char* directions[] = {"Left", "Right", "Up", "Down"};
  json::Value poses = json::Value::array();
  // There are 16 poses: pose p faces directions[p / 4] at step p % 4 and draws a 2 x 2 block of
  // tiles 0x40 + 4p onward with attribute p. Pose 15 uses tiles 0x7C..0x7F.
  for (std::uint8_t p = 0; p < 16; ++p) {
    json::Value tiles = json::Value::array();
    for (std::uint8_t i = 0; i < 4; ++i) {
      tiles.push_back({{"dx", 8 * (i % 2)}, {"dy", 8 * (i / 2)}, {"tile", 0x40 + 4 * p + i}, {"attr", p}});
    }
    poses.push_back({{"pose", p}, {"direction", directions[p / 4]}, {"step", p % 4}, {"tiles", tiles}});
  }

  json::Value unlocks = json::Value::array();
  // route_a places patches 0 and 1 at (4, 5), while bridge has mask 0 and progress offset 0.
  unlocks.push_back(unlock("route_a", 1, 7, 1, json::Value::array({placement(4, 5, {0, 1})})));
  unlocks.push_back(unlock("route_b", 1, 8, 1, json::Value::array({placement(10, 2, {2})})));
  unlocks.push_back(unlock("bridge", 6, 0, 0, json::Value::array({placement(0, 0, {3})})));

  return {{"screens", screens}, {"patches", patches}, {"cursor_poses", poses}, {"dynamic_unlocks", unlocks}};
}

json::Value tileset_entry_tree(std::uint8_t index, std::uint8_t seed) {
  // Banks and addresses are fixed. The three blocks take seeds seed, seed + 1 and seed + 2, so
  // entries 1 and 2 (seeds 10 and 50) differ in every block.
  return {{"index", index},
          {"bg_bank", 20},
          {"bg_addr", 0x4000},
          {"obj_bank", 21},
          {"obj_addr", 0x6000},
          {"map_index", index},
          {"map_label", fmt::format("tileset_map_{}", index)},
          {"bg_tiles", byte_list(pattern_bytes(1536, seed))},
          {"obj_tiles", byte_list(pattern_bytes(1024, static_cast<std::uint8_t>(seed + 1)))},
          {"metatiles", byte_list(pattern_bytes(512, static_cast<std::uint8_t>(seed + 2)))}};
}

json::Value tilesets_tree() {
  return {{"schema", "orv2-tilesets/1"},
          {"notes", json::Value::array({"Swaps copy the extra tiles first.", "Object tiles land last."})},
          {"extra_8e80", byte_list(pattern_bytes(80, 200))},
          {"entries", json::Value::array({tileset_entry_tree(1, 10), tileset_entry_tree(2, 50)})}};
}

json::Value scene_transfers_tree() {
  json::Value blocks = json::Value::array();
  blocks.push_back({{"bank", 10}, {"address", 0x4000}, {"bytes", byte_list(pattern_bytes(1536, 1))}});
  blocks.push_back({{"bank", 11}, {"address", 0x4000}, {"bytes", byte_list(pattern_bytes(1024, 2))}});
  return {{"schema", "orv2-scene-transfers/1"}, {"blocks", blocks}};
}

CastleScriptsFiles castle_scripts_files() {
  struct Blob {
    const char* name;
    const char* addr;
    std::uint64_t len;
    const char* kind;
  };
  const Blob blobs[] = {
      {"castle_row_windows", "$4A2C", 40, "fixed"},
      {"coin_room_items", "$4A54", 40, "fixed"},
      {"castle_congrats_tilemap", "$5000", 768, "fixed"},
  };
  CastleScriptsFiles out;
  json::Value list = json::Value::array();
  std::uint64_t offset = 0;
  // Offsets accumulate, so the three blobs start at 0, 40 and 80. The 848-byte total sizes the
  // byte block and the manifest's total_len.
  for (const auto& blob : blobs) {
    list.push_back({{"addr", blob.addr},
                    {"bank", 12},
                    {"kind", blob.kind},
                    {"len", blob.len},
                    {"name", blob.name},
                    {"offset", offset}});
    offset += blob.len;
  }
  out.bytes = pattern_bytes(offset, 3);
  out.manifest = {{"blobs", list}, {"total_len", offset}};
  return out;
}

json::Value ending_scene_tree() {
  // Each field has its own seed, 4 to 8, so the five blocks differ even where lengths match.
  return {{"schema", "orv2-ending/3"},
          {"tiles", byte_list(pattern_bytes(6144, 4))},
          {"tilemap", byte_list(pattern_bytes(1024, 5))},
          {"transfer_tiles", byte_list(pattern_bytes(2048, 6))},
          {"transfer_tilemap", byte_list(pattern_bytes(1024, 7))},
          {"transfer_background", byte_list(pattern_bytes(4096, 8))}};
}

FrontEndFiles front_end_files() {
  // Seeds 9 to 13 keep the front-end blocks apart from each other and from the ending's.
  return FrontEndFiles{
      .title_vram = pattern_bytes(6144, 9),
      .title_tilemap = pattern_bytes(1024, 10),
      .file_select_vram = pattern_bytes(6144, 11),
      .file_select_tilemap = pattern_bytes(1024, 12),
      .demo_tapes = pattern_bytes(1024, 13),
  };
}

}  // namespace orv2::test

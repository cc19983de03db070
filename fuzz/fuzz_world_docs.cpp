// Feeds arbitrary bytes to the readers of the overworld, scene, castle and ending documents and
// to the sprite-list and tile decoders, which must never read outside their input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/castle/castle_scripts.hpp"
#include "core/ending/ending_assets.hpp"
#include "core/map/overworld_manifest.hpp"
#include "core/map/room_sprites.hpp"
#include "core/map/route_patches.hpp"
#include "core/map/zone_tiles.hpp"
#include "core/scene/scene_transfer.hpp"
#include "core/scene/tileset.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // A parsed manifest drives the route-patch drawer once per dynamic unlock, with every progress
  // byte 0xFF and a zeroed tilemap, so each screen id the input names reaches the drawer.
  if (auto manifest = orv2::map::OverworldManifest::from_json(text)) {
    std::array<std::uint8_t, orv2::map::kProgressBlockBytes> progress{};
    progress.fill(0xFF);
    std::array<std::uint8_t, orv2::map::kScreenTilemapBytes> tilemap{};
    for (const auto& unlock : manifest->dynamic_unlocks) {
      orv2::map::draw_route_patches(*manifest, unlock.screen_id, progress, tilemap);
    }
  }
  (void)orv2::scene::parse_tilesets(text);
  if (auto transfers = orv2::scene::parse_scene_transfers(text)) {
    // Each block is looked up by its own bank and address, 64 bytes long, so the search runs over
    // blocks the input itself declared.
    for (const auto& block : transfers->blocks) (void)transfers->find_source(block.bank, block.address, 64);
  }
  if (auto ending = orv2::ending::load_ending_assets(text)) {
    (void)orv2::ending::ending_transfer_source(*ending, 0x1A, 0x5096, 1024);
  }
  // The same input serves as the script bytes and as the manifest text; every blob the manifest
  // names is then fetched.
  if (auto scripts =
          orv2::castle::CastleScripts::load(orv2::assets::Bytes(bytes.begin(), bytes.end()), text)) {
    for (const auto& blob : scripts->manifest().blobs) (void)scripts->blob(blob.name);
  }

  // n runs 0, 7, ..., 238, 35 values, and stops before the 8-bit counter could wrap.
  const orv2::map::RoomSpriteTable table(0x4000, bytes);
  for (std::uint8_t n = 0; n < 242; n += 7) {
    (void)orv2::map::room_sprites_in_bank(bytes, n, 0, 0);
    (void)table.sprites(n, 0, 0);
  }
  orv2::video::TileSet tiles(384);
  orv2::map::ZoneAnimationState state;
  // Only as many input bytes as the state holds are copied; a shorter input leaves the rest as
  // constructed.
  for (std::size_t i = 0; i < state.bytes.size() && i < size; ++i) state.bytes[i] = data[i];
  for (const std::uint8_t screen : {1, 2, 5})
    (void)orv2::map::patch_map_state_tiles(state, screen, tiles, bytes);
  return 0;
}

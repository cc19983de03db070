// Feeds arbitrary bytes to the scene-script machinery: the first 192 bytes are a script blob, the
// rest a cartridge image. The importer's walk over the scripts, the interpreter running every
// script number over the collected transfers, and the easy-mode card over the bytes as a sprite
// table must never read or write outside their inputs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/camera/camera.hpp"
#include "core/front_end/easy_mode_card.hpp"
#include "core/player/player_sim.hpp"
#include "core/scene/extract_scene_transfers.hpp"
#include "core/scene/scene_script.hpp"
#include "core/scene/scene_script_table.hpp"
#include "core/scene/tile_blocks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (size < orv2::scene::SceneScriptTable::kBytes) return 0;
  const auto blob = bytes.first(orv2::scene::SceneScriptTable::kBytes);
  const auto image = bytes.subspan(orv2::scene::SceneScriptTable::kBytes);

  auto table = orv2::scene::SceneScriptTable::from_bytes(blob);
  if (auto transfers = orv2::scene::extract_scene_transfers(image, blob)) table->set_transfers(*transfers);

  std::vector<std::uint8_t> block_a(4096), block_b(4096);
  for (std::uint8_t number = 1; number < 8; ++number) {
    orv2::scene::SceneScript script;
    orv2::player::PlayerSim player;
    orv2::camera::Camera camera = orv2::camera::Camera::make(0x150, 0x148);
    camera.pending_scene = number;
    for (int frame = 0; frame < 64 && camera.pending_scene != 0; ++frame) {
      (void)script.step(player, camera, *table);
      (void)orv2::scene::apply_scene_transfer(script.burst_output, script.burst_destination, block_a,
                                              block_b);
    }
  }
  (void)orv2::front_end::render_easy_mode_card(image, bytes, 160, 144, false);
  return 0;
}

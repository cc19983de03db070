#pragma once

// What the level frame calls of the scene machinery: the scene-script step, the scene transfer
// bursts, tileset swaps and the ending scene. Each sits behind a small interface so that tests
// can watch or replace one call; a level runs the engine's own ones unless told otherwise, and a
// null member skips that call as if it had nothing to do.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "core/ending/ending_display.hpp"
#include "core/ending/ending_scene.hpp"
#include "core/level_docs/metatile_table.hpp"
#include "core/scene/scene_script.hpp"
#include "core/scene/scene_script_table.hpp"
#include "core/scene/tileset.hpp"

namespace orv2::player {
struct PlayerSim;
}
namespace orv2::camera {
class Camera;
}

namespace orv2::level {

// Result byte of a tileset swap, ORed into the level's arena flag.
inline constexpr std::uint8_t kTilesetSwapped = 1;
inline constexpr std::uint8_t kNoTilesetSwap = 2;

class SceneScriptService {
 public:
  virtual ~SceneScriptService() = default;
  virtual scene::ScriptStep step(scene::SceneScript& script, player::PlayerSim& player,
                                 camera::Camera& camera, const scene::SceneScriptTable& table) const = 0;
};

class SceneTransferService {
 public:
  virtual ~SceneTransferService() = default;
  // block_a: the working background block (console 0x8800 addressing); block_b: the object tile
  // block (console 0x8000 addressing), or none.
  virtual std::expected<void, std::string> apply(std::span<const std::uint8_t> bytes,
                                                 std::uint16_t destination, std::span<std::uint8_t> block_a,
                                                 std::optional<std::span<std::uint8_t>> block_b) const = 0;
};

class TilesetSwapService {
 public:
  virtual ~TilesetSwapService() = default;
  // Whether swap `index` was made over the blocks and the level's metatile table.
  virtual bool apply(const scene::Tilesets& tilesets, std::uint8_t index, std::span<std::uint8_t> block_a,
                     std::optional<std::span<std::uint8_t>> block_b,
                     level_docs::MetatileTable& metatiles) const = 0;
};

class EndingService {
 public:
  virtual ~EndingService() = default;
  // One frame of the ending scene that runs inside the level.
  virtual ending::EndingSounds step(ending::EndingScene& scene, ending::EndingDisplay& display,
                                    std::span<const std::uint8_t> credits,
                                    ending::SpriteLists lists) const = 0;
};

// The engine's own services: SceneScript::step, apply_scene_transfer, apply_tileset_swap and
// EndingScene::step. They hold no state.
const SceneScriptService& engine_scene_script();
const SceneTransferService& engine_scene_transfer();
const TilesetSwapService& engine_tileset_swap();
const EndingService& engine_ending();

// The services a level calls. Non-owning: whoever installs other ones keeps them alive while the
// level runs.
struct LevelServices {
  const SceneScriptService* scene_script = &engine_scene_script();
  const SceneTransferService* scene_transfer = &engine_scene_transfer();
  const TilesetSwapService* tileset_swap = &engine_tileset_swap();
  const EndingService* ending = &engine_ending();
};

}  // namespace orv2::level

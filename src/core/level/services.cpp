/*
 * Binds each of the four level-facing service interfaces to the engine code it wraps. Each Engine
 * class is a final, stateless adapter whose single const override passes its arguments unchanged
 * to the scene or ending code and returns that result unchanged. The engine_* accessors hand out
 * references to function-local static instances, and LevelServices takes these addresses as its
 * default members.
 */
#include "core/level/services.hpp"

#include "core/scene/tile_blocks.hpp"

namespace orv2::level {
namespace {

class EngineSceneScript final : public SceneScriptService {
 public:
  scene::ScriptStep step(scene::SceneScript& script, player::PlayerSim& player, camera::Camera& camera,
                         const scene::SceneScriptTable& table) const override {
    return script.step(player, camera, table);
  }
};

class EngineSceneTransfer final : public SceneTransferService {
 public:
  std::expected<void, std::string> apply(std::span<const std::uint8_t> bytes, std::uint16_t destination,
                                         std::span<std::uint8_t> block_a,
                                         std::optional<std::span<std::uint8_t>> block_b) const override {
    // An error string from apply_scene_transfer reaches the caller untouched, and an empty block_b
    // is passed on as it came.
    return scene::apply_scene_transfer(bytes, destination, block_a, block_b);
  }
};

class EngineTilesetSwap final : public TilesetSwapService {
 public:
  bool apply(const scene::Tilesets& tilesets, std::uint8_t index, std::span<std::uint8_t> block_a,
             std::optional<std::span<std::uint8_t>> block_b,
             level_docs::MetatileTable& metatiles) const override {
    return scene::apply_tileset_swap(tilesets, index, block_a, block_b, metatiles);
  }
};

class EngineEnding final : public EndingService {
 public:
  ending::EndingSounds step(ending::EndingScene& scene, ending::EndingDisplay& display,
                            std::span<const std::uint8_t> credits, ending::SpriteLists lists) const override {
    return scene.step(display, credits, lists);
  }
};

}  // namespace

// Each is a constant without state, so one instance serves every level.
const SceneScriptService& engine_scene_script() {
  // Built on the first call, with thread-safe initialisation since C++11, and kept until program
  // exit, so a pointer stored in LevelServices stays valid while any level runs.
  static const EngineSceneScript service;
  return service;
}

const SceneTransferService& engine_scene_transfer() {
  static const EngineSceneTransfer service;
  return service;
}

const TilesetSwapService& engine_tileset_swap() {
  static const EngineTilesetSwap service;
  return service;
}

const EndingService& engine_ending() {
  static const EngineEnding service;
  return service;
}

}  // namespace orv2::level

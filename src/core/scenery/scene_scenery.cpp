/*
 * Keeps one scenery canvas per fixed scene in a registry. build_scenery_registry parses each
 * entry's text and hands the canvas to insert_scenery_scene. Insert checks that the key is in
 * range and not already present, then rebuilds the canvas with block numbers limited to 0..89
 * before storing it. search_scenery_scene returns the stored canvas or the registry's shared empty
 * one. scenery_scene_key names the scene in the error messages.
 */
#include "core/scenery/scene_scenery.hpp"

#include <fmt/format.h>

#include "core/scenery/parse_scenery.hpp"

namespace orv2::scenery {

// Only Map and Arena put a and b into the text; every other kind ignores them.
std::string scenery_scene_key(const SceneryScene& scene) {
  switch (scene.kind) {
    case SceneryScene::Kind::Map:
      return fmt::format("map-{}", scene.a);
    case SceneryScene::Kind::Title:
      return "title";
    case SceneryScene::Kind::FileSelect:
      return "file-select";
    case SceneryScene::Kind::GameOver:
      return "game-over";
    case SceneryScene::Kind::Castle:
      return "castle";
    case SceneryScene::Kind::Arena:
      return fmt::format("arena-{}-{}", scene.a, scene.b);
    case SceneryScene::Kind::Ending:
      return "ending";
  }
  // Reached only by a kind value outside the listed enumerators.
  return "unknown";
}

std::expected<void, std::string> insert_scenery_scene(SceneryRegistry& registry, const SceneryScene& scene,
                                                      const scenery::SceneryCanvas& canvas) {
  if (scene.kind == SceneryScene::Kind::Map && scene.a >= kSceneryMapCount) {
    return std::unexpected(fmt::format("invalid scenery map {}", scene.a));
  }
  if (scene.kind == SceneryScene::Kind::Arena &&
      (scene.a >= kSceneryArenaLevels || scene.b >= kSceneryArenaAreas)) {
    return std::unexpected(fmt::format("invalid scenery arena {}/{}", scene.a, scene.b));
  }
  // Checked before the rebuild, so a duplicate never replaces the stored canvas.
  if (registry.scenes_.contains(scene)) {
    return std::unexpected(fmt::format("duplicate scenery scene {}", scenery_scene_key(scene)));
  }
  // A cell names a block of the scene's own picture, so only 0..89 may stand there.
  const auto paints = canvas.paints();
  // Paints of one canvas never repeat a cell, so only the limit can fail here. For example, id 90
  // at (0, -1) gives "scene title: scenery paint (0, -1) metatile 90 is not in the level". The
  // stored canvas is this rebuilt one, not the caller's.
  auto blocks = scenery::SceneryCanvas::from_paints(paints, kSceneryBlockCount);
  if (!blocks) return std::unexpected(fmt::format("scene {}: {}", scenery_scene_key(scene), blocks.error()));
  registry.scenes_.emplace(scene, std::move(*blocks));
  return {};
}

const scenery::SceneryCanvas& search_scenery_scene(const SceneryRegistry& registry,
                                                   const SceneryScene& scene) {
  const auto found = registry.scenes_.find(scene);
  // Returns a reference into the registry, so the registry must outlive its use.
  return found != registry.scenes_.end() ? found->second : registry.empty_;
}

std::expected<SceneryRegistry, std::string> build_scenery_registry(std::span<const ScenerySource> entries) {
  SceneryRegistry registry;
  for (const auto& entry : entries) {
    // A repeated scene is refused before its text is read. A key out of range is judged only after
    // parsing, so a bad text under a bad key reports the text.
    if (registry.scenes().contains(entry.scene)) {
      return std::unexpected(fmt::format("duplicate scenery scene {}", scenery_scene_key(entry.scene)));
    }
    auto canvas = scenery::parse_scenery(entry.text);
    // Parse errors gain a "scene <key>: " prefix; insert adds its own where needed.
    if (!canvas)
      return std::unexpected(fmt::format("scene {}: {}", scenery_scene_key(entry.scene), canvas.error()));
    if (auto inserted = insert_scenery_scene(registry, entry.scene, *canvas); !inserted)
      return std::unexpected(inserted.error());
  }
  return registry;
}

}  // namespace orv2::scenery

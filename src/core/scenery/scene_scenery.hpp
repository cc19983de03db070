#pragma once

// Scenery of the fixed scenes (title, file select, map screens, arenas, ending, castle, game
// over): per scene a canvas whose cells name one of the 90 blocks of 16 x 16 pixels of the
// scene's own 160 x 144 picture, painted into the margins of a wide view.

#include <compare>
#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/scenery/scenery_canvas.hpp"

namespace orv2::scenery {

// The key of one fixed scene: three bytes, ordered by kind, then a, then b.
struct SceneryScene {
  enum class Kind : std::uint8_t {
    Map = 0,  // an overworld map screen; a = screen id
    Title = 1,
    FileSelect = 2,
    GameOver = 3,
    Castle = 4,
    Arena = 5,  // a level shown as a fixed arena; a = level, b = area
    Ending = 6,
  };

  Kind kind = Kind::Title;
  std::uint8_t a = 0;  // Map: screen id; Arena: level
  std::uint8_t b = 0;  // Arena: area

  static SceneryScene map(std::uint8_t id) { return {Kind::Map, id, 0}; }
  static SceneryScene title() { return {Kind::Title, 0, 0}; }
  static SceneryScene file_select() { return {Kind::FileSelect, 0, 0}; }
  static SceneryScene game_over() { return {Kind::GameOver, 0, 0}; }
  static SceneryScene castle() { return {Kind::Castle, 0, 0}; }
  static SceneryScene arena(std::uint8_t level, std::uint8_t area) { return {Kind::Arena, level, area}; }
  static SceneryScene ending() { return {Kind::Ending, 0, 0}; }

  auto operator<=>(const SceneryScene&) const = default;
};

// Map ids 0..14 exist; arenas have level 0..31 and area 0..6.
inline constexpr std::uint8_t kSceneryMapCount = 15;
inline constexpr std::uint8_t kSceneryArenaLevels = 32;
inline constexpr std::uint8_t kSceneryArenaAreas = 7;
// The blocks of a 160 x 144 picture: 10 across, 9 down.
inline constexpr std::uint64_t kSceneryBlockCount = 90;

// "map-2", "title", "file-select", "game-over", "castle", "arena-5-0", "ending".
std::string scenery_scene_key(const SceneryScene& scene);

class SceneryRegistry {
 public:
  const std::map<SceneryScene, scenery::SceneryCanvas>& scenes() const { return scenes_; }

 private:
  friend std::expected<void, std::string> insert_scenery_scene(SceneryRegistry& registry,
                                                               const SceneryScene& scene,
                                                               const scenery::SceneryCanvas& canvas);
  friend const scenery::SceneryCanvas& search_scenery_scene(const SceneryRegistry& registry,
                                                            const SceneryScene& scene);

  std::map<SceneryScene, scenery::SceneryCanvas> scenes_;
  scenery::SceneryCanvas empty_;  // what a scene without an entry gets
};

// Stores a scene's canvas after checking the key and rebuilding the canvas from its paints with
// block numbers 0..89.
std::expected<void, std::string> insert_scenery_scene(SceneryRegistry& registry, const SceneryScene& scene,
                                                      const scenery::SceneryCanvas& canvas);

// The scene's canvas, or the registry's empty canvas.
const scenery::SceneryCanvas& search_scenery_scene(const SceneryRegistry& registry,
                                                   const SceneryScene& scene);

// One built-in entry: a scene and its scenery document's text.
struct ScenerySource {
  SceneryScene scene;
  std::string_view text;
};

// Builds the registry from the entries in order; the first failure is the result.
std::expected<SceneryRegistry, std::string> build_scenery_registry(std::span<const ScenerySource> entries);

}  // namespace orv2::scenery

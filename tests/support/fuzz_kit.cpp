#include "tests/support/fuzz_kit.hpp"

namespace orv2::test {

render::LevelPictureInput level_picture_input(const level::LevelContext& level, render::ViewGeometry view) {
  render::LevelPictureInput in;
  in.metatiles = level.manifest.metatiles.metatiles;
  in.level_palette = level.manifest.header.palettes[0];
  in.layout = level.layout_view();
  in.overrides = level.player.overrides;
  in.background_tiles = level.working_background;
  in.camera_x = level.camera.x;
  in.camera_y = level.camera.y;
  in.bounds = level.camera.bounds();
  in.view = view;
  in.draw = level.draw ? &*level.draw : nullptr;
  in.scenery = &level.scenery;
  return in;
}

std::vector<std::string> fuzzed_kit_paths(const AssetKit& kit) {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : kit.files) {
    const bool json = path.ends_with(".json");
    const bool level = path.starts_with("levels/");
    if (!json && (!level || path.starts_with("levels/level01"))) {
      paths.push_back(path);
    }
  }
  return paths;
}

}  // namespace orv2::test

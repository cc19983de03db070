#include "tests/support/fuzz_kit.hpp"

namespace orv2::test {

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

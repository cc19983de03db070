// Replaces one binary file of the asset-folder kit by the input (byte 0 picks the file among
// the kit's blobs: the overworld's nodes, records, walk table, tile maps and tiles, the room,
// bell-room and castle-reveal graphics, the castle scripts with the metasprite blob, the
// front-end blocks with the demo tapes, the tile-animation file, the ending's credits and
// level 1's layout, tile blocks and camera tables; the byte's high bits pick the screens'
// variants). Only the item the file feeds is loaded again over the kit's store, and the screens
// that read it run: the title, an attract demo and the file select, a level with its boss room,
// the ending, the overworld's screens, the castle door and the bonus rooms. The load refuses
// bytes it cannot use with a message; whatever it accepts must run without reading or writing
// outside its buffers and without hanging.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/fuzz_kit.hpp"
#include "tests/support/fuzz_play.hpp"
#include "tests/support/session_fixture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const orv2::test::AssetKit kit = orv2::test::session_kit();
  static const std::vector<std::string> paths = orv2::test::fuzzed_kit_paths(kit);
  static const orv2::test::MemorySource base_source = kit.source();
  static const orv2::asset_store::AssetStore base_store = [] {
    auto loaded = orv2::test::load_session_kit(kit);
    orv2::test::keep_only_levels(loaded, orv2::test::FuzzPlay::kLevelsPlayed);
    return loaded;
  }();

  const std::string& path = paths[data[0] % paths.size()];
  orv2::test::OverlaySource source(base_source);
  source.put(path, orv2::assets::Bytes(data + 1, data + size));
  auto store = orv2::test::store_with_file(base_store, source, path);
  if (!store) return 0;
  orv2::test::FuzzPlay play(std::move(*store), static_cast<std::uint8_t>(data[0] / paths.size()));
  play.screens_reading(path);
  return 0;
}

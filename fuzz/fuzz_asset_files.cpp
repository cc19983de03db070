// Replaces one binary file of the asset-folder kit by the input (byte 0 picks the file among
// the kit's blobs: the overworld's nodes, records, walk table, tile maps and tiles, the room,
// bell-room and castle-reveal graphics, the castle scripts with the metasprite blob, the
// front-end blocks with the demo tapes, the tile-animation file, the ending's credits and
// level 1's layout, tile blocks and camera tables), loads the store and runs a session over
// it: the title and an attract demo, level 1 with its picture, the coin and bell rooms and the
// overworld. The load refuses bytes it cannot use with a message; whatever it accepts must run
// without reading or writing outside its buffers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/asset_store/asset_store.hpp"
#include "runtime/render/level_picture.hpp"
#include "runtime/render/level_view.hpp"
#include "tests/support/fuzz_kit.hpp"
#include "tests/support/session_fixture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  static const orv2::test::AssetKit kit = orv2::test::session_kit();
  static const std::vector<std::string> paths = orv2::test::fuzzed_kit_paths(kit);
  orv2::test::MemorySource source = kit.source();
  source.files[paths[data[0] % paths.size()]] = orv2::assets::Bytes(data + 1, data + size);
  auto store = orv2::asset_store::AssetStore::load(source, [](std::string_view) {});
  if (!store) {
    return 0;
  }
  orv2::test::SessionDriver driver(std::move(*store));
  driver.hold(orv2::test::kNoButtons, 8);
  (void)driver.session.start_attract_demo(data[0]);
  driver.hold(orv2::test::kRight, 30);
  if (driver.session.begin_level(1, 0)) {
    orv2::render::LevelPictureBuffers buffers;
    orv2::video::ShadeFrame frame;
    std::vector<std::uint8_t> row;
    for (int tick = 0; tick < 40; ++tick) {
      driver.tick(tick % 3 == 0 ? orv2::test::buttons(true, false, false, false, true) : orv2::test::kRight);
      if (const orv2::level::LevelContext* level = driver.session.live_level(); level != nullptr) {
        (void)orv2::render::render_level_frame_into(
            orv2::render::level_picture_input(*level, 200, 160, tick % 7 == 0, nullptr, tick % 5 == 0, row), buffers,
            frame);
      }
    }
  }
  driver.session.enter_coin_room(9);
  driver.hold(orv2::test::kRight, 20);
  driver.session.enter_bell_room(13, 0, 0);
  driver.hold(orv2::test::kRight, 20);
  driver.session.reset_to_title();
  driver.hold(orv2::test::kNoButtons, 4);
  driver.title_to_file_select();
  driver.press(orv2::test::kStart);
  driver.hold(orv2::test::kRight, 60);
  return 0;
}

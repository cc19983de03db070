// Feeds arbitrary bytes into a cartridge-sized image to the importer's pure builders (object
// tables, overworld manifest and blobs, castle scripts, bell previews, scene tables, front end):
// none may read outside the image, however its tables point. The image is the tests' synthetic
// cartridge, on which every builder succeeds, cut or zero-padded to the length the first three
// bytes give (up to 0x80000); the fourth to sixth give where the rest of the input overwrites it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "extract/bell_preview.hpp"
#include "extract/castle.hpp"
#include "extract/front_end.hpp"
#include "extract/map_step.hpp"
#include "extract/objects.hpp"
#include "extract/overworld_manifest.hpp"
#include "extract/scene_tables.hpp"
#include "tests/support/cartridge_builder.hpp"

namespace {

std::uint32_t read24(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  constexpr std::uint32_t kLimit = 0x80000;
  static const orv2::test::SyntheticCartridge cartridge = orv2::test::CartridgeBuilder().build();
  const std::uint32_t length = read24(data) % (kLimit + 1);
  const std::uint32_t at = read24(data + 3) % kLimit;
  std::vector<std::uint8_t> image(length, 0);
  std::copy_n(cartridge.image.begin(), std::min<std::size_t>(length, cartridge.image.size()), image.begin());
  const std::span<const std::uint8_t> rest(data + 6, size - 6);
  if (at < length) {
    std::copy_n(rest.begin(), std::min<std::size_t>(rest.size(), length - at), image.begin() + at);
  }

  namespace extract = orv2::extract;
  (void)extract::build_objects_doc(image);
  (void)extract::build_overworld_manifest(image);
  (void)extract::build_map_tilemaps(image);
  (void)extract::extract_overworld_tiles(image);
  (void)extract::extract_zone_animations(image);
  (void)extract::build_castle_scripts(image);
  (void)extract::draw_bell_room(image, 13);
  (void)extract::build_scene_tilesets(image);
  (void)extract::decode_arena_layout(image);
  (void)extract::build_boss_spawns(image);
  (void)extract::join_map_nodes(image);
  (void)extract::cut_walk_table(image);
  (void)extract::read_node_records(image);
  if (image.size() >= 0x18800) {
    (void)extract::build_front_end_assets(image, std::span(image).subspan(0x18000, 0x800));
  }
  return 0;
}

// Feeds arbitrary bytes into a cartridge-sized image to the importer's pure builders (object
// tables, overworld manifest and blobs, castle scripts, bell previews, scene tables, front end):
// none may read outside the image, however its tables point. The first three bytes give the
// image's length (up to 0x80000) and the fourth to sixth where the rest of the input is placed.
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

namespace {

std::uint32_t read24(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  constexpr std::uint32_t kLimit = 0x80000;
  const std::uint32_t length = read24(data) % (kLimit + 1);
  const std::uint32_t at = read24(data + 3) % kLimit;
  std::vector<std::uint8_t> image(length, 0);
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

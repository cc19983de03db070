// Feeds arbitrary bytes as a cartridge image to the importer's readers (layout code, spawn
// streams, graphics tables, Level_TileMap pointers) and as text to the install manifest's
// reader: none may read outside its input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/level_docs/spawn_stream.hpp"
#include "extract/graphics_labels.hpp"
#include "extract/install_manifest.hpp"
#include "extract/level_rle.hpp"
#include "extract/level_tilemap.hpp"
#include "extract/rom_reads.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> image(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  (void)orv2::extract::decompress_level_rle(image);
  if (size >= 2) {
    const std::uint32_t start = image[0] | (image[1] << 8);
    if (auto stream = orv2::level_docs::read_spawn_stream(image, start)) {
      (void)orv2::level_docs::unpack_spawn_stream(*stream);
    }
    (void)orv2::extract::level_tilemap_index(static_cast<std::uint16_t>(start));
    (void)orv2::extract::read_rom_word(image, start);
    (void)orv2::extract::rom_slice(image, start, image[0], "fuzz");
  }
  if (auto records = orv2::level_docs::unpack_spawn_stream(image))
    (void)orv2::level_docs::spawns_sorted_by_x(*records);
  for (std::size_t entry = 0; entry < 4; ++entry) (void)orv2::extract::lookup_gfx_label(image, 0, entry);
  (void)orv2::extract::read_install_manifest(text);
  return 0;
}

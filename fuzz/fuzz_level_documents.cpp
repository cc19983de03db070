// Feeds arbitrary bytes to the readers of the level manifest, "objects.json", "hud.json" and the
// scenery canvas builder. Whatever reads must write and read back to the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/level_docs/hud_strip.hpp"
#include "core/level_docs/level_manifest.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/scenery/parse_scenery.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto manifest = orv2::level_docs::read_level_manifest(text)) {
    auto again = orv2::level_docs::read_level_manifest(orv2::level_docs::write_level_manifest(*manifest));
    if (!again || *again != *manifest) __builtin_trap();
  }
  if (auto tables = orv2::level_docs::read_object_tables(text)) {
    auto again = orv2::level_docs::read_object_tables(orv2::level_docs::write_object_tables(*tables));
    if (!again || *again != *tables) __builtin_trap();
    for (const auto& record : tables->boss_oam_lists) (void)orv2::level_docs::boss_sprite_cells(record, true);
  }
  if (auto hud = orv2::level_docs::read_hud_strip(text)) {
    auto again = orv2::level_docs::read_hud_strip(orv2::level_docs::write_hud_strip(*hud));
    if (!again || *again != *hud) __builtin_trap();
  }
  if (auto canvas = orv2::scenery::parse_scenery(text)) {
    // A canvas is its paints: rebuilding from them gives the same canvas.
    auto rebuilt = orv2::scenery::SceneryCanvas::from_paints(canvas->paints(), 256);
    if (!rebuilt || *rebuilt != *canvas) __builtin_trap();
  }
  return 0;
}

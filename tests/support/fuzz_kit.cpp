/*
 * Rebuilds an asset store after a fuzz input has replaced one kit file, reloading only what that
 * file feeds. `fuzzed_kit_paths` and `fuzzed_kit_documents` list the files an input may replace,
 * and `OverlaySource` serves the replacement over the kit's own source. `store_with_file` then
 * dispatches on the path. Level files go to `reload_level`, front-end files to `reload_front_end`,
 * and each other known path to the single loader of its item. Any path it does not know falls back
 * to a full `AssetStore::load`.
 */
#include "tests/support/fuzz_kit.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "core/level_docs/level_table.hpp"
#include "runtime/asset_store/builtin_scenery_attach.hpp"
#include "runtime/asset_store/optional_assets.hpp"
#include "runtime/asset_store/required_assets.hpp"

namespace orv2::test {
namespace {

using asset_store::AssetStore;
using StoreResult = std::expected<AssetStore, std::string>;

// Note sink passed to every loader that takes one; whatever notes a fuzzed file produces are
// dropped.
void no_notes(std::string_view) {}

}  // namespace

// Parses exactly two decimal digits after the prefix, so "levels/level03.json" reads 3 and gives
// index 2. A single digit followed by another character fails the `end` check, and "00" or any
// number above `kLevelCount` gives none.
std::optional<std::uint8_t> kit_level_index(std::string_view path) {
  constexpr std::string_view kPrefix = "levels/level";
  // The length check guarantees both digit characters exist before `from_chars` reads them.
  if (!path.starts_with(kPrefix) || path.size() < kPrefix.size() + 2) return std::nullopt;
  unsigned index = 0;
  const char* first = path.data() + kPrefix.size();
  const auto [end, error] = std::from_chars(first, first + 2, index);
  // The files of level index i are numbered i + 1.
  if (error != std::errc{} || end != first + 2 || index == 0 || index > level_docs::kLevelCount) return std::nullopt;
  return static_cast<std::uint8_t>(index - 1);
}

namespace {

// Takes the store by value, so the caller's base is untouched. The order matters: other levels are
// dropped first, the fuzzed level is loaded over its kept entry, and only then is scenery
// attached, so the attachment sees the new entry. An error from either attach step is returned as
// its text.
StoreResult reload_level(AssetStore store, const assets::AssetSource& source, std::uint8_t index) {
  // The screens of a level's file play that level alone: the scenery is attached to it only.
  keep_only_levels(store, std::array<std::uint8_t, 1>{index});
  // The range `index` to `index + 1` loads just that level's entries. `insert_or_assign` replaces
  // the entry kept from the base rather than leaving it in place.
  for (auto& [loaded, entry] : level_docs::load_level_entries(source, index, static_cast<std::uint8_t>(index + 1))) {
    store.levels.insert_or_assign(loaded, std::move(entry));
  }
  if (auto attached = asset_store::attach_level_scenery(store); !attached) return std::unexpected(attached.error());
  if (auto attached = asset_store::attach_expanded_scenery(store); !attached) {
    return std::unexpected(attached.error());
  }
  return store;
}

// All five front-end files are read again whenever any one changes, because
// `FrontEndAssets::create` builds the assets from all of them together. The array order must match
// the order of `create`'s parameters. The first failed read returns its message.
StoreResult reload_front_end(AssetStore store, const assets::AssetSource& source) {
  static constexpr std::array<std::string_view, 5> kFiles{
      "frontend/title_vram.bin", "frontend/title_tilemap.bin", "frontend/file_select_vram.bin",
      "frontend/file_select_tilemap.bin", "frontend/demo_tapes.bin"};
  std::array<assets::Bytes, 5> blocks;
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    auto bytes = source.read(kFiles[i]);
    if (!bytes) return std::unexpected(bytes.error().message);
    blocks[i] = std::move(*bytes);
  }
  auto front_end = front_end::FrontEndAssets::create(std::move(blocks[0]), std::move(blocks[1]), std::move(blocks[2]),
                                                    std::move(blocks[3]), std::move(blocks[4]));
  if (!front_end) return std::unexpected(std::move(front_end.error()));
  store.front_end = std::move(*front_end);
  return store;
}

}  // namespace

// Candidates are every non-JSON file, except level files other than those whose path starts with
// "levels/level01".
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

// Candidates are every JSON file outside "levels/", plus the level documents under the "level02"
// and "level06" prefixes, which are indices 1 and 5.
std::vector<std::string> fuzzed_kit_documents(const AssetKit& kit) {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : kit.files) {
    const bool level = path.starts_with("levels/");
    if (path.ends_with(".json") && (!level || path.starts_with("levels/level02") || path.starts_with("levels/level06"))) {
      paths.push_back(path);
    }
  }
  return paths;
}

// Replaced files win. Because `files_` uses `std::less<>`, the `string_view` lookup needs no
// temporary string. Every other path goes to the base source.
std::expected<assets::Bytes, assets::IoError> OverlaySource::read(std::string_view path) const {
  if (const auto found = files_.find(path); found != files_.end()) return found->second;
  return base_.read(path);
}

std::expected<std::string, assets::IoError> OverlaySource::read_to_string(std::string_view path) const {
  // A replaced file's bytes are turned into text with `utf8_text`; other paths use the base's own
  // `read_to_string`.
  if (const auto found = files_.find(path); found != files_.end()) return assets::utf8_text(found->second);
  return base_.read_to_string(path);
}

// Removes each level whose key is not in `kept`, using a linear search per entry. An empty `kept`
// removes all levels, and duplicates in it change nothing.
void keep_only_levels(AssetStore& store, std::span<const std::uint8_t> kept) {
  std::erase_if(store.levels, [&](const auto& entry) {
    return std::find(kept.begin(), kept.end(), entry.first) == kept.end();
  });
}

// Level and front-end paths are dispatched before the base is copied, since those helpers take
// their own copy. Every other known path copies the base and replaces exactly one member. The hud,
// object, tile-animation, cartridge-header and music branches turn a failed read or parse into
// error text. The other branches assign whatever their loader returns and never fail here.
StoreResult store_with_file(const AssetStore& base, const assets::AssetSource& source, std::string_view path) {
  namespace load = asset_store;
  if (const auto index = kit_level_index(path)) return reload_level(base, source, *index);
  if (path.starts_with("frontend/")) return reload_front_end(base, source);

  AssetStore store = base;
  if (path == "hud.json") {
    auto text = source.read_to_string(path);
    if (!text) return std::unexpected(text.error().message);
    auto hud = level_docs::read_hud_strip(*text);
    if (!hud) return std::unexpected(hud.error().message);
    store.hud = std::move(*hud);
  } else if (path == "objects.json") {
    auto text = source.read_to_string(path);
    if (!text) return std::unexpected(text.error().message);
    auto objects = level_docs::read_object_tables(*text);
    if (!objects) return std::unexpected(objects.error().message);
    store.objects = std::move(*objects);
  } else if (path == "tileanim.bin") {
    auto bytes = source.read(path);
    if (!bytes) return std::unexpected(bytes.error().message);
    store.tile_anim_rows = std::move(*bytes);
  } else if (path == "map/nodes.bin") {
    store.map_nodes = load::load_map_nodes(source, no_notes);
  } else if (path == "map/node_records.bin") {
    store.node_records = load::load_node_records(source, no_notes);
  } else if (path == "map/walk.bin") {
    store.walk_table = load::load_walk_table(source, no_notes);
  } else if (path == "map/tilemaps.bin") {
    store.map_tilemaps = load::load_map_tilemaps(source, no_notes);
  } else if (path == "map/route_patches.json") {
    store.overworld = load::load_overworld_manifest(source, no_notes);
  } else if (path == "map/tiles.bin") {
    store.map_tiles = load::load_map_tiles(source, no_notes);
  } else if (path == "map/castle_scripts.bin" || path == "map/castle_scripts.json") {
    // The metasprites stay the base's: the session kit draws the fixed screens with its own.
    store.castle_scripts = load::load_castle_scripts(source, no_notes);
  } else if (path == "ending/scene.json") {
    store.ending = load::load_ending(source);
  } else if (path == "ending/credits.bin" || path == "map/zone_animations.bin") {
    (path == "ending/credits.bin" ? store.credits : store.zone_animations) = load::load_any_bytes(source, path);
  } else if (path == "map/bell_room_tiles.bin") {
    store.bell_room_tiles = load::load_bell_room_tiles(source, no_notes);
  } else if (path == "map/room_common_tiles.bin") {
    store.room_common_tiles = load::load_room_common_tiles(source);
  } else if (path == "map/castle_reveal_tiles.bin" || path == "map/castle_reveal_tilemap.bin") {
    store.castle_reveal = load::load_castle_reveal(source);
  } else if (path == "scenes/script_table.bin" || path == "scenes/transfers.json") {
    store.scene_scripts = load::load_scene_scripts(source, no_notes);
  } else if (path == "scenes/tilesets.json") {
    store.tilesets = load::load_scene_tilesets(source, no_notes);
  } else if (path == "scenes/arena_layout.bin") {
    store.arena_layout = load::load_arena_layout(source, no_notes);
  } else if (path == "cartridge_header.bin") {
    auto header = load::load_cartridge_header(source);
    if (!header) return std::unexpected(header.error().message());
    store.cartridge_header = *header;
  } else if (path == "audio/music_bank04.bin") {
    auto bank = load::load_music_bank(source);
    if (!bank) return std::unexpected(bank.error().message());
    store.music_bank = std::move(*bank);
  } else {
    // Anything else: the whole load.
    auto loaded = AssetStore::load(source, no_notes);
    if (!loaded) return std::unexpected(loaded.error().message());
    // As in the castle-script branch, the metasprites are kept from the base instead of the
    // freshly loaded ones.
    loaded->metasprites = base.metasprites;
    return std::move(*loaded);
  }
  return store;
}

}  // namespace orv2::test

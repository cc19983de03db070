#pragma once

// Builders of small valid level documents and level file sets, shaped as the importer writes
// them: 128 metatiles with their classes, a 16 x 3-screen layout, one spawn.

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "core/assets/asset_source.hpp"
#include "core/level_docs/hud_strip.hpp"
#include "core/level_docs/level_manifest.hpp"
#include "core/level_docs/object_tables.hpp"
#include "tests/support/memory_source.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::test {

// Metatile i has the tiles (i, i + 1, i + 2, i + 3) modulo 256; 128 of them.
level_docs::MetatileTable metatile_table_128();
// The same table as the 512 bytes `MetatileTable::from_bytes` reads.
assets::Bytes metatile_table_bytes();

// A 16 x 3-screen layout of 12288 bytes: `fill` everywhere, except that the bottom row holds
// metatile 0x10 (solid ground) and column 0 of every row metatile 0x7F.
assets::Bytes layout_bytes(std::uint8_t fill = 0x58);

// A manifest for level `index` as the importer writes it for `layout` (the header decoded from
// its raw bytes, a secret entry, 128 metatiles and classes, the layout summary of `layout`, one
// spawn in the mode the index selects).
level_docs::LevelManifest valid_manifest(std::uint8_t index, std::span<const std::uint8_t> layout);
level_docs::LevelManifest valid_manifest(std::uint8_t index);

// Object tables with a few entries in every list, the defaulted ones included.
level_docs::ObjectTables valid_object_tables();

// The status bar as imported: 20 template tiles, window (7, 136), ten digit columns.
level_docs::HudStrip valid_hud_strip();

// One level's files, asset-folder path -> bytes: manifest, layout, 4096-byte tile blocks and
// 48-byte edge and scene maps.
std::map<std::string, assets::Bytes> level_file_set(std::uint8_t index);

// Puts one level's files into an in-memory source, or writes them under a folder.
void add_level_files(MemorySource& source, std::uint8_t index);
void write_level_files(const TempDir& folder, std::uint8_t index);

}  // namespace orv2::test

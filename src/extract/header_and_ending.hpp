#pragma once

// The first two steps of an import: the cartridge header, and the ending's credits text and
// scene graphics. Their file failures carry the system's text alone.

#include <expected>

#include "extract/import_run.hpp"

namespace orv2::extract {

// "cartridge_header.bin": image bytes 0x0134..0x014B. An image too short for them fails with
// "cartridge header truncated at ROM $0134..$014B" and writes nothing.
std::expected<void, ImportError> extract_cartridge_header(const ImportContext& context);

// "ending/credits.bin" (0x696CE up to and including the first 0xFE, with its "wrote" line) and
// "ending/scene.json" (tiles, tile map and the three transfer sources).
std::expected<void, ImportError> extract_ending(const ImportContext& context);

}  // namespace orv2::extract

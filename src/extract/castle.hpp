#pragma once

// The castle and bonus-room step: the rooms' common tiles, the castle reveal screen, the castle
// scripts (21 named blobs in one file with its manifest), the bell rooms' tile set and the two
// bell-room previews, all in "map". Its file failures carry the system's text alone.

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include "extract/castle_script_blobs.hpp"
#include "extract/import_run.hpp"

namespace orv2::extract {

// One blob as cut: where it came from and where it lies in "map/castle_scripts.bin".
struct CutBlob {
  std::string_view name;
  BlobKind kind;
  std::uint32_t offset = 0;  // position in the blob file
  std::uint32_t length = 0;  // bytes
  std::uint16_t start = 0;   // console address in its bank
  std::uint8_t bank = 0;

  bool operator==(const CutBlob&) const = default;
};

struct CastleScripts {
  std::vector<std::uint8_t> bytes;  // the blobs back to back
  std::vector<CutBlob> blobs;       // in table order
};

// Cuts the blobs of kCastleScriptBlobs in order. Failures: "$xxxx is outside the bank window",
// "{name}: end $xxxx is not after start", "stream at $xxxxx runs past the ROM", "no $FF terminator
// within a bank from $xxxxx", "{name}: truncated at ROM $xxxxx".
std::expected<CastleScripts, ImportError> build_castle_scripts(std::span<const std::uint8_t> image);

std::expected<void, ImportError> extract_castle(const ImportContext& context);

}  // namespace orv2::extract

#pragma once

// "manifest.json" of the installation folder: which image was imported, by which importer.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/reader.hpp"

namespace orv2::extract {

inline constexpr std::uint32_t kImporterVersion = 1;
inline constexpr std::uint32_t kInstallManifestSchema = 1;

struct VanillaManifest {
  std::string revision;                // the allow-list row's key
  std::string sha256;                  // the image's SHA-256, 64 lower-case hexadecimal digits
  std::uint32_t importer_version = 0;  // the importer that built the folder
  std::uint32_t schema = 0;            // this record's layout

  bool operator==(const VanillaManifest&) const = default;
};

// All four members are required, in any order; other keys are skipped; nothing but whitespace
// may follow the object. Failures are the JSON reader's texts.
json::JsonResult<void> read_json(const json::Node& node, VanillaManifest& out);
json::JsonResult<VanillaManifest> read_install_manifest(std::string_view text);

json::Value write_json(const VanillaManifest& manifest);

}  // namespace orv2::extract

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/reader.hpp"
#include "vivid/supported_image.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

// The identity of a colour-edition cache entry: which colour image, which base assets, and which
// importer and bundle format made it. Fields in the order of their JSON keys wherever the key is
// written (the settings file, the entry's manifest, the identity).
struct CacheKey {
  std::string source_sha256;           // the colour image's digest, 64 lower-case hexadecimal digits
  std::string base_sha256;             // the fingerprint of the base assets, the same form
  std::uint32_t importer_version = 0;  // kImporterVersion for keys this program makes
  std::uint32_t schema_version = 0;    // the bundle format's schema, kBundleSchema

  // The key of a fresh install against the base assets with that fingerprint.
  static CacheKey make(std::string base_sha256, std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256);

  // The entry folder's name: the SHA-256 of the key's compact JSON, in hexadecimal.
  std::string identity() const;

  // Both digests must be 64 lower-case hexadecimal digits; the versions are not looked at.
  VividResult<void> validate() const;

  friend bool operator==(const CacheKey&, const CacheKey&) = default;
};

// The key's compact JSON: {"source_sha256":"…","base_sha256":"…","importer_version":9,"schema_version":10}.
std::string cache_key_json(const CacheKey& key);

// A key as the settings file and the cache manifest store it: an object with the four members in
// any order, or an array of their values in member order. Every member is required, an unknown one
// fails, and the versions must fit in 32 bits.
json::JsonResult<void> read_json(const json::Node& node, CacheKey& out);

}  // namespace orv2::vivid

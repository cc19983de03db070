#pragma once

// "manifest.json" of a colour cache entry: the key the entry was made for and the digest of its
// "bundle.json". Written compactly, members in this order, with no line feed after it:
//   {"key":{"source_sha256":"…","base_sha256":"…","importer_version":9,"schema_version":10},
//    "payload_sha256":"…"}

#include <cstdint>
#include <span>
#include <string>

#include "vivid/cache_key.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

struct CacheManifest {
  CacheKey key;                // "key": the key whose identity names the entry
  std::string payload_sha256;  // "payload_sha256": SHA-256 of "bundle.json", lower-case hexadecimal

  // The compact JSON text.
  std::string to_json() const;

  // Members in any order or an array of their values in member order; an unknown, repeated or
  // missing member (in the manifest or its key) fails with "malformed cache manifest". The values
  // are not judged here: the digests' form and the key's match are the entry reader's checks.
  static VividResult<CacheManifest> from_json(std::span<const std::uint8_t> text);

  friend bool operator==(const CacheManifest&, const CacheManifest&) = default;
};

}  // namespace orv2::vivid

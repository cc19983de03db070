#pragma once

// The entries of the colour cache. Each entry is a folder in the cache root named by its key's
// identity, holding "manifest.json" (the key and the digest of the bundle) and "bundle.json" (the
// bundle's compact JSON). An entry gets its name only when it is complete, by one rename that
// never replaces anything, so a reader finds either no entry or a whole one; nothing here changes
// or deletes an entry once it is there.
//
// The supported colour image's digest is a parameter throughout, so that tests can stand a
// synthetic image in for it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "vivid/cache_key.hpp"
#include "vivid/cancel_flag.hpp"
#include "vivid/supported_image.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

// Whether bundle JSON reads as a valid bundle; the bundle itself is dropped.
VividResult<void> check_bundle_json(std::span<const std::uint8_t> bytes,
                                    std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256);

// The bytes of "bundle.json" when the folder is a valid entry for `expected`: a real folder (not a
// link), a readable manifest of at most 4096 bytes naming exactly that key, and a bundle of at most
// 0x800000 bytes whose digest the manifest gives and which reads as a valid bundle. The folder's
// name is not looked at.
VividResult<std::vector<std::uint8_t>> read_cache_entry(
    const std::filesystem::path& entry, const CacheKey& expected,
    std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256);

// The bundle bytes of the key's entry in the cache root, after the key's own check.
VividResult<std::vector<std::uint8_t>> load_cache_entry(
    const std::filesystem::path& cache_root, const CacheKey& key,
    std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256);

// The entry folder when it is valid for the key and holds exactly these bundle bytes. A damaged,
// foreign or different entry is an error, and is left as it is.
VividResult<std::filesystem::path> reuse_existing_entry(
    const std::filesystem::path& entry, const CacheKey& key, std::span<const std::uint8_t> bundle_json,
    const CancelFlag& cancel, std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256);

// Puts the bundle JSON into the cache under the key's identity, creating the cache root when
// needed, and gives the entry folder. The entry is built in a staging folder, read back with every
// check, then renamed into place; the staging folder never outlives the call. An entry already
// there (or put there by another publisher meanwhile) is reused when it holds the same bytes.
// Nothing is written when the bytes are over 0x800000 or not a valid bundle.
VividResult<std::filesystem::path> publish_bundle(const std::filesystem::path& cache_root,
                                                  const CacheKey& key,
                                                  std::span<const std::uint8_t> bundle_json,
                                                  const CancelFlag& cancel,
                                                  std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256);

}  // namespace orv2::vivid

#pragma once

// The fingerprint of a base asset folder: one SHA-256 digest over every file's relative path,
// size and contents, so that an installed colour edition stays tied to the assets it was made
// against. The image copy "source.vq" in the folder's root is left out.
//
// The digested stream holds one record per file, in path order:
//   path length  8 bytes, little-endian
//   path         the relative path in UTF-8, components joined by "/"
//   size         8 bytes, little-endian
//   contents     the file's bytes

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/digest.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

struct FingerprintLimits {
  std::uint32_t max_depth = 32;  // folder levels below the root
  std::size_t max_files = 100000;
  std::uint64_t max_bytes = 0x20000000;  // file contents in all, 512 MiB
};

// A file's path relative to the root: its components as the system stores their names.
using AssetPath = std::vector<std::string>;

// The digest as 64 lower-case hexadecimal digits. Reads only; never follows a link.
VividResult<std::string> fingerprint_base_assets(const std::filesystem::path& root,
                                                 const FingerprintLimits& limits = {});

// The steps of the fingerprint after the root's checks, for callers that look in between.
// Every file below the root except the root's "source.vq", in the order the folders list them.
VividResult<std::vector<AssetPath>> walk_base_assets(const std::filesystem::path& root,
                                                     const FingerprintLimits& limits = {});
// Sorts component by component, each component by its bytes: a/b before a.txt.
void sort_asset_paths(std::vector<AssetPath>& paths);
// Digests the listed files in the order given; fails when one changed since it was listed.
// Feeds exactly `size` bytes of the file through `buffer`; fails when it now holds more or fewer.
VividResult<void> feed_asset_contents(platform::Sha256& digest, const std::filesystem::path& path,
                                      std::uint64_t size, std::vector<std::uint8_t>& buffer);
VividResult<std::string> digest_base_assets(const std::filesystem::path& root,
                                            const std::vector<AssetPath>& paths,
                                            const FingerprintLimits& limits = {});

}  // namespace orv2::vivid

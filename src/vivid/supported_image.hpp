#pragma once

// The one colour image the program accepts, and the versions of what it makes from it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orv2::vivid {

// The SHA-256 digest of the supported colour image.
inline constexpr std::string_view SUPPORTED_VIVID_SHA256 =
    "1dd604a91b9ee99ef381cc795da3ae28c72d04ba9de78b355df829e56ce49c46";

// Its name, as messages show it.
inline constexpr std::string_view kSupportedVividName = "ORV2Vivid v1.8.1 (UE v1.0)";

// Its size, 1 MiB: also the bound of every patched image.
inline constexpr std::size_t kVividRomSize = 0x100000;

// The bundle format's version, also the cache key's schema version.
inline constexpr std::uint32_t kBundleSchema = 10;

// The version of this colour-edition importer, kept in every cache key it makes.
inline constexpr std::uint32_t kImporterVersion = 9;

}  // namespace orv2::vivid

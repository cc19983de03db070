#pragma once

// Adding the colour edition: from a patched colour image, or from an IPS patch applied to the
// original image kept in the base asset folder as "source.vq". The pipeline fingerprints the base
// assets the game runs from, reads the colour data out of the image and publishes it in the
// colour cache under a key made of both; nothing is written before that publication. At start a
// shorter pipeline checks an installed colour edition against the current base assets and reads
// it back from the cache. Both run on a worker thread and look at their cancel flag between steps.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "desktop/jobs/job_channel.hpp"
#include "extract/rom_identity.hpp"
#include "vivid/bundle.hpp"
#include "vivid/cache_key.hpp"
#include "vivid/supported_image.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::desktop::install {

// The images the colour install accepts; tests stand their synthetic images in here.
struct VividSupport {
  std::string_view vivid_sha256 = vivid::SUPPORTED_VIVID_SHA256;  // the supported colour image's digest
  std::span<const extract::RomIdentity> allow_list =
      extract::shipped_allow_list();  // originals a patch applies to
};

// The largest IPS patch taken; a longer file is read one byte past this and refused.
inline constexpr std::size_t kVividPatchLimit = 0x800000;

// A published or re-validated colour edition: its key and its colour data.
struct VividInstallation {
  vivid::CacheKey key;
  vivid::Bundle bundle;
};

// The progress texts of an install, in the order sent.
inline constexpr std::string_view kCheckingBaseAssets = "Checking base assets…";
inline constexpr std::string_view kReadingVividSource = "Reading and verifying Vivid ROM or IPS patch…";
inline constexpr std::string_view kExtractingVividGraphics = "Extracting every level's Vivid graphics…";
inline constexpr std::string_view kInstallingVividGraphics = "Validating and installing Vivid graphics…";

// An IPS patch is a file whose extension is "ips" in any letter case; anything else, or nothing,
// is a colour image.
bool is_ips_patch(const std::filesystem::path& chosen_file);

// The original image in the base folder is not the accepted one.
vivid::VividError original_rom_invalid_error();

// The colour image the chosen file gives: the file itself (read to at most 0x100001 bytes, judged
// later), or the patch (at most 0x800000 bytes) applied to the base folder's "source.vq".
vivid::VividResult<std::vector<std::uint8_t>> read_vivid_source(const std::filesystem::path& base_assets,
                                                                const std::filesystem::path& chosen_file,
                                                                const VividSupport& support = {});

// The whole install, sending the four progress texts as it goes. After a cancel or failure the
// cache holds what it held before, except an entry already published (which a later install of
// the same input reuses).
vivid::VividResult<VividInstallation> install_vivid(const std::filesystem::path& cache_root,
                                                    const std::filesystem::path& base_assets,
                                                    const std::filesystem::path& chosen_file,
                                                    const jobs::CancelFlag& cancel,
                                                    const jobs::ProgressSink& progress,
                                                    const VividSupport& support = {});

// The saved key must still be the base folder's key, and its cache entry must pass every check.
// Writes nothing.
vivid::VividResult<VividInstallation> revalidate_vivid_install(const std::filesystem::path& cache_root,
                                                               const std::filesystem::path& base_assets,
                                                               const vivid::CacheKey& saved,
                                                               const jobs::CancelFlag& cancel,
                                                               const VividSupport& support = {});

}  // namespace orv2::desktop::install

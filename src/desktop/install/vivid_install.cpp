/*
 * Carries out the colour install and the start-up revalidation as sequences of fallible steps,
 * each returning early with that step's VividError. The install derives the cache key from the
 * base assets' fingerprint and the supported image's digest, turns the chosen file into a colour
 * image (read as it is, or by applying an IPS patch to the accepted original "source.vq"), builds
 * the bundle, serialises it and publishes it under the key. Revalidation recomputes the key,
 * requires it to equal the saved one, and rebuilds the bundle from the cached JSON. Both check the
 * cancel flag before their steps.
 */
#include "desktop/install/vivid_install.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <variant>

#include "desktop/install/rom_file.hpp"
#include "platform/file.hpp"
#include "vivid/cache_entry.hpp"
#include "vivid/cache_files.hpp"
#include "vivid/fingerprint.hpp"
#include "vivid/ips.hpp"

namespace orv2::desktop::install {
namespace {

namespace fs = std::filesystem;
using vivid::VividError;
using vivid::VividResult;

// A change to the fingerprinted base assets or to the supported digest gives a different key,
// which is what revalidation compares against the saved one.
VividResult<vivid::CacheKey> key_of_base_assets(const fs::path& base_assets, const VividSupport& support) {
  auto fingerprint = vivid::fingerprint_base_assets(base_assets);
  if (!fingerprint) return std::unexpected(fingerprint.error());
  return vivid::CacheKey::make(std::move(*fingerprint), support.vivid_sha256);
}

}  // namespace

bool is_ips_patch(const fs::path& chosen_file) {
  // For "COLOUR.IPS" this is ".IPS": four bytes, whose last three lower-case to "ips"; ".ipsx" has
  // five, and a name with no dot, even "ips", gives an empty extension.
  const auto extension = chosen_file.extension().u8string();  // with its dot
  if (extension.size() != 4) return false;
  constexpr std::string_view kIps = "ips";
  return std::equal(extension.begin() + 1, extension.end(), kIps.begin(), [](char8_t c, char wanted) {
    return std::tolower(static_cast<unsigned char>(c)) == wanted;
  });
}

VividError original_rom_invalid_error() {
  return VividError::invalid_patch(
      "the original ROM is invalid. Replace it in step 1, then add the IPS again.");
}

VividResult<std::vector<std::uint8_t>> read_vivid_source(const fs::path& base_assets,
                                                         const fs::path& chosen_file,
                                                         const VividSupport& support) {
  const bool patch = is_ips_patch(chosen_file);
  // An image may be up to kVividRomSize bytes, a patch up to kVividPatchLimit.
  const std::uint64_t limit = patch ? kVividPatchLimit : vivid::kVividRomSize;
  // One byte past the limit shows a file that is too long without reading all of it.
  auto bytes = platform::read_file_start(chosen_file, limit + 1);
  if (!bytes) return std::unexpected(VividError::Io{platform::read_error_message(bytes.error(), limit + 1)});
  // An image is returned at whatever length was read; its size and digest are judged when the
  // bundle is built from it.
  if (!patch) return std::move(*bytes);
  // Getting limit + 1 bytes back means the patch is longer than allowed.
  if (bytes->size() > kVividPatchLimit)
    return std::unexpected(VividError::invalid_patch("the patch is too large"));

  // A patch applies only to the original that the allow-list accepts, so the original is read and
  // identified before the patch is used.
  const auto original = read_rom_file(base_assets / kSourceImageName);
  if (!original) {
    // The blank before the system's text is part of the message.
    return std::unexpected(VividError::invalid_patch(
        "the original ROM is unavailable. Replace the original ROM in step 1, then add the IPS again. " +
        original.error()));
  }
  if (!std::holds_alternative<extract::RomKnown>(extract::identify_rom(*original, support.allow_list))) {
    return std::unexpected(original_rom_invalid_error());
  }
  // The patched result goes on to the same bundle checks as an image chosen directly.
  return vivid::apply_ips(*original, *bytes);
}

VividResult<VividInstallation> install_vivid(const fs::path& cache_root, const fs::path& base_assets,
                                             const fs::path& chosen_file, const jobs::CancelFlag& cancel,
                                             const jobs::ProgressSink& progress,
                                             const VividSupport& support) {
  // Each check comes before that step's progress text, so a cancel found at a check sends no text
  // for the step it stops.
  if (auto go_on = vivid::check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());
  progress(kCheckingBaseAssets);
  // The key comes first: a base folder that cannot be fingerprinted fails before the chosen file
  // is read.
  auto key = key_of_base_assets(base_assets, support);
  if (!key) return std::unexpected(key.error());

  if (auto go_on = vivid::check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());
  progress(kReadingVividSource);
  const auto image = read_vivid_source(base_assets, chosen_file, support);
  if (!image) return std::unexpected(image.error());

  if (auto go_on = vivid::check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());
  progress(kExtractingVividGraphics);
  auto bundle = vivid::Bundle::from_vivid_rom(*image, support.vivid_sha256);
  if (!bundle) return std::unexpected(bundle.error());

  // No progress text of its own: serialising belongs to the fourth step, announced next.
  if (auto go_on = vivid::check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());
  const auto json = bundle->to_json(support.vivid_sha256);
  if (!json) return std::unexpected(json.error());

  progress(kInstallingVividGraphics);
  // Publication gets the flag too and reads it while writing, so a cancel can also end the install
  // inside this step.
  if (auto entry = vivid::publish_bundle(cache_root, *key, *json, cancel, support.vivid_sha256); !entry) {
    return std::unexpected(entry.error());
  }
  // Once published the entry stays, even when this install is cancelled now.
  if (auto go_on = vivid::check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());
  return VividInstallation{std::move(*key), std::move(*bundle)};
}

VividResult<VividInstallation> revalidate_vivid_install(const fs::path& cache_root,
                                                        const fs::path& base_assets,
                                                        const vivid::CacheKey& saved,
                                                        const jobs::CancelFlag& cancel,
                                                        const VividSupport& support) {
  if (auto go_on = vivid::check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());
  const auto key = key_of_base_assets(base_assets, support);
  if (!key) return std::unexpected(key.error());
  // Different base assets or a different importer give a different key, so the cached entry no
  // longer matches what the game runs from.
  if (*key != saved) {
    return std::unexpected(VividError::invalid_bundle(
        "the installed Vivid graphics came from other base assets or an older importer; re-import the ROM"));
  }
  // Loaded only once the key matches; nothing in revalidation writes to the cache.
  const auto json = vivid::load_cache_entry(cache_root, saved, support.vivid_sha256);
  if (!json) return std::unexpected(json.error());
  if (auto go_on = vivid::check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());
  auto bundle = vivid::Bundle::from_json(*json, support.vivid_sha256);
  if (!bundle) return std::unexpected(bundle.error());
  return VividInstallation{saved, std::move(*bundle)};
}

}  // namespace orv2::desktop::install

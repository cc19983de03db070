/*
 * Reads, checks and publishes colour cache entries. read_cache_entry is the single reader:
 * load_cache_entry uses it for lookups, reuse_existing_entry uses it when the name is taken, and
 * publish_bundle uses it to read back its staging folder before the rename. Publishing first
 * judges everything it can from the arguments. It then writes the bundle and then the manifest
 * into a staging folder, re-reads them with the reader's checks, and moves the folder into place
 * without replacing anything. The cancel flag is polled between steps and inside the cancellable
 * writes; an existing entry is only ever read.
 */
#include "vivid/cache_entry.hpp"

#include <algorithm>
#include <string>

#include "platform/file.hpp"
#include "platform/file_status.hpp"
#include "vivid/bundle.hpp"
#include "vivid/cache_files.hpp"
#include "vivid/cache_manifest.hpp"
#include "vivid/digest_text.hpp"

namespace orv2::vivid {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kManifestName = "manifest.json";
constexpr std::string_view kBundleName = "bundle.json";

std::unexpected<VividError> refuse(std::string_view message) {
  return std::unexpected(VividError::invalid_bundle(message));
}

// A byte view of the string's own storage, usable only while the string lives unchanged.
std::span<const std::uint8_t> text_bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The four-iterator form also compares lengths, so a prefix of the other span is not equal.
bool same_bytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

// Parsing through from_json is the whole check.
VividResult<void> check_bundle_json(std::span<const std::uint8_t> bytes, std::string_view supported_sha256) {
  const auto bundle = Bundle::from_json(bytes, supported_sha256);
  if (!bundle) return std::unexpected(bundle.error());
  return {};
}

VividResult<std::vector<std::uint8_t>> read_cache_entry(const fs::path& entry, const CacheKey& expected,
                                                        std::string_view supported_sha256) {
  // A link is refused as it stands: the entry must be the folder the cache itself made.
  const auto status = platform::status_without_following(entry);
  if (!status) return std::unexpected(VividError::from_io(status.error()));
  // A link, a file or anything else that is not a real folder at the entry path is refused, not
  // followed.
  if (status->kind != platform::EntryKind::Directory) return refuse("cache entry is not a directory");

  const auto manifest_bytes = read_file_limited(entry / kManifestName, kManifestSizeLimit);
  if (!manifest_bytes) return std::unexpected(manifest_bytes.error());
  const auto manifest = CacheManifest::from_json(*manifest_bytes);
  if (!manifest) return std::unexpected(manifest.error());
  // The manifest's own key must be well formed before it is compared with the expected key.
  if (auto valid = manifest->key.validate(); !valid) return std::unexpected(valid.error());
  // A payload digest that is short or upper case fails here as an identity mismatch, before any
  // bundle is read.
  if (manifest->key != expected || !is_sha256_hex(manifest->payload_sha256)) {
    return refuse("cache manifest identity mismatch");
  }

  auto bundle_bytes = read_file_limited(entry / kBundleName, kBundleJsonLimit);
  if (!bundle_bytes) return std::unexpected(bundle_bytes.error());
  // The digest is compared before parsing, so edited bundle bytes report a digest mismatch without
  // being parsed.
  if (sha256_hex(*bundle_bytes) != manifest->payload_sha256) return refuse("cache payload digest mismatch");
  if (auto checked = check_bundle_json(*bundle_bytes, supported_sha256); !checked) {
    return std::unexpected(checked.error());
  }
  return bundle_bytes;
}

VividResult<std::vector<std::uint8_t>> load_cache_entry(const fs::path& cache_root, const CacheKey& key,
                                                        std::string_view supported_sha256) {
  // The key is checked before its identity becomes a path under the cache root.
  if (auto valid = key.validate(); !valid) return std::unexpected(valid.error());
  return read_cache_entry(cache_root / key.identity(), key, supported_sha256);
}

VividResult<fs::path> reuse_existing_entry(const fs::path& entry, const CacheKey& key,
                                           std::span<const std::uint8_t> bundle_json,
                                           const CancelFlag& cancel, std::string_view supported_sha256) {
  const auto existing = read_cache_entry(entry, key, supported_sha256);
  if (!existing) return std::unexpected(existing.error());
  // A cancel is honoured even after a successful read, before the byte comparison decides the
  // outcome.
  if (auto go_on = check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());
  // Equal bytes are required, not just an equal bundle: trailing blanks make a different entry.
  if (!same_bytes(*existing, bundle_json))
    return refuse("different bundle already exists for this cache identity");
  return entry;
}

VividResult<fs::path> publish_bundle(const fs::path& cache_root, const CacheKey& key,
                                     std::span<const std::uint8_t> bundle_json, const CancelFlag& cancel,
                                     std::string_view supported_sha256) {
  // Everything that can be judged from the arguments is judged before the disk is touched.
  if (auto go_on = check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());
  if (auto valid = key.validate(); !valid) return std::unexpected(valid.error());
  // Size is tested before parsing, so oversized input is never parsed. Exactly kBundleJsonLimit
  // bytes is still accepted.
  if (bundle_json.size() > kBundleJsonLimit) return refuse("bundle exceeds cache size limit");
  if (auto checked = check_bundle_json(bundle_json, supported_sha256); !checked) {
    return std::unexpected(checked.error());
  }
  if (auto go_on = check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());

  std::error_code error;
  // Creates missing parents too, and is no error when the root already exists.
  fs::create_directories(cache_root, error);
  if (error) return std::unexpected(VividError::from_io(error));

  // Whatever already has the entry's name, even a file or a link, is the entry to reuse or
  // refuse; it is never replaced.
  const fs::path entry = cache_root / key.identity();
  // Success here means something already has the name. Only not-found goes on to staging; any
  // other status error is returned.
  if (const auto status = platform::status_without_following(entry); status) {
    return reuse_existing_entry(entry, key, bundle_json, cancel, supported_sha256);
  } else if (!platform::is_not_found(status.error())) {
    return std::unexpected(VividError::from_io(status.error()));
  }

  // From here every return but the one after the rename removes the staging folder.
  auto staging = create_staging_dir(cache_root);
  if (!staging) return std::unexpected(staging.error());
  if (auto go_on = check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());

  // The manifest records the digest of exactly the bytes written next, which is what
  // read_cache_entry compares against.
  const CacheManifest manifest{key, sha256_hex(bundle_json)};
  const std::string manifest_json = manifest.to_json();
  if (auto written = write_file_cancellable(staging->path() / kBundleName, bundle_json, cancel); !written) {
    return std::unexpected(written.error());
  }
  if (auto written =
          write_file_cancellable(staging->path() / kManifestName, text_bytes(manifest_json), cancel);
      !written) {
    return std::unexpected(written.error());
  }

  // Read back what the disk now holds, with the reader's own checks.
  const auto staged = read_cache_entry(staging->path(), key, supported_sha256);
  if (!staged) return std::unexpected(staged.error());
  if (!same_bytes(*staged, bundle_json)) return refuse("staged bundle changed during publication");
  if (auto go_on = check_cancelled(cancel); !go_on) return std::unexpected(go_on.error());

  const auto moved = platform::move_without_replacing(staging->path(), entry);
  // moved is falsy when the rename succeeded, as an error code is; the staged folder now sits
  // under the entry's name.
  if (!moved) return entry;
  // Another publisher may have won the race for the name: its entry is as good when it is equal.
  if (platform::status_without_following(entry)) {
    return reuse_existing_entry(entry, key, bundle_json, cancel, supported_sha256);
  }
  // Only when nothing has the name is the rename's own failure returned.
  return std::unexpected(VividError::from_io(moved));
}

}  // namespace orv2::vivid

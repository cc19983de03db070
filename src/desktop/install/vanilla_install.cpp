/*
 * Imports an identified cartridge image into a cache folder without putting a half-written folder
 * in its place. The import, a copy of the image and the manifest are written to a sibling staging
 * folder and loaded as assets. Only after that is any existing folder renamed to a sibling backup
 * and the staging folder renamed into its place. Both sibling names carry the process id, and the
 * swap renames go through options.rename.
 */
#include "desktop/install/vanilla_install.hpp"

#include <string_view>
#include <variant>

#include "desktop/install/install_check.hpp"
#include "desktop/install/rom_file.hpp"
#include "extract/documents.hpp"
#include "extract/output_files.hpp"
#include "platform/digest.hpp"
#include "platform/file.hpp"
#include "platform/file_status.hpp"

namespace orv2::desktop::install {
namespace {

namespace fs = std::filesystem;

// "cache/vanilla/" names the same folder as "cache/vanilla".
fs::path without_trailing_separator(const fs::path& folder) {
  // A path ending in a separator has an empty filename, so its parent is the folder itself:
  // "cache/vanilla/" becomes "cache/vanilla".
  return folder.has_filename() ? folder : folder.parent_path();
}

fs::path sibling_with_pid(const fs::path& dest, std::string_view infix) {
  const fs::path folder = without_trailing_separator(dest);
  fs::path name = folder.filename();
  // For example, dest "cache/vanilla", infix ".stage." and process id 1234 give
  // "cache/vanilla.stage.1234".
  name += std::string(infix) + std::to_string(platform::process_id());
  return folder.parent_path() / name;
}

void remove_quietly(const fs::path& folder) {
  std::error_code ignored;
  // Errors are ignored, so a folder that does not exist is not a failure.
  fs::remove_all(folder, ignored);
}

std::expected<void, std::string> write_into(const fs::path& file, std::span<const std::uint8_t> bytes) {
  // A non-empty error code from the write becomes the path-prefixed system text.
  if (const auto error = platform::write_whole_file(file, bytes)) {
    return std::unexpected(file_system_error_text(file, error));
  }
  return {};
}

// Fills the staging folder: the import, the image and the manifest; then proves it loads.
std::expected<void, std::string> fill_staging(const fs::path& staging, const extract::VanillaManifest& manifest,
                                              std::span<const std::uint8_t> image,
                                              const extract::RomIdentity& identity, const InstallOptions& options) {
  const auto extracted = extract::run_import(image, staging, options.lines, options.allow_list);
  if (!extracted) return std::unexpected(extracted.error());
  // Without this check the manifest written below could name a revision other than the one the
  // import produced.
  if (extracted->key != identity.key) {
    return std::unexpected(std::string("extract revision did not match the identified ROM"));
  }
  if (auto written = write_into(staging / kSourceImageName, image); !written) return written;
  const auto text = extract::pretty_json_text(extract::write_json(manifest), extract::kInstallManifestDocument.end);
  if (!text) return std::unexpected(manifest_write_error_text(text.error()));
  if (auto written = write_into(staging / extract::kInstallManifestDocument.path, extract::text_bytes(*text));
      !written) {
    return written;
  }
  // Verification runs last, on the complete staging folder, so a folder that does not load never
  // replaces the current one.
  return verify_extracted_assets(staging, options.notes);
}

}  // namespace

// Reports a failure as an error code instead of throwing.
std::error_code rename_folder(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  return error;
}

fs::path staging_dir_for(const fs::path& dest) { return sibling_with_pid(dest, ".stage."); }
fs::path backup_dir_for(const fs::path& dest) { return sibling_with_pid(dest, ".bak."); }

std::string file_system_error_text(const fs::path& path, std::error_code error) {
  return extract::display_path(path) + ": " + error.message();
}

std::string manifest_write_error_text(const std::string& writer_error) {
  return "manifest.json could not be written: " + writer_error;
}

InstallResult import_vanilla_rom(const fs::path& dest, std::span<const std::uint8_t> image,
                                 const InstallOptions& options) {
  const auto identification = extract::identify_rom(image, options.allow_list);
  const auto* known = std::get_if<extract::RomKnown>(&identification);
  // Any result other than a known revision ends here with identification's own message, before any
  // folder is touched.
  if (known == nullptr) return std::unexpected(extract::unsupported_rom_message(identification));
  const extract::VanillaManifest manifest{std::string(known->row.key), known->sha256, extract::kImporterVersion,
                                          extract::kInstallManifestSchema};
  return install_vanilla(dest, manifest, image, known->row, options);
}

InstallResult install_vanilla(const fs::path& dest, const extract::VanillaManifest& manifest,
                              std::span<const std::uint8_t> image, const extract::RomIdentity& identity,
                              const InstallOptions& options) {
  const fs::path target = without_trailing_separator(dest);
  const fs::path parent = target.parent_path();
  // A target with no parent, such as plain "vanilla", has nowhere to put its sibling folders.
  if (parent.empty()) {
    return std::unexpected(std::string("vanilla cache has no parent"));
  }
  std::error_code error;
  fs::create_directories(parent, error);
  if (error) return std::unexpected(file_system_error_text(parent, error));

  const fs::path staging = staging_dir_for(target);
  // Clears any staging folder left by an earlier install with this process id before refilling it.
  remove_quietly(staging);
  fs::create_directories(staging, error);
  if (error) return std::unexpected(file_system_error_text(staging, error));

  if (auto filled = fill_staging(staging, manifest, image, identity, options); !filled) {
    remove_quietly(staging);
    return std::unexpected(filled.error());
  }

  const fs::path backup = backup_dir_for(target);
  remove_quietly(backup);
  // The target is checked without following links, so a link there counts as present and is
  // renamed aside.
  const bool dest_present = platform::status_without_following(target).has_value();
  if (dest_present) {
    // The staging folder stays: the next install of this process clears it.
    if (const auto moved = options.rename(target, backup)) return std::unexpected(file_system_error_text(target, moved));
  }
  if (const auto moved = options.rename(staging, target)) {
    // Tries to move the old folder back so that the target is not left missing; the result of this
    // rename is ignored.
    if (dest_present) options.rename(backup, target);
    remove_quietly(staging);
    return std::unexpected(file_system_error_text(staging, moved));
  }
  // Returns where the old folder now lies; when there was no earlier folder, no path is returned.
  if (dest_present) return backup;
  return std::nullopt;
}

}  // namespace orv2::desktop::install

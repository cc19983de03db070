#pragma once

// Installing the picked cartridge image: import it into a staging folder beside the installation
// folder, add the image and the install manifest, prove that the result loads, then swap it into
// place. The previous installation is kept as a backup until the caller has recorded the new
// identity in the settings (extract/backup_dirs.hpp removes or restores it). Runs on the caller's
// thread; nothing is printed but the importer's and the asset load's lines, through the sinks.
//
// Folders, all in the cache folder that holds the installation folder `dest`:
//   "vanilla.stage.<pid>"  built by one install, renamed to `dest` when it passes
//   "vanilla.bak.<pid>"    the previous installation, while the caller records the new identity
// A folder of either name left by an earlier attempt is cleared before use.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "extract/import_run.hpp"
#include "extract/install_manifest.hpp"
#include "extract/rom_identity.hpp"
#include "runtime/asset_store/asset_store.hpp"

namespace orv2::desktop::install {

// Renames a folder; tests stand in for the file system here to fail one rename or another.
using RenameFolder = std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>;

// The system's rename.
std::error_code rename_folder(const std::filesystem::path& from, const std::filesystem::path& to);

struct InstallOptions {
  std::span<const extract::RomIdentity> allow_list = extract::shipped_allow_list();
  extract::LineSink lines = [](std::string_view) {};       // the importer's "wrote " lines
  asset_store::NoteSink notes = [](std::string_view) {};   // the verifying load's "note: " lines
  RenameFolder rename = rename_folder;
};

// The previous installation's backup folder, none when there was none; or the error's text.
using InstallResult = std::expected<std::optional<std::filesystem::path>, std::string>;

// The staging and backup folders of this process beside `dest`.
std::filesystem::path staging_dir_for(const std::filesystem::path& dest);
std::filesystem::path backup_dir_for(const std::filesystem::path& dest);

// Identifies the image against the allow-list (not accepted: "ROM is longer than the
// allow-list" or "Unsupported vanilla ROM ({} bytes, SHA-256 {})", nothing touched), makes its
// manifest and installs it.
InstallResult import_vanilla_rom(const std::filesystem::path& dest, std::span<const std::uint8_t> image,
                                 const InstallOptions& options = {});

// Installs an identified image with the manifest to write. On disk after a failure:
// - "vanilla cache has no parent", or the cache or staging folder cannot be made: untouched;
// - the import, "extract revision did not match the identified ROM", writing "source.vq" or
//   "manifest.json", the verification: staging folder removed, installation unchanged;
// - moving the installation to the backup name: installation unchanged, staging folder left
//   for the next install;
// - moving the staging folder to `dest`: the installation moved back, staging folder removed (if
//   moving back fails too, the previous installation stays under the backup name).
InstallResult install_vanilla(const std::filesystem::path& dest, const extract::VanillaManifest& manifest,
                              std::span<const std::uint8_t> image, const extract::RomIdentity& identity,
                              const InstallOptions& options = {});

// The display texts of the install's failures: a file-system error on a path, and the JSON
// writer's failure on the manifest.
std::string file_system_error_text(const std::filesystem::path& path, std::error_code error);
std::string manifest_write_error_text(const std::string& writer_error);

}  // namespace orv2::desktop::install

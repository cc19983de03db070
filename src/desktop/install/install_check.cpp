/*
 * Checks an installation folder in two stages. First the manifest's importer version and schema
 * are compared with this importer's, and its identity with the saved settings. Then the folder is
 * loaded as assets and each level is requested. The text of the first failing check is returned,
 * and nothing on disk is written.
 */
#include "desktop/install/install_check.hpp"

#include <cstdint>
#include <string_view>

#include "extract/cartridge_map.hpp"
#include "extract/documents.hpp"
#include "extract/install_manifest.hpp"
#include "extract/output_files.hpp"
#include "platform/file.hpp"
#include "runtime/dir_source.hpp"

namespace orv2::desktop::install {
namespace {

// The manifest is four short members; anything far larger is not one.
constexpr std::uint64_t kManifestReadLimit = 64 * 1024;

}  // namespace

std::expected<void, std::string> verify_extracted_assets(const std::filesystem::path& folder,
                                                         const asset_store::NoteSink& notes) {
  const runtime::DirSource source(folder);
  const auto store = asset_store::load_assets(source, notes);
  if (!store) return std::unexpected(store.error().message());
  // A successful load is not enough: each level index from 0 to kLevelCount - 1 is fetched, and
  // the first one that fails ends the check.
  for (std::size_t index = 0; index < extract::kLevelCount; ++index) {
    const auto level = store->level(static_cast<std::uint8_t>(index));
    if (!level) return std::unexpected(level.error());
  }
  return {};
}

std::expected<void, std::string> check_vanilla_install(const std::filesystem::path& folder,
                                                       const settings::VanillaInstall& saved,
                                                       const asset_store::NoteSink& notes) {
  const auto path = folder / extract::kInstallManifestDocument.path;
  const auto bytes = platform::read_file(path, kManifestReadLimit);
  if (!bytes) {
    return std::unexpected(extract::display_path(path) + ": " +
                           platform::read_error_message(bytes.error(), kManifestReadLimit));
  }
  const auto manifest =
      extract::read_install_manifest(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!manifest) return std::unexpected(manifest.error().message);
  // These are exact equalities, so a newer importer's install is refused with the same text as an
  // older one.
  if (manifest->importer_version != extract::kImporterVersion || manifest->schema != extract::kInstallManifestSchema) {
    return std::unexpected(std::string("This install was made by an older importer. Import the ROM again."));
  }
  // This is a plain string comparison, so a digest that differs only in letter case does not
  // match.
  if (manifest->revision != saved.revision || manifest->sha256 != saved.sha256) {
    return std::unexpected(std::string("The vanilla install does not match the saved identity."));
  }
  return verify_extracted_assets(folder, notes);
}

}  // namespace orv2::desktop::install

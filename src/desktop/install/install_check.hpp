#pragma once

// Whether an installation folder still holds what the settings remember, and whether a folder
// loads as assets at all.

#include <expected>
#include <filesystem>
#include <string>

#include "desktop/settings/settings.hpp"
#include "runtime/asset_store/asset_store.hpp"

namespace orv2::desktop::install {

// Loads the folder as the game does and asks for each of the 32 levels: the load's error, or the
// first level's error text ("level {} is not loaded" when it has no entry). The load's notes go
// to `notes`.
std::expected<void, std::string> verify_extracted_assets(const std::filesystem::path& folder,
                                                         const asset_store::NoteSink& notes);

// At start: "manifest.json" must read (the system's text) and parse (the JSON reader's text);
// importer version and layout must be this importer's ("This install was made by an older
// importer. Import the ROM again.", for newer ones too); revision and digest must equal the saved
// identity byte for byte ("The vanilla install does not match the saved identity."); then the
// folder must verify. Nothing is changed on a failure.
std::expected<void, std::string> check_vanilla_install(const std::filesystem::path& folder,
                                                       const settings::VanillaInstall& saved,
                                                       const asset_store::NoteSink& notes);

}  // namespace orv2::desktop::install

#pragma once

#include <filesystem>

namespace orv2::runtime {

// The default asset folder: the first of "extracted", "../extracted", "../../extracted" and
// "orv2-port/extracted" (relative to the working folder) that holds a "levels" folder, as written;
// "extracted" when none does.
std::filesystem::path locate_extracted_dir();

// The command line's default for --assets.
inline std::filesystem::path default_assets_dir() { return locate_extracted_dir(); }

}  // namespace orv2::runtime

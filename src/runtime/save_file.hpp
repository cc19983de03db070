#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>

#include "core/assets/asset_source.hpp"

namespace orv2::runtime {

// The most of the save file that is read. Its image is 240 bytes (80 in the older one-slot form);
// anything far longer is refused unread.
inline constexpr std::uint64_t kSaveFileLimit = 64u << 10;

// The save file's bytes, for the game host to judge. A missing file is told apart (no save yet);
// a folder, device or pipe in its place, or a file over the limit, fails with a message of its own.
std::expected<assets::Bytes, assets::IoError> read_save_file(const std::filesystem::path& path);

}  // namespace orv2::runtime

#pragma once

// The two items of the asset folder a game cannot run without: the cartridge header and the
// music bank. A bad one ends the load with its error.

#include <array>
#include <cstdint>
#include <expected>

#include "core/assets/asset_source.hpp"
#include "runtime/asset_store/asset_store.hpp"

namespace orv2::asset_store {

// "cartridge_header.bin": 24 bytes, or the built-in header when the file does not exist.
std::expected<std::array<std::uint8_t, kCartridgeHeaderBytes>, assets::AssetError> load_cartridge_header(
    const assets::AssetSource& source);

// "audio/music_bank04.bin": 16384 bytes.
std::expected<assets::Bytes, assets::AssetError> load_music_bank(const assets::AssetSource& source);

}  // namespace orv2::asset_store

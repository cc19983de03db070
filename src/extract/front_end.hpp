#pragma once

// The front-end step: the title and file-select screens' tile data and tile maps and the
// attract-demo tapes, written into "frontend". The file-select tile data is put together from the
// player's graphics and four other ranges. The step prints nothing; its file failures carry the
// system's text alone.

#include <cstdint>
#include <expected>
#include <span>

#include "core/front_end/front_end_assets.hpp"
#include "extract/import_run.hpp"

namespace orv2::extract {

// The five blocks, checked by FrontEndAssets::create. Failures: "gfx/vello.2bpp is {} bytes,
// expected 2048", "{label}: truncated at ROM $xxxxx..$xxxxx".
std::expected<front_end::FrontEndAssets, ImportError> build_front_end_assets(
    std::span<const std::uint8_t> image, std::span<const std::uint8_t> player_gfx);

// Everything is built before the first file is written. An image without the player's graphics
// fails with "GFX_Vello is outside the ROM".
std::expected<void, ImportError> extract_front_end(const ImportContext& context);

}  // namespace orv2::extract

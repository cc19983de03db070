#pragma once

// Two steps of the colour level picture: finding where the level's current palette lies in a
// table of 64-byte palette blocks, and composing a span of samples into RGB pixels with one of
// two palette sets chosen pixel by pixel.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "core/video/vqx.hpp"

namespace orv2::vivid {

inline constexpr std::size_t kPaletteBlockBytes = 64;
inline constexpr std::size_t kPaletteGroupBytes = 256;  // four blocks

// Where to look for a palette: a group to try first, then groups [first_group, end_group), and
// in every group the block to try first before blocks 0..3.
struct PaletteBlockSearch {
  std::optional<std::size_t> preferred_group;
  std::size_t first_group = 0;
  std::size_t end_group = 0;
  std::size_t preferred_block = 0;
};

// The offset group x 256 + block x 64 of the first block of group `group` (the preferred block,
// then 0..3) whose 64 bytes exist in the table and equal `palette`.
std::optional<std::size_t> search_palette_group(std::span<const std::uint8_t> table, std::size_t group,
                                                std::size_t preferred_block, std::span<const std::uint8_t> palette);

// The first match over the preferred group (when given, used up even when it fails) and then the
// range, each group tried at most once.
std::optional<std::size_t> find_palette_block(const PaletteBlockSearch& search, std::span<const std::uint8_t> table,
                                              std::span<const std::uint8_t> palette);

// Where a span of samples lies in the picture and in the view.
struct VividSpanLayout {
  std::size_t output_base = 0;   // picture index of the span's first sample
  std::size_t row_width = 1;     // picture pixels per row, at least 1
  std::size_t scale = 1;         // picture pixels per console pixel, at least 1
  std::int64_t offset_x = 0;     // horizontal pixel offset of the level in the picture
  std::int64_t scroll_x = 0;     // the view's scroll, level pixels
  std::size_t view_width = 0;    // console pixels per mask row
};

// Appends one RGB pixel (3 bytes) per sample of [start, end). Set A applies where the status-bar
// mask sample is empty (flag 2) and the level column (scroll + floor((x - offset) / scale)) is below
// 256; set B everywhere else, including where the mask index falls outside the mask. An invalid sample
// index stops the span with the colour model's error, the pixels before it appended; a span
// reaching past either sample row is FrameLength with nothing appended.
std::expected<void, video::VqxError> compose_vivid_span(std::span<const video::VqxSample> background,
                                          std::span<const video::VqxSample> objects, std::size_t start,
                                          std::size_t end, const VividSpanLayout& layout,
                                          std::span<const video::VqxSample> mask, const video::VqxPalettes& set_a,
                                          const video::VqxPalettes& set_b, std::vector<std::uint8_t>& out);

}  // namespace orv2::vivid

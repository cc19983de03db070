/*
 * Locates a 64-byte palette in a table of 256-byte groups and composes sample spans into RGB
 * bytes. find_palette_block tries an optional preferred group and then a range of groups. It hands
 * each group to search_palette_group, which tries the preferred block and then blocks 0..3, and
 * the first equal block wins. compose_vivid_span stands apart from the search: it maps each sample
 * index to a picture position, derives a console mask cell and a level column from it, and picks
 * palette set A or B for each pixel.
 */
#include "vivid/level_picture_steps.hpp"

#include <algorithm>

namespace orv2::vivid {
namespace {

constexpr std::size_t kBlocksPerGroup = 4;

// Division rounding towards minus infinity, for columns left of the level's offset.
std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  // C++ division truncates towards zero, so this corrects it downwards. For -3 / 2 the quotient is
  // -1 with remainder -1; the signs differ and the remainder is nonzero, so -2 is returned.
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

std::optional<std::size_t> search_palette_group(std::span<const std::uint8_t> table, std::size_t group,
                                                std::size_t preferred_block, std::span<const std::uint8_t> palette) {
  const auto matches = [&](std::size_t block) -> std::optional<std::size_t> {
    const std::size_t offset = group * kPaletteGroupBytes + block * kPaletteBlockBytes;
    // The offset is compared with the size before subtracting, so the subtraction cannot wrap. A
    // group or block lying past the table is simply no match.
    if (offset > table.size() || table.size() - offset < kPaletteBlockBytes) return std::nullopt;
    if (!std::ranges::equal(table.subspan(offset, kPaletteBlockBytes), palette)) return std::nullopt;
    return offset;
  };
  // If the preferred block is also one of 0..3, the loop below checks it a second time. This costs
  // one extra comparison and cannot change the result.
  if (auto found = matches(preferred_block)) return found;
  for (std::size_t block = 0; block < kBlocksPerGroup; ++block) {
    if (auto found = matches(block)) return found;
  }
  return std::nullopt;
}

std::optional<std::size_t> find_palette_block(const PaletteBlockSearch& search, std::span<const std::uint8_t> table,
                                              std::span<const std::uint8_t> palette) {
  if (search.preferred_group) {
    if (auto found = search_palette_group(table, *search.preferred_group, search.preferred_block, palette)) {
      return found;
    }
  }
  for (std::size_t group = search.first_group; group < search.end_group; ++group) {
    // Comparing a size_t with the optional is true only when the optional holds that same value,
    // so with no preferred group no group is skipped.
    if (group == search.preferred_group) continue;  // already tried
    if (auto found = search_palette_group(table, group, search.preferred_block, palette)) return found;
  }
  return std::nullopt;
}

std::expected<void, video::VqxError> compose_vivid_span(std::span<const video::VqxSample> background,
                                                        std::span<const video::VqxSample> objects, std::size_t start,
                                                        std::size_t end, const VividSpanLayout& layout,
                                                        std::span<const video::VqxSample> mask,
                                                        const video::VqxPalettes& set_a,
                                                        const video::VqxPalettes& set_b,
                                                        std::vector<std::uint8_t>& out) {
  // A span reaching past either sample row is refused before anything is appended.
  if (end > background.size() || end > objects.size()) {
    return std::unexpected(video::VqxError::frame_length(background.size(), objects.size()));
  }
  const std::size_t width = std::max<std::size_t>(layout.row_width, 1);
  const std::size_t scale = std::max<std::size_t>(layout.scale, 1);
  // Reserves three bytes per sample. An empty or reversed span reserves nothing and appends
  // nothing.
  out.reserve(out.size() + 3 * (end > start ? end - start : 0));
  for (std::size_t index = start; index < end; ++index) {
    const std::size_t picture = layout.output_base + (index - start);
    const std::size_t y = picture / width;
    const std::size_t x = picture % width;
    // The mask is indexed at console resolution. With scale 2 and width 320, picture pixel 321 is
    // x 1, y 1, which maps to mask cell 0.
    const std::size_t mask_index = (y / scale) * layout.view_width + x / scale;
    const std::int64_t level_column =
        layout.scroll_x + floor_div(static_cast<std::int64_t>(x) - layout.offset_x, static_cast<std::int64_t>(scale));
    // A picture pixel with no mask cell counts as lying under the status bar, so it takes set B.
    const bool under_status_bar = mask_index >= mask.size() || mask[mask_index].flag != video::kVqxNoObject;
    const video::VqxPalettes& palettes = !under_status_bar && level_column < 256 ? set_a : set_b;
    auto pixel = video::vqx_compose_pixel(background[index], objects[index], true, palettes);
    // Pixels composed before the failing sample stay in `out`.
    if (!pixel) return std::unexpected(pixel.error());
    out.insert(out.end(), {pixel->r, pixel->g, pixel->b});
  }
  return {};
}

}  // namespace orv2::vivid

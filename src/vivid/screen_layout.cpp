#include "vivid/screen_layout.hpp"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/video/picture.hpp"

namespace orv2::vivid {
namespace {

int floor_div8(int v) { return v >= 0 ? v / 8 : -((7 - v) / 8); }

// Byte offset of a background tile id from 0x8000, signed addressing.
std::uint16_t signed_tile_offset(std::uint8_t id) {
  return static_cast<std::uint16_t>(id < 0x80 ? 0x1000u + id * 16u : id * 16u - 0x800u);
}

std::uint8_t map_byte(std::span<const std::uint8_t> map, std::size_t index) {
  return index < map.size() ? map[index] : 0;
}

// The layout's distinct tile rows: by cell and pixel row first (margins repeat few cells), then
// by what the row shows (cells that share a tile and attribute share the row).
class RowIndex {
 public:
  // `cells`: the larger map's size; the rows are at most 8 per cell and 8 more for the cells past
  // the maps, and the table keeps at least half its slots empty.
  explicit RowIndex(std::size_t cells) : by_cell_(kCells * 8, kNone) {
    while ((std::size_t{1} << content_bits_) < 2 * 8 * (cells + 1)) ++content_bits_;
    by_content_.assign(std::size_t{1} << content_bits_, Entry{});
  }

  std::uint16_t find_or_add(std::size_t cell, const ScreenTileRow& row, std::vector<ScreenTileRow>& rows) {
    std::uint16_t unused = kNone;
    std::uint16_t& by_cell = cell < kCells ? by_cell_[cell * 8 + row.pixel_row] : unused;
    if (by_cell != kNone) return by_cell;
    const std::uint32_t key =
        (std::uint32_t{row.tile_offset} << 11 | std::uint32_t{row.attr} << 3 | row.pixel_row) + 1;
    // The product's high bits: its low ones follow the key's low bits, which vary little.
    const std::size_t mask = by_content_.size() - 1;
    std::size_t slot = (key * 2654435761u) >> (32 - content_bits_);
    while (by_content_[slot].key != 0 && by_content_[slot].key != key) slot = (slot + 1) & mask;
    Entry& entry = by_content_[slot];
    if (entry.key == 0) {
      entry = {key, static_cast<std::uint16_t>(rows.size())};
      rows.push_back(row);
    }
    by_cell = entry.index;
    return by_cell;
  }

 private:
  static constexpr std::size_t kCells = 1024;  // the 32 x 32 map
  static constexpr std::uint16_t kNone = 0xFFFF;
  struct Entry {
    std::uint32_t key = 0;  // 0 empty
    std::uint16_t index = 0;
  };
  std::vector<std::uint16_t> by_cell_;
  int content_bits_ = 10;
  std::vector<Entry> by_content_;
};

bool same_maps(const ScreenLayout& layout, std::span<const std::uint8_t> tile_map,
               std::span<const std::uint8_t> attr_map) {
  return std::ranges::equal(layout.tile_map, tile_map) && std::ranges::equal(layout.attr_map, attr_map);
}

void build(ScreenLayout& layout) {
  layout.valid = true;
  layout.rows.clear();
  layout.spans.clear();
  layout.span_begin.assign(1, 0);
  layout.same_as.clear();
  RowIndex row_index(std::max(layout.tile_map.size(), layout.attr_map.size()));
  // View rows by a hash of their spans, to find the rows that repeat an earlier one.
  std::unordered_multimap<std::uint64_t, int> rows_by_hash;
  for (int r = 0; r < layout.height; ++r) {
    const int y = r - layout.top;
    const auto begin = static_cast<std::uint32_t>(layout.spans.size());
    std::uint64_t hash = 14695981039346656037ull;
    for (int c = 0; c < layout.width;) {
      const int x = c + layout.horizontal_offset - layout.left;
      front_end::MarginSource source{x / 8, y / 8, y % 8};
      if (x < 0 || x >= video::kScreenWidth || y < 0 || y >= video::kScreenHeight) {
        source = layout.rule(layout.tile_map, floor_div8(x), floor_div8(y), y & 7);
      }
      if (source.pixel_row < 0 || source.pixel_row > 7) layout.valid = false;
      const std::size_t cell = static_cast<std::size_t>(source.row) * 32 + static_cast<std::size_t>(source.column);
      const ScreenTileRow row{signed_tile_offset(map_byte(layout.tile_map, cell)), map_byte(layout.attr_map, cell),
                              static_cast<std::uint8_t>(source.pixel_row & 7)};
      const std::uint16_t index = row_index.find_or_add(cell, row, layout.rows);
      const int first = x & 7;
      const int count = std::min(8 - first, layout.width - c);
      layout.spans.push_back({index, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(count)});
      hash = (hash ^ (std::uint64_t{index} << 8 | static_cast<std::uint64_t>(first << 4 | count))) * 1099511628211ull;
      c += count;
    }
    const auto end = static_cast<std::uint32_t>(layout.spans.size());
    int same = r;
    const auto [from, to] = rows_by_hash.equal_range(hash);
    for (auto it = from; it != to && same == r; ++it) {
      const int earlier = it->second;
      const auto eb = layout.spans.begin() + layout.span_begin[static_cast<std::size_t>(earlier)];
      const auto ee = layout.spans.begin() + layout.span_begin[static_cast<std::size_t>(earlier) + 1];
      const bool equal = std::equal(eb, ee, layout.spans.begin() + begin, layout.spans.begin() + end,
                                    [](const ScreenSpan& a, const ScreenSpan& b) {
                                      return a.row == b.row && a.first == b.first && a.count == b.count;
                                    });
      if (equal) same = earlier;
    }
    if (same != r) {
      layout.spans.resize(begin);  // the row is copied: its spans are not kept
    } else {
      rows_by_hash.emplace(hash, r);
    }
    layout.span_begin.push_back(static_cast<std::uint32_t>(layout.spans.size()));
    layout.same_as.push_back(same);
  }
}

}  // namespace

const ScreenLayout& screen_layout(ScreenLayout& layout, std::span<const std::uint8_t> tile_map,
                                  std::span<const std::uint8_t> attr_map, front_end::MarginRule rule, int width,
                                  int height, int left, int top, int horizontal_offset) {
  if (layout.rule == rule && layout.width == width && layout.height == height && layout.left == left &&
      layout.top == top && layout.horizontal_offset == horizontal_offset && same_maps(layout, tile_map, attr_map)) {
    return layout;
  }
  layout.rule = rule;
  layout.tile_map.assign(tile_map.begin(), tile_map.end());
  layout.attr_map.assign(attr_map.begin(), attr_map.end());
  layout.width = width;
  layout.height = height;
  layout.left = left;
  layout.top = top;
  layout.horizontal_offset = horizontal_offset;
  build(layout);
  return layout;
}

}  // namespace orv2::vivid

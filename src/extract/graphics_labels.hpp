#pragma once

// The names of the 2-bits-per-pixel graphics blocks that level headers and graphics tables point
// to, and the lookup of a graphics table's entry in them.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv2::extract {

struct GraphicsLabel {
  std::uint32_t offset;    // image offset of the block
  std::string_view label;  // the block's name
  std::string_view file;   // the graphics file it is known by
};

// Every named block, by ascending offset (70 rows).
std::span<const GraphicsLabel> graphics_labels();

// The row of the block at exactly `offset`, or none.
std::optional<GraphicsLabel> graphics_label_at(std::uint32_t offset);

// A graphics table entry resolved.
struct GraphicsLookup {
  std::string label;         // the block's name
  std::string file;          // its graphics file
  std::uint8_t bank = 0;     // entry byte 0
  std::uint32_t offset = 0;  // image offset of the block

  bool operator==(const GraphicsLookup&) const = default;
};

// Entry `index` of the table of 4-byte entries (bank, unused, little-endian address) at
// `table_offset`. Failures: "gfx table truncated at ROM $xxxxx" (the entry's offset), "$xxxx is
// outside $4000-$7FFF", "no graphics label at ROM $xxxxx".
std::expected<GraphicsLookup, std::string> lookup_gfx_label(std::span<const std::uint8_t> image,
                                                            std::uint32_t table_offset, std::size_t index);

}  // namespace orv2::extract

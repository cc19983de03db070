#pragma once

// Decorative metatiles over signed 16-bit cell coordinates: one dense array over the layout's
// 256 x 48 cells (the window), and sparse 16 x 16 chunks everywhere else.

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/scenery/scenery_data.hpp"

namespace orv2::scenery {

class SceneryCanvas {
 public:
  static constexpr int kWindowWidth = 256;
  static constexpr int kWindowHeight = 48;
  static constexpr std::uint16_t kEmpty = 0x100;  // a cell value meaning "no metatile"
  // The largest total area one document's fills may describe.
  static constexpr std::uint64_t kFillAreaLimit = 16777216;

  // The cells of one 16 x 16 chunk, cell (x, y) at (y & 15) * 16 + (x & 15).
  struct Chunk {
    std::array<std::uint16_t, 256> cells;
    std::uint16_t count = 0;  // set cells of this chunk

    Chunk() { cells.fill(kEmpty); }
    bool operator==(const Chunk&) const = default;
  };
  // (x >> 4, y >> 4), ordered by chunk column, then chunk row.
  using ChunkKey = std::pair<int, int>;

  SceneryCanvas() = default;

  // Each fill's pattern repeated over its rectangle, later fills over earlier ones; every id
  // must be below `limit`.
  static std::expected<SceneryCanvas, std::string> from_fills(std::span<const SceneryFill> fills,
                                                              std::uint64_t limit);
  // One cell per entry; a cell given twice is an error.
  static std::expected<SceneryCanvas, std::string> from_paints(std::span<const SceneryPaint> paints,
                                                               std::uint64_t limit);

  // Sets (or replaces) one cell; a metatile not below `limit` is refused.
  std::expected<void, std::string> set(std::int16_t x, std::int16_t y, std::uint8_t metatile,
                                       std::uint64_t limit);
  // The cell's metatile, or none when it is empty or outside the signed 16-bit range.
  std::optional<std::uint8_t> get(std::int32_t x, std::int32_t y) const;
  // Every set cell: the window row by row, then each chunk in key order, row by row.
  std::vector<SceneryPaint> paints() const;

  std::uint64_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool has_window() const { return !window_.empty(); }
  const std::map<ChunkKey, Chunk>& chunks() const { return chunks_; }

  bool operator==(const SceneryCanvas&) const = default;

 private:
  std::vector<std::uint16_t> window_;  // 12288 cells once a window cell is set, else empty
  std::map<ChunkKey, Chunk> chunks_;
  std::uint64_t count_ = 0;  // set cells of the whole canvas
};

}  // namespace orv2::scenery

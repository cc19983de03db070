/*
 * Stores metatile ids for cells with signed 16-bit coordinates. In-window cells go into a dense
 * array that is allocated on the first window write; every other cell goes into a map of 16 x 16
 * chunks. set and get route each cell with in_window, so a cell lives in only one place and
 * paints() can list the window and then the chunks without repeats. Cells are 16-bit so that
 * kEmpty (0x100) never clashes with an id 0..255. count_ and each chunk's count grow only when an
 * empty cell is first written; from_fills and from_paints build canvases through set.
 */
#include "core/scenery/scenery_canvas.hpp"

#include <limits>

#include <fmt/format.h>

namespace orv2::scenery {
namespace {

// 256 x 48 = 12288 cells.
constexpr std::size_t kWindowCells = std::size_t{SceneryCanvas::kWindowWidth} * SceneryCanvas::kWindowHeight;

bool in_window(std::int32_t x, std::int32_t y) {
  return x >= 0 && x < SceneryCanvas::kWindowWidth && y >= 0 && y < SceneryCanvas::kWindowHeight;
}

// Lets get answer coordinates that set can never write as empty, without any lookup.
bool in_i16(std::int32_t v) {
  return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

// Arithmetic shifts: x = -1 lies in chunk column -1.
SceneryCanvas::ChunkKey chunk_key(std::int32_t x, std::int32_t y) {
  return {x >> 4, y >> 4};
}
std::size_t chunk_index(std::int32_t x, std::int32_t y) {
  // & 15 keeps the low four bits even for negatives: x = -1 gives column 15, and x = -16 gives
  // column 0, the left edge of chunk -1.
  return static_cast<std::size_t>((y & 15) * 16 + (x & 15));
}

}  // namespace

std::expected<void, std::string> SceneryCanvas::set(std::int16_t x, std::int16_t y, std::uint8_t metatile,
                                                    std::uint64_t limit) {
  // The limit is 64-bit so that 256 admits every uint8 id. The check comes before any storage, so
  // a refused id leaves the canvas unchanged.
  if (metatile >= limit) {
    return std::unexpected(
        fmt::format("scenery paint ({}, {}) metatile {} is not in the level", x, y, metatile));
  }
  std::uint16_t* cell = nullptr;
  if (in_window(x, y)) {
    // The window is allocated on the first write and filled with kEmpty; until then it takes no
    // memory.
    if (window_.empty()) window_.assign(kWindowCells, kEmpty);
    cell = &window_[static_cast<std::size_t>(y) * kWindowWidth + static_cast<std::size_t>(x)];
  } else {
    // operator[] creates a chunk with all cells kEmpty on first touch.
    Chunk& chunk = chunks_[chunk_key(x, y)];
    cell = &chunk.cells[chunk_index(x, y)];
    if (*cell == kEmpty) ++chunk.count;
  }
  // Counts grow only when an empty cell is filled. Writing (300, 300) twice leaves count_ and the
  // chunk count at 1.
  if (*cell == kEmpty) ++count_;
  *cell = metatile;
  return {};
}

std::optional<std::uint8_t> SceneryCanvas::get(std::int32_t x, std::int32_t y) const {
  std::uint16_t value = kEmpty;
  if (in_window(x, y)) {
    // An absent window means every window cell is empty.
    if (window_.empty()) return std::nullopt;
    value = window_[static_cast<std::size_t>(y) * kWindowWidth + static_cast<std::size_t>(x)];
  } else if (in_i16(x) && in_i16(y)) {
    const auto found = chunks_.find(chunk_key(x, y));
    if (found == chunks_.end()) return std::nullopt;
    value = found->second.cells[chunk_index(x, y)];
  }
  // A cell holding id 0 is still a value; only kEmpty reads as none.
  if (value == kEmpty) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::vector<SceneryPaint> SceneryCanvas::paints() const {
  std::vector<SceneryPaint> out;
  // The output has exactly count_ entries, because both counts track the same first writes.
  out.reserve(count_);
  if (!window_.empty()) {
    for (int y = 0; y < kWindowHeight; ++y) {
      for (int x = 0; x < kWindowWidth; ++x) {
        const std::uint16_t value =
            window_[static_cast<std::size_t>(y) * kWindowWidth + static_cast<std::size_t>(x)];
        if (value != kEmpty) {
          out.push_back(
              {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::uint8_t>(value)});
        }
      }
    }
  }
  // Map order follows the key pair, chunk column then chunk row. Coordinates are rebuilt as key *
  // 16 + offset, so key (-1, -1), row 0, column 15 gives (-1, -16).
  for (const auto& [key, chunk] : chunks_) {
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < 16; ++column) {
        const std::uint16_t value = chunk.cells[static_cast<std::size_t>(row * 16 + column)];
        if (value == kEmpty) continue;
        out.push_back({static_cast<std::int16_t>(key.first * 16 + column),
                       static_cast<std::int16_t>(key.second * 16 + row), static_cast<std::uint8_t>(value)});
      }
    }
  }
  return out;
}

std::expected<SceneryCanvas, std::string> SceneryCanvas::from_fills(std::span<const SceneryFill> fills,
                                                                    std::uint64_t limit) {
  // The area is summed in 64 bits before anything is written. Two 65535 x 65535 fills total
  // 8589672450, which 32 bits cannot hold.
  std::uint64_t area = 0;
  for (const auto& fill : fills) area += std::uint64_t{fill.size[0]} * fill.size[1];
  // Exactly 4096 x 4096 = 16777216 cells still passes.
  if (area > kFillAreaLimit) {
    return std::unexpected(fmt::format("scenery fills describe {} cells, over {}", area, kFillAreaLimit));
  }
  SceneryCanvas canvas;
  for (const auto& fill : fills) {
    const std::int32_t x = fill.at[0];
    const std::int32_t y = fill.at[1];
    const std::uint32_t width = fill.size[0];
    const std::uint32_t height = fill.size[1];
    // A fill needs a nonzero width and height, at least one row, and a non-empty first row. The
    // loop below also requires every row to be as long as the first.
    bool shaped = !fill.tiles.empty() && width != 0 && height != 0 && !fill.tiles.front().empty();
    for (const auto& row : fill.tiles) shaped = shaped && row.size() == fill.tiles.front().size();
    if (!shaped) {
      return std::unexpected(
          fmt::format("scenery fill at ({}, {}): it needs a size and equal, non-empty tile rows", x, y));
    }
    // Checked in 64 bits: x + width may reach 32768, which puts the last cell at 32767. With x =
    // 32767, width 1 passes and width 2 is refused.
    if (x + static_cast<std::int64_t>(width) > 32768 || y + static_cast<std::int64_t>(height) > 32768) {
      return std::unexpected(fmt::format("scenery fill at ({}, {}) runs past the canvas", x, y));
    }
    const std::size_t rows = fill.tiles.size();
    const std::size_t row_length = fill.tiles.front().size();
    for (std::uint32_t j = 0; j < height; ++j) {
      // Row j uses pattern row j % rows and column k uses k % row_length. In a 2 x 3 fill with
      // rows {1, 2} and {3, 4}, cell (0, 2) takes 1.
      const auto& pattern = fill.tiles[j % rows];
      for (std::uint32_t k = 0; k < width; ++k) {
        auto done = canvas.set(static_cast<std::int16_t>(x + static_cast<std::int32_t>(k)),
                               static_cast<std::int16_t>(y + static_cast<std::int32_t>(j)),
                               pattern[k % row_length], limit);
        // The first refused id ends the whole build and reports that cell.
        if (!done) return std::unexpected(std::move(done.error()));
      }
    }
  }
  return canvas;
}

std::expected<SceneryCanvas, std::string> SceneryCanvas::from_paints(std::span<const SceneryPaint> paints,
                                                                     std::uint64_t limit) {
  SceneryCanvas canvas;
  for (const auto& paint : paints) {
    // Checked with get first, because set would silently replace the cell.
    if (canvas.get(paint.x, paint.y)) {
      return std::unexpected(fmt::format("scenery paint ({}, {}) is duplicated", paint.x, paint.y));
    }
    auto done = canvas.set(paint.x, paint.y, paint.metatile, limit);
    if (!done) return std::unexpected(std::move(done.error()));
  }
  return canvas;
}

}  // namespace orv2::scenery

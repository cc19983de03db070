// LevelRecipe::apply: the expanded level built from a recipe and a loaded level, step by step.
// Every failure is a message that the caller's prefix "level {:02X} recipe: " introduces.

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "core/level_docs/level_recipe.hpp"
#include "core/text/format.hpp"

namespace orv2::level_docs {
namespace {

// The largest world build accepts, in screens: 256 x 16 = 4096 cells across and 255 x 16 = 4080
// cells down.
constexpr std::uint32_t kMaxWorldWidth = 256;   // screens
constexpr std::uint32_t kMaxWorldHeight = 255;  // screens
// Only metatile ids 0..127 are accepted for the fill and for paint.
constexpr std::uint32_t kMetatileLimit = 128;   // entries of a level's metatile table
// Passed as the third LayoutGeometry field of every expanded layout.
constexpr std::uint16_t kRecipeCoordMask = 0xFFFF;

using Message = std::expected<void, std::string>;

std::string pair_text(const CellPair& pair) {
  return text::bracketed(pair);
}

// Where the recipe's cells and screens go: the expanded world and the loaded layout.
struct Bounds {
  std::uint32_t world_w = 0;   // W, screens
  std::uint32_t world_h = 0;   // H, screens
  std::uint32_t loaded_w = 0;  // w, screens
  std::uint32_t loaded_h = 0;  // h, screens
  // Each screen is 16 x 16 cells, so a world 3 screens wide is 48 cells across.
  std::uint32_t cells_w() const { return world_w * 16; }
  std::uint32_t cells_h() const { return world_h * 16; }
  std::uint32_t loaded_cells_w() const { return loaded_w * 16; }
  std::uint32_t loaded_cells_h() const { return loaded_h * 16; }
};

// Ids 0..127 pass. Id 200, for example, gives "paint metatile 200 is past the 128-entry table".
Message metatile_below_table(std::string_view what, std::uint8_t id) {
  if (id < kMetatileLimit) return {};
  return std::unexpected(fmt::format("{} metatile {} is past the {}-entry table", what, id, kMetatileLimit));
}

// A non-empty rectangle inside a grid of width x height cells; sums never wrap.
Message rectangle_inside(std::string_view what, const CellPair& at, const CellPair& size, std::uint32_t width,
                         std::uint32_t height) {
  // The ends are summed in 32 bits, so at 65535 plus size 65535 gives 131070 instead of a wrapped
  // small value. The rectangle is half-open: at [4080, 0] with size [16, 16] gives right 4096,
  // which fits a 4096-wide grid. A zero width or height is rejected.
  const std::uint32_t right = std::uint32_t{at[0]} + size[0];
  const std::uint32_t bottom = std::uint32_t{at[1]} + size[1];
  if (size[0] != 0 && size[1] != 0 && right <= width && bottom <= height) return {};
  return std::unexpected(fmt::format("{} {}+{} is empty or leaves the {}x{}-cell layout", what, pair_text(at),
                                     pair_text(size), width, height));
}

Message point_in_world(std::string_view name, std::uint16_t x, std::uint16_t y, const Bounds& bounds) {
  // A screen is 256 pixels across, so a 2 x 1 world accepts x 0..511 and y 0..255.
  if (x < bounds.world_w * 256 && y < bounds.world_h * 256) return {};
  return std::unexpected(fmt::format("{} at ({}, {}) is outside the world", name, text::hex_prefixed(x, 6),
                                     text::hex_prefixed(y, 6)));
}

bool covers_pixel(const RegionMove& move, std::uint16_t x, std::uint16_t y) {
  // The source rectangle in pixels, half-open: from [16, 0] with size [16, 16] covers x 256..511
  // and y 0..255.
  const std::uint32_t left = std::uint32_t{move.from[0]} * 16;
  const std::uint32_t top = std::uint32_t{move.from[1]} * 16;
  const std::uint32_t right = (std::uint32_t{move.from[0]} + move.size[0]) * 16;
  const std::uint32_t bottom = (std::uint32_t{move.from[1]} + move.size[1]) * 16;
  return left <= x && x < right && top <= y && y < bottom;
}

struct MovedPoint {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  bool moved = false;  // whether a move's source covered the point
};

// A pixel point carried along with the first move whose source covers it.
std::expected<MovedPoint, std::string> move_point(std::span<const RegionMove> moves, std::string_view name,
                                                  std::uint16_t x, std::uint16_t y, const Bounds& bounds) {
  // Only the first covering move is used, and a second covering move is an error, so a point's
  // result never depends on the order of the moves.
  const auto first = std::find_if(moves.begin(), moves.end(),
                                  [&](const RegionMove& move) { return covers_pixel(move, x, y); });
  if (first == moves.end()) return MovedPoint{x, y, false};
  if (std::any_of(first + 1, moves.end(), [&](const RegionMove& move) { return covers_pixel(move, x, y); })) {
    return std::unexpected(fmt::format("{} at ({}, {}) is in two moves; place it", name,
                                       text::hex_prefixed(x, 6), text::hex_prefixed(y, 6)));
  }
  // to - from is signed after promotion, so moves left or up work. For example, from x 48 to x 16
  // gives -512 pixels and takes x 800 to 288; the cast wraps the result to 16 bits.
  const auto nx = static_cast<std::uint16_t>(x + (first->to[0] - first->from[0]) * 16);
  const auto ny = static_cast<std::uint16_t>(y + (first->to[1] - first->from[1]) * 16);
  // A moved point must land inside the world; a point no move covers is returned above without
  // this check.
  if (auto inside = point_in_world(name, nx, ny, bounds); !inside) return std::unexpected(inside.error());
  return MovedPoint{nx, ny, true};
}

// The recipe's start when it has one, else the level's start carried through the moves with its
// camera shifted by the same offset (16-bit wrapping).
std::expected<LevelStart, std::string> resolve_start(const std::optional<LevelStart>& recipe_start,
                                                     const LevelStart& level_start,
                                                     std::span<const RegionMove> moves, std::string_view name,
                                                     const Bounds& bounds) {
  // Only the player point of a recipe's own start is checked; its camera is taken as given.
  if (recipe_start) {
    if (auto inside = point_in_world(name, recipe_start->vello_x, recipe_start->vello_y, bounds); !inside) {
      return std::unexpected(inside.error());
    }
    return *recipe_start;
  }
  auto moved = move_point(moves, name, level_start.vello_x, level_start.vello_y, bounds);
  if (!moved) return std::unexpected(moved.error());
  LevelStart start = level_start;
  if (moved->moved) {
    // The camera moves by the player's delta, so the distance between them is kept: player x 300
    // moving to 812 takes camera x 250 to 762.
    start.camera_x = static_cast<std::uint16_t>(start.camera_x + (moved->x - start.vello_x));
    start.camera_y = static_cast<std::uint16_t>(start.camera_y + (moved->y - start.vello_y));
    start.vello_x = moved->x;
    start.vello_y = moved->y;
  }
  return start;
}

bool multiple_of_16(const CellPair& pair) {
  return pair[0] % 16 == 0 && pair[1] % 16 == 0;
}

// An index past the end reads as 0. A level without an edge or scene map therefore gives zero
// bytes, and cells beyond a short input read as metatile 0.
std::uint8_t byte_or_zero(const std::vector<std::uint8_t>& table, std::size_t at) {
  return at < table.size() ? table[at] : 0;
}

// The grid and screen tables under construction.
struct Canvas {
  Bounds bounds;
  std::vector<std::uint8_t> grid;   // cells_w x cells_h
  std::vector<std::uint8_t> edge;   // world_w x world_h
  std::vector<std::uint8_t> scene;  // world_w x world_h

  // Row-major over world cells with no bounds check. Callers index only inside rectangles already
  // checked in build or paint_cells.
  std::uint8_t& cell(std::uint32_t x, std::uint32_t y) { return grid[std::size_t{y} * bounds.cells_w() + x]; }
  std::size_t screen(std::uint32_t sx, std::uint32_t sy) const {
    return std::size_t{sy} * bounds.world_w + sx;
  }
};

std::uint8_t loaded_cell(const RecipeInput& input, const Bounds& bounds, std::uint32_t x, std::uint32_t y) {
  // Indexed by the loaded width, not the world width, so x and y address the loaded layout's own
  // cells.
  return byte_or_zero(input.cells, std::size_t{y} * bounds.loaded_cells_w() + x);
}

// The canvas: the fill, the loaded layout and its screen tables, then the moves.
void lay_out(const LevelRecipe& recipe, const RecipeInput& input, Canvas& canvas) {
  const Bounds& b = canvas.bounds;
  // Every cell starts as the fill. The loaded layout then covers the top-left corner, which fits
  // because build requires the world to be at least the loaded size.
  canvas.grid.assign(std::size_t{b.cells_w()} * b.cells_h(), recipe.fill);
  for (std::uint32_t y = 0; y < b.loaded_cells_h(); ++y) {
    for (std::uint32_t x = 0; x < b.loaded_cells_w(); ++x) canvas.cell(x, y) = loaded_cell(input, b, x, y);
  }
  // The screen tables start at zero and take the loaded tables in the top-left corner, re-indexed
  // from the loaded width to the world width.
  canvas.edge.assign(std::size_t{b.world_w} * b.world_h, 0);
  canvas.scene.assign(canvas.edge.size(), 0);
  for (std::uint32_t sy = 0; sy < b.loaded_h; ++sy) {
    for (std::uint32_t sx = 0; sx < b.loaded_w; ++sx) {
      const std::size_t from = std::size_t{sy} * b.loaded_w + sx;
      canvas.edge[canvas.screen(sx, sy)] = byte_or_zero(input.edge, from);
      canvas.scene[canvas.screen(sx, sy)] = byte_or_zero(input.scene, from);
    }
  }
  // Every source is cleared to the fill before any destination is written, so a destination that
  // overlaps another move's source keeps its copied cells.
  for (const auto& move : recipe.moves) {
    for (std::uint32_t y = move.from[1]; y < std::uint32_t{move.from[1]} + move.size[1]; ++y) {
      for (std::uint32_t x = move.from[0]; x < std::uint32_t{move.from[0]} + move.size[0]; ++x) {
        canvas.cell(x, y) = recipe.fill;
      }
    }
    // A source's screen bytes are cleared only when it covers whole screens. For example, from
    // [16, 0] with size [32, 16] clears screens (1, 0) and (2, 0), while an unaligned source
    // leaves its screen bytes unchanged.
    if (multiple_of_16(move.from) && multiple_of_16(move.size)) {
      for (std::uint32_t sy = move.from[1] / 16u; sy < (std::uint32_t{move.from[1]} + move.size[1]) / 16;
           ++sy) {
        for (std::uint32_t sx = move.from[0] / 16u; sx < (std::uint32_t{move.from[0]} + move.size[0]) / 16;
             ++sx) {
          canvas.edge[canvas.screen(sx, sy)] = 0;
          canvas.scene[canvas.screen(sx, sy)] = 0;
        }
      }
    }
  }
  // Destinations copy from the input cells, not from the canvas, so an earlier move never feeds a
  // later one. Where destinations overlap, the later move wins.
  for (const auto& move : recipe.moves) {
    for (std::uint32_t dy = 0; dy < move.size[1]; ++dy) {
      for (std::uint32_t dx = 0; dx < move.size[0]; ++dx) {
        canvas.cell(move.to[0] + dx, move.to[1] + dy) =
            loaded_cell(input, b, move.from[0] + dx, move.from[1] + dy);
      }
    }
    // Screen bytes are copied only when the source, size and destination are all screen-aligned;
    // otherwise the destination screens keep what they had.
    if (multiple_of_16(move.from) && multiple_of_16(move.size) && multiple_of_16(move.to)) {
      for (std::uint32_t dy = 0; dy < move.size[1] / 16u; ++dy) {
        for (std::uint32_t dx = 0; dx < move.size[0] / 16u; ++dx) {
          const std::size_t from =
              std::size_t{move.from[1] / 16u + dy} * b.loaded_w + move.from[0] / 16u + dx;
          const std::size_t to = canvas.screen(move.to[0] / 16u + dx, move.to[1] / 16u + dy);
          canvas.edge[to] = byte_or_zero(input.edge, from);
          canvas.scene[to] = byte_or_zero(input.scene, from);
        }
      }
    }
  }
}

// The painted cells: rectangles of one id and rows of ids, each inside the world.
Message paint_cells(const LevelRecipe& recipe, Canvas& canvas) {
  const Bounds& b = canvas.bounds;
  for (const auto& entry : recipe.paint) {
    // A fill's id and rectangle are both checked before any cell is written.
    if (const auto* fill = std::get_if<Paint::Fill>(&entry.op)) {
      if (auto ok = metatile_below_table("paint", fill->id); !ok) return ok;
      if (auto ok = rectangle_inside("paint", fill->at, fill->size, b.cells_w(), b.cells_h()); !ok) return ok;
      for (std::uint32_t dy = 0; dy < fill->size[1]; ++dy) {
        for (std::uint32_t dx = 0; dx < fill->size[0]; ++dx)
          canvas.cell(fill->at[0] + dx, fill->at[1] + dy) = fill->id;
      }
      continue;
    }
    const auto& cells = std::get<Paint::Cells>(entry.op);
    // The ids must make whole rows: 6 ids at width 4 fail, and so does width 0, which would divide
    // by zero below.
    if (cells.width == 0 || cells.ids.size() % cells.width != 0) {
      return std::unexpected(fmt::format("paint at {}: {} ids do not fill rows of {}", pair_text(cells.at),
                                         cells.ids.size(), cells.width));
    }
    // rows times width equals the id count; for example, 8 ids at width 4 give 2 rows.
    const std::size_t rows = cells.ids.size() / cells.width;
    // More rows than 16 bits hold can never fit a world of at most 4080 cells.
    const CellPair size{cells.width, static_cast<std::uint16_t>(std::min<std::size_t>(rows, 0xFFFF))};
    if (auto ok = rectangle_inside("paint", cells.at, size, b.cells_w(), b.cells_h()); !ok) return ok;
    for (std::size_t i = 0; i < cells.ids.size(); ++i) {
      // Ids are checked as they are written. A bad id ends the build and its canvas is dropped, so
      // cells already written have no effect.
      if (auto ok = metatile_below_table("paint", cells.ids[i]); !ok) return ok;
      const auto dx = static_cast<std::uint32_t>(i % cells.width);
      const auto dy = static_cast<std::uint32_t>(i / cells.width);
      canvas.cell(cells.at[0] + dx, cells.at[1] + dy) = cells.ids[i];
    }
  }
  return {};
}

// The screen edits: the open camera's borders, then the screens the recipe sets.
Message edit_screens(const LevelRecipe& recipe, Canvas& canvas) {
  const Bounds& b = canvas.bounds;
  // The open camera overwrites every screen's lock byte, loaded ones included, with border bits. A
  // 1 x 1 world gets 1 | 2 | 4 | 8 = 15, and inner screens get 0.
  if (recipe.open_camera) {
    for (std::uint32_t sy = 0; sy < b.world_h; ++sy) {
      for (std::uint32_t sx = 0; sx < b.world_w; ++sx) {
        std::uint8_t bits = 0;
        if (sx == b.world_w - 1) bits |= 1;  // right border
        if (sx == 0) bits |= 2;              // left border
        if (sy == 0) bits |= 4;              // top border
        if (sy == b.world_h - 1) bits |= 8;  // bottom border
        canvas.edge[canvas.screen(sx, sy)] = bits;
      }
    }
  }
  // Screen edits come after the open camera and so override its bits; a later edit of the same
  // screen overrides an earlier one.
  for (const auto& edit : recipe.screens) {
    if (edit.at[0] >= b.world_w || edit.at[1] >= b.world_h) {
      return std::unexpected(fmt::format("screen edit {} is outside the world", pair_text(edit.at)));
    }
    const std::size_t at = canvas.screen(edit.at[0], edit.at[1]);
    if (edit.locks) {
      // Lock bits accept only bits 0..3, while scene takes any byte.
      if (*edit.locks > 15) {
        return std::unexpected(fmt::format("screen {}: lock bits {} past bit 3", pair_text(edit.at),
                                           text::hex_prefixed(*edit.locks, 4)));
      }
      canvas.edge[at] = *edit.locks;
    }
    if (edit.scene) canvas.scene[at] = *edit.scene;
  }
  return {};
}

// The spawn records: each placed where the recipe says or moved with its cells, then sorted by x.
std::expected<std::vector<SpawnRecord>, std::string> place_spawns(const LevelRecipe& recipe,
                                                                  const RecipeInput& input,
                                                                  const Bounds& bounds) {
  // Copies of the input records are edited, so the count stays the same and only x and y change.
  std::vector<SpawnRecord> spawns = input.spawns;
  std::vector<bool> placed(spawns.size(), false);
  for (const auto& placement : recipe.spawns) {
    // index is checked before the narrowing cast, so no out-of-range value reaches the vector.
    if (placement.index >= spawns.size()) {
      return std::unexpected(fmt::format("spawn {} does not exist", placement.index));
    }
    const auto i = static_cast<std::size_t>(placement.index);
    // placed rejects a second placement of the same record, and it makes the loop below leave
    // placed records where the recipe put them.
    if (placed[i]) return std::unexpected(fmt::format("spawn {} is placed twice", placement.index));
    placed[i] = true;
    const std::string name = fmt::format("spawn {}", i);
    if (auto inside = point_in_world(name, placement.x, placement.y, bounds); !inside) {
      return std::unexpected(inside.error());
    }
    spawns[i].x = placement.x;
    spawns[i].y = placement.y;
  }
  for (std::size_t i = 0; i < spawns.size(); ++i) {
    if (placed[i]) continue;
    // Unplaced records follow the move whose source covers them. A record covered by two moves
    // fails, and the recipe must place it explicitly.
    auto moved = move_point(recipe.moves, fmt::format("spawn {}", i), spawns[i].x, spawns[i].y, bounds);
    if (!moved) return std::unexpected(moved.error());
    spawns[i].x = moved->x;
    spawns[i].y = moved->y;
  }
  // The sort is stable, so records with equal x keep their input order.
  std::stable_sort(spawns.begin(), spawns.end(),
                   [](const SpawnRecord& a, const SpawnRecord& b) { return a.x < b.x; });
  return spawns;
}

// The whole expansion: the checks, the canvas, its cells, screens and spawns, and the start points.
std::expected<ExpandedLevel, std::string> build(const LevelRecipe& recipe, const RecipeInput& input) {
  // The schema is compared exactly here because the reader does not check it.
  if (recipe.schema != kRecipeSchema) {
    return std::unexpected(
        fmt::format("schema {}, expected {}", text::quoted(recipe.schema), text::quoted(kRecipeSchema)));
  }
  // An empty sources list accepts any layout; otherwise the layout_id of the loaded cells must be
  // one of the listed ids.
  if (!recipe.sources.empty()) {
    const std::string id = layout_id(input.cells);
    if (std::find(recipe.sources.begin(), recipe.sources.end(), id) == recipe.sources.end()) {
      return std::unexpected(
          fmt::format("written for layouts {}, loaded {}", text::bracketed_quoted(recipe.sources), id));
    }
  }
  const Bounds bounds{recipe.world[0], recipe.world[1], input.size[0], input.size[1]};
  // A zero world, or one larger than 256 x 255 screens, is rejected before any size is multiplied.
  if (bounds.world_w < 1 || bounds.world_w > kMaxWorldWidth || bounds.world_h < 1 ||
      bounds.world_h > kMaxWorldHeight) {
    return std::unexpected(fmt::format("world {}x{} screens: limits are 1-{}x1-{}", bounds.world_w,
                                       bounds.world_h, kMaxWorldWidth, kMaxWorldHeight));
  }
  // The world must hold the loaded layout, because lay_out copies it into the top-left corner.
  if (bounds.world_w < bounds.loaded_w || bounds.world_h < bounds.loaded_h) {
    return std::unexpected(fmt::format("world {} is smaller than the loaded {}x{} screens",
                                       pair_text(recipe.world), bounds.loaded_w, bounds.loaded_h));
  }
  if (auto ok = metatile_below_table("fill", recipe.fill); !ok) return std::unexpected(ok.error());
  // Every move is checked before lay_out runs, because lay_out indexes cells without checks.
  // Sources must fit the loaded cells and destinations must fit the world cells.
  for (const auto& move : recipe.moves) {
    auto ok = rectangle_inside("move source", move.from, move.size, bounds.loaded_cells_w(),
                               bounds.loaded_cells_h());
    if (ok) ok = rectangle_inside("move destination", move.to, move.size, bounds.cells_w(), bounds.cells_h());
    if (!ok) return std::unexpected(ok.error());
  }

  Canvas canvas{bounds, {}, {}, {}};
  // The order matters: paint overwrites moved cells, and screen edits override the lock and scene
  // bytes set by the layout and the moves.
  lay_out(recipe, input, canvas);
  if (auto ok = paint_cells(recipe, canvas); !ok) return std::unexpected(ok.error());
  if (auto ok = edit_screens(recipe, canvas); !ok) return std::unexpected(ok.error());

  // Spawns and start points use only the bounds and the moves, not the canvas.
  auto spawns = place_spawns(recipe, input, bounds);
  if (!spawns) return std::unexpected(spawns.error());
  auto start = resolve_start(recipe.start, input.start, recipe.moves, "start", bounds);
  if (!start) return std::unexpected(start.error());
  std::optional<LevelStart> secret_start;
  // If the level has a secret start, the recipe's secret start replaces it, or else it is carried
  // through the moves. If the level has none, a recipe's secret start is used alone once its point
  // is checked. With neither, the result has no secret start.
  if (input.secret_start) {
    auto resolved =
        resolve_start(recipe.secret_start, *input.secret_start, recipe.moves, "secret start", bounds);
    if (!resolved) return std::unexpected(resolved.error());
    secret_start = *resolved;
  } else if (recipe.secret_start) {
    const LevelStart& given = *recipe.secret_start;
    if (auto inside = point_in_world("secret start", given.vello_x, given.vello_y, bounds); !inside) {
      return std::unexpected(inside.error());
    }
    secret_start = given;
  }

  // The geometry is (W, H, 0xFFFF, 0). from_cells can still fail, and its message is passed on
  // under the prefix.
  const LayoutGeometry geometry{recipe.world[0], recipe.world[1], kRecipeCoordMask, 0};
  auto layout = LevelLayout::from_cells(geometry, std::move(canvas.grid));
  if (!layout) return std::unexpected(layout.error());
  return ExpandedLevel{
      std::move(*layout), std::move(canvas.edge), std::move(canvas.scene), std::move(*spawns), *start,
      secret_start};
}

}  // namespace

std::expected<ExpandedLevel, std::string> LevelRecipe::apply(const RecipeInput& input) const {
  auto expanded = build(*this, input);
  // Level ids print as two upper-case hex digits, so level 10 gives "level 0A recipe: ".
  if (!expanded) return std::unexpected(fmt::format("level {:02X} recipe: {}", level_id, expanded.error()));
  return expanded;
}

}  // namespace orv2::level_docs

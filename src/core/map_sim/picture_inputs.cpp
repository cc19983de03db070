/*
 * Builds the map picture's inputs from MapSim state without changing it. tile_patches lists the
 * overlay cells tagged 1 in index order and, on coin room screens, appends what map_panel_cells
 * derives from the room: a 6 x 9 window of the prize panel, the coin and lives digits, and the
 * miss mark. line_scroll gives each screen line its scroll, with three bands on screen 7 and one
 * scroll elsewhere. load_zone_sprite_tiles hands the three animated tile states to the map
 * module's tile patcher.
 */
#include "core/map_sim/picture_inputs.hpp"

#include <array>

#include "core/map/zone_tiles.hpp"

namespace orv2::map_sim {
namespace {

// The coin rooms' panels: 234 bytes per room in door order (nodes 110..113), rows of 6 tiles.
constexpr std::size_t kPanelRoomBytes = 234;
constexpr std::size_t kPanelRowBytes = 6;
constexpr std::size_t kPanelWindowRows = 9;
constexpr std::uint8_t kFirstRoomNode = 110;
// Cells are numbered row * kOverlaySide + column, so 138 is 4 * 32 + 10.
constexpr std::uint16_t kPanelWindowCell = 138;  // column 10, row 4

// Counter cells: a digit tile is 0x80 + the digit.
constexpr std::uint8_t kDigitTile = 0x80;
// Coins are packed two decimal digits to a byte: the low nibble of the high byte gives the
// hundreds at cell 35, and the low byte gives the tens and ones at 36 and 37. Lives take two
// digits at 99 and 100.
constexpr std::uint16_t kCoinHundredsCell = 35;
constexpr std::uint16_t kLivesTensCell = 99;

// The miss mark: a 2 x 2 block at column 12, row 4 + the marker's low nibble.
constexpr std::array<CellPatch, 4> kMissMark{{{140, 212}, {141, 213}, {172, 216}, {173, 217}}};

// Screen 7's scroll bands: the last line of each and its zone animation byte.
constexpr std::array<std::pair<std::uint8_t, std::size_t>, 3> kBands{
    {{14, zone_byte::kBandTop}, {22, zone_byte::kBandMiddle}, {30, zone_byte::kBandBottom}}};

std::uint8_t digit(std::uint8_t d) {
  return static_cast<std::uint8_t>(kDigitTile + d);
}

}  // namespace

std::vector<std::pair<std::size_t, std::uint8_t>> collect_present_entries(
    std::span<const std::pair<std::uint8_t, std::uint8_t>> pairs) {
  std::vector<std::pair<std::size_t, std::uint8_t>> out;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    // Tags other than 1, such as 0 or 2, are skipped, and each kept entry carries its position in
    // the input.
    if (pairs[k].first == 1) out.emplace_back(k, pairs[k].second);
  }
  return out;
}

std::vector<CellPatch> map_panel_cells(const bonus_room::CastleRoom& room, std::uint8_t node,
                                       std::uint8_t coins_low, std::uint8_t coins_high, std::uint8_t lives) {
  std::vector<CellPatch> cells;
  if (room.kind() != bonus_room::RoomKind::Coin) return cells;
  const std::span<const std::uint8_t> panels = room.blobs.panels;
  // The uint8 cast wraps nodes below 110. Node 109 gives 255 * 234, which lies past any panel
  // blob, so only the window is left out. Node 111 at panel row 2 gives 1 * 234 + 2 * 6 = 246.
  const std::size_t p = static_cast<std::uint8_t>(node - kFirstRoomNode) * kPanelRoomBytes +
                        std::size_t{room.panel_row} * kPanelRowBytes;
  // The window needs 9 rows of 6 bytes from p. If they are not all there, the whole window is
  // dropped, while the counters and the mark are still added.
  if (panels.size() >= p + kPanelWindowRows * kPanelRowBytes) {
    for (std::size_t r = 0; r < kPanelWindowRows; ++r) {
      for (std::size_t k = 0; k < kPanelRowBytes; ++k) {
        // Window row r lands r overlay rows down, and its 6 cells sit side by side from column 10.
        cells.push_back({static_cast<std::uint16_t>(kPanelWindowCell + r * kOverlaySide + k),
                         panels[p + r * kPanelRowBytes + k]});
      }
    }
  }
  cells.push_back({kCoinHundredsCell, digit(coins_high & 15)});
  cells.push_back({kCoinHundredsCell + 1, digit(coins_low >> 4)});
  cells.push_back({kCoinHundredsCell + 2, digit(coins_low & 15)});
  cells.push_back({kLivesTensCell, digit(lives >> 4)});
  cells.push_back({kLivesTensCell + 1, digit(lives & 15)});
  const std::uint8_t marker = room.game.miss_marker;
  // Bit 7 of the marker shows the mark, and the low nibble moves it down that many rows. For 0x83,
  // g = 3 * 32 = 96, so the block starts at cell 236.
  if ((marker & 0x80) != 0) {
    const auto g = static_cast<std::uint16_t>((marker & 15) * kOverlaySide);
    for (const CellPatch& mark : kMissMark)
      cells.push_back({static_cast<std::uint16_t>(g + mark.cell), mark.tile});
  }
  return cells;
}

std::vector<CellPatch> MapSim::tile_patches() const {
  std::vector<CellPatch> cells;
  // Cells come out in index order, not in the order the slots wrote them.
  for (std::size_t k = 0; k < overlay.size(); ++k) {
    if (overlay[k].tag == 1) cells.push_back({static_cast<std::uint16_t>(k), overlay[k].tile});
  }
  // Panel cells are added only on the coin room screens, and only while a room is loaded.
  if (room && screen >= kFirstCoinRoom && screen <= kLastCoinRoom) {
    const auto panel = map_panel_cells(*room, node, coins_low, coins_high, lives);
    cells.insert(cells.end(), panel.begin(), panel.end());
  }
  return cells;
}

std::pair<std::uint8_t, std::uint8_t> MapSim::line_scroll(std::uint8_t line) const {
  // Any screen but 7 uses one X and Y scroll for every line.
  if (screen != 7) return {zone[zone_byte::kScrollX], zone[zone_byte::kScrollY]};
  for (const auto& [last_line, byte] : kBands) {
    if (line <= last_line) return {zone[byte], 0};
  }
  return {0, 0};
}

bool MapSim::load_zone_sprite_tiles(video::TileSet& tileset,
                                    std::span<const std::uint8_t> state_tiles) const {
  map::ZoneAnimationState state;
  // The bytes go in (flag, frame) pairs, in the order a, b, c.
  state.bytes = {tiles.a.flag, tiles.a.frame, tiles.b.flag, tiles.b.frame, tiles.c.flag, tiles.c.frame};
  return map::patch_map_state_tiles(state, screen, tileset, state_tiles);
}

}  // namespace orv2::map_sim

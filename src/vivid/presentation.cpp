/*
 * Presentation::build validates the bundle against the supported hash before reading anything. It
 * then fills the levels, the two movement tables, four player records, status row tiles, palette
 * blocks, a copy of the banks, title, file select, overworld, arenas, arena metatiles and boss
 * lists, returning at the first error. The finished record is handed out as a shared const
 * pointer. bank_slice serves later reads from the copied banks, and the other methods look records
 * up by index or key.
 */
#include "vivid/presentation.hpp"

#include <algorithm>

#include "vivid/bank_read.hpp"

namespace orv2::vivid {
namespace {

constexpr std::uint8_t kStatusRowBank = 0x24;
constexpr std::uint16_t kStatusRowTileAddress = 0x7C24;
constexpr std::uint8_t kPaletteBlockBank = 0x1D;
constexpr std::uint16_t kPaletteBlocks = 0x6680;

// Character c takes the bytes from c × kMovementTableBytes onward. This needs movement to hold at
// least (c + 1) tables.
std::shared_ptr<const MovementTable> movement_half(const Bytes& movement, std::size_t character) {
  const auto start = movement.begin() + static_cast<std::ptrdiff_t>(character * kMovementTableBytes);
  return std::make_shared<const MovementTable>(start, start + kMovementTableBytes);
}

}  // namespace

VividResult<std::shared_ptr<const Presentation>> Presentation::build(const Bundle& bundle,
                                                                     std::string_view supported_sha256) {
  // Validation runs first, so no builder reads an unchecked bundle.
  if (auto valid = bundle.validate(supported_sha256); !valid) return std::unexpected(valid.error());
  auto presentation = std::make_shared<Presentation>();

  // Levels are built early but only moved in after the player graphics succeed.
  auto levels = build_level_presentations(bundle);
  if (!levels) return std::unexpected(levels.error());
  presentation->movement = {movement_half(bundle.movement, 0), movement_half(bundle.movement, 1)};
  for (std::uint8_t character = 0; character < 2; ++character) {
    for (std::uint8_t variant = 0; variant < 2; ++variant) {
      auto graphics = build_player_graphics(bundle, character, variant);
      if (!graphics) return std::unexpected(graphics.error());
      // Slot character × 2 + variant: character 1 variant 0 goes to slot 2, matching
      // player_graphics.
      presentation->players[character * 2u + variant] = std::move(*graphics);
    }
  }
  presentation->levels = std::move(levels->levels);
  // level_sprite_mappings indexes this vector by a level's mapping_set, so the sets are kept in
  // the order the level builder returned them.
  for (SharedMappingSet& shared : levels->mapping_sets) presentation->sprite_mapping_sets.push_back(std::move(shared.set));

  auto status_row = bank_copy(bundle, kStatusRowBank, kStatusRowTileAddress, kStatusRowTiles);
  if (!status_row) return std::unexpected(status_row.error());
  presentation->status_row_tiles = std::move(*status_row);
  auto palette_blocks = bank_copy(bundle, kPaletteBlockBank, kPaletteBlocks, kPaletteBlocksBytes);
  if (!palette_blocks) return std::unexpected(palette_blocks.error());
  presentation->palette_blocks = std::move(*palette_blocks);
  // The banks are kept so bank_slice can read from them after build returns.
  presentation->banks = bundle.banks;

  auto title = build_title_screen(bundle);
  if (!title) return std::unexpected(title.error());
  presentation->title = std::move(*title);
  auto file_select = build_file_select_screen(bundle);
  if (!file_select) return std::unexpected(file_select.error());
  presentation->file_select = std::move(*file_select);
  auto overworld = build_overworld_presentation(bundle);
  if (!overworld) return std::unexpected(overworld.error());
  presentation->overworld = std::move(*overworld);
  auto arenas = build_arena_records(bundle);
  if (!arenas) return std::unexpected(arenas.error());
  presentation->arenas = std::move(*arenas);
  auto arena_metatiles = read_arena_metatiles(bundle);
  if (!arena_metatiles) return std::unexpected(arena_metatiles.error());
  presentation->arena_metatiles = std::move(*arena_metatiles);
  auto boss_lists = read_boss_oam_lists(bundle);
  if (!boss_lists) return std::unexpected(boss_lists.error());
  presentation->boss_oam_lists = std::move(*boss_lists);
  return std::shared_ptr<const Presentation>(std::move(presentation));
}

// Addresses below 0x4000 are refused. The length is checked before size - length so the
// subtraction cannot underflow. In a 0x4000-byte bank, address 0x7FFF gives offset 0x3FFF: a
// length of 1 fits, but 2 returns nullopt.
std::optional<std::span<const std::uint8_t>> Presentation::bank_slice(std::uint8_t bank, std::uint16_t address,
                                                                       std::size_t length) const {
  const auto found = banks.find(bank);
  if (address < 0x4000 || found == banks.end()) return std::nullopt;
  const std::size_t offset = address - 0x4000u;
  if (length > found->second.size() || offset > found->second.size() - length) return std::nullopt;
  return std::span<const std::uint8_t>(found->second).subspan(offset, length);
}

const PlayerGraphics& Presentation::player_graphics(std::uint8_t character, std::uint8_t variant) const {
  // Any character other than 1 maps to 0 and any non-zero variant to 1, so out-of-range arguments
  // still land on one of the four slots.
  return players[(character == 1 ? 2u : 0u) + (variant != 0 ? 1u : 0u)];
}

const ArenaRecord* Presentation::arena_by_key(std::uint8_t key) const {
  // Returns the first record with the key, or nullptr when none matches.
  const auto found = std::ranges::find(arenas, key, &ArenaRecord::key);
  return found == arenas.end() ? nullptr : &*found;
}

std::span<const SpriteMapping> level_sprite_mappings(const Presentation& presentation, const LevelPresentation& level) {
  // An out-of-range mapping_set gives an empty span rather than an error.
  if (level.mapping_set >= presentation.sprite_mapping_sets.size()) return {};
  return presentation.sprite_mapping_sets[level.mapping_set];
}

}  // namespace orv2::vivid

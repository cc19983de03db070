/*
 * Reads all 242 sprite lists of a bank through room_sprites_in_bank and turns each packed sprite
 * into a SpriteCell, keeping one vector per list number.
 */
#include "core/front_end/sprite_lists.hpp"

#include "core/map/room_sprites.hpp"

namespace orv2::front_end {
namespace {

constexpr std::size_t kBankLists = 242;

}  // namespace

SpriteLists SpriteLists::from_bank(std::span<const std::uint8_t> bank) {
  // The bank needs at least 2 bytes per list, 484 in all. A shorter bank yields an empty set, for
  // which cells() returns nothing for any n.
  if (bank.size() < 2 * kBankLists) return {};
  std::vector<std::vector<SpriteCell>> lists(kBankLists);
  for (std::size_t n = 0; n < kBankLists; ++n) {
    // Position (0, 0) leaves each cell's y and x as pure offsets from wherever a screen later
    // draws the list.
    for (const map::PackedSprite cell : map::room_sprites_in_bank(bank, static_cast<std::uint8_t>(n), 0, 0)) {
      lists[n].push_back({map::sprite_y(cell), map::sprite_x(cell), map::sprite_tile(cell), map::sprite_attr(cell)});
    }
  }
  return SpriteLists(std::move(lists));
}

std::span<const SpriteCell> SpriteLists::cells(std::size_t n) const {
  if (n >= lists_.size()) return {};
  return lists_[n];
}

}  // namespace orv2::front_end

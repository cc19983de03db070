// The side probe, coin cells, block bumps and the effect slots that animate them.

#include "core/bcd/bcd.hpp"
#include "core/player/cells.hpp"
#include "core/player/effect_tables.hpp"
#include "core/player/metatiles.hpp"
#include "core/player/movement.hpp"

namespace orv2::player {
namespace {

constexpr std::uint8_t kSoundCoin = 0x07;
constexpr std::uint8_t kSoundBump = 0x02;
constexpr std::uint8_t kSoundBreak = 0x01;

// Effect kinds.
enum : std::uint8_t {
  kEffectDebris = 1,       // brick broken with power, or fire brick hit by a fireball
  kEffectBrickBounce = 2,  // brick bumped while small
  kEffectBlockBounce = 3,  // coin block, block or solid block bumped
  kEffectCoin = 4,         // coin out of a coin block
  kEffectHardDebris = 5,   // hard brick broken with power
  kEffectHardBounce = 6,   // hard brick bumped while small
};

// These are the frame counts at which each effect kind writes its last cell and frees its slot.
constexpr std::uint8_t kDebrisFrames = 39;
constexpr std::uint8_t kBounceFrames = 7;
constexpr std::uint8_t kCoinFrames = 49;
constexpr std::uint8_t kDebrisTileLeft = 0x65;
constexpr std::uint8_t kDebrisTileRight = 0x66;
constexpr std::uint8_t kBlockTile = 0x42;

void add_coin(PlayerSim& p) {
  // The coin count is kept in two bcd bytes, so it goes through bcd::coins_add rather than plain
  // addition.
  const bcd::Coins c = bcd::coins_add({p.coins_low, p.coins_high}, 1);
  p.coins_low = c.low;
  p.coins_high = c.high;
}

// The effect slot's cell: the slot keeps (cell x + 16, cell y + 24).
void write_effect_cell(PlayerSim& p, const EffectSlot& e, std::uint8_t metatile) {
  const int column = ((e.x - 16) & p.dims.coord_mask) >> 4;
  if (column >= p.dims.width * 16) return;
  const auto index = cell_index(p.dims, e.x - 16, e.y - 24, true);
  if (index) set_override(p.overrides, *index, metatile);
}

void add_sprite(PlayerSim& p, const EffectSlot& e, int dx, int dy, std::uint8_t tile) {
  // y goes in the high half and x in the low, each wrapped to 16 bits. A slot at (0x130, 0x58)
  // with no offsets gives y 0x3E and x 0x120.
  const std::uint32_t position = static_cast<std::uint32_t>(u16(e.y + dy - 26)) << 16 | u16(e.x + dx - 16);
  p.effect_sprites.push_back({position, tile});
  p.effect_sprite_flag = 1;
  p.effect_tile = tile;
}

}  // namespace

SideProbe PlayerSim::probe_side(const level_docs::LayoutView& layout, std::uint16_t px) {
  // These are offsets below y, probed in order. A tall player (powered and not ducking) also
  // probes offset 4; a small one starts at 16.
  static constexpr std::array<int, 3> kHeights{4, 16, 24};
  const bool tall = power != 0 && ducking == 0;
  for (std::size_t i = tall ? 0 : 1; i < kHeights.size(); ++i) {
    const int cy = y + kHeights[i];
    const auto c = cell_at(overrides, layout, dims, px - 8, cy);
    // A cell outside the layout counts as blocking, with cell 0.
    if (!c) return {true, 0};
    if (*c < kCellFirstPlatform) return {true, *c};
    // Passable cells are still checked for coins. cy + 16 gives back cy in collect_coin_cell,
    // which subtracts 16.
    collect_coin_cell(*c, px, u16(cy + 16));
  }
  return {};
}

void PlayerSim::collect_coin_cell(std::uint8_t cell, std::uint16_t px, std::uint16_t py) {
  if (!is_coin(cell)) return;
  sound_1 = kSoundCoin;
  // The coin's cell is found again without the vertical wrap, as the console does.
  if (const auto index = cell_index(dims, px - 8, py - 16, false)) {
    // Each coin kind is emptied to its own empty cell: kCellCoin to kCellEmpty, any other coin to
    // kCellEmptyDark.
    set_override(overrides, *index, cell == kCellCoin ? kCellEmpty : kCellEmptyDark);
  }
  add_coin(*this);
}

void PlayerSim::collect_coin(bool object_on_block) {
  // Only a coin armed by a coin-block bump is paid, and only once. With an object on the block,
  // the coin is withheld and coin_result is set to 0xFF.
  if (coin_pending != 1) return;
  coin_pending = 0;
  coin_result = object_on_block ? 0xFF : 0;
  if (object_on_block) return;
  add_coin(*this);
  sound_1 = kSoundCoin;
  start_effect(*this, kEffectCoin, static_cast<std::uint16_t>(probe_x), static_cast<std::uint16_t>(probe_y));
}

void PlayerSim::bump_block(std::uint8_t cell) {
  // block_bounce stays 0 for cells that do not bump, and ends 0xFF for any that do.
  block_bounce = 0;
  std::uint8_t kind = 0;
  switch (cell) {
    case kCellBrick:
      kind = power == 0 ? kEffectBrickBounce : kEffectDebris;
      if (kind == kEffectDebris) sound_3 = kSoundBreak;
      break;
    case kCellCoinBlock:
      block_bounce = 0xFF;
      kind = kEffectBlockBounce;
      coin_pending = 1;
      break;
    case kCellBlock:
    case kCellSolidBlock:
      kind = kEffectBlockBounce;
      break;
    case kCellHardBrick:
      kind = power == 0 ? kEffectHardBounce : kEffectHardDebris;
      if (kind == kEffectHardDebris) sound_3 = kSoundBreak;
      break;
    default:
      return;
  }
  sound_1 = kSoundBump;
  const int px = static_cast<std::uint16_t>(probe_x);
  const int py = static_cast<std::uint16_t>(probe_y);
  // Without a free slot the block stays as it is and the objects on it are not told.
  if (start_effect(*this, kind, px, py)) {
    coin_result = 0;
    bump_1 = {1, probe_y, probe_x};
  }
  block_bounce = 0xFF;
}

void PlayerSim::step_effects() {
  // Sprites are rebuilt from scratch each call, so only live slots draw this frame.
  effect_sprite_flag = 0;
  effect_sprites.clear();
  for (EffectSlot& e : effects) {
    if (e.kind == 0) continue;
    // c is the frame before this step and d the frame after. start_effect sets frame 1, so c == 1
    // on the first step.
    const std::uint8_t c = e.frame;
    const std::uint8_t d = u8(c + 1);
    e.frame = d;
    switch (e.kind) {
      case kEffectDebris:
      case kEffectHardDebris: {
        const std::uint8_t left = e.kind == kEffectDebris ? kCellEmpty : kCellEmptyDark;
        if (c == 1) {
          // The first step clears the cell at once; the second write, at frame 39, comes with
          // freeing the slot.
          write_effect_cell(*this, e, left);
        } else if (c == kDebrisFrames) {
          write_effect_cell(*this, e, left);
          e.kind = 0;
        } else if (d < kDebrisArc.size()) {
          // Two pieces fly apart by d pixels to each side, at the arc height of that frame.
          add_sprite(*this, e, -d, kDebrisArc[d], kDebrisTileLeft);
          add_sprite(*this, e, d, kDebrisArc[d], kDebrisTileRight);
        }
        break;
      }
      case kEffectCoin:
        if (c == kCoinFrames) {
          e.kind = 0;
        } else if (d / 2 < kCoinArc.size()) {
          // The arc advances every second frame, and the picture cycles through four tiles,
          // changing every fourth frame.
          add_sprite(*this, e, 0, kCoinArc[d / 2], kCoinTiles[(d >> 2) & 3]);
        }
        break;
      case kEffectBrickBounce:
      case kEffectBlockBounce:
      case kEffectHardBounce:
        if (c == 1) {
          // During the bounce the cell reads as kCellBumping. On frame 7 it becomes its final
          // cell, so a bumped coin block, plain block or solid block ends as a used block.
          write_effect_cell(*this, e, kCellBumping);
        } else if (c == kBounceFrames) {
          const std::uint8_t final_cell = e.kind == kEffectBrickBounce   ? kCellBrick
                                          : e.kind == kEffectBlockBounce ? kCellUsedBlock
                                                                         : kCellHardBrick;
          write_effect_cell(*this, e, final_cell);
          e.kind = 0;
        } else if (d < kBlockBounce.size()) {
          add_sprite(*this, e, 0, kBlockBounce[d], kBlockTile);
        }
        break;
      default:
        e.kind = 0;
        break;
    }
  }
}

bool start_effect(PlayerSim& p, std::uint8_t kind, int px, int py) {
  for (EffectSlot& e : p.effects) {
    // The first free slot is taken; when all slots are busy, nothing starts and the call returns
    // false.
    if (e.kind != 0) continue;
    e = EffectSlot{};
    e.kind = kind;
    e.frame = 1;
    // The position is snapped to the cell: px 0x133 and py 0x57 give x 0x13B & 0xFFF0 = 0x130 and
    // y 0x50 | 8 = 0x58.
    e.y = u16((py & 0xFFF0) | 8);
    e.x = u16((px + 8) & 0xFFF0);
    return true;
  }
  return false;
}

}  // namespace orv2::player

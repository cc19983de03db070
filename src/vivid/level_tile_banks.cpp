/*
 * Builds a colour level frame's two tile banks and decodes their tiles on demand. level_tile_state
 * reads the live level into spans. vivid_level_tile_banks puts the player block before the colour
 * tile data in bank 0. When colour, live and starting data have equal lengths, it gives recognised
 * transfers and animation frames their colour bytes, and other changed slots their monochrome
 * bytes. It then builds bank 1 and applies arena patches. The per-slot `done` flags pass slot
 * ownership between these steps. DecodedTiles keeps decoded tiles and samples per slot until reset
 * is called with new banks.
 */
#include "vivid/level_tile_banks.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace orv2::vivid {
namespace {

// One tile: eight rows of two bit-plane bytes.
constexpr std::size_t kSlotBytes = 16;
constexpr std::size_t kSwapBackgroundDestination = 0xA00;  // console 0x9200
constexpr std::size_t kSwapObjectDestination = 0x300;      // console 0x8B00
constexpr std::size_t kExtraTilesDestination = 0x680;      // console 0x8E80
// Cartridge location used to look up the extra tiles' colour twin through bank_slice.
constexpr std::uint8_t kExtraTilesBank = 7;
constexpr std::uint16_t kExtraTilesAddress = 0x7800;
// The animation rewrites four slots, 160..163.
constexpr std::size_t kAnimTarget = 0xA00;
constexpr std::size_t kAnimBytes = 64;
// Sets start 256 bytes apart while a set spans 16 frames of 64 bytes, so set s, frame f reads the
// same bytes as set 0, frame f + 4s; set 1, frame 15 reads block 19.
constexpr std::size_t kAnimSetBytes = 256;
constexpr std::size_t kAnimFrames = 16;
constexpr std::size_t kAnimFirstSlot = kAnimTarget / kSlotBytes;
// The player power at which bank 0 starts with tiles_b instead of tiles_a.
constexpr std::uint8_t kSecondPlayerBlockPower = 3;

bool slot_equal(std::span<const std::uint8_t> a, std::size_t a_offset, std::span<const std::uint8_t> b,
                std::size_t b_offset) {
  // Callers must make sure both offsets leave 16 bytes in their spans.
  return std::memcmp(a.data() + a_offset, b.data() + b_offset, kSlotBytes) == 0;
}

void copy_if_fits(std::vector<std::uint8_t>& bank, std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  // Written as a subtraction so that a large offset cannot overflow; a copy that does not fit is
  // skipped entirely.
  if (offset > bank.size() || bank.size() - offset < bytes.size()) return;
  std::copy(bytes.begin(), bytes.end(), bank.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The transfers whose monochrome bytes the live data shows, in their colour form.
void apply_transfers(const LevelTileState& state, const Presentation& presentation, std::span<std::uint8_t> data,
                     std::vector<std::uint8_t>& done, std::vector<TransferRange>& candidates) {
  const std::size_t slots = state.live.size() / kSlotBytes;
  // The candidate list is rebuilt into the reused vector.
  transfer_candidates_into(state, candidates);
  for (const TransferRange& candidate : candidates) {
    const std::size_t first = candidate.destination / kSlotBytes;
    // A source length that is not a multiple of 16 drops its partial last slot.
    const std::size_t count = candidate.source.size() / kSlotBytes;
    std::size_t matching = 0;
    bool shows_change = false;
    for (std::size_t i = first; i < first + count && i < slots; ++i) {
      if (!slot_equal(state.live, i * kSlotBytes, candidate.source, (i - first) * kSlotBytes)) continue;
      ++matching;
      shows_change = shows_change || !slot_equal(state.live, i * kSlotBytes, state.initial, i * kSlotBytes);
    }
    // A candidate counts only when at least three quarters of its slots match and one matching
    // slot differs from the starting data. For example, 3 of 4 gives 12 >= 12 and is accepted,
    // while 2 of 4 gives 8 < 12 and is rejected. Slots past the data's end still count in `count`.
    if (matching == 0 || 4 * matching < 3 * count || !shows_change) continue;
    const auto colour = presentation.bank_slice(candidate.bank, candidate.address, candidate.source.size());
    // Without colour bytes the slots stay not done and get their monochrome bytes later.
    if (!colour) continue;
    for (std::size_t i = first; i < first + count && i < slots; ++i) {
      // A slot claimed by a longer or earlier-listed candidate keeps its bytes. A non-matching
      // slot falls through to the monochrome pass.
      if (done[i] != 0) continue;
      if (!slot_equal(state.live, i * kSlotBytes, candidate.source, (i - first) * kSlotBytes)) continue;
      std::memcpy(data.data() + i * kSlotBytes, colour->data() + (i - first) * kSlotBytes, kSlotBytes);
      done[i] = 1;
    }
  }
}

void apply_animated_tiles(const LevelTileState& state, const Presentation& presentation,
                          std::span<std::uint8_t> data, std::vector<std::uint8_t>& done) {
  // Nothing happens when animation is off or the data cannot hold the four animated slots.
  if (state.anim_enabled == 0 || state.live.size() < kAnimTarget + kAnimBytes) return;
  // Counter 0 shows frame 15: the byte wraps before the remainder is taken.
  const auto expected = static_cast<std::size_t>(static_cast<std::uint8_t>(state.anim_counter - 1) % kAnimFrames);
  // Only the two low bits of the set count; set 5 acts as set 1.
  const std::size_t set = state.anim_set % 4u;
  const auto shown = state.live.subspan(kAnimTarget, kAnimBytes);
  const auto matches = [&](std::size_t frame) -> std::optional<std::size_t> {
    const std::size_t at = set * kAnimSetBytes + frame * kAnimBytes;
    if (at + kAnimBytes > state.anim_frames.size()) return std::nullopt;
    if (!std::ranges::equal(state.anim_frames.subspan(at, kAnimBytes), shown)) return std::nullopt;
    return at;
  };
  // The expected frame is tried first, then frames 0..15 in order. For example, counter 9 expects
  // frame 8 but still finds a shown frame 2.
  std::optional<std::size_t> found = matches(expected);
  for (std::size_t frame = 0; !found && frame < kAnimFrames; ++frame) found = matches(frame);
  // Colour frames come from the same offset in palette_blocks.
  if (!found || *found + kAnimBytes > presentation.palette_blocks.size()) return;
  std::memcpy(data.data() + kAnimTarget, presentation.palette_blocks.data() + *found, kAnimBytes);
  // This write ignores `done`, so it replaces any transfer on these slots. It then marks the slots
  // so the monochrome pass leaves them alone.
  std::fill_n(done.begin() + kAnimFirstSlot, kAnimBytes / kSlotBytes, std::uint8_t{1});
}

}  // namespace

LevelTileState level_tile_state(const level::LevelContext& level) {
  // The spans view the level's own storage, so the state is valid only while `level` is alive and
  // unchanged.
  LevelTileState state;
  state.initial = level.kept_background;
  state.live = level.working_background;
  state.swaps = level.scenes.tilesets.entries;
  state.extra_tiles = level.scenes.tilesets.extra_8e80;
  state.transfers = level.scenes.scripts.transfers().blocks;
  state.anim_frames = level.tile_anim_source;
  // The live animation copies row (value - 1) & 15 at its phase 0..3.
  state.anim_enabled = level.player.tile_anim_value;
  // For example, value 1 gives set 0.
  state.anim_set = static_cast<std::uint8_t>((level.player.tile_anim_value - 1) & 0x0F);
  // Counter is phase + 1, so the counter - 1 that apply_animated_tiles expects is the phase
  // itself.
  state.anim_counter = static_cast<std::uint8_t>(level.tile_anim.phase + 1);
  state.second_player_block = level.player.power == kSecondPlayerBlockPower;
  return state;
}

std::vector<TransferRange> transfer_candidates(const LevelTileState& state) {
  std::vector<TransferRange> candidates;
  // Returns a fresh vector for callers that keep no working list.
  transfer_candidates_into(state, candidates);
  return candidates;
}

void transfer_candidates_into(const LevelTileState& state, std::vector<TransferRange>& candidates) {
  candidates.clear();
  for (const scene::TilesetEntry& swap : state.swaps) {
    // Each swap gives two candidates, background and object, and each scene block two, because a
    // block may land at either destination.
    candidates.push_back({swap.bg_tiles, kSwapBackgroundDestination, swap.bg_bank, swap.bg_addr});
    candidates.push_back({swap.obj_tiles, kSwapObjectDestination, swap.obj_bank, swap.obj_addr});
  }
  candidates.push_back({state.extra_tiles, kExtraTilesDestination, kExtraTilesBank, kExtraTilesAddress});
  for (const scene::SceneTransferBlock& block : state.transfers) {
    candidates.push_back({block.bytes, kSwapBackgroundDestination, block.bank, block.address});
    candidates.push_back({block.bytes, kSwapObjectDestination, block.bank, block.address});
  }
  // Longest first, so longer transfers claim slots before shorter ones; equal lengths keep their
  // listing order, and the first listed wins.
  std::ranges::stable_sort(candidates, std::greater<>{}, [](const TransferRange& r) { return r.source.size(); });
}

void vivid_level_tile_banks(const LevelTileState& state, const Presentation& presentation,
                            const LevelPresentation& level, const PlayerGraphics& player, const ArenaRecord* arena,
                            const AttrMap* entry, VividTileBanks& out) {
  const std::vector<std::uint8_t>& player_block = state.second_player_block ? player.tiles_b : player.tiles_a;
  out.bank0.assign(player_block.begin(), player_block.end());
  out.bank0.insert(out.bank0.end(), level.tiles.begin(), level.tiles.end());
  // Taken after both insertions, so growing bank0 cannot invalidate it; it views the level part
  // after the player block.
  const std::span<std::uint8_t> data(out.bank0.data() + player_block.size(), level.tiles.size());

  // Slots are compared at the same offset in all three, so a length mismatch leaves the colour
  // tiles as they are.
  if (level.tiles.size() == state.live.size() && level.tiles.size() == state.initial.size()) {
    std::vector<std::uint8_t>& done = out.done;
    done.assign(state.live.size() / kSlotBytes, 0);
    // Transfers are searched only when something changed; animated tiles are checked even when
    // live equals initial.
    if (!std::ranges::equal(state.live, state.initial)) apply_transfers(state, presentation, data, done, out.candidates);
    apply_animated_tiles(state, presentation, data, done);
    // A change without a colour counterpart still shows, in its monochrome bytes.
    for (std::size_t i = 0; i < done.size(); ++i) {
      if (done[i] == 0 && !slot_equal(state.live, i * kSlotBytes, state.initial, i * kSlotBytes)) {
        std::memcpy(data.data() + i * kSlotBytes, state.live.data() + i * kSlotBytes, kSlotBytes);
      }
    }
  }

  out.bank1.assign(player.tiles_shared.begin(), player.tiles_shared.end());
  out.bank1.insert(out.bank1.end(), level.tiles_bank1.begin(), level.tiles_bank1.end());

  // Patches come last and override transfers. Offsets count from the bank's start, player tiles
  // included.
  if (arena != nullptr) copy_if_fits(out.bank1, arena->tiles, arena->tile_offset);
  if (entry != nullptr) {
    for (const TilePiece& piece : entry->pieces) copy_if_fits(out.bank0, piece.bytes, piece.tile_offset);
  }
}

void DecodedTiles::reset(const VividTileBanks& banks) {
  // decoded_ and sample_attr_ are cleared, while tiles_ and samples_ are only resized because
  // those flags guard them. A -1 never equals an 8-bit attribute, so the first samples call always
  // builds.
  banks_ = banks.view();
  bank0_slots_ = banks.bank0.size() / kSlotBytes;
  const std::size_t slots = bank0_slots_ + banks.bank1.size() / kSlotBytes;
  tiles_.resize(slots);
  decoded_.assign(slots, 0);
  samples_.resize(slots);
  sample_attr_.assign(slots, -1);
}

std::size_t DecodedTiles::slot_of(std::uint8_t attr, std::size_t offset) const {
  // Bank 1 slots are numbered after bank 0's; with a 0x1000-byte bank 0, bank 1 offset 0x20 is
  // slot 258.
  return (video::vqx_attr_bank(attr) != 0 ? bank0_slots_ : 0) + offset / kSlotBytes;
}

std::expected<const DecodedTiles::Samples*, video::VqxError> DecodedTiles::samples(std::uint8_t attr,
                                                                                   std::size_t offset) {
  // tile() checks bounds first, so the slot below is in range.
  auto decoded = tile(attr, offset);
  if (!decoded) return std::unexpected(decoded.error());
  const std::size_t slot = slot_of(attr, offset);
  Samples& out = samples_[slot];
  // Samples are rebuilt only when the attribute differs from the cached one, so alternating
  // attributes on one tile rebuild each time.
  if (sample_attr_[slot] != attr) {
    const auto flag = static_cast<std::uint8_t>(video::vqx_attr_priority(attr) ? 1 : 0);
    const std::uint8_t palette = video::vqx_attr_palette(attr);
    const bool flip_x = video::vqx_attr_flip_x(attr);
    const bool flip_y = video::vqx_attr_flip_y(attr);
    for (std::size_t y = 0; y < 8; ++y) {
      for (std::size_t x = 0; x < 8; ++x) {
        // Flips read the mirrored source pixel.
        const std::uint8_t colour = (**decoded)[8 * (flip_y ? 7 - y : y) + (flip_x ? 7 - x : x)];
        out[8 * y + x] = {flag, colour, palette};
      }
    }
    sample_attr_[slot] = attr;
  }
  return &out;
}

std::expected<const DecodedTiles::Tile*, video::VqxError> DecodedTiles::tile(std::uint8_t attr, std::size_t offset) {
  const bool second = video::vqx_attr_bank(attr) != 0;
  const std::span<const std::uint8_t> bank = second ? banks_.bank1 : banks_.bank0;
  // The offset must be slot-aligned with all 16 bytes inside the bank; the subtraction avoids
  // overflow.
  if (offset % kSlotBytes != 0 || offset > bank.size() || bank.size() - offset < kSlotBytes) {
    return std::unexpected(video::VqxError::tile_bounds());
  }
  const std::size_t slot = slot_of(attr, offset);
  Tile& tile = tiles_[slot];
  // Each slot is decoded at most once between resets.
  if (decoded_[slot] == 0) {
    for (std::size_t y = 0; y < 8; ++y) {
      const std::uint8_t low = bank[offset + 2 * y];
      const std::uint8_t high = bank[offset + 2 * y + 1];
      for (std::size_t x = 0; x < 8; ++x) {
        // Same plane decoding as the status bar: low byte bit 0, high byte bit 1, leftmost pixel
        // in bit 7.
        tile[8 * y + x] = static_cast<std::uint8_t>(((low >> (7 - x)) & 1) | (((high >> (7 - x)) & 1) << 1));
      }
    }
    decoded_[slot] = 1;
  }
  return &tile;
}

}  // namespace orv2::vivid

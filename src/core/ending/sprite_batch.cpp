// The ending's sprite groups: which sprite lists each group kind draws where, and the rule by
// which a group replaces the display's sprite entries.

#include <algorithm>
#include <array>

#include "core/ending/ending_scene.hpp"

namespace orv2::ending {
namespace {

// The figure's animation runs through three lists of 16 frames each.
constexpr std::uint8_t kCycleLength = 48;
constexpr std::uint8_t kCycleFramesPerList = 16;
// Group kinds.
constexpr std::uint8_t kFigureWalking = 1;
constexpr std::uint8_t kFigureWithGround = 2;
constexpr std::uint8_t kGroundOnly = 3;
constexpr std::uint8_t kWaving = 4;
// First lists of the figure animations of kinds 1 and 2, and the list below the figure.
constexpr std::uint8_t kWalkingLists = 229;
constexpr std::uint8_t kStandingLists = 232;
constexpr std::uint8_t kGroundList = 235;
// Kind 4 steps through these lists every four frames.
constexpr std::array<std::uint8_t, 8> kWavingLists{235, 236, 237, 238, 239, 236, 237, 238};
// Kind 1 draws over the background with the second object palette.
constexpr std::uint8_t kWalkingAttributes = 0x90;
// Where the groups stand.
constexpr std::uint8_t kFigureX = 84;
constexpr std::uint8_t kGroundX = 79;
constexpr std::uint8_t kGroundBelowFigure = 52;
constexpr std::uint8_t kWavingY = 96;
// Kind 4 asks for this wave effect on odd frames.
constexpr std::uint8_t kWavingSound = 24;

std::uint8_t next_cycle(std::uint8_t cycle) {
  const auto next = static_cast<std::uint8_t>(cycle + 1);
  return next == kCycleLength ? 0 : next;
}

// The entries a group builds; those past 40 are only counted.
struct BatchEntries {
  std::array<video::OamEntry, kEndingSprites> entries{};
  std::size_t total = 0;

  void add(const video::OamEntry& entry) {
    if (total < entries.size()) entries[total] = entry;
    ++total;
  }
};

// Sprite list `n` at (y, x): each cell (y offset, x offset, tile, attr) becomes the entry
// (y + y offset, x + x offset, tile, attr | extra), positions wrapping at 256. A list number
// beyond the lists adds nothing.
void pack_oam_entries(SpriteLists lists, std::uint8_t n, std::uint8_t y, std::uint8_t x, std::uint8_t extra,
                      BatchEntries& out) {
  if (n >= lists.size()) return;
  for (const level_docs::MappingEntry& cell : lists[n]) {
    out.add({static_cast<std::uint8_t>(y + cell.y), static_cast<std::uint8_t>(x + cell.x), cell.tile,
             static_cast<std::uint8_t>(cell.attr | extra)});
  }
}

BatchEntries build_batch(const SpriteBatchRecord& record, SpriteLists lists) {
  BatchEntries out;
  const auto ground_y = static_cast<std::uint8_t>(record.batch_y + kGroundBelowFigure);
  switch (record.kind) {
    case kFigureWalking: {
      const std::uint8_t cycle = next_cycle(record.cycle);
      pack_oam_entries(lists, static_cast<std::uint8_t>(kWalkingLists + cycle / kCycleFramesPerList),
                       record.batch_y, kFigureX, kWalkingAttributes, out);
      break;
    }
    case kFigureWithGround: {
      const std::uint8_t cycle = next_cycle(record.cycle);
      pack_oam_entries(lists, static_cast<std::uint8_t>(kStandingLists + cycle / kCycleFramesPerList),
                       record.batch_y, kFigureX, 0, out);
      pack_oam_entries(lists, kGroundList, ground_y, kGroundX, 0, out);
      break;
    }
    case kGroundOnly:
      pack_oam_entries(lists, kGroundList, ground_y, kGroundX, 0, out);
      break;
    case kWaving:
      pack_oam_entries(lists, kWavingLists[(record.frame / 4) & 7], kWavingY, kGroundX, 0, out);
      break;
    default:
      break;
  }
  return out;
}

}  // namespace

void EndingScene::sprite_batch(std::uint8_t kind, SpriteLists lists, EndingDisplay& display) {
  batch = {kind, frame, cycle, display.batch_y};
  if (kind == kFigureWalking || kind == kFigureWithGround) cycle = next_cycle(cycle);
  if (kind == kWaving && (frame & 1) != 0) sounds.wave = kWavingSound;
  if (lists.empty()) {
    display.clear_sprites();
    return;
  }
  const BatchEntries built = build_batch(batch, lists);
  // A group of more than 40 entries leaves the display as it was.
  if (built.total > kEndingSprites) return;
  const auto old_count =
      static_cast<std::size_t>(std::min<std::uint64_t>(display.sprite_count, kEndingSprites));
  std::copy_n(built.entries.begin(), built.total, display.sprites.begin());
  if (old_count > built.total) {
    std::fill(display.sprites.begin() + static_cast<std::ptrdiff_t>(built.total),
              display.sprites.begin() + static_cast<std::ptrdiff_t>(old_count), video::OamEntry{});
  }
  display.sprite_count = built.total;
}

std::vector<video::OamEntry> EndingScene::render_sprites(SpriteLists lists) const {
  const BatchEntries built = build_batch(batch, lists);
  const std::size_t kept = std::min(built.total, built.entries.size());
  return {built.entries.begin(), built.entries.begin() + static_cast<std::ptrdiff_t>(kept)};
}

}  // namespace orv2::ending

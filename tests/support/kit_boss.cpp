#include "tests/support/kit_boss.hpp"

#include <array>
#include <numeric>

#include "core/level_docs/level_layout.hpp"
#include "tests/support/kit_tiles.hpp"

namespace orv2::test {
namespace {

namespace b = kit_boss;
namespace c = kit_cells;

constexpr std::size_t kColumns = 256;
constexpr std::size_t kRoomLastColumn = 25;  // the room's screen shows columns 16..25

// Room behaviours (the room's head object is anim 1, its helper anim 2; a beaten boss becomes
// anim 3).
constexpr std::uint32_t kInertKey = 0x58100;
constexpr std::uint32_t kChargingBossKey = 0x93A7;  // drops in, then goes out and back in turn
constexpr std::uint32_t kBeatenFallKey = 0x9323;
constexpr std::size_t kRoomAnims = 32;

// Room sprites: the boss's pictures are sprites 0..5 (0 pressed flat by a stomp, 1 beaten,
// 2..5 the two faces it alternates); the final room's are drawn by add_kit_final_room; anything
// else draws nothing.
constexpr std::size_t kRoomSprites = 128;
constexpr std::uint8_t kStompedSprite = 0;
constexpr std::uint8_t kBeatenSprite = 1;
constexpr std::uint8_t kLastBossSprite = 5;

// The boss drops from its place (y 124) twelve steps deep, 93 pixels under the floor: its climb
// of 93 pixels then ends standing on the floor. The final boss's short hop falls over the first
// fifteen steps, which therefore add up to the 24 pixels it rose (the three after the drop go
// back up, modulo 256). The fall after a defeat reads on, to entry 21.
// clang-format off
constexpr std::array<std::uint8_t, 22> kFallSteps = {
    9, 9, 9, 9, 9, 9, 10, 10, 10, 10, 10, 9,  // the drop
    0xE1, 0xE1, 0xE5,                         // back up by 89
    4, 4, 4, 4, 4, 4, 4};
// clang-format on
constexpr int kShortHopRise = 24;
static_assert(std::accumulate(kFallSteps.begin(), kFallSteps.begin() + 15, 0) % 256 == kShortHopRise);
constexpr std::uint8_t kRoomHeadY = 0x7C;
constexpr std::uint8_t kClimb = 93;
static_assert(kRoomHeadY + std::accumulate(kFallSteps.begin(), kFallSteps.begin() + 12, 0) ==
              b::kFloorY + kClimb);
constexpr std::size_t kSweepSteps = 105;  // its sideways steps, all 0: it keeps to the middle

// Sky down to the top of the second screen's stone in the columns past the final room, where
// the player walks on after its boss: the walk jumps off the room's edge and drops onto that
// stone, deep enough to end it.
constexpr std::size_t kDropFirstColumn = kRoomLastColumn + 1;
constexpr std::size_t kDropLastColumn = 63;

// One screen of ground and the room's, under sky with a few clouds; stone elsewhere.
assets::Bytes room_level_layout(std::uint8_t ground_row) {
  assets::Bytes cells(level_docs::kFileLayoutBytes, c::kStone);
  const auto set = [&cells](std::size_t column, std::size_t row, std::uint8_t id) {
    cells.at(row * kColumns + column) = id;
  };
  for (std::size_t row = 0; row < ground_row; ++row) {
    for (std::size_t column = 1; column <= kRoomLastColumn; ++column) set(column, row, c::kSky);
  }
  for (const auto& [column, row] : std::to_array<std::pair<int, int>>({{4, 9}, {11, 8}, {19, 9}, {23, 8}})) {
    set(column, row, c::kCloud);
  }
  for (std::size_t column = 0; column <= kRoomLastColumn; ++column) {
    set(column, ground_row, c::kGroundTop);
    for (std::size_t row = ground_row + 1u; row < 16; ++row) set(column, row, c::kGround);
  }
  return cells;
}

}  // namespace

assets::Bytes kit_boss_layout() {
  return room_level_layout(b::kGroundRow);
}

assets::Bytes kit_final_room_layout() {
  assets::Bytes cells = room_level_layout(kit_final_room::kGroundRow);
  for (std::size_t row = 0; row < 16; ++row) {
    for (std::size_t column = kDropFirstColumn; column <= kDropLastColumn; ++column) {
      cells.at(row * kColumns + column) = c::kSky;
    }
  }
  return cells;
}

level_docs::BossSpriteRecord kit_room_picture(std::uint8_t first, int rows) {
  level_docs::BossSpriteRecord record;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < 4; ++column) {
      record.push_back(static_cast<std::uint8_t>(-8 * rows + 8 * row));
      record.push_back(static_cast<std::uint8_t>(-16 + 8 * column));
      record.push_back(static_cast<std::uint8_t>(first + 4 * row + column));
      record.push_back(0x00);
    }
  }
  record.push_back(level_docs::kBossRecordEnd);
  return record;
}

void add_kit_boss_room(level_docs::ObjectTables& t) {
  namespace s = kit_sprites;
  t.boss_anim_handlers.assign(kRoomAnims, kInertKey);
  t.boss_anim_handlers[1] = kChargingBossKey;
  t.boss_anim_handlers[3] = kBeatenFallKey;

  t.boss_oam_lists.assign(kRoomSprites, {level_docs::kBossRecordEnd});
  t.boss_oam_lists[kStompedSprite] = kit_room_picture(s::kBossHurt, 3);
  t.boss_oam_lists[kBeatenSprite] = kit_room_picture(s::kBossHurt, 3);
  for (std::uint8_t sprite = 2; sprite <= kLastBossSprite; ++sprite) {
    t.boss_oam_lists[sprite] = kit_room_picture(sprite % 2 == 0 ? s::kBossOpen : s::kBossShut, 3);
  }
  // The boss's box is its picture; the other sprites have an empty one (the final room adds
  // its own).
  t.draw_records = {{-24, 0, -16, 16}, {0, 0, 0, 0}};
  t.draw_index.assign(kRoomSprites, 1);
  for (std::size_t sprite = 0; sprite <= kLastBossSprite; ++sprite) t.draw_index[sprite] = 0;

  t.boss_picker_profile.assign(kFallSteps.begin(), kFallSteps.end());
  t.boss_picker_profile_15 = t.boss_picker_profile;
  t.boss_sweep_profile.assign(kSweepSteps, 0);
}

namespace {

// The final room (room 6): the king is anim 20, a helper anim 21; the king's children are the
// flame that starts the fight (anim 25), what he throws (anim 27) and what he leaves behind
// when beaten (anim 28).
constexpr std::uint32_t kKingKey = 0xAD93;
constexpr std::uint32_t kDroppingFlameKey = 0xAB30;  // picture 0x70
constexpr std::uint8_t kKingAnim = 20;
constexpr std::uint8_t kFlameAnim = 25;
constexpr std::uint8_t kFlameSprite = 0x70;
// The king's pictures lie in 0x50..0x6F and 0x72..0x7F, but for the helper's 0x60; 0x52 is
// his stomped one, 0x63 and 0x64 beaten.
constexpr std::uint8_t kFirstKingSprite = 0x50;
constexpr std::uint8_t kLastKingSprite = 0x7F;
constexpr std::uint8_t kStompedKingSprite = 0x52;
constexpr std::uint8_t kHelperSprite = 0x60;

}  // namespace

void add_kit_final_room(level_docs::ObjectTables& t) {
  namespace s = kit_sprites;
  t.boss_anim_handlers.at(kKingAnim) = kKingKey;
  t.boss_anim_handlers.at(kFlameAnim) = kDroppingFlameKey;
  const auto king_box = static_cast<std::uint16_t>(t.draw_records.size());
  t.draw_records.push_back({-32, 0, -12, 12});
  for (std::size_t sprite = kFirstKingSprite; sprite <= kLastKingSprite; ++sprite) {
    if (sprite == kFlameSprite || sprite == kFlameSprite + 1u || sprite == kHelperSprite) continue;
    const bool hurt = sprite == kStompedKingSprite || sprite == 0x63 || sprite == 0x64;
    t.boss_oam_lists.at(sprite) = kit_room_picture(hurt ? s::kKingHurt : s::kKingStand, 4);
    t.draw_index.at(sprite) = king_box;
  }
  t.boss_oam_lists.at(kFlameSprite) = {0xF8, 0xFC, s::kFireball, 0x00, level_docs::kBossRecordEnd};
}

}  // namespace orv2::test

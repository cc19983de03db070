#include "tests/support/kit_objects.hpp"

#include <array>
#include <utility>
#include <vector>

#include "tests/support/kit_boss.hpp"
#include "tests/support/kit_tiles.hpp"
#include "tests/support/level_docs.hpp"

namespace orv2::test {
namespace {

using level_docs::MappingEntry;
using level_docs::SpriteMapping;

// Behaviour keys the engine runs.
constexpr std::uint32_t kInertKey = 0x58100;
constexpr std::uint32_t kTimedVanishKey = 0x59BE1;
constexpr std::uint32_t kCountedVanishKey = 0x582A9;
constexpr std::uint32_t kWalkerKey = 0x59763;
constexpr std::uint32_t kHopperKey = 0x58848;
constexpr std::uint32_t kWaveFlierKey = 0x59AAD;
constexpr std::uint32_t kFastWalkerKey = 0x59B1F;
constexpr std::uint32_t kEmergingPickupKey = 0x58758;

// Object sprite numbers: the behaviours' own picture numbers where they set them.
constexpr std::uint8_t kWalkerSprite = 0x04;      // the walk cycle uses 0x04..0x06
constexpr std::uint8_t kFastWalkerSprite = 0x0A;  // toggles with 0x0B
constexpr std::uint8_t kFlierSprite = 0x0C;       // toggles with 0x0D
constexpr std::uint8_t kHopperFalling = 0x34;     // the hopper's pictures lie in 0x30..0x3F;
constexpr std::uint8_t kHopperRising = 0x38;      // 0x38 and up are the stretched ones
constexpr std::uint8_t kGrowSprite = 0x19;
constexpr std::uint8_t kFireSprite = 0x1A;
constexpr std::size_t kSprites = 256;
constexpr std::size_t kAnims = 0x20;
constexpr std::size_t kPlayerFrames = 242;

constexpr std::uint8_t kFlipX = 0x20;

// A 16 x 16 object picture of four tiles, its origin at the middle of its bottom edge.
SpriteMapping object_picture(std::uint8_t first) {
  return {{-16, -8, first, 0},
          {-16, 0, static_cast<std::uint8_t>(first + 1), 0},
          {-8, -8, static_cast<std::uint8_t>(first + 2), 0},
          {-8, 0, static_cast<std::uint8_t>(first + 3), 0}};
}

// A player picture of `rows` rows of two tiles whose bottom row ends on the player's floor line
// (cell y 10 draws at player y + 20); facing left mirrors it.
SpriteMapping player_picture(std::uint8_t first, int rows, bool left, std::uint8_t attr = 0) {
  SpriteMapping cells;
  for (int r = 0; r < rows; ++r) {
    const auto tile_left = static_cast<std::uint8_t>(first + 2 * r);
    const auto tile_right = static_cast<std::uint8_t>(first + 2 * r + 1);
    const auto y = static_cast<std::int8_t>(10 - 8 * (rows - 1 - r));
    if (left) {
      cells.push_back({y, -8, tile_right, static_cast<std::uint8_t>(attr | kFlipX)});
      cells.push_back({y, 0, tile_left, static_cast<std::uint8_t>(attr | kFlipX)});
    } else {
      cells.push_back({y, -8, tile_left, attr});
      cells.push_back({y, 0, tile_right, attr});
    }
  }
  return cells;
}

// The pictures of the 22 poses (stand, walk, jump, skid, duck, pipe, pound, swim), small or
// large.
std::array<SpriteMapping, 22> pose_pictures(bool large, std::uint8_t attr) {
  namespace s = kit_sprites;
  const int rows = large ? 4 : 2;
  const std::uint8_t stand = large ? s::kLargeStand : s::kSmallStand;
  const std::uint8_t walk1 = large ? s::kLargeWalk1 : s::kSmallWalk1;
  const std::uint8_t walk2 = large ? s::kLargeWalk2 : s::kSmallWalk2;
  const std::uint8_t jump = large ? s::kLargeJump : s::kSmallJump;
  const auto pic = [&](std::uint8_t first, bool left) { return player_picture(first, rows, left, attr); };
  return {pic(stand, false), pic(walk1, false), pic(walk2, false), pic(walk1, false), pic(stand, true),
          pic(walk1, true),  pic(walk2, true),  pic(walk1, true),  pic(jump, false),  pic(jump, true),
          pic(jump, false),  pic(jump, true),   pic(walk2, false), pic(walk2, true),  pic(walk2, false),
          pic(walk2, true),  pic(stand, false), pic(jump, false),  pic(jump, false),  pic(walk1, false),
          pic(jump, true),   pic(walk1, true)};
}

void place_poses(std::vector<SpriteMapping>& frames, std::size_t first, bool large, std::uint8_t attr) {
  const auto poses = pose_pictures(large, attr);
  for (std::size_t p = 0; p < poses.size() && first + p < frames.size(); ++p) frames[first + p] = poses[p];
}

std::vector<SpriteMapping> player_frames() {
  namespace s = kit_sprites;
  std::vector<SpriteMapping> frames(kPlayerFrames, player_picture(s::kSmallStand, 2, false));
  place_poses(frames, 0, true, 0);                // large
  place_poses(frames, 32, false, 0);              // small, and the blinking of a hurt player
  place_poses(frames, 69, true, 0);               // ears, and floating on them
  place_poses(frames, 95, true, 0);
  place_poses(frames, 112, true, 0);  // fire, and throwing
  place_poses(frames, 144, true, 0);
  // Effects, which the player's table draws too: the bumped block, debris, the block coin.
  frames[0x42] = {{-8, -8, s::kBumpedBlock, 0},
                  {-8, 0, static_cast<std::uint8_t>(s::kBumpedBlock + 1), 0},
                  {0, -8, static_cast<std::uint8_t>(s::kBumpedBlock + 2), 0},
                  {0, 0, static_cast<std::uint8_t>(s::kBumpedBlock + 3), 0}};
  frames[0x65] = {{0, -4, s::kDebris, 0}};
  frames[0x66] = {{0, -4, s::kDebris, kFlipX}};
  frames[0x6B] = player_picture(s::kSmallDead, 2, false);
  frames[0x6D] = {{-8, -4, s::kCoinWide, 0}, {0, -4, static_cast<std::uint8_t>(s::kCoinWide + 1), 0}};
  frames[0x6E] = {{-8, -4, s::kCoinThin, 0}, {0, -4, static_cast<std::uint8_t>(s::kCoinThin + 1), 0}};
  frames[0x6F] = {{-8, -4, s::kCoinThin, kFlipX}, {0, -4, static_cast<std::uint8_t>(s::kCoinThin + 1), kFlipX}};
  for (std::size_t f = 0xB0; f <= 0xB7; ++f) frames[f] = {{10, -4, s::kFireball, 0}};
  frames[190] = {{0, 0, s::kRing, 0}, {0, 8, static_cast<std::uint8_t>(s::kMarkerDigit0 + 1), 0}};
  const SpriteMapping shield = {{-6, -12, s::kRing, 0}, {-6, 4, s::kRing, 0}, {14, -12, s::kRing, 0}, {14, 4, s::kRing, 0}};
  frames[0xDC] = shield;
  frames[0xEC] = shield;
  return frames;
}

std::vector<SpriteMapping> object_pictures() {
  namespace s = kit_sprites;
  std::vector<SpriteMapping> pictures(kSprites, object_picture(s::kBlob));
  pictures[kWalkerSprite] = object_picture(s::kWalkerA);
  pictures[kWalkerSprite + 1] = object_picture(s::kWalkerB);
  pictures[kWalkerSprite + 2] = object_picture(s::kWalkerC);
  pictures[kFastWalkerSprite] = object_picture(s::kBeetleA);
  pictures[kFastWalkerSprite + 1] = object_picture(s::kBeetleB);
  pictures[kFlierSprite] = object_picture(s::kFlierUp);
  pictures[kFlierSprite + 1] = object_picture(s::kFlierDown);
  for (std::size_t n = 0x30; n < 0x40; ++n) {
    pictures[n] = object_picture(n < kHopperRising - 1 ? s::kHopperLow : s::kHopperHigh);
  }
  pictures[kGrowSprite] = object_picture(s::kGrowItem);
  pictures[kFireSprite] = object_picture(s::kFireItem);
  return pictures;
}

}  // namespace

level_docs::ObjectTables kit_object_tables() {
  namespace a = kit_anims;
  level_docs::ObjectTables t = valid_object_tables();
  t.notes = {"Synthetic tables of the asset kit."};

  std::vector<std::uint8_t> anim_to_sprite(kAnims, 0);
  std::vector<level_docs::AnimProfile> profiles(kAnims, level_docs::AnimProfile{kInertKey, {}, {}});
  const auto set = [&](std::uint8_t anim, std::uint8_t sprite, std::uint32_t key) {
    anim_to_sprite[anim] = sprite;
    profiles[anim].handler = key;
  };
  set(a::kDefeated, 0, kTimedVanishKey);
  set(a::kWalker, kWalkerSprite, kWalkerKey);
  set(a::kHopper, kHopperFalling, kHopperKey);
  set(a::kFlier, kFlierSprite, kWaveFlierKey);
  set(a::kFastWalker, kFastWalkerSprite, kFastWalkerKey);
  set(a::kCollected, kGrowSprite, kCountedVanishKey);
  set(a::kGrowItem, kGrowSprite, kEmergingPickupKey);
  set(a::kFireItem, kFireSprite, kEmergingPickupKey);
  t.anim_to_sprite_a = anim_to_sprite;
  t.anim_to_sprite_b = anim_to_sprite;
  t.anim_profiles_a = profiles;
  t.anim_profiles_b = profiles;

  // One 16 x 16 box for every sprite, standing on the origin.
  t.hitbox_records_a = {{-16, 0, -8, 8}};
  t.hitbox_records_b = t.hitbox_records_a;
  t.hitbox_index_a.assign(kSprites, 0);
  t.hitbox_index_b = t.hitbox_index_a;

  t.sprite_mappings_a = object_pictures();
  t.sprite_mappings_b = t.sprite_mappings_a;
  t.player_mappings = player_frames();
  add_kit_boss_room(t);
  add_kit_final_room(t);
  return t;
}

}  // namespace orv2::test

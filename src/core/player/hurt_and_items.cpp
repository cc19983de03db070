// Hurt, death and the items the object world hands over.

#include "core/bcd/bcd.hpp"
#include "core/player/movement.hpp"

namespace orv2::player {
namespace {

constexpr std::uint8_t kSoundHurtSmall = 0x0F;
constexpr std::uint8_t kSoundShrink = 0x14;
constexpr std::uint8_t kSoundPowerUp = 0x14;
constexpr std::uint8_t kSoundLife = 0x09;
constexpr std::uint8_t kSoundAutoWalk = 0x0C;
constexpr std::uint8_t kSoundCheckpoint = 0x15;
constexpr std::uint8_t kSoundCoin = 0x07;

constexpr std::uint8_t kDeathFallStart = 0x5F;
constexpr std::uint8_t kHurtBlinkFrames = 0x80;
constexpr std::uint8_t kPowerUpBlinkFrames = 0x40;

// Power state after a hit: big and the abilities drop one step, to big or small.
constexpr std::array<std::uint8_t, 4> kPowerAfterHurt{0, 0, 1, 1};

// Sets the new power state together with the power-up sound and a 64-frame blink.
void power_up(PlayerSim& p, std::uint8_t power) {
  p.power = power;
  p.sound_2 = kSoundPowerUp;
  p.blink_timer = kPowerUpBlinkFrames;
}

}  // namespace

void take_hurt(PlayerSim& p, std::uint8_t hazard_hurt) {
  // A hazard counts only when no hurt is pending. A hit that is not a kill on a powered player
  // plays the shrink sound, and any other hit plays the small-hurt sound.
  if (hazard_hurt != 0 && p.hurt == kHurtNone) {
    p.hurt = hazard_hurt;
    p.sound_1 = (hazard_hurt != kHurtKilled && p.power != 0) ? kSoundShrink : kSoundHurtSmall;
  }
  if (p.hurt == kHurtNone) {
    // With no hurt pending, the virtual y flag is cleared each frame.
    p.virtual_y_flag = 0;
    return;
  }
  // A kill, or any hurt to a small player, starts the death fall at index 0x5F, with virtual_y
  // taken from y.
  if (p.hurt == kHurtKilled || p.power == 0) {
    p.hurt = kHurtDying;
    p.animation_counter = 0;
    p.vertical_index = kDeathFallStart;
    p.virtual_y_flag = 1;
    p.virtual_y = p.y;
    return;
  }
  p.hurt = kHurtNone;
  p.blink_timer = kHurtBlinkFrames;
  // Fire 3 and ears 2 drop to big 1, and big drops to small 0; a power past the table becomes 1.
  p.power = p.power < kPowerAfterHurt.size() ? kPowerAfterHurt[p.power] : 1;
}

std::uint8_t take_item(PlayerSim& p) {
  const std::uint8_t item = p.item;
  switch (item) {
    case kItemBig:
      power_up(p, 1);
      break;
    case kItemFire:
      power_up(p, 3);
      break;
    case kItemEars:
      power_up(p, 2);
      break;
    case kItemStar:
      // Only a star picked up after an earlier star ran out restarts the kill chain.
      if (p.star_high == 0 && p.star_low == 0xFF) p.star_started = 1;
      p.star_high = 4;
      p.star_low = 0x40;
      p.music_request = 4;
      break;
    case kItemLife:
      p.sound_1 = kSoundLife;
      // Lives are BCD and capped, so 0x99 stays 0x99.
      p.lives = bcd::increment_capped(p.lives);
      break;
    case kItemAutoWalk:
      p.sound_1 = kSoundAutoWalk;
      p.auto_walk = 1;
      p.timer_warning = 0;
      // Auto-walk raises the vertical index to at least 0x18.
      if (p.vertical_index < 0x18) p.vertical_index = 0x18;
      break;
    case kItemCheckpoint:
      p.sound_1 = kSoundCheckpoint;
      p.checkpoint = 0xFF;
      break;
    case kItemShield:
      p.sound_2 = kSoundPowerUp;
      p.flags |= kFlagShield;
      break;
    case kItemFiftyCoins: {
      p.sound_1 = kSoundCoin;
      // Adds 50 in BCD to the two coin bytes; the sum stops at 999.
      const bcd::Coins c = bcd::coins_add({p.coins_low, p.coins_high}, 50);
      p.coins_low = c.low;
      p.coins_high = c.high;
      break;
    }
    default:
      // An unknown item leaves p.item untouched and reports kItemNone.
      return kItemNone;
  }
  // Known items are cleared and returned; throw_fireball uses the result to skip the frame in
  // which auto-walk was taken.
  p.item = kItemNone;
  return item;
}

}  // namespace orv2::player

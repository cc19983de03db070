// The fire power's fireballs: throwing, the bounce along the floor, breaking fire bricks and
// the sprite list.

#include "core/player/cells.hpp"
#include "core/player/metatiles.hpp"
#include "core/player/movement.hpp"
#include "core/player/physics_tables.hpp"

namespace orv2::player {
namespace {

constexpr std::uint8_t kSoundThrow = 0x0B;
constexpr std::uint8_t kSoundFizzle = 0x02;
constexpr std::uint8_t kSoundBreak = 0x01;
constexpr std::uint8_t kThrowFrames = 8;
constexpr std::uint8_t kStep = 3;
constexpr std::uint8_t kFallingPhases = 12;
constexpr std::uint8_t kLastBouncePhase = 23;
constexpr std::uint8_t kBouncePhase = 24;
constexpr std::uint8_t kFireballTile = 0xB0;
constexpr std::uint8_t kEffectDebris = 1;

// Bit 6 of direction marks leftward flight; throw_fireball stores 0xFF for left and 1 for right.
bool moving_left(const FireballSlot& f) {
  return (f.direction & 0x40) != 0;
}

// Position relative to the camera, offset by 0x50 in x and 0x46 in y; left_the_view and the hit
// records both use these bytes.
std::uint8_t screen_x(const PlayerSim& p, const FireballSlot& f) {
  return u8(f.x() - p.camera_x + 0x50);
}
std::uint8_t screen_y(const PlayerSim& p, const FireballSlot& f) {
  return u8(f.y() - p.camera_y + 0x46);
}

// A fire brick under a fireball breaks into debris and tells the objects standing on it.
void break_fire_brick(PlayerSim& p, const FireballSlot& f) {
  p.sound_3 = kSoundBreak;
  start_effect(p, kEffectDebris, f.x(), f.y());
  p.bump_2 = {1, static_cast<std::int16_t>(f.y()), static_cast<std::int16_t>(f.x())};
  p.block_bounce = 0xFF;
}

// In arena mode the ball is dropped past a 48-pixel margin around the arena, or 32 pixels on the
// right. Otherwise it is dropped when either screen byte falls in 0xC0..0xCF.
bool left_the_view(const PlayerSim& p, const FireballSlot& f) {
  if (p.arena_mode != 0) {
    const int dy = f.y() - p.arena_y - 2;
    const int dx = f.x() - p.arena_x;
    return dy < -48 || dy >= p.arena_height + 48 || dx < -48 || dx >= p.arena_width + 32;
  }
  return (screen_x(p, f) & 0xF0) == 0xC0 || (screen_y(p, f) & 0xF0) == 0xC0;
}

void move_fireball(PlayerSim& p, const StepInput& in, FireballSlot& f) {
  f.set_x(u16(f.x() + (moving_left(f) ? -kStep : kStep)));
  // The cell is read at (x - 8, y - 16). A missing cell or one below kCellFirstPlatform stops the
  // ball, and a fire brick there breaks first.
  const auto at = cell_at(p.overrides, in.layout, p.dims, f.x() - 8, f.y() - 16);
  if (!at || *at < kCellFirstPlatform) {
    if (at && *at == kCellFireBrick) break_fire_brick(p, f);
    f.active = 0;
    p.sound_1 = kSoundFizzle;
    return;
  }
  const std::uint8_t phase = f.bounce_phase;
  // Phases past 23 reuse entry 23. Below 12 the step moves the ball down, and above that it moves
  // it up. A bounce sets phase 24, so the ball rises through phases 24..12 and falls again from
  // 11.
  const int step = kFireballBounce[phase < kLastBouncePhase ? phase : kLastBouncePhase];
  const bool falling = phase < kFallingPhases;
  f.set_y(u16(f.y() + (falling ? step : -step)));
  if (falling) {
    const auto below = cell_at(p.overrides, in.layout, p.dims, f.x() - 8, f.y() - 16);
    if (below && is_floor(*below)) {
      if (*below == kCellFireBrick) {
        break_fire_brick(p, f);
        f.active = 0;
        return;
      }
      // Lifts the ball 3 pixels out of the floor it reached before the bounce starts.
      f.set_y(u16(f.y() - kStep));
      f.bounce_phase = kBouncePhase;
    }
  }
  if (f.bounce_phase != 0) --f.bounce_phase;
}

}  // namespace

void throw_fireball(PlayerSim& p, const StepInput& in, std::uint8_t item_taken) {
  // Only power 3 throws, on a B press, while not ducking, and not in the frame the auto-walk item
  // was taken.
  if (p.power != 3 || !in.b_pressed || p.ducking != 0 || item_taken == kItemAutoWalk) return;
  FireballSlot* slot = nullptr;
  for (FireballSlot& f : p.fireballs) {
    if (f.active == 0) {
      slot = &f;
      break;
    }
  }
  if (slot == nullptr) return;
  *slot = FireballSlot{};
  slot->active = 1;
  slot->set_y(u16(p.y + 28));
  slot->set_x(u16(p.x + 16));
  if (p.pound != 0) {
    // While pounding, the direction follows bit 1 of sub_frame instead of the facing.
    slot->direction = (p.sub_frame & 0x02) ? 1 : 0xFF;
  } else {
    slot->direction = p.facing_right != 0 ? 1 : 0xFF;
  }
  p.throw_timer = kThrowFrames;
  p.sound_1 = kSoundThrow;
}

void move_fireballs(PlayerSim& p, const StepInput& in) {
  for (FireballSlot& f : p.fireballs) {
    if (f.active == 0) continue;
    move_fireball(p, in, f);
    // The view test runs only for balls that are still active after their move.
    if (f.active != 0 && left_the_view(p, f)) f.active = 0;
  }
}

void list_fireballs(PlayerSim& p) {
  p.fireball_sprites.clear();
  // Active slot i fills hit record i with its screen y and x.
  FireballHit* hits[] = {&p.fireball_hit_1, &p.fireball_hit_2};
  for (std::size_t i = 0; i < p.fireballs.size(); ++i) {
    const FireballSlot& f = p.fireballs[i];
    if (f.active == 0) continue;
    // y - 28 goes in the high 16 bits and x - 16 in the low 16 bits.
    const std::uint32_t position = static_cast<std::uint32_t>(u16(f.y() - 28)) << 16 | u16(f.x() - 16);
    const auto tile =
        static_cast<std::uint16_t>(kFireballTile | ((p.sub_frame >> 1) & 3) | (f.direction != 0xFF ? 4 : 0));
    p.fireball_sprites.push_back({position, tile});
    *hits[i] = {1, screen_y(p, f), screen_x(p, f)};
  }
}

}  // namespace orv2::player

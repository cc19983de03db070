/*
 * Carries a boss through its room. take_room_hit turns contact bits into lost room health and may
 * set defeat_mode to beaten. enter_hurt saves the sprite, phase and flags into world fields, and
 * hurt_step later restores them or switches to the beaten picture. room_countdown then flashes the
 * object and, at zero, hands it to anim 3. The saved sprite shares pending.spawn_sprite with
 * place_child, so a child placed between enter_hurt and recover replaces it. Rise and fall steps
 * move screen_y by table entries, with the step index kept in the slot.
 */
#include "core/objects/bosses/boss_rules.hpp"

#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses {

namespace {

constexpr std::uint8_t kFlashBit = 0x10;
constexpr std::uint8_t kVividFlashBit = 0x08;
constexpr std::uint8_t kBeatenFallAnim = 3;
constexpr std::uint8_t kRewardAnim = 4;
constexpr std::uint8_t kRewardSprite = 9;
constexpr std::uint8_t kRewardX = 88;

// Where each tail of R37 starts: R37, R28, R22, R16, R13.
constexpr std::array<std::uint8_t, 5> kRiseStarts = {0, 9, 15, 21, 24};

// In rooms 0..5 beating also asks for the timer value 0x0280 and sets boss_defeated; later rooms
// only get defeat_mode.
void beat_the_boss(ObjectWorld& world) {
  world.counts.defeat_mode = kBossBeaten;
  if (world.room.number < kZoneBossRooms) {
    world.requests.timer_request.set(kBeatenTimerValue);
    world.requests.boss_defeated = 1;
  }
}

}  // namespace

bool take_room_hit(ObjectWorld& world, ObjectSlot& s) {
  // A stomp or strike on any slot marks the run changed; only slot 0 also loses health.
  if ((s.hit & (kHitStomp | kHitStruck)) != 0) {
    const bool stomp = (s.hit & kHitStomp) != 0;
    world.counts.slot_changed = 1;
    // When both bits are set the hit counts as a stomp; enter_hurt reads boss_stomped to choose
    // the stomp picture.
    if (stomp) world.boss.boss_stomped = 1;
    if (slot_low(world) == 0) {
      const std::uint8_t h = world.boss.room_health;
      // A stomp takes 2 and beats when h < 3. From h = 2 health becomes 0; from h = 1 it wraps to
      // 255, but the boss is still beaten.
      if (stomp) {
        world.requests.sfx_request = kStompSound;
        world.boss.room_health = lo8(h - 2);
        if (h < 3) beat_the_boss(world);
      } else {
        // A strike takes 1 and beats only on reaching exactly 0, so from h = 0 it wraps to 255
        // without beating.
        world.requests.sfx_request_2 = kStruckSound;
        world.boss.room_health = lo8(h - 1);
        if (world.boss.room_health == 0) beat_the_boss(world);
      }
    }
  }
  // Returns the world flag itself, so a value already set before this call also counts as a hit
  // run.
  return world.counts.slot_changed != 0;
}

void enter_hurt(ObjectWorld& world, ObjectSlot& s, std::uint8_t stomp_picture) {
  enter_hurt(world, s, stomp_picture, world.room.room_timer);
}

void enter_hurt(ObjectWorld& world, ObjectSlot& s, std::uint8_t stomp_picture, std::uint8_t stomp_time) {
  world.pending.spawn_sprite = s.sprite;
  world.boss.hurt_phase = s.phase;
  world.boss.hurt_flags = s.flags;
  // Without a stomp the sprite and timer stay as they were; the flags are cleared either way.
  if (world.boss.boss_stomped != 0) {
    s.sprite = stomp_picture;
    s.byte(kByteTimer) = stomp_time;
  }
  s.flags = 0;
  s.phase = kPhaseHurt;
}

void palette_flash(const ObjectWorld& world, ObjectSlot& s) {
  // Toggles only when frame_count & 3 == 0, so the palette alternates every 4 frames.
  if ((world.clock.frame_count & 3) == 0) s.flip_c ^= world.setup.vivid != 0 ? kVividFlashBit : kFlashBit;
}

bool hurt_time_over(const ObjectWorld& world, ObjectSlot& s) {
  palette_flash(world, s);
  std::uint8_t& timer = s.byte(kByteTimer);
  // A timer already at 0 ends at once without wrapping; a timer at 3 ends on the third call.
  if (timer == 0) return true;
  return --timer == 0;
}

void recover(const ObjectWorld& world, ObjectSlot& s) {
  s.flip_c = 0;
  s.sprite = world.pending.spawn_sprite;
  s.phase = world.boss.hurt_phase;
  s.flags = world.boss.hurt_flags;
}

void become_beaten(const ObjectWorld& world, ObjectSlot& s) {
  s.phase = kPhaseBeaten;
  s.byte(kByteTimer) = kBeatenTime;
  s.sprite = world.room.room_sprite;
}

void hurt_step(const ObjectWorld& world, ObjectSlot& s) {
  if (!hurt_time_over(world, s)) return;
  // defeat_mode, set by take_room_hit while the boss was hurt, decides between recovering and the
  // beaten picture.
  if (world.counts.defeat_mode == 0) {
    recover(world, s);
  } else {
    become_beaten(world, s);
  }
}

std::uint8_t room_countdown(ObjectWorld& world, ObjectSlot& s) {
  // The byte wraps, so a timer at 0 becomes 255 and runs 255 more steps.
  const std::uint8_t c = lo8(s.byte(kByteTimer) - 1);
  s.byte(kByteTimer) = c;
  if (c != 0) {
    palette_flash(world, s);
  } else {
    s.flip_c = 0;
    s.anim = kBeatenFallAnim;
    s.phase = 0;
    s.byte(kByteCycle) = 0;
    if (slot_low(world) == 0) world.requests.music_request.set(kStopMusic);
  }
  // Slot 1 with c = 0 returns 1, so only slot 0's ending gives 0.
  return c | slot_low(world);
}

void leave_room(ObjectWorld& world, ObjectSlot& s) {
  s = ObjectSlot{};
  world.counts.slot_changed = 1;
  // Wraps to 255 if the count was already 0.
  world.boss.room_count = lo8(world.boss.room_count - 1);
}

void become_reward(ObjectSlot& s, std::uint8_t screen_y) {
  s.anim = kRewardAnim;
  s.screen_x = kRewardX;
  s.screen_y = screen_y;
  s.sprite = kRewardSprite;
  s.phase = 0;
  s.byte(kByteStep) = 0;
  s.flags = 0;
}

void place_child(ObjectWorld& world, WorkingSlot& copy, std::uint8_t anim, std::uint8_t sprite,
                 std::optional<std::uint8_t> facing) {
  world.pending.spawn_anim = anim;
  world.pending.spawn_sprite = sprite;
  if (facing) world.pending.spawn_facing = *facing;
  world.spawn_room_object(copy);
}

std::span<const std::uint8_t> rise_table(std::uint8_t selector) {
  // A selector above 4 falls back to 0, the full 37 entries; selector 2 starts at 15 and gives 22
  // entries.
  const std::size_t start = kRiseStarts[selector < kRiseStarts.size() ? selector : 0];
  return std::span<const std::uint8_t>(kRise37).subspan(start);
}

bool rise_step(ObjectSlot& s, std::span<const std::uint8_t> table) {
  // rise_table always yields at least 13 entries, so last is at least 12.
  const std::size_t last = table.size() - 1;
  std::uint8_t& i = s.byte(kByteStep);
  // With R13 (last 12): index 11 applies T[11], moves to 12 and returns true; index 12 applies
  // T[12] and returns true again.
  const std::size_t at = i < last ? i : last;
  s.screen_y = lo8(s.screen_y - table[at]);
  if (at >= last) {
    i = static_cast<std::uint8_t>(last);
    return true;
  }
  i = static_cast<std::uint8_t>(at + 1);
  return at + 1 == last;
}

bool fall_step(ObjectWorld& world, ObjectSlot& s, std::span<const std::uint8_t> profile, std::size_t needed,
               std::uint8_t last, std::uint32_t key) {
  std::uint8_t& i = s.byte(kByteStep);
  // Checked before any move, so a failed step leaves screen_y and the index unchanged.
  if (profile.size() < needed || i >= profile.size()) {
    world.note_unported(key);
    return false;
  }
  s.screen_y = lo8(s.screen_y + profile[i]);
  // The index stops at last, so P[last] repeats on every later step; beaten_fall passes last 21
  // with needed 22.
  if (i < last) ++i;
  return true;
}

}  // namespace orv2::objects::bosses

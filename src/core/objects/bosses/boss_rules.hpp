#pragma once

// What every boss of a boss room shares: the hit intake that counts hits against the room's
// health, the hurt and beaten phases, the countdown that flickers a beaten boss out, the rise
// and fall steps, placing children and leaving the room. Room objects live in screen
// coordinates (screen_y, screen_x); their level x and y stay 0.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/objects/object_slot.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::objects::bosses {

// The phases every boss shares; members number their moving phases from 3.
enum : std::uint8_t { kPhaseWaiting = 0, kPhaseHurt = 1, kPhaseBeaten = 2 };

// defeat_mode in a boss room: 1 once the boss's health ran out, 2 once the room is cleared
// (the reward object appears).
inline constexpr std::uint8_t kBossBeaten = 1;
inline constexpr std::uint8_t kRoomCleared = 2;

// Rooms below this are the zone bosses whose beating stops the level timer at 0x0280.
inline constexpr std::uint8_t kZoneBossRooms = 6;
inline constexpr std::uint16_t kBeatenTimerValue = 0x0280;

// Hit bits as the contact pass leaves them.
inline constexpr std::uint8_t kHitStomp = 0x01;
inline constexpr std::uint8_t kHitStruck = 0x02;  // from below or by a projectile

// Sounds of the hit intake.
inline constexpr std::uint8_t kStompSound = 0x13;
inline constexpr std::uint8_t kStruckSound = 9;

inline constexpr std::uint8_t kStopMusic = 0xFF;
// The sprite byte of a room object that is out of the picture.
inline constexpr std::uint8_t kHiddenSprite = 14;
// The time a beaten boss shows its beaten picture before it flickers out.
inline constexpr std::uint8_t kBeatenTime = 0x20;

// The low byte of the slot being run: 0 for the head object (slot 0).
inline std::uint8_t slot_low(const ObjectWorld& world) {
  return static_cast<std::uint8_t>(world.run.current_slot & 0xFF);
}

// The hit intake at the start of a boss's run. A hit on the head object counts against
// room_health (a stomp 2, a strike 1) and may beat the boss; a hit on any other room object
// only marks the run. Returns whether the run is a hit run (slot_changed set).
bool take_room_hit(ObjectWorld& world, ObjectSlot& s);

// Enters the hurt phase on a hit run: the boss's sprite, phase and flags are saved; a stomp
// shows `stomp_picture` for `stomp_time` runs (room_timer unless the member says otherwise).
void enter_hurt(ObjectWorld& world, ObjectSlot& s, std::uint8_t stomp_picture);
void enter_hurt(ObjectWorld& world, ObjectSlot& s, std::uint8_t stomp_picture, std::uint8_t stomp_time);

// The palette flash of a hurt or beaten boss: every fourth frame flip_c toggles its palette bit
// (bit 4, bit 3 in the colour edition).
void palette_flash(const ObjectWorld& world, ObjectSlot& s);

// One run of the hurt phase's timer: the flash, then byte 28 counts down. True when the hurt
// time is over (byte 28 was 0 or has just reached it).
bool hurt_time_over(const ObjectWorld& world, ObjectSlot& s);
// The boss takes back the sprite, phase and flags saved when it was hurt.
void recover(const ObjectWorld& world, ObjectSlot& s);
// The boss shows the room's beaten picture for kBeatenTime runs (phase 2).
void become_beaten(const ObjectWorld& world, ObjectSlot& s);
// The whole hurt phase: when the hurt time is over the boss recovers, or is beaten once
// defeat_mode is set.
void hurt_step(const ObjectWorld& world, ObjectSlot& s);

// One step of a room object's countdown (byte 28): while it runs the palette flashes every
// fourth frame; when it ends the object becomes the beaten fall (anim 3) and, in slot 0, the
// music stops. Returns the countdown | the slot's low byte: 0 only when slot 0's has just ended.
std::uint8_t room_countdown(ObjectWorld& world, ObjectSlot& s);
// The flicker-out of a beaten boss: room_countdown.
inline std::uint8_t flicker_out(ObjectWorld& world, ObjectSlot& s) {
  return room_countdown(world, s);
}

// Places a child room object with `anim` and `sprite`, facing `facing` when given (else as the
// last request left it).
void place_child(ObjectWorld& world, WorkingSlot& copy, std::uint8_t anim, std::uint8_t sprite,
                 std::optional<std::uint8_t> facing);

// The object leaves the room: its slot is cleared, the room has one object fewer and the run is
// marked changed (so the pass does not draw it).
void leave_room(ObjectWorld& world, ObjectSlot& s);
// The object turns into the room's reward, standing at (88, screen_y).
void become_reward(ObjectSlot& s, std::uint8_t screen_y);

// Rise tables: pixels taken from screen_y per step. R37 and its tails R28, R22, R16, R13 by a
// selector 0..4; the last index of each is its length - 1.
inline constexpr std::array<std::uint8_t, 37> kRise37 = {3, 2, 3, 3, 2, 3, 3, 2, 3, 3, 2, 3, 3,
                                                         2, 3, 3, 2, 3, 3, 2, 3, 3, 3, 2, 3, 2,
                                                         1, 2, 2, 1, 2, 1, 1, 1, 0, 0, 0};
std::span<const std::uint8_t> rise_table(std::uint8_t selector);

// A rise step with index byte 16 over `table` (last index = size - 1): screen_y -= T[i], the
// index advances but stops at the last index. True when the rise has ended: after the step that
// applied the last index - 1, or any step starting at the last index.
bool rise_step(ObjectSlot& s, std::span<const std::uint8_t> table);

// A fall step with index byte 16 over a profile: screen_y += P[i] (mod 256); the index stops at
// `last`, so that entry repeats. A profile shorter than `needed` entries, or an index past it,
// reports `key` and moves nothing: false.
bool fall_step(ObjectWorld& world, ObjectSlot& s, std::span<const std::uint8_t> profile, std::size_t needed,
               std::uint8_t last, std::uint32_t key);

}  // namespace orv2::objects::bosses

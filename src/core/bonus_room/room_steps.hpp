#pragma once

// The rooms' games and what they share; CastleRoom::step dispatches to them.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/bonus_room/castle_room.hpp"

namespace orv2::bonus_room {

void step_coin_room(CastleRoom& room, const RoomInput& input, RoomRecord& record);
void step_bell_room_a(CastleRoom& room, const RoomInput& input, RoomRecord& record);
void step_bell_room_b(CastleRoom& room, const RoomInput& input, RoomRecord& record);

// Byte `index` of a blob, 0 outside it.
inline std::uint8_t byte_at(std::span<const std::uint8_t> bytes, std::size_t index) {
  return index < bytes.size() ? bytes[index] : 0;
}

// Offsets in the shared script.
inline constexpr std::size_t kPlayerSpriteLists = 460;  // + power-up: the standing player
inline constexpr std::size_t kBellPrizePowerUps = 464;  // + bell prize 0..2: the power-up won

// Player sprite lists relative to the standing one.
inline constexpr std::uint8_t kWalkRightSprites = 1;  // + walk frame
inline constexpr std::uint8_t kWalkLeftSprites = 5;   // + walk frame
inline constexpr std::uint8_t kJumpSprite = 8;
inline constexpr std::uint8_t kWalkInSprite = 16;

inline constexpr std::uint8_t kHidden = 0xFF;

// Sound ids.
inline constexpr std::uint8_t kEffectEnter = 5;
inline constexpr std::uint8_t kEffectMiss = 17;
inline constexpr std::uint8_t kEffectLives = 9;
inline constexpr std::uint8_t kMusicBonusGame = 21;
inline constexpr std::uint8_t kMusicSpin = 8;
inline constexpr std::uint8_t kMusicWin = 22;

// The player sprite list `offset` lists after the standing sprite of power-up `power_up`.
std::uint8_t player_sprite_list(const CastleRoom& room, std::uint8_t power_up, std::uint8_t offset = 0);

// One step of the player's walk: x moves by one, the walk frame advances on frames with bit 1
// set, and the sprite shows the frame in that direction.
void walk_right(CastleRoom& room, std::uint8_t frame);
void walk_left(CastleRoom& room, std::uint8_t frame);

// The power-up the player shows while a power-up prize blinks: by frame bits 2 and 3, the new
// one (0), the old one or the new one when there was none (2), else none.
std::uint8_t blinking_power_up(const CastleRoom& room, std::uint8_t frame);

// `lives` plus `amount`, both decimal, capped at 99, as BCD.
std::uint8_t add_lives(std::uint8_t lives, unsigned amount);

// The bell rooms' award, run on flag frames: the lives sign rises from `sign_floor` (object
// `sign`; following the player's x when `sign_follows`), the player blinks the power-up, and when
// the counter runs out the power-up is handed over and the room walks out with the result flag set.
void award_step(CastleRoom& room, const RoomInput& input, RoomRecord& record, std::size_t sign,
                std::uint8_t sign_floor, bool sign_follows);

}  // namespace orv2::bonus_room

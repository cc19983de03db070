#pragma once

// The asset kit's bosses. The zone boss: level 5, the last stage of zone 1, is one screen of ground whose
// right edge opens into the boss room. There a burrowing boss drops into the ground, rises out of it in the
// middle of the room, stands on the floor for a while and sinks again, in turn. Three stomps while it stands
// beat it (each takes two of its six points); it then tumbles out of the room, and the stage ends with its
// Ember Shard. The castle's final room: level 24, which the castle's gate leads into once it is open, is one
// screen of ground before the room of the final boss, a crowned king. A flame drops from the
// top of the room onto him to start the fight; he throws, walks to and fro and hops at the
// player; beaten, he walks out of the room, and the player walks on to the end of the game.

#include <cstdint>

#include "core/assets/asset_source.hpp"
#include "core/level_docs/object_tables.hpp"

namespace orv2::test {

namespace kit_boss {
inline constexpr std::uint8_t kLevel = 5;
// The level: ground in row 15 only; the start and the camera put it at the screen's bottom.
inline constexpr std::uint8_t kGroundRow = 15;
inline constexpr std::uint16_t kStartX = 40;
inline constexpr std::uint16_t kStartY = kGroundRow * 16 - 28;  // its floor line on the ground
inline constexpr std::uint16_t kCameraX = 80;
inline constexpr std::uint16_t kCameraY = 184;    // the screen's top at 112
inline constexpr std::uint8_t kRoomScene = 0x0F;  // header scene byte: the next screen is a room
// The room, in sprite coordinates (screen x + 8, screen y + 16): the boss's middle, and the
// height of its feet when it stands on the floor (the ground's top, 128 on screen).
inline constexpr std::uint8_t kBossX = 0x58;
inline constexpr std::uint8_t kFloorY = 144;
inline constexpr std::uint8_t kHealth = 6;
// Level x of the player's middle from which a running jump to the right lands on the standing
// boss.
inline constexpr std::uint16_t kJumpFromX = 280;
}  // namespace kit_boss

namespace kit_final_room {
inline constexpr std::uint8_t kLevel = 24;
// The level: the course's ground rows and camera; the king walks on the ground's top.
inline constexpr std::uint8_t kGroundRow = 13;
inline constexpr std::uint16_t kStartX = 40;
inline constexpr std::uint16_t kStartY = kGroundRow * 16 - 28;
inline constexpr std::uint16_t kCameraX = 80;
inline constexpr std::uint16_t kCameraY = 192;
inline constexpr std::uint8_t kKingY = 0x68;  // sprite y of the king's feet: the ground's top
}  // namespace kit_final_room

// The boss level's 16 x 3-screen layout (12288 bytes): a wall on the left, ground under the
// first two screens, stone from column 26 on.
assets::Bytes kit_boss_layout();

// The final level's layout: as the boss level's, with the ground in rows 13..15, and past the
// room open sky down to the stone of the second screen.
assets::Bytes kit_final_room_layout();

// A room sprite record of a picture 32 pixels wide and 8 `rows` high standing on its origin,
// tiles `first`.. four across.
level_docs::BossSpriteRecord kit_room_picture(std::uint8_t first, int rows);

// Fills the room tables of `tables`: which behaviour each room object runs, its pictures and
// hit boxes, and the boss's movement tables.
void add_kit_boss_room(level_docs::ObjectTables& tables);

// Adds the final room's behaviours, pictures and hit boxes to `tables` (after
// add_kit_boss_room).
void add_kit_final_room(level_docs::ObjectTables& tables);

}  // namespace orv2::test

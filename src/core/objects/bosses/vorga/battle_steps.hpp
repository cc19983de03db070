#pragma once

// Steps the three phases of the battle share: the intro and the waits before a phase starts,
// the landing hop, the beaten fall, the time trick and the room shake.

#include <cstdint>
#include <optional>
#include <span>

#include "core/level_docs/object_tables.hpp"
#include "core/objects/bosses/room_steps.hpp"
#include "core/objects/behaviour.hpp"
#include "core/objects/object_slot.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::objects::bosses::vorga {

// Slot byte of the battle (with kByteFalling, room_steps.hpp).
inline constexpr std::size_t kByteDirection = 25;  // the first phase walks right while set

inline constexpr std::uint8_t kStompPicture = 0x52;
inline constexpr std::uint8_t kFightFlags = 0x41;
// A fall ends on the room floor: once screen_y passes this row.
inline constexpr std::uint8_t kFloorPassRow = 137;
inline constexpr std::uint8_t kLandingSound = 0x18;
// The level time whose low byte starts the intro blink.
inline constexpr std::uint8_t kIntroTimeLow = 0x61;

// The level timer keeps its high byte and shows 5 in its low one (the beaten boss holds the
// clock just short of running out).
void time_trick(ObjectWorld& world);
// Vorga lands with a shake: the camera shakes and the quake dropper falls.
void shake(ObjectWorld& world, std::uint8_t value);
// f = 1 when Vorga stands left of the player (or level with it); it turns to face the player.
std::uint8_t face_player(const ObjectWorld& world, ObjectSlot& s);

// The intro while the level time runs out: at low byte 0x61 `sound` plays and Vorga blinks
// every eighth run; at time 0 the fight starts in phase 3 (with `picture` when given).
void intro_step(ObjectWorld& world, ObjectSlot& s, std::uint8_t sound, std::optional<std::uint8_t> picture);
// Waits for the room drop's signal, then blinks (`sprite` ^= blink) while byte 28 runs down
// and goes on to the intro (phase 11) with `waiting_picture`.
void wait_for_room(ObjectWorld& world, ObjectSlot& s, std::uint8_t blink, std::uint8_t waiting_picture);
// The beaten boss falls to the floor flashing, then lies there (phase 6, byte 28 = 0x80).
// False when the profile is too short.
bool beaten_fall(ObjectWorld& world, ObjectSlot& s, std::span<const std::uint8_t> profile);
// Lies beaten on the floor, flashing, until byte 28 runs out; then the exit (phase 8) starts
// with `picture`.
void lie_beaten(ObjectWorld& world, ObjectSlot& s, std::uint8_t picture);
// The pause after a landing and the small hop (16 pixels up and down) that follows; after it
// the phase becomes `next_phase`, with `next_picture` when given. False when a step reports.
bool landing_hop(ObjectSlot& s, std::span<const std::uint8_t> profile, std::uint8_t next_phase,
                 std::optional<std::uint8_t> next_picture);

// One phase's step (false when it reports) and the exit run that follows a run begun in
// phase 8 (none for the final phase, whose phase 8 is its own).
using PhaseStep = bool (*)(ObjectWorld& world, WorkingSlot& copy, std::span<const std::uint8_t> profile);
using PhaseExit = void (*)(ObjectWorld& world, ObjectSlot& s, const level_docs::ObjectTables& tables);
// A run of a phase: the hit intake (a hit run only enters hurt), the step, a report of the
// phase's key when the step reports, then the exit.
void run_battle_phase(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run, PhaseStep step,
                      PhaseExit exit);

}  // namespace orv2::objects::bosses::vorga

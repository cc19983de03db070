#pragma once

// The screen in front of the final castle: the door menu at the castle node, the flight and
// placement of a won Ember Shard with the gate opening after the sixth, and the wait on the
// congratulations screen. The session holds the record and steps it once per frame.

#include <array>
#include <cstdint>
#include <span>

#include "core/save/progress_block.hpp"

namespace orv2::castle {

// Values of CastleDoor::state.
enum DoorState : std::uint8_t {
  kDoorBackToMap = 20,       // end state: the visit is over, the map follows
  kDoorIntoCastle = 22,      // end state: the castle level follows
  kDoorMenuEntry = 27,       // entry at the castle node
  kDoorMenu = 28,            // walk in, wait, walk away or fade out
  kDoorPlacementEntry = 29,  // entry after a boss level
  kDoorPlacementStart = 30,  // counts the stage, puts the shard above the screen
  kDoorPlacement = 31,       // flight, placed, gate opening, gate open
  kDoorCongratsEntry = 32,   // entry on the congratulations screen
  kDoorCongrats = 33,        // waits for the timer or Start
};

// What the session does after a step.
enum class DoorOutcome : std::uint8_t {
  ToOverworld = 0,
  CastleLevel = 1,  // extra 24: the castle's level id
  Title = 2,
  Stay = 255,
};

// One step's result (seven bytes on the console).
struct DoorResult {
  bool music = false;                       // a music request follows
  std::uint8_t music_id = 0;                // 255 stops the music
  bool noise_effect = false;                // a noise-channel effect follows
  std::uint8_t noise_effect_id = 0;         // always 10, the gate's rumble
  bool finished = false;                    // the visit ends with `outcome`
  DoorOutcome outcome = DoorOutcome::Stay;  //
  std::uint8_t extra = 0;                   // level id for CastleLevel; 1: the walk-away or timed-out end

  bool operator==(const DoorResult&) const = default;
};

// The castle level's id, and the slot the door serves while it fades into it.
inline constexpr std::uint8_t kCastleLevel = 24;

// The 31-byte door record. A default-constructed record is the initial one: state 27, the player
// below the gate, the castle palettes, everything else 0.
struct CastleDoor {
  std::uint8_t sprite_shown = 0;              // +0  1 while the flying shard is drawn this frame
  std::uint8_t shard_x = 0;                   // +1  the flying shard's sprite x
  std::uint8_t shard_y = 0;                   // +2  the flying shard's sprite y
  std::uint8_t shard_sprite = 0;              // +3  the flying shard's sprite list, 197 or 198
  std::uint8_t keep_stages = 0;               // +4  nonzero: entering state 30 counts no stage
  std::uint8_t state = kDoorMenuEntry;        // +5  DoorState
  std::uint8_t menu = 0;                      // +6  sub-state of states 28 and 31, 0..3
  std::uint8_t walk_countdown = 0;            // +7  frames left of the walk in or away
  std::uint16_t timer = 0;                    // +8  counts down by one a step, not below 0
  std::uint8_t gate_openings = 0;             // +10 openings of the gate left to run
  std::uint8_t gate_pending = 0;              // +11 openings left when one started; taken by the next step
  std::uint8_t gate_bars = 0;                 // +12 how far the gate is open, 0 (closed) to 5
  std::uint8_t gate_flag = 0;                 // +13 116 when all six shards were placed at entry
  std::uint8_t shards_placed_count = 0;       // +14 shard bytes with bit 7 set, recounted every step
  std::uint8_t flight_phase = 0;              // +15 0..79, +8 a frame of flight
  std::uint8_t player_x = 88;                 // +16 player sprite x; the shard's during the flight
  std::uint8_t player_y = 168;                // +17 player sprite y; the shard's during the flight
  std::uint8_t player_sprite = 187;           // +18 player sprite list
  std::uint8_t slot = 0;                      // +19 boss level served (5, 9, 13, 16, 19, 23), 24 the castle
  std::uint8_t flags = 0;                     // +20 bit 7: a shard was placed during this visit
  std::uint8_t stages = 0;                    // +21 stages counter, BCD 0..99
  std::array<std::uint8_t, 6> shard_bytes{};  // +22 ProgressBlock bytes 5, 9, 14, 17, 23, 29
  std::uint8_t background_palette = 228;      // +28 palette register bytes of the picture
  std::uint8_t sprite_palette_0 = 208;        // +29
  std::uint8_t sprite_palette_1 = 56;         // +30

  bool operator==(const CastleDoor&) const = default;

  // The initial record with the six shard bytes stored and counted (the door of the castle node;
  // the session then sets the slot, flags, stages and keep-stages byte it needs).
  static CastleDoor make(const std::array<std::uint8_t, 6>& shard_bytes);

  // One frame. `pressed` is the joypad byte of the buttons newly pressed; `frame` the session's
  // frame counter byte; `progress_index` the ProgressBlock byte of the served slot (0 when it has
  // none), which the placement marks in `progress` when it lies inside the block.
  DoorResult step(std::uint8_t pressed, std::uint8_t frame, std::uint8_t progress_index,
                  save::ProgressBlock& progress);

  // Shard bytes with bit 7 set.
  std::uint8_t shards_placed() const;
  // Stores shards_placed() in shards_placed_count.
  void count_shards() { shards_placed_count = shards_placed(); }
};

// The six shard bytes of a progress block, in the door's order.
std::array<std::uint8_t, 6> shard_bytes_of(const save::ProgressBlock& progress);

// The door state that draws the game-over screen's backdrop: the initial record, gate closed
// (bars 0), no shard placed, the player still below the screen.
CastleDoor game_over_backdrop_door();

}  // namespace orv2::castle

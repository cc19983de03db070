#pragma once

// The overworld map as the console kept it in working memory: the hub (a 64 x 64 cell map that
// scrolls), the eight zone screens and the bonus rooms (single 32 x 32 cell maps), the cursor
// walking the paths between nodes, the figures and route patches that the map picture draws,
// and the counters that survive a level. The session owns one while play is on the map and
// steps it once per frame; the picture only reads it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/bonus_room/castle_room.hpp"
#include "core/bonus_room/divider_queue.hpp"
#include "core/castle/castle_scripts.hpp"
#include "core/joypad/joypad_byte.hpp"
#include "core/player/player_sim.hpp"
#include "core/save/progress_block.hpp"
#include "core/save/save_slot.hpp"
#include "core/video/decoded_tile.hpp"

namespace orv2::map_sim {

// Screen numbers.
inline constexpr std::uint8_t kHub = 0;
inline constexpr std::uint8_t kLastZone = 8;
inline constexpr std::uint8_t kFirstCoinRoom = 9;
inline constexpr std::uint8_t kLastCoinRoom = 12;
inline constexpr std::uint8_t kFirstBellRoom = 13;
inline constexpr std::uint8_t kLastBellRoom = 14;

// A walk command byte.
namespace walk_bits {
inline constexpr std::uint8_t kRight = 0x01;
inline constexpr std::uint8_t kLeft = 0x02;
inline constexpr std::uint8_t kUp = 0x04;
inline constexpr std::uint8_t kDown = 0x08;
inline constexpr std::uint8_t kDirections = 0x0F;  // none set: a pause
inline constexpr std::uint8_t kShortStep = 0x10;
}  // namespace walk_bits

// The zone animation bytes by number. Bytes not named here are not used by the map's rules.
namespace zone_byte {
inline constexpr std::size_t kScreen2PathStep = 0;        // screen 2: entry 1's step, 0..79
inline constexpr std::size_t kScreen2Phase = 1;           // screen 2: phase of entry 2
inline constexpr std::size_t kScreen2Divider = 2;         // screen 2: frame divider of entry 2, 0..9
inline constexpr std::size_t kScreen4Blink = 3;           // screen 4: blink countdown of entry 0
inline constexpr std::size_t kScreen4FlyerState = 4;      // screen 4: state of entries 7 and 8, 0..3
inline constexpr std::size_t kScreen4FlyerCountdown = 5;  // screen 4: their countdown
inline constexpr std::size_t kScreen7Phase = 6;           // screen 7: figure phase of entry 1, 0..2
inline constexpr std::size_t kScreen7Star = 7;            // screen 7: last shooting star, 0..3
inline constexpr std::size_t kScreen7Flash = 8;           // screen 7: flash state, 0..2
inline constexpr std::size_t kWandererSteps = 9;          // screen 7: the wanderer's step counter
inline constexpr std::size_t kWandererDirection = 10;     // 0 idle, 1 left, 2 right, 3 up, 4 down
inline constexpr std::size_t kWandererCountdown = 11;     // frames the wanderer stays idle
inline constexpr std::size_t kBandTop = 12;               // screen 7: x scroll of lines 0..14
inline constexpr std::size_t kBandMiddle = 13;            // lines 15..22, period 24
inline constexpr std::size_t kBandBottom = 14;            // lines 23..30
inline constexpr std::size_t kScreen7BackgroundPalette = 15;
inline constexpr std::size_t kScreen7SpritePalette = 16;
inline constexpr std::size_t kScreen5CrosserX = 17;          // screen 5: x of entry 9
inline constexpr std::size_t kScreen5CrosserDirection = 18;  // bit 0: 0 left, 1 right
inline constexpr std::size_t kRandomSum = 19;                // screens 4, 5 and the bonus rooms
inline constexpr std::size_t kFrameByte = 20;                // the session's frame byte
inline constexpr std::size_t kWandererBias = 21;             // added to d when the wanderer turns
inline constexpr std::size_t kPendingEffect = 23;            // effect id for this frame's result
inline constexpr std::size_t kScrollX = 24;                  // whole-screen scroll, not on screen 7
inline constexpr std::size_t kScrollY = 25;
inline constexpr std::size_t kCount = 30;
}  // namespace zone_byte

// The animation counters by number.
namespace anim {
inline constexpr std::size_t kScreen1Phase = 0;     // figure phase of screen 1's entries 0 and 1
inline constexpr std::size_t kBandClock = 1;        // screen 7's scroll bands; the hub tiles' step
inline constexpr std::size_t kScreen1PathStep = 2;  // screen 1: entry 2's step, 0..79
inline constexpr std::size_t kScreen1PathByte = 3;  // screen 1: the path byte of that step
inline constexpr std::size_t kShardPhase = 4;       // hub: figure phase of the shard markers, 0..2
inline constexpr std::size_t kHubClock = 5;         // hub: clock of objects 1 to 3
inline constexpr std::size_t kTwinkle = 6;          // hub: countdown of the twinkle
inline constexpr std::size_t kFrame = 7;            // the map frame counter
inline constexpr std::size_t kCount = 8;
}  // namespace anim

// One frame's input of the map step.
struct MapInput {
  std::uint8_t held = 0;     // joypad held this frame
  std::uint8_t pressed = 0;  // held now and not in the previous frame
  std::uint8_t divider = 0;  // the frame's divider byte
};

// The overworld tables of the asset folder as the step reads them. An empty span stands for a
// missing file: every lookup falls outside and takes the default the reading rule names.
struct MapData {
  std::span<const std::uint8_t> nodes;         // "map/nodes.bin", 302 bytes
  std::span<const std::uint8_t> walk;          // "map/walk.bin": console memory from 0x563A
  std::span<const std::uint8_t> node_records;  // "map/node_records.bin", 8 bytes per node
};

// What one map step asks of the session.
struct MapStepResult {
  std::uint8_t level_progress = 0;  // the progress byte of the node's stage, with a level start
  bool begin_level = false;
  std::uint8_t level_id = 0;  // 255 the castle
  bool effect = false;
  std::uint8_t effect_id = 0;  // pulse-channel effect
  bool music = false;
  std::uint8_t music_id = 0;  // 255 stops the music
  bool transition = false;
  std::uint8_t direction = 0;   // walk-out direction: 1 right, 2 left, 4 up, 8 down
  bool screen_entered = false;  // the session reloads the screen's tiles
  bool save = false;            // a save slot is to be stored

  bool operator==(const MapStepResult&) const = default;
};

// One cell of the 32 x 32 overlay over a screen's own tile map.
struct OverlayCell {
  std::uint8_t tag = 0;   // 1: the cell shows `tile` instead of the screen's own
  std::uint8_t tile = 0;  // tile number
  bool operator==(const OverlayCell&) const = default;
};
inline constexpr std::size_t kOverlaySide = 32;
using CellOverlay = std::array<OverlayCell, kOverlaySide * kOverlaySide>;

struct TileState {
  std::uint8_t flag = 0;   // nonzero: the frame's tiles are patched in
  std::uint8_t frame = 0;  // frame record, or phase
  bool operator==(const TileState&) const = default;
};

// Animated tiles of screens 1, 2 and 5: eight bytes in this order.
struct TileStates {
  TileState a;                    // screen 1's background tiles, frame 0..11
  TileState b;                    // screen 2's background tiles, frame 0..3
  TileState c;                    // screen 5's sprite tile, phase 0..3
  std::uint8_t step_counter = 0;  // 0..13: a and b change every 14 frames
  std::uint8_t step = 0;          // index into the tile frame tables
  bool operator==(const TileStates&) const = default;
};

inline constexpr std::size_t kPatchSlots = 16;
inline constexpr std::uint8_t kEmptySlot = 255;

struct SlotPosition {
  std::uint8_t column = 0;
  std::uint8_t row = 0;
  bool operator==(const SlotPosition&) const = default;
};

// Route patches kept on screen and written into the overlay every frame.
struct PatchSlots {
  std::array<std::uint8_t, kPatchSlots> ids{};        // patch number 0..57; 255 empty
  std::array<SlotPosition, kPatchSlots> positions{};  // origin in the overlay
  bool operator==(const PatchSlots&) const = default;
};

inline constexpr std::uint8_t kHidden = 255;

// A figure of the zone screens, in sprite coordinates (screen x + 8, screen y + 16).
struct ZoneFigure {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  std::uint8_t figure = kHidden;  // 255 hides the entry
  bool operator==(const ZoneFigure&) const = default;
};
using FigureTable = std::array<ZoneFigure, 16>;

// An object of the hub: a packed little-endian 32-bit word.
struct HubObject {
  std::uint8_t high = 0;          // +0 bit 0: y bit 8; bits 4..7: x bits 8..11; bit 3: out of range
  std::uint8_t x = 0;             // +1
  std::uint8_t y = 0;             // +2
  std::uint8_t figure = kHidden;  // +3 255 hides the object
  bool operator==(const HubObject&) const = default;
};
inline constexpr std::size_t kHubObjects = 18;
using HubObjects = std::array<HubObject, kHubObjects>;
// Objects 4..9 mark the Ember Shards of progress bytes 9, 5, 14, 17, 23 and 29.
inline constexpr std::size_t kFirstShardMarker = 4;

// The cursor and the walk stream it follows.
struct Walker {
  std::uint16_t pointer = 0;       // console address of the stream byte being executed
  std::uint8_t command = 0;        // walk command: walk_bits
  std::uint8_t walking = 0;        // nonzero while a stream runs
  std::uint8_t countdown = 0;      // frames left of the command
  std::uint8_t pose = 0;           // 0 left, 4 right, 8 up, 12 down or standing; + frame 0..3
  std::uint8_t pose_counter = 0;   // frames for the pose
  std::uint8_t speed_pattern = 0;  // rotated right per walking frame; a 1 out: no move
  std::uint8_t look_around = 0;    // nonzero while B is held on the hub
  std::uint8_t special_walk = 0;   // nonzero from the special walk until the next screen entry
  bool operator==(const Walker&) const = default;
};

// Counters and random accumulators.
struct MapClocks {
  std::uint8_t random_1 = 0;                          // XOR of every frame's random byte
  std::array<std::uint8_t, anim::kCount> counters{};  // animation counters; 7 the frame counter
  std::uint8_t long_countdown = 40;                   // 40 frames down
  std::uint8_t random_2 = 0;                          // XOR of a random byte every 40 frames
  bool operator==(const MapClocks&) const = default;
};

// The 19 bytes that survive a level, in this order: random byte 2; the long countdown;
// animation counter 7; animation counters 0, 1, 2, 4, 6; zone animation byte 2; zone animation
// bytes 6, 8, 9, 7; zone animation bytes 12, 14; random byte 1; zone animation byte 19; the two
// room carry bytes.
inline constexpr std::size_t kCarryBlockBytes = 19;
using CarryBlock = std::array<std::uint8_t, kCarryBlockBytes>;

// The carry-over block out of a level's memory image, given as 4-byte records; a byte whose
// record lies past the list's end is 0.
CarryBlock carry_block_from_records(std::span<const std::array<std::uint8_t, 4>> records);
// A memory image that holds `block` where carry_block_from_records reads it, zero elsewhere,
// just long enough for the last of its bytes.
std::vector<std::array<std::uint8_t, 4>> carry_block_records(const CarryBlock& block);

// A patch of one tile-map cell.
struct CellPatch {
  std::uint16_t cell = 0;  // row x 32 + column
  std::uint8_t tile = 0;
  bool operator==(const CellPatch&) const = default;
};

// Divider bytes a caller can queue for one frame.
inline constexpr std::size_t kDividerQueueCapacity = 64;

struct MapSim {
  CellOverlay overlay{};                               // filled from the patch slots, cleared on screen entry
  TileStates tiles;                                    // animated tiles of screens 1, 2 and 5
  PatchSlots slots;                                    // route patches on screen
  std::uint8_t alternate_shown = 0;                    // nonzero: zone figures come from `alternate`
  FigureTable alternate{};                             // drawn in place of `figures` while `alternate_shown`
  std::uint8_t reveal = 0;                             // a route reveal runs
  std::array<std::uint8_t, zone_byte::kCount> zone{};  // zone animation bytes; the session writes
                                                       // 20 (its frame byte) and 21 before a step
  bonus_room::DividerQueue queue{kDividerQueueCapacity};  // divider bytes supplied for this frame
  std::optional<bonus_room::CastleRoom> room;             // the bonus room of screens 9..14
  std::shared_ptr<const castle::CastleScripts> scripts;   // installed by the session
  FigureTable figures{};                                  // zone screen figures
  HubObjects hub_objects{};                               // hub objects
  Walker walk;                                            // the cursor's walk
  save::ProgressBlock progress{};                         // the map's copy
  std::uint16_t scroll_x = 0;                             // hub scroll in pixels; 0 elsewhere
  std::uint16_t scroll_y = 0;
  std::uint8_t save_due = 0;       // nonzero: the session stores a save after this frame
  std::uint8_t carry_applied = 0;  // set once the session's carry block is written in
  std::uint8_t screen = kHub;      // 0..14
  std::uint8_t node = 0;           // the node the cursor stands on or walks from
  std::uint8_t cursor_x = 0;       // screen pixels
  std::uint8_t cursor_y = 0;
  MapClocks clocks;
  std::array<std::uint8_t, 2> room_carry{};  // coin rooms: reel position, animation clock
  std::uint8_t arrival_handled = 0;          // set once the arrival at a zone node is handled
  std::uint8_t coins_low = 0;                // BCD tens and ones
  std::uint8_t coins_high = 0;               // BCD thousands and hundreds
  std::uint8_t lives = 0;                    // BCD
  std::uint8_t room_index = 0;               // the player's power-up; picks a coin room script byte

  // A fresh record on the hub at node 0: no room, no scripts, empty slots, hidden zone figures,
  // the hub objects at their defaults, coins and lives 0.
  static MapSim make();
  // A fresh record with the player's node, arrival-handled byte, coins, lives, power-up and
  // progress; the session then enters the screen it wants.
  static MapSim from_player(const player::PlayerSim& player);
  // Writes the node, coins, lives, power-up and progress into the player.
  void copy_to_player(player::PlayerSim& player) const;
  // Takes node, progress and coins from a save slot that SaveSlot::is_valid accepts, then places
  // the cursor at the node; a rejected slot changes nothing and gives false.
  bool load_progress(std::span<const std::uint8_t> slot, std::span<const std::uint8_t> node_records);
  // The save slot of the map's node, progress and coins with the session's counters.
  save::SaveSlot to_save_slot(std::uint8_t lives, std::uint8_t stages, std::uint8_t last) const;
  // Scroll and cursor from node `node`'s record when the table holds it (nodes below 128); the
  // node number itself is not written.
  void set_node(std::uint8_t node, std::span<const std::uint8_t> node_records);
  // Replaces the carried castle scripts.
  void set_castle_scripts(std::shared_ptr<const castle::CastleScripts> castle_scripts);
  // A copy without the castle scripts (the session's snapshot before each step).
  MapSim copy_without_scripts() const;
  // The shard markers (hub objects 4..9) from the progress copy.
  void refresh_shard_markers();

  // The carry-over block of this map.
  CarryBlock carry_block() const;
  // Writes a carry-over block in: animation counter 7 only on the hub, zone animation bytes 6,
  // 8, 9 and 7 only without a room (else they become 0); sets `carry_applied`.
  void apply_carry_block(const CarryBlock& block);

  // One frame.
  MapStepResult step(const MapInput& input, const MapData& data);
  // The bonus room's frame inside the step (screens 9..14 with a room): the room gets the
  // map's divider queue and random sum (zone animation byte 19) and a record of the room index
  // byte, lives and coins; the map takes them back with the room's sound requests and, in coin
  // rooms, the carry bytes and the panel row. Holding left gives up a bell room; a finished coin
  // room is dropped and screen 8 entered.
  void step_room(const MapInput& input, const MapData& data, MapStepResult& result);

  // Walking and node actions, run by the step on screens 0..8.
  // The path rules and the arrival rule: the effective pressed byte (may change the node).
  std::uint8_t apply_path_rules(std::uint8_t pressed, std::span<const std::uint8_t> nodes);
  // Walking, look-around, the special walk and the node's action; true when a door was taken.
  bool handle_input(const MapInput& input, const MapData& data, MapStepResult& result);
  // One frame of the running walk stream.
  void walk_step(std::span<const std::uint8_t> walk_table);
  // What the node does with the pressed byte; true when a door was taken.
  bool node_action(const MapInput& input, const MapData& data, MapStepResult& result);
  // Goes through the node's door, paying its cost; true when a door was taken.
  bool enter_door(const MapData& data, MapStepResult& result);
  // Starts the node's level when it has one (the step's level activation).
  void activate_level(std::uint8_t pressed, std::span<const std::uint8_t> nodes, MapStepResult& result);

  // Sets screen `screen` up; `reveal` is the player's secret-exit flag. Returns the screen's
  // music id.
  std::uint8_t enter_screen(std::uint8_t screen, std::uint8_t reveal,
                            std::span<const std::uint8_t> node_records);
  // One frame of the current screen's figures, tiles and patches.
  void animate_zone(std::uint8_t divider);
  void animate_screen_4(std::uint8_t divider);
  void animate_screen_5(std::uint8_t divider);
  void animate_screen_6();
  void animate_screen_7(std::uint8_t divider);
  // One frame of screen 7's scroll bands; nothing on other screens.
  void advance_band_scroll();
  // Writes every slot's patch into the overlay.
  void write_slots();
  // Every 14th call moves a tile state to the next of `frames` (a power-of-two table).
  void tile_step(TileState& state, std::span<const std::uint8_t> frames);

  // Picture inputs.
  // The overlay's cells in cell order, then a coin room's panel cells.
  std::vector<CellPatch> tile_patches() const;
  // (x scroll, y scroll) of screen line 0..143.
  std::pair<std::uint8_t, std::uint8_t> line_scroll(std::uint8_t line) const;
  // Patches the animated tiles of the screen into its decoded tile set.
  bool load_zone_sprite_tiles(video::TileSet& tileset, std::span<const std::uint8_t> state_tiles) const;

  // The next random byte: a queued divider byte, else `divider`.
  std::uint8_t random_byte(std::uint8_t divider) { return queue.take().value_or(divider); }
};

}  // namespace orv2::map_sim

#pragma once

// The object system of one live level: sixteen object slots, the level's spawn records and the
// byte variables through which objects, the player and the camera exchange events. Like the
// rest of the level state it mirrors the console's working memory.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/level_docs/layout_view.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/level_docs/spawn_record.hpp"
#include "core/objects/object_slot.hpp"

namespace orv2::objects {

struct BehaviourEntry;
// The key table's lookup: the row of a behaviour key, or none. The level hands it to the world,
// so the world needs none of the behaviour families it runs.
using BehaviourLookup = const BehaviourEntry* (*)(std::uint32_t key);

// The player values the level frame hands to the object step each frame (22 bytes).
struct PlayerSnapshot {
  std::uint16_t player_x = 0;       // +0  the player's origin x
  std::uint16_t player_y = 0;       // +2  the player's origin y
  std::uint8_t hurt = 0;            // +4  hurt byte (0xFF dying)
  std::uint8_t power = 0;           // +5  power state; non-zero = large form
  std::uint8_t star = 0;            // +6  star timer high byte; non-zero = invincible
  std::uint8_t blink_timer = 0;     // +7  non-zero = cannot be hurt
  std::uint8_t float_timer = 0;     // +8  ear float
  std::uint8_t vertical_index = 0;  // +9  index into the player's vertical tables
  std::uint8_t camera_room = 0;     // +10 the camera's room byte; 16 or more = room mode
  std::uint8_t flags = 0;           // +11 player flags byte; bit 2 shield
  std::uint8_t shake_phase = 0;     // +12 low two bits shift screen_y
  std::uint8_t speed = 0x80;        // +13 horizontal speed byte
  std::uint8_t crouch = 0;          // +14 on-ground byte while Down is held, else 0
  std::uint8_t pound = 0;           // +15 1 while ground-pounding
  std::uint8_t on_ground = 0;       // +16
  std::uint8_t on_platform = 0;     // +17
  std::uint8_t facing_right = 0;    // +18 non-zero = facing right
  std::uint8_t b_held = 0;          // +19
  std::uint8_t a_held = 0;          // +20
  std::uint8_t pipe_flag = 0;       // +21 bit 0 set = no contact at all this frame

  bool operator==(const PlayerSnapshot&) const = default;
};

// A request with a presence flag, taken and cleared by its reader.
template <typename T>
struct Request {
  std::uint8_t present = 0;
  T value{};

  void set(T v) { present = 1, value = v; }
  std::optional<T> take() {
    if (!present) return std::nullopt;
    present = 0;
    return value;
  }
  bool operator==(const Request&) const = default;
};

// One sprite of the console's sprite list: y (screen row + 16), x (screen column + 8), tile,
// attributes (4 second object palette, 5 x-flip, 6 y-flip, 7 behind the background).
struct RoomSpriteCell {
  std::uint8_t y = 0;
  std::uint8_t x = 0;
  std::uint8_t tile = 0;
  std::uint8_t attr = 0;

  bool operator==(const RoomSpriteCell&) const = default;
};

// Outcome of ObjectWorld::respawn_from_link; a behaviour notes its key unless it is kDone.
struct RespawnResult {
  enum Status : std::uint8_t { kDone, kNotSupported, kUnmappedAddress, kAnimOutOfRange };
  Status status = kDone;
  std::uint16_t address = 0;  // kUnmappedAddress: the console address that has no meaning
  std::uint8_t level = 0;     // kAnimOutOfRange: the level and the animation index
  std::uint8_t anim = 0;

  bool done() const { return status == kDone; }
};

// The level frame's values written into the world before each step.
struct LevelFrameInputs {
  std::uint8_t hurt = 0;         // the player's hurt byte; 0xFF dying: no object runs
  std::uint16_t level_time = 0;  // the player timer
  std::uint8_t time_digits = 0;  // the low BCD time digits
  std::uint8_t auto_walk = 0;    // non-zero: every object is harmless before its hit processing
  std::uint8_t checkpoint = 0;   // 1 when the player has the checkpoint
  std::uint8_t divider = 0;      // the divider byte of the frame

  bool operator==(const LevelFrameInputs&) const = default;
};

// The camera as the level frame hands it in, and what the objects and the camera exchange.
struct ViewState {
  std::uint16_t camera_x = 0, camera_y = 0;            // camera position of this frame
  std::uint16_t view_margin_x = 0, view_margin_y = 0;  // 0 for the console's 160 x 144 view
  std::int16_t view_offset_x = 0, view_offset_y = 0;
  std::uint16_t camera_lift = 0;
  std::uint8_t camera_nudge_right = 0;  // pixels the camera owes to the right
  std::uint8_t camera_nudge_left = 0;   // pixels the camera owes to the left
  std::uint8_t camera_hold = 0;         // the camera's hold byte, exchanged every frame

  bool operator==(const ViewState&) const = default;
};

// The spawn stream's scan: the cursor, the scroll column and the player's target point.
struct StreamScan {
  std::uint32_t cursor = 0;                  // stream cursor in console record units (6 per record)
  std::uint8_t stream_off = 0;               // non-zero: no spawning from the stream
  std::uint8_t scroll_dir = 0;               // 1 right, 0xFF left
  std::uint16_t prev_camera_x = 0;           // camera x of the last step
  std::uint16_t spawn_column = 0;            // 0xFF00 or more: no column this frame
  std::uint16_t target_x = 0, target_y = 0;  // the player's x + 8, y + 32 of the last frame

  bool operator==(const StreamScan&) const = default;
};

// The wide view's spawn band of the last step (lo and hi mean something only while valid).
struct WideBand {
  std::uint8_t band_valid = 0;
  std::uint16_t band_lo = 0, band_hi = 0;

  bool operator==(const WideBand&) const = default;
};

// The frame counters that decide which slots run and which are tested.
struct FrameClock {
  std::uint8_t frame_parity = 0;  // toggles every step
  std::uint8_t count_parity = 0;  // frame_count & 1
  std::uint8_t frame_count = 0;   // +1 every second step

  bool operator==(const FrameClock&) const = default;
};

// What the level frame sets once per level.
struct LevelSetup {
  std::uint8_t level = 0;      // the level number
  std::uint8_t table_set = 0;  // 1 when level >= 10 (the _b tables)
  std::uint8_t easy_mode = 0;
  std::uint8_t vivid = 0;  // 1 while the colour edition's presentation is active

  bool operator==(const LevelSetup&) const = default;
};

// Slot bookkeeping of the slot pass.
struct SlotCounts {
  std::uint8_t parked_count = 0;
  std::uint8_t active_count = 0;
  std::uint8_t slot_changed = 0;
  std::uint8_t defeat_mode = 0;
  std::uint8_t probe_flags = 0;

  bool operator==(const SlotCounts&) const = default;
};

// The object being run: its slot address and the marks of one run.
struct RunState {
  std::uint16_t current_slot = kSlotBase;  // console address 0xAD00 + 32 i of the slot being run
  std::uint8_t clear_hit = 0;              // the clear-hit mark of the object run
  std::uint8_t kick_request = 0;           // a kicked object asks to be pushed after its run
  std::uint8_t shell_hit = 0;              // a moving shell struck something in this run

  bool operator==(const RunState&) const = default;
};

// What one object leaves for another: the spawn request and the kick guard.
struct PendingRequests {
  std::uint8_t spawn_anim = 0, spawn_sprite = 0, spawn_facing = 0;
  std::uint8_t kick_guard = 0;

  bool operator==(const PendingRequests&) const = default;
};

// The player mailbox and contact variables.
struct Mailbox {
  Request<std::uint16_t> carry_x;  // new player x from a platform
  Request<std::uint16_t> carry_y;  // new player y from the contact pass or a platform
  std::uint8_t stomped = 0;        // a stomp happened
  std::uint8_t stomp_bounce = 0;   // set after the pass when any object was stomped
  std::uint8_t stomp_pending = 0;  // the pass's mark that becomes stomp_bounce
  std::uint8_t stomp_in_room = 0;  // a stomp happened while the camera room byte was non-zero
  std::uint8_t platform = 0;       // the player stood on a platform object
  std::uint8_t touched = 0;        // any object touched the player
  std::uint8_t pickup = 0;         // item kind of a touched pickup
  std::uint8_t guard = 0;          // 0x80 when the shield absorbed a hit (player blink timer)
  std::uint8_t shield_bits = 0;    // the player's flags byte, bit 2 cleared after a shield hit
  std::uint8_t hurt = 0;           // 15 = the player was hurt
  std::uint8_t chain_marker = 0;   // 0x20 on an invincible kill; the level frame counts it down
  std::uint8_t kill_chain = 0;     // BCD count of invincible kills
  std::uint8_t extra_lives = 0;    // lives to add, saturating at 255

  bool operator==(const Mailbox&) const = default;
};

// Sound and event requests for the player side and the camera.
struct Requests {
  std::uint8_t sfx_request = 0;
  std::uint8_t sfx_request_2 = 0;
  std::uint8_t sfx_request_3 = 0;
  Request<std::uint8_t> music_request;   // 0xFF = stop
  Request<std::uint16_t> timer_request;  // new value of the player's level timer
  std::uint8_t boss_defeated = 0;
  // The engine's own mark beside the console's bytes: the boss-beaten flag of this frame came
  // from the final boss's fall, which sends it on every run of the fall while the level goes on
  // to his walk out of the room and the final walk. The player side takes it with the flag.
  std::uint8_t final_boss_falling = 0;
  std::uint8_t clear_request = 0;       // 1 asks the player side to start the level clear
  std::uint8_t timer_stop = 0;          // the level time stands still
  Request<std::uint8_t> shake_request;  // value for the camera's shake counter
  Request<std::uint8_t> room_request;   // value for the camera's room value; ends room mode

  bool operator==(const Requests&) const = default;
};

// The boss room's fight bytes.
struct BossBytes {
  std::uint8_t room_count = 0;         // room objects besides the head object
  std::uint8_t room_health = 0;        // the boss's health, 6 at room load
  std::uint8_t boss_stomped = 0;       // the hit intake took a stomp
  std::uint8_t boss_stomped_next = 0;  // the byte after it
  std::uint8_t hurt_phase = 0;         // phase of the boss saved when it was hurt
  std::uint8_t hurt_flags = 0;         // flags of the boss saved when it was hurt
  std::uint8_t intro_blink = 0;
  std::uint8_t room_signal = 0;
  std::uint8_t quake_flag = 0;
  std::uint8_t jump_select = 0;
  std::uint8_t room_side = 0;       // non-zero: the thrower boss shows up on the left
  std::uint8_t room_pattern = 0;    // path of the next throw, 0..3
  std::uint8_t room_trigger = 0;    // a landed thrown object waits for its pillar
  std::uint8_t room_enraged = 0;    // the sweeping boss's fast return
  std::uint8_t room_alternate = 0;  // the floating boss fires from slot 1 (0) or 2 (1)

  bool operator==(const BossBytes&) const = default;
};

// The boss room load_room entered.
struct RoomState {
  std::uint8_t number = 0;           // boss room 0..8
  std::uint8_t room_sprite = 0;      // the beaten boss's picture
  std::uint8_t room_timer = 0;       // 80 at room load; hurt time after a stomp
  std::uint8_t player_screen_x = 0;  // the player in room screen space
  std::uint8_t player_screen_y = 0;

  bool operator==(const RoomState&) const = default;
};

class ObjectWorld {
 public:
  static constexpr std::size_t kSlots = 16;
  static constexpr std::uint16_t kCoordinateMask = 0x0FFF;
  // Key noted when the level frame asks for a room it cannot enter.
  static constexpr std::uint32_t kRoomUnportedKey = 0x0EB0;

  // A world for a level: records as given, slots zero, camera at camera_x.
  static ObjectWorld build(std::vector<level_docs::SpawnRecord> records, std::uint16_t camera_x);
  // Restarts all objects of the level.
  void reset();
  // Clears the object system for boss room `room` and places its objects.
  void load_room(std::uint8_t room);
  // One frame of the object system.
  void step(std::uint16_t camera_x, std::uint16_t camera_y, const level_docs::LayoutView& layout,
            const level_docs::ObjectTables& tables, const PlayerSnapshot& snapshot, bool room_mode,
            BehaviourLookup behaviours);
  // One boss-room frame (called by step in room mode): every room object runs its room handler
  // and is drawn into room_sprite_cells and room_draw_words in slot order.
  void step_room(std::uint16_t camera_x, std::uint16_t camera_y, const level_docs::LayoutView& layout,
                 const level_docs::ObjectTables& tables, BehaviourLookup behaviours);
  // A block bumped from below at a cell; true when an object standing on it was a coin box
  // (flags exactly 0x80). The bases are the camera's scroll registers.
  bool bump_from_below(std::uint16_t cell_y, std::uint16_t cell_x, std::uint8_t screen_y_base,
                       std::uint8_t screen_x_base);
  // A player projectile: 0 no hit, 1 an object was defeated, 2 it struck an object it cannot
  // defeat.
  std::uint8_t hit_by_projectile(std::uint8_t screen_y, std::uint8_t screen_x, std::uint16_t x,
                                 std::uint16_t y);
  // Records a behaviour key met without a behaviour (each key once, in order of first meeting).
  void note_unported(std::uint32_t key);
  void note_room_unported() { note_unported(kRoomUnportedKey); }

  // --- The object system's operations (object behaviour files under core/objects/). ---
  // Contact result of one object, at the start of its run.
  void process_hit(WorkingSlot& copy, const level_docs::ObjectTables& tables);
  // Reaction to a bump from below (hit 0x20).
  void take_bump(WorkingSlot& copy, const level_docs::ObjectTables& tables);
  // Runs the behaviour that `key` selects on the copy; a key without one is noted as unported.
  void dispatch_behaviour(std::uint32_t key, WorkingSlot& copy, const level_docs::LayoutView& layout,
                          const level_docs::ObjectTables& tables, BehaviourLookup behaviours);
  // Removes the object of the copy, giving its spawn record back unless defeat_mode is set.
  void despawn(WorkingSlot& copy, const level_docs::ObjectTables& tables);
  // Spawns record n into the first empty slot as a parked object; false when no slot is free.
  bool spawn_from_record(std::size_t n, std::uint16_t record_address, const level_docs::ObjectTables& tables);
  // Places the spawn request as the next boss-room object.
  void spawn_room_object(WorkingSlot& copy);
  // Puts the object back where its link says (a spawn record or a parent slot), parked.
  RespawnResult respawn_from_link(WorkingSlot& copy, const level_docs::ObjectTables& tables);
  // Debug panel: the slot lies outside the wide view's 95-pixel contact window.
  bool slot_outside_window(std::size_t slot) const;
  // Debug panel: the slot's hit box in view pixels (left, top, right, bottom), when it has one.
  std::optional<std::array<std::int32_t, 4>> slot_hitbox(std::size_t slot, std::int32_t origin_x,
                                                         std::int32_t origin_y) const;
  // A wide view (either view margin non-zero).
  bool wide_view() const { return view.view_margin_x != 0 || view.view_margin_y != 0; }

  // Spawn records: the working copy (mode_flag is the flags byte), the list as built, and per
  // record 1 while its object is parked or active. Reset copies the pristine list back.
  std::vector<level_docs::SpawnRecord> records;
  std::vector<level_docs::SpawnRecord> pristine_records;
  std::vector<std::uint8_t> spawned;
  // Behaviour keys met without a behaviour, in order of first meeting (kept for the debug panel).
  std::vector<std::uint32_t> unported_keys;
  // Coordinate mask of every layout lookup.
  std::uint16_t coordinate_mask = kCoordinateMask;
  // The sixteen slots (slot i at console 0xAD00 + 32 i); reset and room load empty them.
  std::array<ObjectSlot, kSlots> slots{};
  // Per-slot byte: 1 leaves the slot out of the level picture's sprite list.
  std::array<std::uint8_t, kSlots> slot_hidden{};
  // Slot images written by load_room.
  std::array<ObjectSlot, kSlots> room_table{};

  // The groups below say by their lifetime what reset and load_room do with them: a group that
  // either clears is cleared whole.
  ViewState view;                 // kept: camera, view geometry and the camera exchange
  StreamScan scan;                // cleared by both (load_room then turns the stream off)
  WideBand band;                  // cleared by reset
  PlayerSnapshot snapshot;        // cleared by reset (speed byte 0x80)
  FrameClock clock;               // kept (reset recomputes count_parity, load_room zeroes frame_parity)
  LevelSetup setup;               // kept (both recompute table_set)
  SlotCounts counts;              // cleared by both
  RunState run;                   // cleared by both (current_slot 0 until the next run)
  PendingRequests pending;        // cleared by both
  Mailbox mailbox;                // cleared by reset
  Requests requests;              // cleared by reset
  BossBytes boss;                 // cleared by both
  RoomState room;                 // cleared and set by load_room, kept by reset
  std::uint8_t defeat_count = 0;  // BCD count of defeats, 00..99; kept
  std::vector<RoomSpriteCell> room_sprite_cells;  // sprite cells of the boss-room pass
  std::vector<std::uint32_t> room_draw_words;     // sprite | x << 8 | y << 16 | flips << 24

  // Values of the level frame, written before each step.
  LevelFrameInputs frame_inputs;
};

}  // namespace orv2::objects

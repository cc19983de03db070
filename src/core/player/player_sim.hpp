#pragma once

// The player's state in a live level: plain fields that mirror the console's working memory.
// The per-frame physics, pose, effects, timer and level clear operate on this record.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/joypad/frame_input.hpp"
#include "core/level_docs/layout_view.hpp"
#include "core/player/changed_cells.hpp"
#include "core/player/level_exit.hpp"
#include "core/save/save_slot.hpp"

namespace orv2::objects {
class ObjectWorld;
}

namespace orv2::player {

// One entry of the effect and fireball sprite lists (6 bytes on the console).
struct SpriteEntry {
  std::uint32_t position = 0;  // y << 16 | x, already in sprite space
  std::uint16_t tile = 0;      // tile code

  bool operator==(const SpriteEntry&) const = default;
};

// One 16-byte effect slot: block debris, a bumped block or a block coin.
struct EffectSlot {
  std::uint8_t kind = 0;                 // +0 0 free, 1..6 the effect kind
  std::uint8_t frame = 0;                // +1 frame counter, starts at 1
  std::uint16_t y = 0;                   // +2 level y of the cell
  std::uint16_t x = 0;                   // +4 level x of the cell
  std::array<std::uint8_t, 10> spare{};  // +6 not read
};
static_assert(sizeof(EffectSlot) == 16);

// One 16-byte fireball slot. The console keeps y and x unaligned and little-endian, so they
// are kept as bytes here with accessors.
struct FireballSlot {
  std::uint8_t active = 0;              // +0 non-zero while the fireball flies
  std::uint8_t y_lo = 0, y_hi = 0;      // +1 level y, little-endian
  std::uint8_t x_lo = 0, x_hi = 0;      // +3 level x, little-endian
  std::uint8_t direction = 0;           // +5 1 right, 0xFF left (bit 6 set means left)
  std::uint8_t bounce_phase = 0;        // +6 index into the bounce table, counts down
  std::array<std::uint8_t, 9> spare{};  // +7 not read

  std::uint16_t y() const { return static_cast<std::uint16_t>(y_lo | (y_hi << 8)); }
  std::uint16_t x() const { return static_cast<std::uint16_t>(x_lo | (x_hi << 8)); }
  void set_y(std::uint16_t v) { y_lo = v & 0xFF, y_hi = v >> 8; }
  void set_x(std::uint16_t v) { x_lo = v & 0xFF, x_hi = v >> 8; }
};
static_assert(sizeof(FireballSlot) == 16);

// A block hit from below (event 1) or broken by a fireball (event 2) this frame.
struct BumpEvent {
  std::uint16_t flag = 0;  // 1 when pending
  std::int16_t y = 0;      // probe y of the cell
  std::int16_t x = 0;      // probe x of the cell
};

// A fireball that reached an object's area this frame.
struct FireballHit {
  std::uint8_t flag = 0;      // 1 when pending
  std::uint8_t screen_y = 0;  // y - camera y + 0x46
  std::uint8_t screen_x = 0;  // x - camera x + 0x50
};

// A character's movement tables: a 256-entry speed table at byte 0, then vertical tables of
// 76 entries at bytes 256 (normal), 332 (slow) and 408 (flags). Shared and read-only.
using CharacterTable = std::shared_ptr<const std::vector<std::uint8_t>>;

// Result of PlayerSim::pose.
struct PlayerPose {
  std::uint8_t pose = 0;    // sprite pose of the player metasprites
  std::uint8_t second = 0;  // the power state, shown by the marker while the level is not live
};

// Result of PlayerSim::probe_side.
struct SideProbe {
  bool blocked = false;   // a solid cell, or a point outside the layout
  std::uint8_t cell = 0;  // the blocking cell (0 outside the layout)
};

// Collected item byte values.
enum : std::uint8_t {
  kItemNone = 0,
  kItemBig = 1,
  kItemFire = 2,
  kItemEars = 3,
  kItemStar = 4,
  kItemLife = 5,
  kItemAutoWalk = 6,
  kItemCheckpoint = 7,
  kItemShield = 8,
  kItemFiftyCoins = 9,
};

// Hurt byte values.
enum : std::uint8_t { kHurtNone = 0, kHurtHurt = 0x0F, kHurtKilled = 0x80, kHurtDying = 0xFF };

struct PlayerSim {
  // Start values of a level (timer, lives and the rest as LevelContext::build sets them).
  static constexpr std::uint8_t kStandingSpeed = 0x80;
  static constexpr std::uint8_t kStartVerticalIndex = 0x18;
  static constexpr std::uint8_t kSecondFrames = 48;
  static constexpr std::size_t kProgressBytes = 42;

  ChangedCells overrides;                                             // changed layout cells
  std::vector<SpriteEntry> effect_sprites;                            // rebuilt every frame by the effects
  std::vector<SpriteEntry> fireball_sprites;                          // rebuilt every frame by the fireballs
  level_docs::LayoutGeometry dims = level_docs::kFileLayoutGeometry;  // layout dimension word
  CharacterTable character_table;           // movement tables of the character, or none
  std::array<EffectSlot, 8> effects{};      // block debris, bumped blocks, block coins
  std::array<FireballSlot, 2> fireballs{};  //
  std::uint32_t arena_mode = 0;             // 1 while a boss arena clamps the player
  std::int32_t arena_x = 0, arena_y = 0;    // arena rectangle, level pixels
  std::int32_t arena_width = 0, arena_height = 0;
  std::uint16_t virtual_y_flag = 0;                     // 1 while virtual_y is kept (death fall)
  std::uint16_t virtual_y = 0;                          // y without vertical wrap during the death fall
  std::int16_t probe_x = 0, probe_y = 0;                // last probe point (effect and bump positions)
  BumpEvent bump_1;                                     // a block hit from below this frame
  BumpEvent bump_2;                                     // a block broken by a fireball this frame
  std::uint8_t effect_sprite_flag = 0;                  // 1 when an effect drew this frame
  std::uint8_t effect_tile = 0;                         // tile of the last effect drawn
  FireballHit fireball_hit_1;                           // fireball 0 is live this frame
  FireballHit fireball_hit_2;                           // fireball 1 is live this frame
  std::uint16_t x = 0, y = 0;                           // level position of the sprite origin
  std::array<std::uint8_t, kProgressBytes> progress{};  // copy of the ProgressBlock
  std::uint16_t timer = 0;                   // countdown of clear (192), death (192), room requests
  std::uint16_t camera_x = 0, camera_y = 0;  // copied from the camera every frame
  std::uint8_t character_flag = 0;           // 1 when the character table belongs to character 1

  std::uint8_t on_ground = 0;
  std::uint8_t jumping = 0;
  std::uint8_t facing_right = 0;
  std::uint8_t ducking = 0;
  std::uint8_t in_slow_cell = 0;
  std::uint8_t hop_flag = 0;
  std::uint8_t auto_walk = 0;    // 1 while the auto-walk item walks the player out
  std::uint8_t on_platform = 0;  // standing on an object platform
  std::uint8_t jump_started = 0;
  std::uint8_t lift_flag = 0;
  std::uint8_t pushed = 0;  // a side probe pushed the player this frame

  std::uint8_t death_flag = 0;    // set when the death fall has ended
  std::uint8_t level_clear = 0;   // set when the exit cell or the boss clears the level
  std::uint8_t timer_stop = 0;    // the level time stands still
  std::uint8_t finished = 0;      // the clear or death countdown has run out
  std::uint8_t exit_decided = 0;  // the exit record has been computed
  std::uint8_t game_over = 0;     // lives ran out
  std::uint8_t paused = 0;        // the level is paused
  std::uint8_t arena_clamp = 0;   // the arena rectangle clamps x
  std::uint8_t star_started = 0;  // a star began this frame (the level frame clears it)
  std::uint8_t coin_pending = 0;  // a coin block waits for the object world's answer

  std::uint8_t speed = kStandingSpeed;  // horizontal speed, 0x80 standing, larger = right
  std::uint8_t vertical_index = 0;      // index into the vertical tables; 0x19 and up rising
  std::uint8_t flags = 0;               // bit 0 space physics, 1 in water, 2 shield, 3 glide
  std::uint8_t shake_copy = 0;          // the camera's shake counter
  std::uint8_t time_low = 0;            // BCD tens and units of the level time
  std::uint8_t time_high = 0;           // BCD hundreds digit of the level time
  std::uint8_t second_counter = 0;      // frames to the next time unit (48)
  std::uint8_t current_music = 0;       // the song playing
  std::uint8_t level_music = 0;         // the level's own song
  std::uint8_t glide_budget = 0;
  std::uint8_t swim_stroke = 0;
  std::uint8_t ear_float = 0;
  std::uint8_t ear_flap_counter = 0;
  std::uint8_t power = 0;              // 0 small, 1 big, 2 ears (glide hops), 3 fire
  std::uint8_t x_delta = 0;            // signed pixels moved this frame
  std::uint8_t pipe_state = 0;         // 1..4 at a pipe; 0x10..0x40 travelling down/up/right/left
  std::uint8_t push_direction = 0;     // 1 right, 0xFF left (conveyors)
  std::uint8_t camera_push_right = 0;  // pixels the camera owes to the right (conveyors)
  std::uint8_t camera_push_left = 0;   // pixels the camera owes to the left (conveyors)
  std::uint8_t sound_1 = 0;            // sound request 1, taken by the session
  std::uint8_t sound_2 = 0;            // sound request 2
  std::uint8_t sound_3 = 0;            // sound request 3
  std::uint8_t hurt = kHurtNone;       // 0 none, 0x0F hurt, 0x80 killed, 0xFF dying
  std::uint8_t blink_timer = 0;        // frames of invulnerable blinking
  std::uint8_t map_node = 0;           // the overworld node of this level
  std::uint8_t shard_mask = 0;         // the six Ember Shard bits
  std::uint8_t cleared_stage = 0;      // bit 7: this stage was cleared before
  std::uint8_t lives = 0;              // BCD
  std::uint8_t tileset = 0;            // index used by a tileset swap
  std::uint8_t animation_counter = 0;  // 0..11
  std::uint8_t sub_frame = 0;          // 0..7
  std::uint8_t frame_counter = 0;      // +1 every level frame
  std::uint8_t last_cell = 0;          // metatile id last touched
  std::uint8_t item = kItemNone;       // item collected through the object world
  std::uint8_t block_bounce = 0;
  std::uint8_t pound = 0;  // 0xFF while dropping with Down held (power 1 or 3)
  std::uint8_t coin_result = 0;
  std::uint8_t throw_timer = 0;              // fire-throw pose frames
  std::uint8_t coins_low = 0;                // BCD tens and units of the coins
  std::uint8_t coins_high = 0;               // hundreds digit of the coins
  std::uint8_t checkpoint = 0;               // 0xFF after the midway item
  std::uint8_t star_high = 0, star_low = 0;  // star timer
  std::uint8_t timer_warning = 0;
  std::uint8_t secret_exit = 0;    // 0xFF after the secret exit cell
  std::uint8_t stage_counter = 0;  // BCD count of cleared stages
  std::uint8_t music_request = 0;
  std::uint8_t pause_sound = 0;      // 1 pause, 2 resume
  std::uint8_t tile_anim_value = 0;  // row and speed of the animated tiles; 0 none
  std::uint8_t arrival_handled = 0;  // the map handled the arrival at its zone node (map byte)
  std::uint8_t castle_flag = 0;      // 1: a won Ember Shard flies to the castle when the level ends
  std::uint8_t stage_progress = 0;   // the won shard's ProgressBlock byte, as the castle door places it
  std::uint8_t bell_room_variant = 0;  // which layout bell room A takes when the level sends the player there
  std::array<std::uint8_t, 4> carried{};  // four bytes the session carries from level to level

  // Per-frame physics on the layout bytes and the override list.
  void step(const joypad::FrameInput& input, bool a_pressed, bool b_pressed,
            const level_docs::LayoutView& layout);
  // The sprite pose of this frame.
  PlayerPose pose(std::uint8_t animation);
  // Steps the eight effect slots and rebuilds the effect sprite list.
  void step_effects();
  // Answer of the object world to a coin block (result of the first bump event).
  void collect_coin(bool object_on_block);
  // The level time, once per frame while the level plays.
  void tick_level_timer();
  // The death fall, in place of step.
  void scripted_vertical_move(std::uint16_t camera_y);
  // Takes the object world's requests.
  void absorb_object_events(objects::ObjectWorld& world, bool a_held);
  // Computes how the level is left; node_table byte 130 + node is the stage's progress byte.
  LevelExit apply_level_clear(std::span<const std::uint8_t> node_table);
  // Installs a character's movement tables.
  void set_character(std::uint8_t character, CharacterTable table);

  // Side probe at probe x `px` (cells at px - 8): blocked by a solid cell or the layout's
  // edge; coin cells on the way are collected.
  SideProbe probe_side(const level_docs::LayoutView& layout, std::uint16_t px);
  // Collects a coin cell found at probe point (px, py); other cells do nothing.
  void collect_coin_cell(std::uint8_t cell, std::uint16_t px, std::uint16_t py);
  // Reacts to a block hit from below or pounded, at the probe point.
  void bump_block(std::uint8_t cell);
  // Resets lives, coins and the shards for a new try after game over; returns the stage counter.
  std::uint8_t game_over_reset();
  // The save slot of this player's progress.
  save::SaveSlot to_save_slot(std::uint8_t fifth) const;
  // The six Ember Shard bits packed from the progress copy.
  std::uint8_t packed_shards() const;
};

}  // namespace orv2::player

#pragma once

// The whole state of one play outside the desktop: the loaded assets, the sound driver, the
// screen that runs, the save file's content, the counters and progress between levels, and the
// interludes the console game ran between its screens. The host creates one from an asset
// store, writes the view size, the colour presentation, the character and two display settings
// into it, and calls Session::tick once per console frame.

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/audio/sound_driver.hpp"
#include "core/front_end/sprite_lists.hpp"
#include "core/level/level_context.hpp"
#include "core/map_sim/map_sim.hpp"
#include "core/player/player_sim.hpp"
#include "core/save/progress_block.hpp"
#include "core/save/save_image.hpp"
#include "core/save/save_slot.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "runtime/render/animated_tiles.hpp"
#include "runtime/render/motion.hpp"
#include "runtime/session/level_carry.hpp"
#include "runtime/session/map_transition.hpp"
#include "runtime/session/presentation_link.hpp"
#include "runtime/session/session_mode.hpp"
#include "runtime/session/tick_io.hpp"

namespace orv2::session {

// A level that has been built and waits for its start interlude to end.
struct PendingLevelStart {
  std::unique_ptr<level::LevelContext> level;
  std::uint16_t kind = 0;        // 0 plain start; 1 with the easy-mode card
  std::uint16_t map_frames = 0;  // kind 1: frames the map keeps animating (50, 38 in colour, 1 castle)
  std::uint16_t counter = 0;     // frames since the start was requested
  std::uint16_t limit = 0;       // the counter value at which the level goes live
  std::uint8_t level_id = 0;
};

// Where the map resumes when the castle sequence sends the player back.
struct CastleReturn {
  std::uint8_t screen = 0;
  std::uint8_t node = 0;
  std::uint8_t secret_exit = 0;  // passed to the map's screen entry
  std::uint8_t kind = 2;         // 0 plain, 1 the map's walk command is set to map_byte, 2 none
  std::uint8_t map_byte = 0;

  bool operator==(const CastleReturn&) const = default;
};

// A flag with a frame counter, as the interludes keep them.
struct Interlude {
  std::uint16_t flag = 0;
  std::uint16_t counter = 0;

  bool operator==(const Interlude&) const = default;
};

struct Interludes {
  Interlude arrival;         // the pause after arriving on the map
  Interlude bell_room_exit;  // the pause before a bell room hands over to the map
  std::uint16_t bell_room_exit_limit = 0;
  Interlude room_pause;  // 7 frames without map steps after a bell room was entered

  bool operator==(const Interludes&) const = default;
};

// A byte that is only meaningful while its flag is set.
struct FlaggedByte {
  std::uint8_t flag = 0;
  std::uint8_t value = 0;

  bool operator==(const FlaggedByte&) const = default;
};

// A level clear to be applied to the map after a bell room.
struct DeferredClear {
  std::uint8_t flag = 0;
  std::uint8_t node = 0;
  std::uint8_t secret_exit = 0;

  bool operator==(const DeferredClear&) const = default;
};

// The player's counters between levels (BCD: two decimal digits a byte, tens in the high nibble).
struct Counters {
  std::uint8_t lives = save::kDefaultLives;
  std::uint8_t power_up = 0;    // the player's power-up state
  std::uint8_t coins_low = 0;   // tens, ones
  std::uint8_t coins_high = 0;  // thousands, hundreds
  std::uint8_t stages = 0;      // cleared stages

  bool operator==(const Counters&) const = default;
};

// The buttons as the previous tick saw them.
struct PreviousInput {
  std::uint8_t a = 0, b = 0, start = 0, select = 0;  // 0 or 1, every tick
  std::uint8_t joypad_byte = 0;                      // the last tick in which a screen read the byte

  bool operator==(const PreviousInput&) const = default;
};

// Settings the host writes between ticks.
struct HostSettings {
  std::uint8_t hud_style = 0;        // the status-bar style, read by the pictures
  std::uint8_t character = 0;        // 0 or 1; the file select may switch it
  std::uint8_t expanded_levels = 0;  // 1: the built-in level recipes apply

  bool operator==(const HostSettings&) const = default;
};

// The view in console pixels, written by the host before each batch of ticks.
struct ViewSize {
  std::uint64_t width = 160;
  std::uint64_t height = 144;
};

// What a new level is built with besides its files: the entry's progress byte (bit 3 asks for
// the secret entry) and the counters it starts from.
struct LevelEntry {
  std::uint8_t progress_byte = 0;
  std::uint8_t lives = save::kDefaultLives;  // BCD
  std::uint8_t coins_low = 0;                // BCD tens, ones
  std::uint8_t coins_high = 0;               // BCD hundreds
  std::uint8_t power_up = 0;
  std::uint8_t node = 0;  // the map node the level was entered from
};

// A point and a rectangle in view pixels, for the debug overlays.
struct ViewPixel {
  int x = 0;
  int y = 0;
  bool operator==(const ViewPixel&) const = default;
};
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};
// A hit box in view pixels; tag 0 the player, 1 an object, 2 an object more than 95 pixels from
// the player.
struct HitBox {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::uint8_t tag = 0;
  bool operator==(const HitBox&) const = default;
};

class Session {
 public:
  // A session on the hub, ready to tick.
  static Session create(asset_store::AssetStore assets);

  Session(Session&&) = default;
  Session& operator=(Session&&) = default;

  // One console frame.
  TickOutput tick(const TickInput& input);

  // Installs the colour presentation (none while Vivid Mode is off) and the character byte;
  // the host calls it before every tick and reads the character back after it.
  void set_vivid_presentation(SharedPresentation presentation, std::uint8_t character);

  // --- Ways into play ---
  // The title: frame count 0, timer 1344, next demo 0; music stops.
  void reset_to_title();
  // The file select over the save image, with its music.
  void start_file_select();
  // Demo `demo` (low two bits): false, changing nothing, when its level cannot be prepared.
  bool start_attract_demo(std::uint8_t demo);
  // Level `level_id` goes live at once; the store's error text when it cannot be prepared.
  std::expected<void, std::string> begin_level(std::uint8_t level_id, std::uint8_t progress_byte);
  // The overworld from an 80-byte save record; false, changing nothing, for a record that is
  // not a valid slot.
  bool resume_from_save_slot(std::span<const std::uint8_t> record);
  // Coin room `screen` (9..12) with the map on its door node.
  void enter_coin_room(std::uint8_t screen);
  // Bell room `screen` (13 or 14) at `node`, with the level clear deferred until it ends.
  void enter_bell_room(std::uint8_t screen, std::uint8_t node, std::uint8_t secret_exit);
  // The castle door sequence; the map resumes at (screen, node) afterwards.
  void start_castle_reveal(const castle::CastleDoor& door, std::uint8_t screen, std::uint8_t node,
                           std::uint8_t secret_exit);
  // A level started from the map, built with the map's counters: it waits for its start
  // interlude as a PendingLevelStart.
  std::expected<std::unique_ptr<level::LevelContext>, std::string> build_level(std::uint8_t level_id,
                                                                               std::uint8_t progress_byte);

  // The walk between the hub and a zone from `snapshot` (the map before the step that asked
  // for it); `screen_after` is the live map's screen.
  void begin_map_transition(const map_sim::MapSim& snapshot, std::uint8_t direction,
                            std::uint8_t screen_after);

  // --- Debug actions (between ticks); an error text for the panel when refused ---
  // The map on `screen` (0..8) at `node` (0..129).
  std::expected<void, std::string> warp_to_screen(std::uint8_t screen, std::uint8_t node);
  // The hub at zone `zone`'s door (1..8), walking in through it.
  std::expected<void, std::string> walk_in_through_hub_door(std::uint8_t zone);
  // Level `level_id` at once, with the progress byte of its node.
  std::expected<void, std::string> warp_to_level(std::uint8_t level_id);
  // Coins and lives changed by a signed amount, clamped to 0..9999 and 0..99.
  void add_coins(std::int64_t amount);
  void add_lives(std::int64_t amount);
  // Power-up tier 0..3: on the map at once, in a level as a pickup.
  std::expected<void, std::string> set_power_up(std::uint8_t tier);
  std::expected<void, std::string> give_star();
  // New progress bytes; the stages counter follows the number of cleared route stages.
  void replace_progress(const save::ProgressBlock& next);
  void open_secret_paths();
  void wipe_progress();
  // Ember Shard `index` (0..5) collected or not; a larger index does nothing.
  void set_ember_shard(std::uint8_t index, bool on);
  // Marks every route stage cleared; the number of route stages.
  std::size_t clear_all_stages();

  // --- Debug overlays ---
  // The console's 160 x 144 screen inside a wider w x h view, on the map and in levels.
  std::optional<ScreenRect> original_screen_rect(int w, int h) const;
  // The view pixel of the level screen's top-left corner.
  ViewPixel level_screen_origin(int w, int h) const;
  // The hit boxes of the live level's player and objects.
  std::vector<HitBox> hitbox_rects(int w, int h) const;

  // --- Queries ---
  SessionMode mode() const { return mode_of(state); }
  // The live level: the level's in Level, the demo's in AttractDemo, else none.
  level::LevelContext* live_level();
  const level::LevelContext* live_level() const;
  const map_sim::MapSim* overworld() const;
  // Whether the colour pictures can draw the current screen (every screen but the overworld's
  // screens from 15 on).
  bool vivid_frame_supported() const;
  // 0..9999 from the map, the player or the session by mode; a BCD digit above 9 reads as 9.
  std::uint16_t coins() const;
  // 0..99, read the same way.
  std::uint8_t lives() const;
  // The save slot of the present state.
  save::SaveSlot save_slot_record() const;
  // On the overworld the save slot of the map with its node replaced; else save_slot_record.
  save::SaveSlot save_record_at_node(std::uint8_t node) const;
  // The progress of the map, the player or the session, by mode.
  save::ProgressBlock current_progress() const;
  // The screen a deferred bell-room clear leads to (0 when none is deferred).
  std::uint8_t deferred_clear_screen() const;

  // --- State ---
  asset_store::AssetStore assets;
  audio::SoundDriver sound;
  std::optional<MapTransition> transition;
  std::optional<render::MotionSnapshot> motion;    // the live level's drawn positions before this tick
  std::optional<render::AnimatedTiles> hub_tiles;  // the hub's water; none while not built
  ModeState state;
  std::unique_ptr<PendingLevelStart> pending_start;
  std::uint64_t tick_count = 0;
  ViewSize view;
  save::SaveImage save_image;
  SharedPresentation presentation;
  Interludes interludes;
  FlaggedByte room_music;              // the screen whose room music was last requested
  std::uint8_t coin_room_entered = 0;  // set while a coin room is being entered: the colour map shows white
  LevelCarry level_carry;
  FlaggedByte chosen_slot;       // the save slot play was started from
  FlaggedByte castle_save_node;  // replaces the map's node in the next castle save record
  save::ProgressBlock progress{};
  std::uint8_t easy_mode = 0;  // chosen on the file-select screen
  HostSettings settings;
  DeferredClear deferred_clear;
  CastleReturn castle_return;
  map_sim::CarryBlock map_carry{};  // the map's carry-over block, as last taken
  Counters counters;
  PreviousInput previous;
  std::uint8_t frame_byte = 0;  // wraps at 256; the map's frame byte
  // The castle scripts every map carries, shared.
  std::shared_ptr<const castle::CastleScripts> castle_scripts;
  // The fixed screens' sprite lists, read once from the asset store.
  front_end::SpriteLists fixed_screen_sprites;

 private:
  struct Frame;  // one tick's input, edges and output, as the mode steps see them

  explicit Session(asset_store::AssetStore store);

  // Mode steps.
  void step_title(Frame& frame, TitleScreen& title);
  void step_loading(Frame& frame, LoadingInterlude& loading);
  void step_file_select(Frame& frame, front_end::FileSelect& file_select);
  void step_attract_demo(Frame& frame, DemoPlayback& demo);
  void step_overworld(Frame& frame, map_sim::MapSim& map);
  void step_level(Frame& frame, level::LevelContext& level);
  void step_castle_reveal(Frame& frame, castle::CastleDoor& door);
  void step_game_over(Frame& frame, GameOverScreen& screen);
  void step_map(Frame& frame, map_sim::MapSim& map);
  void activate_level(Frame& frame, map_sim::MapSim& map, const map_sim::MapStepResult& result);
  void leave_finished_level(Frame& frame, level::LevelContext& level);
  void enter_castle_after_boss(const level::LevelContext& level, const player::LevelExit& exit,
                               std::uint8_t screen);
  void leave_castle_for_map(Frame& frame, std::uint8_t extra);
  void enter_castle_level(Frame& frame, const castle::CastleDoor& door, std::uint8_t level_id);

  // The map's tables, the hub's animated tiles and the carried bytes.
  map_sim::MapData map_data() const;
  void build_hub_tiles();
  void step_hub_tiles(map_sim::MapSim& map);
  void apply_map_carry(map_sim::MapSim& map) const;
  void apply_deferred_clear(map_sim::MapSim& map);
  void place_bell_room(map_sim::MapSim& map, std::uint8_t node, std::uint8_t variant) const;
  // Bell room B's tile map: tile map 17 of the map tile maps, when the blob holds it.
  std::span<const std::uint8_t> bell_room_b_tile_map() const;

  // Debug action helpers.
  void take_counters_from_mode();
  void clear_interludes();
  void abandon_pause();

  // Tick helpers.
  void count_frame();
  void write_view_geometry(level::LevelContext& level) const;
  void go_live_pending_start();
  void request_room_music();
  std::uint8_t read_joypad(const Joypad& held, std::uint8_t& newly);
  void store_save(Frame& frame, const save::SaveSlot& record);

  // Levels.
  // The store's level `level_id` for play, built with `entry`; the store's or the build's
  // error text when it cannot be prepared.
  std::expected<std::unique_ptr<level::LevelContext>, std::string> prepare_level(std::uint8_t level_id,
                                                                                 bool expanded,
                                                                                 const LevelEntry& entry);
  void install_character(level::LevelContext& level, std::uint8_t character) const;
  // What the colour presentation of the moment gives a level as it goes live (a map start's
  // after its interlude, in which Vivid Mode may change): the Vivid flag, and the character.
  void go_live_with_presentation(level::LevelContext& level, std::uint8_t character) const;
  // Readies the ending of a level started on the map or by begin_level, when the store holds
  // the ending assets.
  void start_ending_display(level::LevelContext& level) const;
  void leave_live_level();
  // A fresh map with the castle scripts and the session's coins, lives and power-up, for a room.
  std::unique_ptr<map_sim::MapSim> room_map_with_counters() const;
  void enter_mode(ModeState next);

  std::vector<std::string> notes_;  // asset-store notes met outside a tick, for the next output
};

// A player built from the map to apply a level clear there, with the clear's map-entry record.
struct PlayerFromMap {
  player::PlayerSim player;
  player::LevelExit exit;
};

// A player in its start state with the map's counters and progress, `node_byte` as its node,
// the map's arrival byte and `secret_exit`, after PlayerSim::apply_level_clear.
PlayerFromMap player_from_map(const map_sim::MapSim& map, std::uint8_t node_byte, std::uint8_t secret_exit,
                              std::span<const std::uint8_t> node_table);

// The ProgressBlock byte that holds the Ember Shard of boss level `level_id`; 0 for others.
std::uint8_t boss_shard_byte(std::uint8_t level_id);

// The distinct progress indices of the nodes with a level, in node order.
std::vector<std::uint8_t> route_progress_indices(std::span<const std::uint8_t> nodes);

// The six progress bytes at `indices` packed into 48 bits, the first index's byte lowest.
std::uint64_t pack_shard_bytes(std::span<const std::size_t, 6> indices,
                               std::span<const std::uint8_t> progress);

}  // namespace orv2::session

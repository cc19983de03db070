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
  Interlude arrival;              // the pause after arriving on the map
  Interlude bell_room_exit;       // the pause before a bell room hands over to the map
  std::uint16_t bell_room_exit_limit = 0;
  Interlude room_pause;           // 7 frames without map steps after a bell room was entered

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
  std::uint8_t power_up = 0;  // the player's power-up state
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
  std::uint8_t node = 0;                     // the map node the level was entered from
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
  void start_castle_reveal(const castle::CastleDoor& door, std::uint8_t screen, std::uint8_t node, std::uint8_t secret_exit);
  // A level started from the map, built with the map's counters: it waits for its start
  // interlude as a PendingLevelStart.
  std::expected<std::unique_ptr<level::LevelContext>, std::string> build_level(std::uint8_t level_id,
                                                                              std::uint8_t progress_byte);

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

  // --- State ---
  asset_store::AssetStore assets;
  audio::SoundDriver sound;
  std::optional<MapTransition> transition;
  std::optional<render::MotionSnapshot> motion;  // the live level's drawn positions before this tick
  ModeState state;
  std::unique_ptr<PendingLevelStart> pending_start;
  std::uint64_t tick_count = 0;
  ViewSize view;
  save::SaveImage save_image;
  SharedPresentation presentation;
  Interludes interludes;
  FlaggedByte room_music;  // the screen whose room music was last requested
  LevelCarry level_carry;
  FlaggedByte chosen_slot;  // the save slot play was started from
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
  void return_to_map(Frame& frame, level::LevelContext& level);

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

// The six progress bytes at `indices` packed into 48 bits, the first index's byte lowest.
std::uint64_t pack_shard_bytes(std::span<const std::size_t, 6> indices, std::span<const std::uint8_t> progress);

}  // namespace orv2::session

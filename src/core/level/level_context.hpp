#pragma once

// One live level: the player, the camera, the object world, the scene-script state and
// everything the level picture needs, stepped once per console frame.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/camera/camera.hpp"
#include "core/ending/ending_assets.hpp"
#include "core/ending/ending_display.hpp"
#include "core/ending/ending_scene.hpp"
#include "core/joypad/frame_input.hpp"
#include "core/level/handed_on.hpp"
#include "core/level/level_draw_state.hpp"
#include "core/level/level_phase.hpp"
#include "core/level/services.hpp"
#include "core/level/tile_animation.hpp"
#include "core/level/vivid_palette_state.hpp"
#include "core/level_docs/hud_strip.hpp"
#include "core/level_docs/layout_view.hpp"
#include "core/level_docs/level_assets.hpp"
#include "core/level_docs/level_layout.hpp"
#include "core/level_docs/level_manifest.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/objects/object_world.hpp"
#include "core/player/level_exit.hpp"
#include "core/player/player_sim.hpp"
#include "core/scene/scene_script.hpp"
#include "core/scene/scene_script_table.hpp"
#include "core/scene/tileset.hpp"
#include "core/scenery/scenery_canvas.hpp"

namespace orv2::level {

// Something that happened once in the level: set once and never cleared while the context
// lives.
struct LevelEvent {
  std::uint64_t set = 0;    // 0 or 1
  std::uint64_t frame = 0;  // the context's frame counter when it was set

  bool operator==(const LevelEvent&) const = default;
};

// The level clear event keeps the player's state of that frame.
struct LevelClearEvent {
  LevelEvent event;
  std::uint16_t player_x = 0;  // position word: x then y
  std::uint16_t player_y = 0;
  std::uint16_t player_timer = 0;
  std::uint8_t music_request = 0;
  std::uint8_t secret_exit = 0;
  std::uint8_t hurt = 0;

  bool operator==(const LevelClearEvent&) const = default;
};

// A layout a tileset swap installs, with the camera tables that go with it.
struct ReplacementLayout {
  level_docs::LevelLayout layout;
  std::optional<assets::Bytes> edge_table;   // none: a 48-byte table without edges
  std::optional<assets::Bytes> scene_table;  // none: an empty table

  bool operator==(const ReplacementLayout&) const = default;
};

// Set when a room change happens.
struct RoomReport {
  std::uint8_t flag = 0;
  std::uint8_t room = 0;

  bool operator==(const RoomReport&) const = default;
};

// What one frame did, gathered by the live frame for the context's bookkeeping.
struct FrameReport {
  bool transition_ended = false;
  std::optional<std::uint8_t> room_entered;
  bool objects_active = false;
  std::uint8_t swap_result = kNoTilesetSwap;  // 2 = no swap
  bool layout_replaced = false;
  std::uint8_t swap_index = 0;
  bool paused = false;
  std::uint8_t pause_palette = 0;
  bool tile_anim_stepped = false;
};

// What a level's scene scripts read: the script blob with the sources of its tile transfers,
// and the tileset swaps.
struct LevelScenes {
  scene::SceneScriptTable scripts;  // empty: no script runs
  scene::Tilesets tilesets;         // empty: no swap is made

  bool operator==(const LevelScenes&) const = default;
};

// Palettes of the paused level by bit 4 of the player's frame counter.
inline constexpr std::uint8_t kPausePaletteLit = 0x93;
inline constexpr std::uint8_t kPausePaletteDim = 0xE7;
inline constexpr std::uint8_t kHudWindowLine = 136;

class LevelContext {
 public:
  // A context for level `level` entered with `entry_flags` (bit 3: the secret entry). Fails
  // with the start point's error text when the secret entry is asked of a level without one.
  static std::expected<LevelContext, std::string> build(
      std::uint8_t level, const level_docs::LevelAssets& assets, std::uint8_t entry_flags, std::uint8_t lives,
      std::uint8_t coins_low, std::uint8_t coins_high, std::uint8_t power, std::uint8_t map_node,
      LevelScenes scenes, std::optional<ReplacementLayout> replacement, assets::Bytes tile_anim_source,
      level_docs::HudStrip hud, level_docs::ObjectTables object_tables);

  // The scene services the frame calls (the engine's own by default).
  void set_services(const LevelServices& services) { services_ = services; }

  // Readies the ending that runs when this level's phase reaches it: a copy of the ending
  // assets in the ending display, with its start values, and a copy of the credits text (empty:
  // none).
  void start_ending(const ending::AssetFile& assets, std::span<const std::uint8_t> credits);

  // One console frame. Returns whether the tile animation stepped.
  bool step(const joypad::Joypad& held, bool a_pressed, bool b_pressed, bool start_pressed,
            bool select_pressed, std::uint8_t divider, std::span<const std::uint8_t> node_table);

  // The working layout as the player, the camera and the objects read it.
  level_docs::LayoutView layout_view() const { return {working_layout.cells(), working_layout.geometry()}; }

  // Events.
  LevelEvent exit_decided_event;
  LevelEvent finished_event;
  LevelClearEvent clear_started_event;
  // The level's manifest.
  level_docs::LevelManifest manifest;
  // Level data: layout kept and working, background block kept and working (console 0x8800
  // addressing), the tile-animation source and the status bar.
  level_docs::LevelLayout kept_layout;
  level_docs::LevelLayout working_layout;
  assets::Bytes kept_background;
  assets::Bytes working_background;
  assets::Bytes tile_anim_source;
  level_docs::HudStrip hud;
  // The actors and the scene script.
  player::PlayerSim player;
  camera::Camera camera;
  objects::ObjectWorld objects;
  scene::SceneScript scene_script;
  std::uint8_t scene_freeze = 0;  // non-zero freezes the level; no scene opcode sets it
  // The scene-script table and the tileset swaps.
  LevelScenes scenes;
  // Colour edition palette switching.
  VividPaletteState vivid;
  // Always present once built.
  std::optional<LevelDrawState> draw;
  // The ending, stepped once the phase reaches it, its video state and its credits text.
  ending::EndingScene ending_scene;
  ending::EndingDisplay ending_display;
  assets::Bytes credits;
  // Replacement layout and tables; the level's scenery until a tileset swap happened.
  std::optional<ReplacementLayout> replacement;
  scenery::SceneryCanvas scenery;
  // Counters.
  std::uint64_t frame_counter = 0;         // +1 per step
  std::uint64_t active_object_frames = 0;  // frames with an active object slot
  std::uint64_t death_fall_frames = 0;     // frames of the death fall
  // Phase, room and exit state.
  LevelPhase phase;
  RoomReport room_report;
  player::LevelExit exit;
  TileAnimState tile_anim;
  // Picture flags.
  std::uint8_t blank = 0;                  // picture palettes forced to 0
  std::uint8_t tile_anim_ran = 0;          // ORed with each frame's tile-animation step
  std::uint8_t arena = 0;                  // ORed with each tileset swap result
  std::uint8_t arena_selector = 0;         // with the arena flag, 1 picks the arena's colour entry by its key
  std::uint8_t hud_line = kHudWindowLine;  // window line of the status bar
  // Kept for the session, which hands them from level to level.
  HandedOnBytes handed_on;
  LevelSoundStatus sound_status;
  MemoryImage memory_image;  // empty when built; the session fills it
  // Scene transfer bursts that did not fit the tile blocks, and the message of the last.
  std::uint32_t failed_transfers = 0;
  std::optional<std::string> last_transfer_error;

 private:
  FrameReport run_live_frame(const joypad::FrameInput& input, std::uint8_t tag, bool busy,
                             std::uint8_t divider);
  void drive_player(const joypad::FrameInput& input);
  std::optional<std::uint8_t> drive_rooms(std::uint8_t divider);
  bool drive_objects(const joypad::FrameInput& input);
  void run_scene_transfer();
  std::optional<std::span<std::uint8_t>> object_tile_block();
  void relink_layout();
  void fill_player_draw(std::uint8_t pose, bool dying);
  void fill_object_sprites();
  objects::PlayerSnapshot player_snapshot(const joypad::FrameInput& input) const;
  void settle_busy_player(std::span<const std::uint8_t> node_table);
  void store_exit(std::span<const std::uint8_t> node_table);
  void record_events(std::uint8_t tag, bool busy);

  LevelServices services_;
};

}  // namespace orv2::level

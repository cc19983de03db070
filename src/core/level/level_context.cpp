/*
 * Builds a level's running state from its assets and steps it one frame at a time. build resolves
 * the start point from the header and entry flags, then fills the player, camera, object world and
 * draw state. step advances the phase, runs the live frame, records events and picks palettes in a
 * fixed order; settle_busy_player and store_exit handle the clear and death countdowns and the
 * level's exit. relink_layout must follow any change to working_layout so that player, camera and
 * objects take its geometry.
 */
#include "core/level/level_context.hpp"

#include <utility>

#include "core/bcd/bcd.hpp"
#include "core/level_docs/start_point.hpp"

namespace orv2::level {
namespace {

void set_once(LevelEvent& event, std::uint64_t frame) {
  // Only the first call records a frame; later calls leave the event as it is.
  if (event.set) return;
  event.set = 1;
  event.frame = frame;
}

}  // namespace

std::expected<LevelContext, std::string> LevelContext::build(
    std::uint8_t level, const level_docs::LevelAssets& assets, std::uint8_t entry_flags, std::uint8_t lives,
    std::uint8_t coins_low, std::uint8_t coins_high, std::uint8_t power, std::uint8_t map_node,
    LevelScenes scenes, std::optional<ReplacementLayout> replacement, assets::Bytes tile_anim_source,
    level_docs::HudStrip hud, level_docs::ObjectTables object_tables) {
  const level_docs::LevelHeader& header = assets.manifest.header;
  const auto start =
      level_docs::resolve_level_start(level_docs::HeaderStart{header.vello_spawn_x, header.vello_spawn_y,
                                                              header.camera_start_x, header.camera_start_y},
                                      entry_flags, assets.manifest.secret_entry);
  // A start point that cannot be resolved ends building with its message, and no context is
  // returned.
  if (!start) return std::unexpected(start.error());

  LevelContext ctx;
  ctx.manifest = assets.manifest;
  // The kept and working copies start equal; relink_layout reads the geometry from the working
  // copy.
  ctx.kept_layout = assets.layout;
  ctx.working_layout = assets.layout;
  ctx.kept_background = assets.bgblock;
  ctx.working_background = assets.bgblock;
  ctx.tile_anim_source = std::move(tile_anim_source);
  ctx.hud = std::move(hud);
  ctx.scenes = std::move(scenes);
  ctx.replacement = std::move(replacement);
  ctx.scenery = assets.scenery;

  const level_docs::LayoutGeometry dims = assets.layout.geometry();
  player::PlayerSim& p = ctx.player;
  p.dims = dims;
  p.x = start->vello_x;
  p.y = start->vello_y;
  p.on_ground = 1;
  p.facing_right = 1;
  p.speed = player::PlayerSim::kStandingSpeed;
  p.vertical_index = player::PlayerSim::kStartVerticalIndex;
  p.flags = ctx.manifest.properties.space_physics;
  p.time_high = header.time_limit;
  p.time_low = 0;
  p.second_counter = player::PlayerSim::kSecondFrames;
  p.level_music = header.music_track;
  p.music_request = header.music_track;
  // uint8 arithmetic: a table value of 255 gives 0.
  p.tile_anim_value = static_cast<std::uint8_t>(ctx.manifest.tile_anim.table_value + 1);
  p.lives = lives;
  p.coins_low = coins_low;
  p.coins_high = coins_high;
  p.power = power;
  p.map_node = map_node;
  p.checkpoint = start->secret_entry;
  p.cleared_stage = start->flags;
  p.stage_progress = entry_flags;
  p.effect_sprites.reserve(16);
  p.fireball_sprites.reserve(2);

  camera::Camera& c = ctx.camera;
  c = camera::Camera::make(start->camera_x, start->camera_y);
  c.dims = dims;
  if (assets.edge_map) c.edge_table = *assets.edge_map;
  if (assets.scene_map) c.scene_table = *assets.scene_map;
  c.player_screen_word = 0x40;
  c.player_screen_byte = 0x40;
  c.prev_player_y = static_cast<std::uint8_t>(p.y & 0xFF);
  c.follow_mode = ctx.manifest.properties.unknown != 0 ? 1 : 0;
  c.auto_scroll = ctx.manifest.properties.auto_scroll;
  c.room = header.scene_state;

  ctx.objects = objects::ObjectWorld::build(ctx.manifest.spawns.records, start->camera_x);
  ctx.objects.setup.level = level;
  // Levels 10 and up use table set 1, earlier levels set 0.
  ctx.objects.setup.table_set = level >= 10 ? 1 : 0;
  ctx.objects.clock.frame_count = 0;
  ctx.objects.coordinate_mask = dims.coord_mask;
  ctx.objects.reset();

  LevelDrawState draw;
  draw.object_tiles = assets.objblock;
  draw.object_tables = std::move(object_tables);
  draw.sprite_level = level;
  draw.object_sprites.reserve(objects::ObjectWorld::kSlots);
  draw.effect_sprites.reserve(16);
  draw.fireball_sprites.reserve(2);
  ctx.draw = std::move(draw);

  ctx.phase = LevelPhase{};
  ctx.hud_line = kHudWindowLine;
  ctx.exit = player::LevelExit{};
  return ctx;
}

bool LevelContext::step(const joypad::Joypad& held, bool a_pressed, bool b_pressed, bool start_pressed,
                        bool select_pressed, std::uint8_t divider, std::span<const std::uint8_t> node_table) {
  // Read before this frame's steps, so a level that finishes in frame N computes its exit in frame
  // N+1.
  const bool finished_before = player.finished != 0;

  // Counters and the camera copy.
  ++frame_counter;
  player.camera_x = camera.x;
  player.camera_y = camera.y;
  player.shake_copy = camera.shake_counter;
  player.sub_frame = (player.sub_frame + 1) & 7;
  player.frame_counter = static_cast<std::uint8_t>(player.frame_counter + 1);

  // The clear and death countdowns take the player's buttons away.
  joypad::FrameInput input =
      joypad::FrameInput::from(held, a_pressed, b_pressed, start_pressed, select_pressed);
  // A timer of 0 or 1 leaves the input as pressed; 2 or more clears every button.
  if (player.timer >= 2) input = joypad::FrameInput{};

  // 3..4.
  const PhaseResult phase_result = advance_level_phase(scene_freeze != 0, phase, player, camera, input);
  const std::uint8_t tag = phase_result.tag;
  const bool live = phase_tag_live(tag);
  bool busy = (player.death_flag | player.level_clear | player.paused) != 0;
  // Fading and later tags count as busy even with no death, clear or pause flag.
  if (tag >= kTagFading) busy = true;

  // 5.
  if (live) {
    if (player.hurt != player::kHurtDying && !busy) {
      vivid.update(manifest.level_id, objects.scan.target_x, objects.scan.target_y);
    }
    if (busy) settle_busy_player(node_table);
    // A finished level computes its exit on the next live frame, busy or not: Select on a
    // cleared stage finishes the level and unpauses it in the same frame, and would otherwise
    // never be left.
    if (finished_before) store_exit(node_table);
  }

  // 6.
  const FrameReport report = run_live_frame(phase_result.input, tag, busy, divider);

  // 7.
  if (report.transition_ended) blank = 0;
  if (report.room_entered) {
    room_report = {1, *report.room_entered};
    // Entering room 7 keeps the vivid state; any other room clears it.
    if (*report.room_entered != 7) vivid.clear_for_room();
  }
  if (report.objects_active) ++active_object_frames;
  // Tested after the transition check, so a swap in the same frame as a transition's end leaves
  // the screen blanked.
  if (report.swap_result != kNoTilesetSwap) {
    blank = 1;
    arena |= report.swap_result;
  }

  // 8.
  if (draw) {
    draw->player_behind = player.pipe_state >= 0x10 ? 1 : 0;
    if (camera.room >= 16) {
      draw->room_draw_words.assign(objects.room_draw_words.begin(), objects.room_draw_words.end());
    } else {
      draw->room_draw_words.clear();
    }
  }

  // 9.
  record_events(tag, busy);

  // 10.
  if (draw) {
    if (blank) {
      draw->obp0 = 0;
      draw->obp1 = 0;
    } else if (player.paused) {
      // Bit 4 of the frame counter switches the palette every 16 frames: lit for counts 16..31,
      // dim for 0..15.
      draw->obp0 = (player.frame_counter & 0x10) ? kPausePaletteLit : kPausePaletteDim;
      draw->obp1 = manifest.header.palettes[2];
    } else {
      draw->obp0 = manifest.header.palettes[1];
      draw->obp1 = manifest.header.palettes[2];
    }
  }

  // 11.
  tile_anim_ran |= report.tile_anim_stepped ? 1 : 0;
  return report.tile_anim_stepped;
}

void LevelContext::start_ending(const ending::AssetFile& assets,
                                std::span<const std::uint8_t> ending_credits) {
  ending_display.start(assets);
  credits.assign(ending_credits.begin(), ending_credits.end());
}

void LevelContext::settle_busy_player(std::span<const std::uint8_t> node_table) {
  // A clear takes precedence: with both flags set, the death branch does not run this frame.
  if (player.level_clear) {
    // Starting from timer 3, three calls run it 3→2→1→0, and the third counts the stage and
    // finishes the level.
    if (player.timer > 0) {
      --player.timer;
      if (player.timer == 0) {
        // A stage cleared before, or left by its secret exit, is not counted again.
        if (!(player.cleared_stage & 0x80) && !player.secret_exit) {
          player.stage_counter = bcd::increment(player.stage_counter);
        }
        player.finished = 1;
      }
    }
  } else if (player.death_flag) {
    if (player.timer > 0) {
      --player.timer;
      if (player.timer == 0) {
        // Zero lives when the death countdown runs out means game over; otherwise one life is
        // taken in BCD.
        if (player.lives == 0) {
          player.lives = 0x99;
          player.game_over = 1;
        } else {
          player.lives = bcd::decrement(player.lives);
        }
      }
    }
    // The life is lost once the countdown has run out: the level ends and the map takes over
    // (without this the level would stand still on its last frame for good).
    if (player.timer == 0 && !player.game_over) {
      store_exit(node_table);
      player.finished = 1;
    }
  }
}

// The exit record keeps the first result; later results are dropped.
void LevelContext::store_exit(std::span<const std::uint8_t> node_table) {
  // apply_level_clear runs on every call, even after an exit is decided.
  const player::LevelExit result = player.apply_level_clear(node_table);
  if (!exit.decided()) exit = result;
}

void LevelContext::record_events(std::uint8_t tag, bool busy) {
  // Takes the player's snapshot on the first frame the clear flag is seen.
  if (player.level_clear && !clear_started_event.event.set) {
    set_once(clear_started_event.event, frame_counter);
    clear_started_event.player_x = player.x;
    clear_started_event.player_y = player.y;
    clear_started_event.player_timer = player.timer;
    clear_started_event.music_request = player.music_request;
    clear_started_event.secret_exit = player.secret_exit;
    clear_started_event.hurt = player.hurt;
  }
  // Counts live frames spent dying outside the busy states.
  if (phase_tag_live(tag) && !busy && player.hurt == player::kHurtDying) ++death_fall_frames;
  if (player.finished) set_once(finished_event, frame_counter);
  if (player.exit_decided == 1) set_once(exit_decided_event, frame_counter);
}

void LevelContext::relink_layout() {
  const level_docs::LayoutGeometry dims = working_layout.geometry();
  player.dims = dims;
  camera.dims = dims;
  objects.coordinate_mask = dims.coord_mask;
  // A replacement's tables take over. Without one, the edge table becomes kScreenTableBytes zeros
  // and the scene table empties; the tables set at build are not restored.
  if (replacement && replacement->edge_table) {
    camera.edge_table = *replacement->edge_table;
  } else {
    camera.edge_table.assign(level_docs::kScreenTableBytes, 0);
  }
  if (replacement && replacement->scene_table) {
    camera.scene_table = *replacement->scene_table;
  } else {
    camera.scene_table.clear();
  }
}

}  // namespace orv2::level

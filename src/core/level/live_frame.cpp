// The live part of a level frame: the player, the camera, the rooms and the objects, the scene
// script with its transfers and tileset swaps, the pose, pause and the tile animation.

#include <algorithm>
#include <array>

#include "core/level/level_context.hpp"
#include "core/objects/key_table/key_table.hpp"
#include "core/scene/script_opcodes.hpp"
#include "core/scene/tile_blocks.hpp"

namespace orv2::level {
namespace {

// Keeps the low byte, so differences wrap as 8-bit values: lo(-3) is 0xFD and lo(0x1A5) is 0xA5.
std::uint8_t lo(int v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}

// Stops at zero instead of wrapping to 0xFFFF.
void count_down(std::uint16_t& timer) {
  if (timer > 0) --timer;
}

// Boss-room doors: for levels 5, 9, 13, 16, 19 and 23 (level - 5 in the first row) the room is
// the camera's room value plus the second row; any other level adds 6.
constexpr std::array<std::uint8_t, 6> kRoomLevelOffsets{0, 4, 8, 11, 14, 18};
// The song requested on entering a boss room outside the final level, and the level song set for
// every room.
constexpr std::uint8_t kRoomMusic = 0x20;
// Rooms are numbered 0 to 8; drive_rooms refuses any sum reaching this count.
constexpr std::uint8_t kRoomCount = 9;
// Set as camera.room on entry; drive_objects and fill_player_draw switch to their room handling
// for any camera.room of 16 or more.
constexpr std::uint8_t kInsideBossRoom = 0xF0;
// The final level's rooms play their own songs from 0x21.
constexpr std::uint8_t kFinalRoomLevel = 24;
constexpr std::uint8_t kDyingPose = 0x6B;
constexpr std::uint8_t kShieldPose = 0xDC;

}  // namespace

// Runs the frame's steps in a fixed order: the ending scene, the play world (player, camera,
// shake, rooms, objects), the scene script and its transfer, the split scroll, the tileset swap,
// the pose and marker, the player's draw state, pause, the pause palette and the tile animation.
// Later steps read what earlier ones wrote, for instance the split uses the camera position the
// script just moved. Tags 0 and 1 are live, and busy keeps the play world from running even on a
// live tag.
FrameReport LevelContext::run_live_frame(const joypad::FrameInput& input, std::uint8_t tag, bool busy,
                                         std::uint8_t divider) {
  FrameReport report;
  const bool live = phase_tag_live(tag);
  // Read where each step asks: the player step itself may start the death (a hazard, the timer),
  // and from then on the frame draws the death pose.
  const auto dying = [this] { return player.hurt == player::kHurtDying; };

  // The ending scene runs inside the level; its sprite groups come from the player's
  // sprite lists.
  if (tag == kTagEndingRunning && services_.ending) {
    // Without a draw state the ending still steps, with empty sprite lists.
    const ending::SpriteLists lists =
        draw ? ending::SpriteLists(draw->object_tables.player_mappings) : ending::SpriteLists();
    const ending::EndingSounds sounds = services_.ending->step(ending_scene, ending_display, credits, lists);
    // A zero sound from the ending means none, so the player's pending request is kept.
    if (sounds.pulse != 0) player.sound_1 = sounds.pulse;
    if (sounds.wave != 0) player.sound_2 = sounds.wave;
  }

  // Player, camera, shake, rooms and objects.
  if (live && !busy) {
    // While dying, neither the player step nor the camera runs; the player only moves vertically
    // against camera.y.
    if (!dying()) {
      drive_player(input);
      // Saved so the report can say the transition ended this frame: true only when it was nonzero
      // before the camera step and zero after.
      const std::uint8_t transition_before = camera.transition;
      camera.step(player);
      // The player's distance from the camera's left edge plus 0x60: player.x 0x180 with camera.x
      // 0x150 gives 0x90, stored both as a byte and as a wider value.
      const int relative = player.x - camera.x + 0x60;
      camera.player_screen_byte = lo(relative);
      camera.player_screen_word = static_cast<std::uint32_t>(relative);
      // A low-byte distance under 0xA0 sets may_scroll_right, anything else may_scroll_left;
      // neither flag is cleared here. For example, a distance of 0x30 sets may_scroll_right.
      if (lo(player.x - camera.x) < 0xA0) {
        camera.may_scroll_right = 1;
      } else {
        camera.may_scroll_left = 1;
      }
      report.transition_ended = transition_before != 0 && camera.transition == 0;
      camera.set_scroll_registers();
    } else {
      player.scripted_vertical_move(camera.y);
    }
    // While dying, the shake pauses when lo(camera.y - player.y + 0x9D) is below 0x20: camera.y
    // 0x100 and player.y 0x180 give 0x1D, so the counter is not touched and the offset is 0.
    const bool shake_held = dying() && lo(camera.y - player.y + 0x9D) < 0x20;
    if (camera.shake_counter != 0 && !shake_held) {
      // The offset is the low two bits of the counted value, so a counter of 6 becomes 5 with
      // offset 1.
      --camera.shake_counter;
      camera.shake_offset = camera.shake_counter & 3;
    } else {
      camera.shake_offset = 0;
    }
    // Rooms and objects run only with a draw state, since drive_objects reads the object tables
    // from it.
    if (draw) {
      report.room_entered = drive_rooms(divider);
      report.objects_active = drive_objects(input);
    }
  }

  // Scene script, and the tile transfer burst it made this frame.
  scene::ScriptStep script;
  // Taken before the script runs, so that the split offsets below measure only the script's own
  // camera move.
  const std::uint16_t camera_x_before = camera.x;
  const std::uint16_t camera_y_before = camera.y;
  // The script runs on live and frozen frames and never on fading or ending frames; its burst is
  // sent right after the step that made it.
  if ((live || tag == kTagFrozen) && services_.scene_script) {
    script = services_.scene_script->step(scene_script, player, camera, scenes.scripts);
    run_scene_transfer();
  }
  // Only an applied step acts, and only the opcode's high nibble selects the action.
  const bool acts = script.status == scene::ScriptStatus::Applied;
  const std::uint8_t opcode = script.opcode & 0xF0;

  // Split scroll.
  if (draw) {
    // With no transition the split is cleared; during a transition the earlier split mode stays
    // until a screen jump sets it again.
    if (camera.transition == camera::kTransitionNone) draw->split_mode = kSplitNone;
    const bool horizontal =
        camera.transition == camera::kTransitionRight || camera.transition == camera::kTransitionLeft;
    if (acts && opcode == scene::kOpcodeScreenJump && horizontal) {
      const bool right = camera.transition == camera::kTransitionRight;
      // Offsets are old minus new, so a script that moves the camera 8 to the right gives -8.
      draw->split_offset_x = camera_x_before - camera.x;
      draw->split_offset_y = camera_y_before - camera.y;
      // Right: (camera.x + 0x50) rounded down to 16, so 0x188 gives 0x1D0; left: camera.x rounded
      // down to 16 minus 0x50, so 0x188 gives 0x130.
      draw->split_column = right ? ((camera.x + 0x50) & ~0xF) : ((camera.x & ~0xF) - 0x50);
      draw->split_mode = right ? kSplitRight : kSplitLeft;
    }
  }

  // Tileset swap.
  if (acts && opcode == scene::kOpcodeTilesetSwap) {
    // The index is reported whether or not the swap service exists or succeeds; swap_result is set
    // only on success.
    report.swap_index = player.tileset;
    if (services_.tileset_swap &&
        services_.tileset_swap->apply(scenes.tilesets, player.tileset, working_background,
                                      object_tile_block(), manifest.metatiles)) {
      report.swap_result = kTilesetSwapped;
    }
    // A replacement layout is installed on every applied swap opcode, whatever the swap returned.
    // The player's overrides are emptied before relink_layout runs.
    if (replacement) {
      working_layout = replacement->layout;
      player.overrides.clear();
      relink_layout();
      report.layout_replaced = true;
    }
  }

  // Pose, effects and the kill-chain marker.
  std::uint8_t pose = 0;
  if (!dying()) {
    // The pose computed below may write sound_1, so the value from before it is saved for the rule
    // that follows.
    const std::uint8_t kept_sound = player.sound_1;
    const player::PlayerPose p = player.pose(player.animation_counter);
    pose = p.pose;
    // The skid sound of the pose stands only on a free frame that had no sound of its own.
    if (!(kept_sound == 0 && !busy)) player.sound_1 = kept_sound;
    if (draw) {
      // Effects step and the marker updates only on live frames; other frames with a draw state
      // only copy the pose's second value into marker_rise.
      if (live) {
        player.step_effects();
        // The marker counts down once per live frame and its rise is the count left: 0x20 draws a
        // rise of 0x1F with the kill chain as its kind.
        if (objects.mailbox.chain_marker != 0) {
          --objects.mailbox.chain_marker;
          draw->marker_visible = 1;
          draw->marker_rise = objects.mailbox.chain_marker;
          draw->marker_kind = objects.mailbox.kill_chain;
        } else {
          draw->marker_visible = 0;
          draw->marker_rise = 0;
          // With no marker running, the kind carries the animation counter as the player step left
          // it.
          draw->marker_kind = player.animation_counter;
        }
      } else {
        draw->marker_rise = p.second;
      }
    } else if (live) {
      // Without a draw state, live frames still step the player's effects.
      player.step_effects();
    }
  }

  // The player's picture.
  if (draw) fill_player_draw(pose, dying());

  // Pause: Start toggles, Select leaves a stage that was cleared before.
  if (live && player.timer == 0 && camera.transition == camera::kTransitionNone) {
    if (input.pressed(joypad::FrameInput::kPressedStart)) {
      player.paused = player.paused ? 0 : 1;
      player.pause_sound = player.paused ? 1 : 2;
    } else if (input.pressed(joypad::FrameInput::kPressedSelect) && player.paused &&
               (player.cleared_stage & 0x80)) {
      player.paused = 0;
      player.pause_sound = 2;
      player.tile_anim_value = 0;
      player.secret_exit = 0;
      player.finished = 1;
    }
  }

  // The pause palettes.
  report.paused = player.paused != 0;
  // The palette changes between lit and dim every 16 frames with bit 4 of the frame counter, and
  // it is reported even when not paused.
  report.pause_palette = (player.frame_counter & 0x10) ? kPausePaletteLit : kPausePaletteDim;
  // When not paused, obp0 returns to the header's second palette.
  if (draw) draw->obp0 = report.paused ? report.pause_palette : manifest.header.palettes[1];

  // Tile animation.
  if (const auto anim = step_tile_anim(tile_anim, player.tile_anim_value, camera.pending_scene != 0)) {
    copy_tile_anim_frame(tile_anim_source, anim->row, tile_anim.phase, working_background);
    report.tile_anim_stepped = true;
  }
  return report;
}

void LevelContext::drive_player(const joypad::FrameInput& input) {
  // During a camera transition the player step is skipped and only the timer counts down.
  if (camera.transition != camera::kTransitionNone) {
    count_down(player.timer);
    return;
  }
  camera.nudge_vertical(player, input);
  player.step(input, input.pressed(joypad::FrameInput::kPressedA),
              input.pressed(joypad::FrameInput::kPressedB), layout_view());

  // Each bump the step raised is handled once and its flag cleared; only the first bump's result
  // decides the coin collected.
  if (player.bump_1.flag) {
    const bool on_block =
        objects.bump_from_below(static_cast<std::uint16_t>(player.bump_1.y),
                                static_cast<std::uint16_t>(player.bump_1.x), camera.scy, camera.scx);
    player.bump_1.flag = 0;
    player.collect_coin(on_block);
  }
  if (player.bump_2.flag) {
    objects.bump_from_below(static_cast<std::uint16_t>(player.bump_2.y),
                            static_cast<std::uint16_t>(player.bump_2.x), camera.scy, camera.scx);
    player.bump_2.flag = 0;
  }
  // Starting a star resets the object kill chain.
  if (player.star_started) {
    player.star_started = 0;
    objects.mailbox.kill_chain = 0;
  }
  // Hit i belongs to fireball i. A nonzero result takes the ball out of play, and a result of 2
  // also sets sound_1 to 2.
  player::FireballHit* hits[] = {&player.fireball_hit_1, &player.fireball_hit_2};
  for (std::size_t i = 0; i < 2; ++i) {
    player::FireballHit& hit = *hits[i];
    if (!hit.flag) continue;
    hit.flag = 0;
    player::FireballSlot& ball = player.fireballs[i];
    const std::uint8_t result = objects.hit_by_projectile(hit.screen_y, hit.screen_x, ball.x(), ball.y());
    if (result != 0) ball.active = 0;
    if (result == 2) player.sound_1 = 2;
  }
}

std::optional<std::uint8_t> LevelContext::drive_rooms(std::uint8_t divider) {
  // The objects' per-frame inputs are published on every call, before the room request is checked.
  objects.frame_inputs = {player.hurt,
                          player.timer,
                          player.time_low,
                          player.auto_walk,
                          static_cast<std::uint8_t>(player.checkpoint != 0 ? 1 : 0),
                          divider};
  // Only a request of exactly 1 enters a room, and it is cleared at once, so a refused room is not
  // retried on later frames.
  if (camera.room_request != 1) return std::nullopt;
  camera.room_request = 0;

  // Level 13 gives 13 - 5 = 8, found at index 2, so room_value 1 makes room 3. Level 1 wraps to
  // 0xFC and level 24 gives 19; neither is in the table, so the offset is 6, and level 24 with
  // room_value 1 makes room 7.
  const std::uint8_t level = manifest.level_id;
  const auto p = static_cast<std::uint8_t>(level - 5);
  const auto* found = std::find(kRoomLevelOffsets.begin(), kRoomLevelOffsets.end(), p);
  const std::uint8_t offset =
      found != kRoomLevelOffsets.end() ? static_cast<std::uint8_t>(found - kRoomLevelOffsets.begin()) : 6;
  const auto room = static_cast<std::uint8_t>(camera.room_value + offset);
  // With a room of 9 or more, the objects only note it, and camera.room and the music stay as they
  // were.
  if (room >= kRoomCount) {
    objects.note_room_unported();
    return std::nullopt;
  }
  camera.room = kInsideBossRoom;
  // In the final level the song is 0x21 plus room_value (room_value 2 gives 0x23); every other
  // level gets kRoomMusic.
  player.music_request =
      level == kFinalRoomLevel ? static_cast<std::uint8_t>(0x21 + camera.room_value) : kRoomMusic;
  player.level_music = kRoomMusic;
  objects.load_room(room);
  return room;
}

objects::PlayerSnapshot LevelContext::player_snapshot(const joypad::FrameInput& input) const {
  objects::PlayerSnapshot s;
  s.player_x = player.x;
  s.player_y = player.y;
  s.hurt = player.hurt;
  s.power = player.power;
  s.star = player.star_high;
  s.blink_timer = player.blink_timer;
  s.float_timer = player.ear_float;
  s.vertical_index = player.vertical_index;
  s.camera_room = camera.room;
  s.flags = player.flags;
  s.shake_phase = camera.shake_phase;
  s.speed = player.speed;
  // Crouch carries the on_ground value, and only while Down is held.
  s.crouch = input.held(joypad::FrameInput::kDown) ? player.on_ground : 0;
  s.pound = player.pound != 0 ? 1 : 0;
  s.on_ground = player.on_ground;
  s.on_platform = player.on_platform;
  s.facing_right = player.facing_right;
  s.b_held = input.held(joypad::FrameInput::kB) ? 1 : 0;
  s.a_held = input.held(joypad::FrameInput::kA) ? 1 : 0;
  // Travelling through a pipe the player meets no object.
  s.pipe_flag = player.pipe_state >= 0x10 ? 1 : 0;
  return s;
}

bool LevelContext::drive_objects(const joypad::FrameInput& input) {
  objects.view.camera_hold = camera.hold;
  // Room mode is passed to the objects whenever camera.room is 16 or more, as it is after a boss
  // room entry.
  objects.step(camera.x, camera.y, layout_view(), draw->object_tables, player_snapshot(input),
               camera.room >= 16, objects::key_table::find_behaviour);
  // Activity is counted after the object step but before the player absorbs the object events.
  const bool any_active =
      std::any_of(objects.slots.begin(), objects.slots.end(),
                  [](const objects::ObjectSlot& s) { return s.state >= objects::kSlotActive; });
  player.absorb_object_events(objects, input.held(joypad::FrameInput::kA));
  camera.hold = objects.view.camera_hold;
  // Each request is taken, so it acts on one frame only; a room request sets room_value and resets
  // camera.room to 0.
  if (const auto shake = objects.requests.shake_request.take()) camera.shake_counter = *shake;
  if (const auto room = objects.requests.room_request.take()) {
    camera.room_value = *room;
    camera.room = 0;
  }
  // The objects' nudges add to the camera pushes with byte wrap (0xFF + 2 gives 0x01) and are
  // zeroed so they are not added again.
  camera.push_right = lo(camera.push_right + objects.view.camera_nudge_right);
  camera.push_left = lo(camera.push_left + objects.view.camera_nudge_left);
  objects.view.camera_nudge_right = 0;
  objects.view.camera_nudge_left = 0;
  return any_active;
}

// A burst that does not fit the tile blocks can only come from inconsistent assets: it is
// counted and its message kept for the debug panel, and the frame goes on.
void LevelContext::run_scene_transfer() {
  // Nothing is sent when the script produced no burst or no transfer service is installed.
  if (scene_script.burst_output.empty() || !services_.scene_transfer) return;
  const auto applied = services_.scene_transfer->apply(
      scene_script.burst_output, scene_script.burst_destination, working_background, object_tile_block());
  if (!applied) {
    ++failed_transfers;
    last_transfer_error = applied.error();
  }
}

// The object tile block takes part in transfers and swaps only when it is a whole block.
std::optional<std::span<std::uint8_t>> LevelContext::object_tile_block() {
  // An object tile area smaller than one tile block is left out, and transfers and swaps then see
  // only the background block.
  if (!draw || draw->object_tiles.size() < scene::kTileBlockBytes) return std::nullopt;
  return std::span<std::uint8_t>(draw->object_tiles);
}

// Fills the player's sprite, the shield, the shake biases, the effect and fireball sprites and
// then either the object sprites or the room's raw sprites.
void LevelContext::fill_player_draw(std::uint8_t pose, bool dying) {
  LevelDrawState& d = *draw;
  d.player_visible = 1;
  d.player_x = player.x;
  d.player_y = player.y;
  d.player_frame = pose;
  if (dying) {
    d.player_frame = kDyingPose;
    // When dying, the picture is fixed to the dying pose; in arena mode with virtual_y_flag set it
    // is drawn at virtual_y.
    if (player.arena_mode && player.virtual_y_flag) {
      d.player_y = player.virtual_y;
    } else if (player.dims.vertical_wrap && player.dims.height != 0) {
      // The layout wraps vertically: draw the player in the copy nearest the camera.
      const int span = player.dims.height * 256;
      int y = player.y;
      const int cy = camera.y;
      if (y - cy > span / 2) y -= span;
      if (cy - y > span / 2) y += span;
      d.player_y = static_cast<std::uint16_t>(y);
    }
  }
  // Palette 1 shows while a star runs and bit 2 of the low byte is set, so the colour changes
  // every four counts of the star timer.
  d.player_palette = player.star_high != 0 && (player.star_low & 0x04) ? 1 : 0;
  if (player.flags & 0x04) {
    d.shield_visible = 1;
    d.shield_x = d.player_x;
    d.shield_y = d.player_y;
    d.shield_frame = kShieldPose | (player.frame_counter & 0x10);
  } else {
    d.shield_visible = 0;
  }
  // The sprites move with the shake offset and the view with the shake phase.
  d.sprite_y_bias = camera.shake_offset;
  d.view_y_bias = camera.shake_phase;
  d.effect_sprites.assign(player.effect_sprites.begin(), player.effect_sprites.end());
  d.fireball_sprites.assign(player.fireball_sprites.begin(), player.fireball_sprites.end());
  // Below room 16 the object slots are drawn and the raw list is cleared; otherwise the room's
  // sprite cells are copied and the object list is cleared, so only one kind is ever drawn.
  if (camera.room < 16) {
    fill_object_sprites();
    d.raw_sprites.clear();
  } else {
    d.object_sprites.clear();
    d.raw_sprites.assign(objects.room_sprite_cells.begin(), objects.room_sprite_cells.end());
  }
}

void LevelContext::fill_object_sprites() {
  auto& list = draw->object_sprites;
  list.clear();
  for (std::size_t i = 0; i < objects::ObjectWorld::kSlots; ++i) {
    const objects::ObjectSlot& s = objects.slots[i];
    // Only slots whose state equals kSlotActive and that are not hidden are drawn, each tagged
    // with its slot index.
    if (s.state != objects::kSlotActive || objects.slot_hidden[i] == 1) continue;
    list.push_back({s.x(), s.y(), s.sprite, s.flip(), static_cast<std::uint8_t>(i)});
  }
}

}  // namespace orv2::level

/*
 * Runs the castle door screen as a per-frame state machine over one CastleDoor record. Each step
 * first ticks the shared timer and applies a pending gate opening. It then hands control by state
 * to the entry, menu, placement or congratulations handler, and recounts the placed shards at the
 * end. The entry states reset the picture and pass on either to the menu (walk in, wait, walk away
 * or fade to the castle) or to the shard's flight, blink, placement and five-step gate opening.
 * Handlers report music, noise and the end of the visit through the DoorResult, and the end states
 * only let the timer run.
 */
#include "core/castle/castle_door.hpp"

#include <algorithm>

#include "core/castle/shard_slots.hpp"
#include "core/joypad/joypad_byte.hpp"
#include "core/bcd/bcd.hpp"

namespace orv2::castle {
namespace {

// Palette register bytes for the background and the two sprite palettes, always written together
// by set_palettes.
struct Palettes {
  std::uint8_t background;
  std::uint8_t sprite_0;
  std::uint8_t sprite_1;
};

// The resting palettes of the picture, equal to the last row of kFade, so the fade's first frames
// show no change.
constexpr Palettes kCastlePalettes{228, 208, 56};

// The fade into the castle level, indexed by the timer's low byte / 16.
// clang-format off
constexpr std::array<Palettes, 4> kFade{{
    //  bg  spr0  spr1
    {255,  255,  255},
    {250,  234,  190},
    {233,  229,  121},
    {228,  208,   56},
}};
// clang-format on

constexpr std::uint8_t kWalkFrames = 64;
constexpr std::uint8_t kGateStepFrames = 64;
constexpr std::uint8_t kGateOpenFrames = 255;
// Loaded on landing; the shard is stored on the step the timer reaches 0, which is 511 steps
// later.
constexpr std::uint16_t kPlacedFrames = 511;
constexpr std::uint16_t kCongratsFrames = 1279;
// Written to gate_flag by step_entry only when every shard byte has bit 7 set.
constexpr std::uint8_t kAllShardsFlag = 116;
constexpr std::uint8_t kOpenGateBars = 5;
constexpr std::uint8_t kGateOpenings = 5;
constexpr std::uint8_t kPlacedFlag = 0x80;
// Written whole into the door's shard byte and into the progress byte, so it sets bit 7, which
// shards_placed counts, and clears the other bits.
constexpr std::uint8_t kPlacedShard = 0x80;

// Player sprite lists of the walk cycles, indexed by (frame >> 2) & 3.
constexpr std::array<std::uint8_t, 4> kWalkInSprites{187, 188, 187, 189};
// Same (frame >> 2) & 3 index as the walk in, so each sprite holds for four frames and the cycle
// repeats every 16.
constexpr std::array<std::uint8_t, 4> kWalkAwaySprites{184, 185, 184, 186};
constexpr std::uint8_t kStandingSprite = 187;
constexpr std::uint8_t kShardFallSprite = 191;
constexpr std::uint8_t kFlyingShardSprite = 197;
// Start y of the falling shard; counting up from here, the uint8_t y wraps past 255 to 0 before it
// reaches the slot's y.
constexpr std::uint8_t kShardFallY = 192;

constexpr std::uint8_t kMusicStop = 255;
constexpr std::uint8_t kMusicShardPlaced = 15;
constexpr std::uint8_t kMusicLastShardPlaced = 26;
constexpr std::uint8_t kNoiseGate = 10;

std::uint8_t timer_low(std::uint16_t timer) {
  return static_cast<std::uint8_t>(timer);
}
// Replaces only the low byte and keeps the high one, e.g. 0x0103 with low 64 gives 0x0140; the
// menu and gate steps test only the low byte.
std::uint16_t with_timer_low(std::uint16_t timer, std::uint8_t low) {
  return static_cast<std::uint16_t>((timer & 0xFF00) | low);
}

void set_palettes(CastleDoor& door, Palettes p) {
  door.background_palette = p.background;
  door.sprite_palette_0 = p.sprite_0;
  door.sprite_palette_1 = p.sprite_1;
}

// On every step that does not call this, finished stays false and outcome stays Stay.
void finish(DoorResult& result, DoorOutcome outcome, std::uint8_t extra) {
  result.finished = true;
  result.outcome = outcome;
  result.extra = extra;
}

// Resets the picture for both entry states. With five bytes of 0x80 and one of 0x01, all_placed is
// false, so the gate stays closed with 0 bars. Only the menu entry asks to stop the music; the
// placement entry passes on to the placement start with no request.
void step_entry(CastleDoor& door, DoorResult& result) {
  const bool all_placed =
      std::ranges::all_of(door.shard_bytes, [](std::uint8_t b) { return (b & 0x80) != 0; });
  door.gate_flag = all_placed ? kAllShardsFlag : 0;
  door.gate_bars = all_placed ? kOpenGateBars : 0;
  set_palettes(door, kCastlePalettes);
  door.menu = 0;
  door.walk_countdown = kWalkFrames;
  door.flight_phase = 0;
  door.player_x = 88;
  door.player_y = 168;
  door.player_sprite = kStandingSprite;
  if (door.state == kDoorMenuEntry) {
    result.music = true;
    result.music_id = kMusicStop;
    door.state = kDoorMenu;
  } else {
    door.state = kDoorPlacementStart;
  }
}

void step_menu(CastleDoor& door, std::uint8_t pressed, std::uint8_t frame, DoorResult& result) {
  // 0 for frames 0-3, 1 for 4-7, and so on, wrapping every 16 frames.
  const std::size_t p = (frame >> 2) & 3;
  switch (door.menu) {
    case 0:  // walk in
      door.player_sprite = kWalkInSprites[p];
      --door.walk_countdown;
      if (door.walk_countdown == 0) {
        door.menu = 2;
      } else {
        // Countdown 63 gives y 136 + 31 = 167 and countdown 1 gives 136. The step that reaches 0
        // only switches to waiting, so y stays at 136.
        door.player_y = static_cast<std::uint8_t>(136 + door.walk_countdown / 2);
      }
      break;
    case 1:  // walk away
      door.player_sprite = kWalkAwaySprites[p];
      --door.walk_countdown;
      if (door.walk_countdown == 0) {
        door.timer = 0;
        door.state = kDoorBackToMap;
        finish(result, DoorOutcome::ToOverworld, 1);
      } else {
        // Mirrors the walk in: countdown 63 gives 137, climbing to 168 at countdown 1.
        door.player_y = static_cast<std::uint8_t>(168 - door.walk_countdown / 2);
      }
      break;
    case 2:  // waiting
      door.player_sprite = kStandingSprite;
      // A, Start or Up counts even with other buttons held, but only when all six shards are
      // placed. Down must be the whole pressed byte, so Down with B does nothing. With six shards,
      // A with Down takes the fade.
      if ((pressed & (joypad::kPadA | joypad::kPadStart | joypad::kPadUp)) != 0 &&
          door.shards_placed_count == 6) {
        door.menu = 3;
        // The step prologue counts this 64 down, so the fade ends on the 64th step after the
        // press.
        door.timer = with_timer_low(door.timer, kWalkFrames);
      } else if (pressed == joypad::kPadDown) {
        door.menu = 1;
        door.walk_countdown = kWalkFrames;
      }
      break;
    case 3:  // fade out
      // Row = low byte / 16, clamped to 3. Low bytes 63-48 give row 3 (the castle palettes), 47-32
      // row 2, 31-16 row 1, and 15-0 the all-255 row 0, which is held until the finish.
      set_palettes(door, kFade[std::min<std::size_t>(timer_low(door.timer) / 16, kFade.size() - 1)]);
      door.player_sprite = kStandingSprite;
      if (timer_low(door.timer) == 0) {
        door.slot = kCastleLevel;
        door.state = kDoorIntoCastle;
        finish(result, DoorOutcome::CastleLevel, kCastleLevel);
      }
      break;
    default:
      break;
  }
}

void step_placement_start(CastleDoor& door) {
  // The stage is counted only before the first placement of the visit (flags bit 7 clear) and
  // while keep_stages is 0, so a second placement in the same visit adds nothing.
  if ((door.flags & kPlacedFlag) == 0 && door.keep_stages == 0)
    door.stages = bcd::increment(door.stages);
  door.menu = 0;
  door.flight_phase = 0;
  const auto slot = shard_slot_of_level(door.slot);
  // A level with no slot puts the shard at x 0 here, and step_placement gives it target y 0.
  door.player_x = slot ? slot->x : 0;
  door.player_y = kShardFallY;
  door.player_sprite = kShardFallSprite;
  door.state = kDoorPlacement;
}

void place_shard(CastleDoor& door, std::uint8_t progress_index, save::ProgressBlock& progress) {
  // The two writes are independent: the door byte is chosen by the slot's shard index, and the
  // progress byte is written only when the index is below the block size.
  if (const auto slot = shard_slot_of_level(door.slot)) door.shard_bytes[slot->shard_index] = kPlacedShard;
  if (progress_index < progress.size()) progress[progress_index] = kPlacedShard;
}

void step_placement(CastleDoor& door, std::uint8_t frame, std::uint8_t progress_index,
                    save::ProgressBlock& progress, DoorResult& result) {
  const auto slot = shard_slot_of_level(door.slot);
  const std::uint8_t target_y = slot ? slot->y : 0;
  // Taken from the previous step's recount: a count of five means this shard completes the set.
  const bool sixth = door.shards_placed_count == 5;
  switch (door.menu) {
    case 0:  // flight
      door.sprite_shown = 1;
      door.shard_x = door.player_x;
      door.shard_y = door.player_y;
      door.shard_sprite = static_cast<std::uint8_t>(kFlyingShardSprite + ((frame >> 2) & 1));
      // The phase steps through 0, 8, ..., 72 over ten steps, so player_sprite runs from 191 to
      // 195, each for two steps.
      door.flight_phase = static_cast<std::uint8_t>((door.flight_phase + 8) % 80);
      door.player_sprite = static_cast<std::uint8_t>(kShardFallSprite + door.flight_phase / 16);
      // The landing is tested before the move, so it happens on the odd frame right after the last
      // even-frame move.
      if (door.player_y == target_y) {
        door.menu = 1;
        door.timer = kPlacedFrames;
        result.music = true;
        result.music_id = sixth ? kMusicLastShardPlaced : kMusicShardPlaced;
      } else if ((frame & 1) == 0) {
        ++door.player_y;
      }
      break;
    case 1:  // placed, waiting
      if (door.timer != 0) {
        door.player_y = target_y;
        door.player_sprite = slot ? slot->placed_sprite : 0;
        // The sprite palette is off while frame bits 2-4 are all zero, i.e. for 4 of every 32
        // frames.
        door.sprite_palette_0 = (frame & 0x1C) != 0 ? kCastlePalettes.sprite_0 : 0;
        break;
      }
      // The shard count in the record is updated at the end of this same step by step().
      door.sprite_palette_0 = kCastlePalettes.sprite_0;
      door.flags |= kPlacedFlag;
      place_shard(door, progress_index, progress);
      if (sixth) {
        door.menu = 2;
        door.timer = with_timer_low(door.timer, kGateStepFrames);
        door.gate_openings = kGateOpenings;
      } else {
        door.state = kDoorBackToMap;
        finish(result, DoorOutcome::ToOverworld, 0);
      }
      break;
    case 2:  // gate opening
      if (timer_low(door.timer) != 0) break;
      // The next step's prologue turns this into gate_bars = 6 - pending: 5 gives 1 bar, down to 1
      // giving 5. Once the openings reach 0, pending is 0 and the bars stay as they are.
      door.gate_pending = door.gate_openings;
      if (door.gate_openings != 0) {
        --door.gate_openings;
        door.timer = with_timer_low(door.timer, kGateStepFrames);
        result.noise_effect = true;
        result.noise_effect_id = kNoiseGate;
      } else {
        door.menu = 3;
        door.timer = with_timer_low(door.timer, kGateOpenFrames);
      }
      break;
    case 3:  // gate open
      if (timer_low(door.timer) == 0) {
        door.state = kDoorBackToMap;
        finish(result, DoorOutcome::ToOverworld, 0);
      }
      break;
    default:
      break;
  }
}

}  // namespace

// Same as the default record except for the stored and counted shard bytes.
CastleDoor CastleDoor::make(const std::array<std::uint8_t, 6>& shard_bytes) {
  CastleDoor door;
  door.shard_bytes = shard_bytes;
  door.player_x = 88;
  door.player_y = 168;
  door.count_shards();
  door.state = kDoorMenuEntry;
  return door;
}

DoorResult CastleDoor::step(std::uint8_t pressed, std::uint8_t frame, std::uint8_t progress_index,
                            save::ProgressBlock& progress) {
  DoorResult result;
  // Ticks before any handler, so a value a handler sets is seen one lower on the next step; it
  // stops at 0 instead of wrapping.
  if (timer != 0) --timer;
  if (gate_pending != 0) {
    // The bars therefore change one step after the step that reported the rumble.
    gate_bars = static_cast<std::uint8_t>(6 - gate_pending);
    gate_pending = 0;
  }
  // Cleared on every step, so the flying shard is drawn only on steps where the flight branch sets
  // it again.
  sprite_shown = 0;

  switch (state) {
    case kDoorMenuEntry:
    case kDoorPlacementEntry:
      step_entry(*this, result);
      break;
    case kDoorMenu:
      step_menu(*this, pressed, frame, result);
      break;
    case kDoorPlacementStart:
      step_placement_start(*this);
      break;
    case kDoorPlacement:
      step_placement(*this, frame, progress_index, progress, result);
      break;
    case kDoorCongratsEntry:
      // The prologue ticks this down, so it reaches 0 on the 1279th step after this one.
      timer = kCongratsFrames;
      state = kDoorCongrats;
      break;
    case kDoorCongrats:
      // Start must be the whole pressed byte. extra is 1 whenever the timer has run out, even if
      // Start comes on that same step, and 0 for an earlier Start.
      if (timer == 0 || pressed == joypad::kPadStart) finish(result, DoorOutcome::Title, timer == 0 ? 1 : 0);
      break;
    default:  // the end states 20 and 22
      break;
  }

  // Recounted after the handlers, so a shard placed in this step is already counted in the
  // returned record.
  count_shards();
  return result;
}

std::uint8_t CastleDoor::shards_placed() const {
  return static_cast<std::uint8_t>(
      std::ranges::count_if(shard_bytes, [](std::uint8_t b) { return (b & 0x80) != 0; }));
}

std::array<std::uint8_t, 6> shard_bytes_of(const save::ProgressBlock& progress) {
  std::array<std::uint8_t, 6> out{};
  // Door position i reads the progress byte whose index is kShardProgressBytes[i].
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = progress[save::kShardProgressBytes[i]];
  return out;
}

CastleDoor game_over_backdrop_door() {
  return CastleDoor{};
}

}  // namespace orv2::castle

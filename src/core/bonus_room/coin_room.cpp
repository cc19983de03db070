// The coin room: the player walks in and jumps at the prize machine; its reel spins, slows down
// and stops, and the row it shows with the pointer's height picks the prize.

#include "core/bonus_room/room_steps.hpp"
#include "core/joypad/joypad_byte.hpp"

namespace orv2::bonus_room {
namespace {

// States.
constexpr std::uint8_t kWaiting = 0;
constexpr std::uint8_t kSpinning = 1;
constexpr std::uint8_t kPrize = 2;
constexpr std::uint8_t kFinished = 3;
// coin_room starts rooms in this state; a full run goes 4, 0, 5, 1, 2, 6, 3.
constexpr std::uint8_t kWalkingIn = 4;
constexpr std::uint8_t kJump = 5;
constexpr std::uint8_t kAfterPrize = 6;

// Objects of list 1.
constexpr std::size_t kPointer = 1;     // swings beside the reel; its height moves the pick
// step_coin_room accepts a jump only when this list is exactly 7, and idle_animation raises it one
// step every eighth frame.
constexpr std::size_t kReadyLamp = 2;   // counts up to list 7: the machine takes a jump
// Once this list has passed 9, run_jump starts the spin on the next qualifying frame.
constexpr std::size_t kStarter = 3;     // counts up to list 10 while the player hangs at the top
constexpr std::size_t kPrizeShown = 4;  // the prize falling out of the machine
constexpr std::size_t kClockHand = 5;   // moves with the animation clock

// Offsets of "coin_room_tables".
constexpr std::size_t kClockHandX = 0;    // + 4 x room: the clock hand's x
constexpr std::size_t kPrizeSounds = 16;  // + prize: the prize's sound id
constexpr std::size_t kItemOffsets = 28;  // + 2 x room: u16 offset into the items
constexpr std::size_t kRowBases = 36;     // + row + pointer band: low byte of the item address
constexpr std::size_t kJumpTable = 78;    // + jump step: signed y steps, 128 ends
constexpr std::size_t kSpinSpeeds = 114;  // + counter: reel speed while slowing down

// continue_jump also stops when the jump step runs past the end of the tables blob.
constexpr std::uint8_t kJumpEnd = 128;
// This is the spin counter's start. The frame that reaches counter 1 picks the prize, so the reel
// turns for 150 frames, that one included.
constexpr std::uint8_t kSpinFrames = 150;
// run_prize counts 90 down to 59 with the prize hidden, then drops the prize one pixel per even
// frame until the counter reaches 0.
constexpr std::uint8_t kPrizeFrames = 90;
constexpr std::uint8_t kAfterPrizeFrames = 100;
constexpr std::uint8_t kEffectJump = 1;
// A prize whose sound byte equals this goes to held_sound instead of the effect.
constexpr std::uint8_t kHeldBackSound = 20;

// The coin room number: 0..2 for the door nodes 110..112, else 3.
std::uint8_t room_number(std::uint8_t node) {
  // Node 111 gives 1. Node 113, the door of room 9, gives 3, as does any other node.
  return node >= 110 && node <= 112 ? static_cast<std::uint8_t>(node - 110) : 3;
}

// Cycles the phase 0, 1, 2, 0 and raises tiles_changed, which patch_tiles needs before it changes
// anything.
void advance_tile_phase(RoomGame& g) {
  g.tile_phase = static_cast<std::uint8_t>((g.tile_phase + 1) % 3);
  g.tiles_changed = 1;
}

void advance_tile_phase_every_fourth_frame(RoomGame& g, std::uint8_t frame) {
  // The phase moves only while a prize is set, and only on frames divisible by 4: frames 8, 12, 16
  // and so on.
  if (g.prize != 0 && (frame & 3) == 0) advance_tile_phase(g);
}

void place_clock_hand(CastleRoom& room, const RoomInput& in) {
  const std::uint8_t base = byte_at(room.blobs.tables, kClockHandX + room_number(in.node) * 4u);
  // Bits 2 and 3 of the clock add 0 to 3, so the hand moves one pixel every fourth tick and
  // returns to the base after sixteen ticks; clock 13 gives base + 3.
  room.objects[kClockHand].x = static_cast<std::uint8_t>(base + ((room.game.animation_clock >> 2) & 3));
}

// The pointer swings down for 40 frames and up for 40.
void swing_pointer(CastleRoom& room) {
  RoomGame& g = room.game;
  // The counter runs 0 to 79. At 0 to 39 y grows by one and at 40 to 79 it shrinks by one, so each
  // 80-frame swing ends where it began.
  if (++g.swing_counter >= 80) g.swing_counter = 0;
  room.objects[kPointer].y =
      static_cast<std::uint8_t>(room.objects[kPointer].y + (g.swing_counter < 40 ? 1 : -1));
}

void idle_animation(CastleRoom& room, const RoomInput& in) {
  swing_pointer(room);
  RoomObject& lamp = room.objects[kReadyLamp];
  // The lamp rises one list every eighth frame and stops at 7.
  if ((in.frame & 7) == 0 && lamp.list < 7) ++lamp.list;
  // While idle, the reel turns by 2 a frame and the clock ticks once.
  room.game.reel_position = static_cast<std::uint8_t>(room.game.reel_position - 2);
  ++room.game.animation_clock;
  advance_tile_phase_every_fourth_frame(room.game, in.frame);
  place_clock_hand(room, in);
}

void continue_jump(CastleRoom& room) {
  RoomGame& g = room.game;
  // The standing sprite is set first, so once the jump has ended the player shows it every frame.
  room.player.sprite = player_sprite_list(room, g.power_up);
  const std::size_t at = kJumpTable + g.jump_step;
  // A step of 128, or one past the blob, ends the jump: y and jump_step stay where they are.
  if (at >= room.blobs.tables.size() || room.blobs.tables[at] == kJumpEnd) return;
  // The table byte is signed, so 0xFC moves the player 4 toward lower y.
  room.player.y = static_cast<std::uint8_t>(room.player.y + static_cast<std::int8_t>(room.blobs.tables[at]));
  ++g.jump_step;
  room.player.sprite = static_cast<std::uint8_t>(room.player.sprite + kJumpSprite);
}

// The prize where the reel stopped: the row shown and the pointer's band pick a byte of the
// room's stretch of the prize list.
std::uint8_t pick_prize(CastleRoom& room, const RoomInput& in) {
  RoomGame& g = room.game;
  // Worked case: reel 0x20 and pointer y 64 give row 8 and band (8 - 5) & 15 = 3.
  std::uint8_t row = (g.reel_position >> 2) & 31;
  // Rows 30 and 31 are pulled back to 29 and the stored reel is masked to match: 0x7C, which is
  // row 31, becomes 0x74.
  if (row >= 30) {
    g.reel_position &= 0x77;
    row = 29;
  }
  // A pointer above y 40 wraps: y 32 gives (4 - 5) & 15 = 15.
  const std::uint8_t band = ((room.objects[kPointer].y >> 3) - 5) & 15;
  const std::uint16_t base =
      static_cast<std::uint16_t>(0xC000 + byte_at(room.blobs.tables, kRowBases + row + band));
  // Door nodes 110 to 113 give k = 0, 2, 4 and 6, which are consecutive u16 entries; node 0 gives
  // 36.
  const std::size_t k = (2u * in.node + 36u) % 256u;
  const std::uint16_t offset = static_cast<std::uint16_t>(
      byte_at(room.blobs.tables, kItemOffsets + k) | byte_at(room.blobs.tables, kItemOffsets + k + 1) << 8);
  return byte_at(room.blobs.items, static_cast<std::uint16_t>(base + offset));
}

// BCD coins plus whole hundreds, as a decimal count capped at 999.
void add_hundreds(RoomRecord& record, unsigned hundreds) {
  // Each byte holds two BCD digits: high 0x01 and low 0x25 mean 125 coins.
  const unsigned high = (record.coins_high >> 4) * 10u + (record.coins_high & 0x0F);
  const unsigned low = (record.coins_low >> 4) * 10u + (record.coins_low & 0x0F);
  // 125 + 300 = 425, stored back as high 0x04 and low 0x25; 800 + 300 passes 999 and pins both
  // bytes at 999.
  const unsigned coins = (high + hundreds) * 100 + low;
  if (coins > 999) {
    record.coins_high = 0x09;
    record.coins_low = 0x99;
    return;
  }
  record.coins_high = static_cast<std::uint8_t>((coins / 1000) << 4 | (coins / 100) % 10);
  record.coins_low = static_cast<std::uint8_t>(((coins / 10) % 10) << 4 | coins % 10);
}

void cap_coins(RoomRecord& record) {
  // This runs after every award, so a count already above 999 (for example high 0x12) is pinned
  // even when the prize was lives.
  if (record.coins_high > 0x09) {
    record.coins_high = 0x09;
    record.coins_low = 0x99;
  }
}

void award(CastleRoom& room, RoomRecord& record) {
  RoomGame& g = room.game;
  // Prizes 1 to 3 set the power-up, 4 to 8 and 11 change lives, and 9 and 10 add coins. Any other
  // value, 0 included, returns before touching the sound, the record or new_power_up.
  switch (g.prize) {
    case 1:
    case 2:
    case 3:
      record.power_up = g.prize;
      break;
    case 4:
      record.lives = add_lives(record.lives, 1);
      break;
    case 5:
      record.lives = add_lives(record.lives, 3);
      break;
    case 6:
      record.lives = add_lives(record.lives, 5);
      break;
    case 7:
      record.lives = add_lives(record.lives, 50);
      break;
    case 8:
      record.lives = 0x99;
      break;
    case 9:
      add_hundreds(record, 3);
      break;
    case 10:
      add_hundreds(record, 5);
      break;
    case 11:
      record.lives = add_lives(record.lives, 20);
      break;
    default:  // a miss
      return;
  }
  // This is read after the switch, so it holds the power-up that prizes 1 to 3 just set.
  g.new_power_up = record.power_up;
  const std::uint8_t sound = byte_at(room.blobs.tables, kPrizeSounds + g.prize);
  if (sound == kHeldBackSound) {
    room.sound.held_sound = sound;
  } else {
    room.sound.effect = sound;
  }
  cap_coins(record);
  // Only a real prize marks the result.
  record.result_flag = 1;
}

void run_prize(CastleRoom& room, const RoomInput& in, RoomRecord& record) {
  RoomGame& g = room.game;
  // Everything except the clock hand runs on even frames only.
  if ((in.frame & 1) == 0) {
    RoomObject& shown = room.objects[kPrizeShown];
    // The prize is hidden first, so it stays hidden while the counter is 60 or more; below that it
    // is shown again as list prize + 11.
    shown.list = kHidden;
    const std::uint8_t c = g.counter;
    if (c >= 60) {
      --g.counter;
    } else {
      const std::uint8_t was = shown.y++;
      // The mark is set once, on the frame the prize passes y 77, and only on a miss. Worked case:
      // pointer y 64 and reel 0x20 give pointer row 8, row 2 and shift (8 + 3) % 3 = 2, so the
      // marker is 130.
      if (was == 77 && g.prize == 0) {
        const std::uint8_t pointer_row = room.objects[kPointer].y >> 3;
        const std::uint8_t row = static_cast<std::uint8_t>((pointer_row - 6) & 15);
        const unsigned shift = ((g.reel_position >> 2) + ((pointer_row - 5) & 15)) % 3;
        g.miss_marker = static_cast<std::uint8_t>(130 + row - shift);
        room.sound.effect = kEffectMiss;
      }
      shown.x = 32;
      shown.list = static_cast<std::uint8_t>(g.prize + 11);
      // Old and new power-up are both set from the record before award, and award overwrites
      // new_power_up only on a real prize.
      if (--g.counter == 0) {
        g.state = kAfterPrize;
        g.counter = kAfterPrizeFrames;
        shown.list = kHidden;
        g.old_power_up = record.power_up;
        g.new_power_up = record.power_up;
        award(room, record);
      }
    }
    // On an even frame, frame & 2 == 0 means the frame is a multiple of 4.
    if (g.prize != 0 && (in.frame & 2) == 0) advance_tile_phase(g);
  }
  place_clock_hand(room, in);
}

void run_spin(CastleRoom& room, const RoomInput& in, RoomRecord& record) {
  RoomGame& g = room.game;
  // c is the counter before the decrement.
  const std::uint8_t c = g.counter--;
  // The last spin frame picks the prize and runs the prize state in the same frame, so on an even
  // frame the counter ends at 89 rather than 90.
  if (c == 1) {
    g.state = kPrize;
    g.counter = kPrizeFrames;
    room.objects[kPointer].list = 2;
    g.prize = pick_prize(room, in);
    if (g.prize != 0) room.sound.music = kMusicWin;
    room.objects[kPrizeShown].y = 56;
    run_prize(room, in, record);
    return;
  }
  continue_jump(room);
  // Counters 1 to 120 turn the reel by the speed table; above 120 it turns by a fixed 2.
  if (c >= 1 && c <= 120) {
    if ((c & 1) == 0) {
      // Every second frame, pointer frames 0xFF, 0 and 1 show lists 2, 3 and 4. Any other value
      // sets the frame to 3 with list 2, and it stays there until the remainder below resets it to
      // 0.
      const std::uint8_t e = g.pointer_frame++;
      if (e == 0xFF || e == 0 || e == 1) {
        room.objects[kPointer].list = static_cast<std::uint8_t>(e + 3);
      } else {
        g.pointer_frame = 3;
        room.objects[kPointer].list = 2;
      }
    }
    const std::uint8_t speed = byte_at(room.blobs.tables, kSpinSpeeds + c);
    if (speed != 0) {
      g.reel_position = static_cast<std::uint8_t>(g.reel_position - speed);
      ++g.animation_clock;
      // Every 3 units of travel gathered here restart the pointer at frame 0 with list 2. At
      // counter 120, speed 3 brings the remainder to 3, so it drops to 0 and the pointer restarts,
      // although this frame had moved it to list 3.
      g.reel_remainder = static_cast<std::uint8_t>(g.reel_remainder + speed);
      if (g.reel_remainder > 2) {
        g.reel_remainder = static_cast<std::uint8_t>(g.reel_remainder - 3);
        g.pointer_frame = 0;
        room.objects[kPointer].list = 2;
      }
    }
  } else {
    // The pointer swings only until its y has y & 7 == 5, then holds there.
    if ((room.objects[kPointer].y & 7) != 5) swing_pointer(room);
    g.reel_position = static_cast<std::uint8_t>(g.reel_position - 2);
    ++g.animation_clock;
  }
  advance_tile_phase_every_fourth_frame(g, in.frame);
  place_clock_hand(room, in);
}

void run_jump(CastleRoom& room, const RoomInput& in, RoomRecord& record) {
  continue_jump(room);
  // The room keeps its idle animation on odd frames and until the player has risen to y 107 or
  // less.
  if (room.player.y > 107 || (in.frame & 1) != 0) {
    idle_animation(room, in);
    return;
  }
  RoomObject& starter = room.objects[kStarter];
  // The spin's first frame runs in this same frame, and the coin room test counts it among the
  // 150.
  if (starter.list > 9) {
    room.game.state = kSpinning;
    room.game.counter = kSpinFrames;
    room.sound.music = kMusicSpin;
    run_spin(room, in, record);
    return;
  }
  ++starter.list;
  // On an even frame, frame & 2 == 0 means the frame is a multiple of 4.
  if (room.game.prize != 0 && (in.frame & 2) == 0) advance_tile_phase(room.game);
  place_clock_hand(room, in);
}

void common_end(CastleRoom& room, const RoomInput& in) {
  advance_tile_phase_every_fourth_frame(room.game, in.frame);
  place_clock_hand(room, in);
}

}  // namespace

void step_coin_room(CastleRoom& room, const RoomInput& in, RoomRecord& record) {
  // Without any one of the three blobs, a step changes neither the room nor the record.
  if (room.blobs.script.empty() || room.blobs.tables.empty() || room.blobs.items.empty()) return;
  RoomGame& g = room.game;
  // This is copied from the record every step, so an award shows up in the sprite lists from the
  // next step on.
  g.power_up = record.power_up;
  switch (g.state) {
    case kWalkingIn:
      room.player.sprite = player_sprite_list(room, g.power_up, kWalkInSprite);
      --room.player.y;
      // From y 156 the walk-in takes 32 steps: at y 125 the player is still walking, and at y 124
      // the room switches to waiting and drops the walk-in offset (36 becomes 20).
      if (room.player.y < 125) {
        g.state = kWaiting;
        room.player.sprite = static_cast<std::uint8_t>(room.player.sprite - kWalkInSprite);
      }
      common_end(room, in);
      break;
    case kWaiting:
      // A press counts only when the lamp is at list 7, and the jump then starts in the same
      // frame.
      if ((in.pressed & joypad::kPadA) != 0 && room.objects[kReadyLamp].list == 7) {
        g.state = kJump;
        g.jump_step = 0;
        room.sound.effect = kEffectJump;
        run_jump(room, in, record);
      } else {
        idle_animation(room, in);
      }
      break;
    case kJump:
      run_jump(room, in, record);
      break;
    case kSpinning:
      run_spin(room, in, record);
      break;
    case kPrize:
      run_prize(room, in, record);
      break;
    case kAfterPrize: {
      std::uint8_t shown = g.new_power_up;
      // For prizes 1 to 3, while the counter is above 24, the blinking power-up shows on frames
      // whose bits 2 and 3 are not both 0, which is three of every four 4-frame groups.
      if (g.counter > 24 && g.prize >= 1 && g.prize <= 3 && ((in.frame >> 2) & 3) != 0) {
        shown = blinking_power_up(room, in.frame);
      }
      room.player.sprite = player_sprite_list(room, shown);
      // After 100 steps the room is finished and stays in the default branch.
      if (--g.counter == 0) g.state = kFinished;
      common_end(room, in);
      break;
    }
    default:  // finished, or a state the game never sets
      common_end(room, in);
      break;
  }
}

}  // namespace orv2::bonus_room

// Bell room A, the crane game: five items ride across the screen, the player drops the claw, and
// an item caught and carried back falls to the bottom as the prize.

#include <array>

#include "core/bonus_room/room_steps.hpp"
#include "core/joypad/joypad_byte.hpp"

namespace orv2::bonus_room {
namespace {

// States.
constexpr std::uint8_t kWalkingIn = 0;
constexpr std::uint8_t kCraneMoving = 1;
constexpr std::uint8_t kClawDown = 2;
constexpr std::uint8_t kClawClosing = 3;
constexpr std::uint8_t kClawUp = 4;
constexpr std::uint8_t kCraneBack = 5;
constexpr std::uint8_t kClawOpening = 6;
constexpr std::uint8_t kRelease = 7;
constexpr std::uint8_t kAward = 8;
constexpr std::uint8_t kWalkingOut = 9;
constexpr std::uint8_t kEnded = 10;

// Objects of list 1.
constexpr std::size_t kCrane = 1;
constexpr std::size_t kClaw = 2;
constexpr std::size_t kFirstRope = 3;  // 3..6
constexpr std::size_t kFirstItem = 7;  // 7..11, one per item slot
constexpr std::size_t kLivesSign = 12;

// The rope pieces show while the claw hangs at least this low.
constexpr std::array<std::uint8_t, 4> kRopeDepths{62, 70, 78, 86};
constexpr std::uint8_t kRopeList = 32;
// The claw's list runs from 33 (open) through 34 to 35 (shut).
constexpr std::uint8_t kClawOpen = 33;
constexpr std::uint8_t kClawShut = 35;
constexpr std::uint8_t kClawEmptyY = 73;  // the claw's height where an empty claw gives up
constexpr std::uint8_t kFirstItemList = 24;

// Item slot states.
constexpr std::uint8_t kRiding = 0;
constexpr std::uint8_t kCaught = 1;
constexpr std::uint8_t kFalling = 2;
constexpr std::uint8_t kWaitingItem = 3;
constexpr std::uint8_t kEmptyPlace = 5;
constexpr std::uint8_t kNeverAgain = 255;

// Console addresses where the three slot tables begin. room.slot_pointer and room.slot_start hold
// such addresses.
constexpr std::array<std::uint16_t, 3> kSlotTableStarts{0x4A1A, 0x4A2F, 0x4A58};

// True on one frame in four.
bool flag_frame(std::uint8_t frame) {
  return (frame & 3) == 0;
}

// The slot table byte at a console address; 0 outside the three tables.
std::uint8_t slot_table_byte(const CastleRoom& room, std::uint16_t address) {
  // Tables are tried in order. An address below a table's start skips that table, and one past its
  // end falls through to the next, so the first table whose range holds the address supplies the
  // byte.
  for (std::size_t t = 0; t < kSlotTableStarts.size(); ++t) {
    const std::span<const std::uint8_t> table = room.blobs.slot_tables[t];
    if (address < kSlotTableStarts[t]) continue;
    const std::size_t offset = address - std::size_t{kSlotTableStarts[t]};
    if (offset < table.size()) return table[offset];
  }
  return 0;
}

// Each call steps the claw's list down by one toward open (33). The call after it is open starts
// the release, which lasts 24 flag frames.
void open_claw(CastleRoom& room) {
  RoomObject& claw = room.objects[kClaw];
  if (claw.list == kClawOpen) {
    room.game.state = kRelease;
    room.game.counter = 24;
  } else {
    --claw.list;
  }
}

void give_up(CastleRoom& room) {
  room.game.state = kWalkingOut;
  room.sound.effect = kEffectMiss;
}

void move_crane(CastleRoom& room, const RoomInput& in) {
  RoomGame& g = room.game;
  // Pressing A starts a drop of 24 one-pixel steps. On a flag frame the first step is taken at
  // once, so the counter starts at 23.
  if ((in.pressed & joypad::kPadA) != 0) {
    g.state = kClawDown;
    g.counter = 24;
    room.sound.music = kMusicSpin;
    if (flag_frame(in.frame)) {
      g.counter = 23;
      ++room.objects[kClaw].y;
    }
    return;
  }
  // Without A, the crane moves on three frames in four.
  if (flag_frame(in.frame)) return;
  // The counter's bit 0 is the crane's direction: set, left to x 79; clear, right to x 120.
  std::uint8_t x = room.objects[kCrane].x;
  if ((g.counter & 1) != 0) {
    if (x > 79) {
      --x;
    } else {
      // At an edge the crane stands still for that frame. Complementing the counter flips bit 0,
      // which reverses the direction.
      g.counter = static_cast<std::uint8_t>(~g.counter);
    }
  } else if (x <= 119) {
    ++x;
  } else {
    g.counter = static_cast<std::uint8_t>(~g.counter);
  }
  // Crane, claw and the four rope pieces (objects 1 to 6) share one x.
  for (std::size_t k = kCrane; k < kFirstItem; ++k) room.objects[k].x = x;
}

void close_claw(CastleRoom& room, const RoomInput& in) {
  // On flag frames the list steps from open up to shut. On the flag frame after it is shut, the
  // rise starts with 31 more steps and the claw goes up one pixel.
  if (!flag_frame(in.frame)) return;
  RoomObject& claw = room.objects[kClaw];
  if (claw.list != kClawShut) {
    ++claw.list;
    return;
  }
  room.game.state = kClawUp;
  room.game.counter = 31;
  const std::uint8_t was = claw.y--;
  // An empty claw that was at kClawEmptyY gives up at once, which leaves it one pixel higher.
  if (was == kClawEmptyY && room.game.caught == 0) give_up(room);
}

void raise_claw(CastleRoom& room, const RoomInput& in) {
  if (!flag_frame(in.frame)) return;
  RoomGame& g = room.game;
  if (g.counter != 0) {
    // Win music starts when the last of the 31 steps is taken with an item caught.
    if (--g.counter == 0 && g.caught != 0) room.sound.music = kMusicWin;
    const std::uint8_t was = room.objects[kClaw].y--;
    if (was == kClawEmptyY && g.caught == 0) give_up(room);
    return;
  }
  g.state = kCraneBack;
  // With the rise done the crane heads back. A crane already left of 29 skips that and starts
  // opening.
  if (room.objects[kCrane].x < 29) {
    g.state = kClawOpening;
    open_claw(room);
  } else {
    --room.objects[kCrane].x;
    --room.objects[kClaw].x;
  }
}

void bring_crane_back(CastleRoom& room, const RoomInput& in) {
  // Crane and claw move left on even frames, down to x 28.
  if ((in.frame & 1) != 0) return;
  if (room.objects[kCrane].x > 28) {
    --room.objects[kCrane].x;
    --room.objects[kClaw].x;
    return;
  }
  room.game.state = kClawOpening;
  // The first opening step waits for a frame with bit 1 clear. Later steps come from the
  // kClawOpening state on flag frames.
  if ((in.frame & 2) == 0) open_claw(room);
}

// A slot waiting for its next item: the item stands hidden at the right and rides off once its
// countdown has run out, taking the next kind of the slot table.
void wait_for_item(CastleRoom& room, std::size_t s, const RoomInput& in) {
  ItemSlot& slot = room.items.slots[s];
  room.items.x[s] = 142;
  slot.y = 96;
  // The kind is reread on every waiting frame at the current pointer. A kind above 5 ends the
  // table and sends the pointer back to slot_start.
  slot.kind = slot_table_byte(room, room.slot_pointer);
  if (slot.kind > kEmptyPlace) {
    room.slot_pointer = room.slot_start;
    slot.kind = slot_table_byte(room, room.slot_pointer);
  }
  RoomObject& item = room.objects[kFirstItem + s];
  item.list = kHidden;
  // The countdown runs on even frames only, and 255 parks the slot for good. A slot that arrives
  // with countdown 0 launches on its first even frame.
  if ((in.frame & 1) != 0 || slot.countdown == kNeverAgain) return;
  if (slot.countdown != 0) --slot.countdown;
  if (slot.countdown != 0) return;
  // Kind 5, an empty place, rides hidden. Other kinds show list 24 + kind.
  if (slot.kind != kEmptyPlace) item.list = static_cast<std::uint8_t>(kFirstItemList + slot.kind);
  room.items.state[s] = kRiding;
  // The pointer moves only on a launch, so slots take table entries in launch order.
  ++room.slot_pointer;
}

// Whether an item at x hangs in the claw: x in (claw x - 12, claw x + 4], wrapping at 256.
bool under_claw(std::uint8_t x, std::uint8_t claw_x) {
  // Example: claw x 100 puts the window start at 88, so x 89 (from_left 1) to 104 (16) is caught.
  // Claw x 5 wraps the start to 249, so x 250 is caught.
  const std::uint8_t from_left = static_cast<std::uint8_t>(x - static_cast<std::uint8_t>(claw_x - 12));
  return from_left >= 1 && from_left <= 16;
}

void update_slot(CastleRoom& room, std::size_t s, const RoomInput& in, RoomRecord& record) {
  RoomGame& g = room.game;
  ItemSlot& slot = room.items.slots[s];
  std::uint8_t& x = room.items.x[s];
  const RoomObject& claw = room.objects[kClaw];
  switch (room.items.state[s]) {
    case kRiding:
      // Riding items move left one pixel on even frames. Below x 50 the slot waits 28 even frames
      // again and is parked at the right in the same frame.
      if ((in.frame & 1) == 0) --x;
      if (x < 50) {
        x = 142;
        room.items.state[s] = kWaitingItem;
        slot.countdown = 28;
        wait_for_item(room, s, in);
      } else if (g.state == kClawClosing && slot.kind <= 4 && under_claw(x, claw.x)) {
        room.items.state[s] = kCaught;
        g.caught = 1;
      }
      break;
    case kCaught:
      // A caught item hangs 4 pixels left of and 8 below the claw until the release.
      x = static_cast<std::uint8_t>(claw.x - 4);
      slot.y = static_cast<std::uint8_t>(claw.y + 8);
      if (g.state == kRelease) room.items.state[s] = kFalling;
      break;
    case kFalling:
      // A falling item drops one pixel a frame and lands once it passes y 103.
      if (++slot.y <= 103) break;
      room.items.state[s] = kWaitingItem;
      slot.countdown = kNeverAgain;
      g.state = kAward;
      g.counter = 20;
      g.prize = slot.kind;
      g.old_power_up = record.power_up;
      g.new_power_up = record.power_up;
      // Old and new power-up are both set first, so a lives prize leaves the power-up as it was.
      // Kind 3 adds one life and kind 4 three. Kinds 0 to 2 read the new power-up from the shared
      // script's prize table.
      if (slot.kind == 3 || slot.kind == 4) {
        record.lives = add_lives(record.lives, slot.kind == 3 ? 1 : 3);
        room.sound.effect = kEffectLives;
      } else if (slot.kind <= 2) {
        g.new_power_up = byte_at(room.blobs.shared_script, kBellPrizePowerUps + slot.kind);
      }
      break;
    case kWaitingItem:
      wait_for_item(room, s, in);
      break;
    default:
      break;
  }
  // The slot's position is copied to its object on every frame, whatever the state.
  room.objects[kFirstItem + s].x = x;
  room.objects[kFirstItem + s].y = slot.y;
}

void update_items(CastleRoom& room, const RoomInput& in, RoomRecord& record) {
  const std::uint8_t claw_y = room.objects[kClaw].y;
  // Each rope piece shows once the claw hangs at its depth or lower. At y 73, the pieces for 62
  // and 70 show.
  for (std::size_t i = 0; i < kRopeDepths.size(); ++i) {
    room.objects[kFirstRope + i].list = claw_y >= kRopeDepths[i] ? kRopeList : kHidden;
  }
  const std::size_t count = room.items.slots.size();
  // Every slot is updated once a frame, starting at items.index. The index is stored after each
  // slot, so it ends on the slot it started from, reduced modulo the slot count.
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t s = room.items.index % count;
    update_slot(room, s, in, record);
    room.items.index = static_cast<std::uint8_t>((s + 1) % count);
  }
}

void run_state(CastleRoom& room, const RoomInput& in, RoomRecord& record) {
  RoomGame& g = room.game;
  switch (g.state) {
    case kWalkingIn:
      // The player walks in on odd frames to x 32. The crane then starts on that same frame with
      // the caught flag cleared.
      if ((in.frame & 1) == 0) break;
      if (room.player.x != 32) {
        walk_right(room, in.frame);
        break;
      }
      g.state = kCraneMoving;
      room.player.sprite = player_sprite_list(room, g.power_up);
      g.caught = 0;
      move_crane(room, in);
      break;
    case kCraneMoving:
      move_crane(room, in);
      break;
    case kClawDown:
      if (!flag_frame(in.frame)) break;
      // The claw drops one pixel per flag frame while the counter lasts, then starts closing on
      // the same frame.
      if (g.counter != 0) {
        --g.counter;
        ++room.objects[kClaw].y;
        break;
      }
      g.state = kClawClosing;
      close_claw(room, in);
      break;
    case kClawClosing:
      close_claw(room, in);
      break;
    case kClawUp:
      raise_claw(room, in);
      break;
    case kCraneBack:
      bring_crane_back(room, in);
      break;
    case kClawOpening:
      if (flag_frame(in.frame)) open_claw(room);
      break;
    case kRelease:
      // The player walks out 24 flag frames after the claw is open.
      if (flag_frame(in.frame) && --g.counter == 0) g.state = kWalkingOut;
      break;
    case kAward:
      if (flag_frame(in.frame)) award_step(room, in, record, kLivesSign, 96, false);
      break;
    default:
      break;
  }
}

}  // namespace

void step_bell_room_a(CastleRoom& room, const RoomInput& in, RoomRecord& record) {
  // A room without script bytes is never advanced.
  if (room.blobs.script.empty()) return;
  RoomGame& g = room.game;
  // Refreshed every frame, so the states always see the record's current power-up.
  g.power_up = record.power_up;
  // An ended room is left as it is, items included.
  if (g.state == kEnded) return;
  if (g.state == kWalkingOut) {
    // Walking out happens on odd frames and ends the room at x 232.
    if ((in.frame & 1) != 0) {
      walk_left(room, in.frame);
      if (room.player.x == 232) {
        g.state = kEnded;
        return;
      }
    }
  } else {
    run_state(room, in, record);
  }
  // Items keep updating in every state but the end, walking out included.
  update_items(room, in, record);
}

}  // namespace orv2::bonus_room

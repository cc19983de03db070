// Bell room B, the ladder game: two bells jump among nine places, the player picks one of four
// columns and jumps, and a marker climbs the ladder, sent sideways by its rungs; the column where
// it comes out picks the prize.

#include <array>

#include "core/bonus_room/room_steps.hpp"
#include "core/joypad/joypad_byte.hpp"

namespace orv2::bonus_room {
namespace {

// States.
constexpr std::uint8_t kWalkingIn = 0;
constexpr std::uint8_t kChoosing = 1;
constexpr std::uint8_t kMovingLeft = 2;
constexpr std::uint8_t kMovingRight = 3;
constexpr std::uint8_t kJump = 4;
constexpr std::uint8_t kDescent = 5;
constexpr std::uint8_t kPrizeShown = 6;
constexpr std::uint8_t kAward = 7;
constexpr std::uint8_t kWalkingOut = 9;
constexpr std::uint8_t kEnded = 10;

// Objects of list 1.
constexpr std::size_t kFirstPrize = 1;  // 1..4, one per column
constexpr std::size_t kFirstBell = 5;   // 5..13, one per bell place
constexpr std::size_t kMarker = 14;
constexpr std::size_t kSign = 15;
constexpr std::uint8_t kBellPlaces = 9;

// Entries of list 2: 0..8 a rung under each bell place, 9..12 one under each column.
constexpr std::size_t kFirstColumnPiece = 9;

constexpr std::uint8_t kBellList = 37;
constexpr std::uint8_t kBellBlinkList = 38;
constexpr std::uint8_t kFirstMarkerList = 42;
constexpr std::uint8_t kLastMarkerList = 44;
constexpr std::uint8_t kFirstSignList = 39;
constexpr std::uint8_t kLastSignList = 41;

// Values of ladder.descent_direction.
constexpr std::uint8_t kDown = 0;
constexpr std::uint8_t kRight = 1;
constexpr std::uint8_t kLeft = 2;

constexpr std::uint8_t kRungRight = 61;  // a rung starting at this cell sends the marker right
constexpr std::uint8_t kRungLeft = 60;   // one ending here sends it left

constexpr std::size_t kJumpTable = 498;  // script bytes: signed y steps, read backwards
// Console address of the first piece record. Piece addresses below it are skipped.
constexpr std::uint16_t kMetaspritesBase = 0x51B1;
constexpr std::size_t kMetaspriteAddresses = 98;  // room metasprites: u16 console address per piece
// Caps the records read per piece, so a piece without its 255 stops after 256 records.
constexpr std::size_t kMaxPieceRecords = 256;

constexpr std::uint32_t kMaxPlaceDraws = 4096;

bool flag_frame(std::uint8_t frame) {
  return (frame & 3) == 0;
}

// Places 9 and above have no object, so show_bell ignores them.
RoomObject* bell_object(CastleRoom& room, std::uint8_t place) {
  return place < kBellPlaces ? &room.objects[kFirstBell + place] : nullptr;
}

void show_bell(CastleRoom& room, std::uint8_t place, std::uint8_t list) {
  if (RoomObject* bell = bell_object(room, place)) bell->list = list;
}

// A place for a bell, other than `other` and at most 8, drawn from the divider queue while it
// holds bytes, else from the divider byte.
std::uint8_t draw_place(CastleRoom& room, const RoomInput& in, std::uint8_t other) {
  std::uint32_t k = 0;
  // k grows by 36 a try, so k >> 6 adds 0 on tries 1 and 2, 1 on tries 3 and 4 (k 72, 108), and 2
  // from try 5.
  for (std::uint32_t draw = 0; draw < kMaxPlaceDraws; ++draw, k += 36) {
    const auto queued = room.divider_queue.take();
    // Each try consumes one queued byte while any remain, and only then falls back to the divider
    // byte.
    const std::uint8_t g = queued ? *queued : static_cast<std::uint8_t>(in.divider + (k >> 6));
    // The sum carries over between tries and draws. Example: divider 0, frame byte 0, sum 0 and
    // the other bell at 0 give g 0, 0, 1, sums 0, 0, 17 and candidates 0, 0, 1, so 1 is taken on
    // the third try.
    room.random_sum = static_cast<std::uint8_t>(room.random_sum + in.frame_byte + (g >> 4) + 17 * g);
    // Only the low 4 bits count, so candidates 9 to 15 and the other bell's place are drawn again.
    const std::uint8_t candidate = room.random_sum & 15;
    if (candidate < kBellPlaces && candidate != other) return candidate;
  }
  // Never reached with the console's bytes; a draw must not hang the frame.
  return other == 0 ? 1 : 0;
}

void bell_step(CastleRoom& room, const RoomInput& in) {
  auto& places = room.ladder.bell_places;
  // On 7 frames of 8 both bells are just shown again. On every 8th frame each bell is hidden and
  // redrawn, and the second is kept off the first's new place.
  if ((in.frame & 7) != 0) {
    show_bell(room, places[0], kBellList);
    show_bell(room, places[1], kBellList);
    return;
  }
  show_bell(room, places[0], kHidden);
  places[0] = draw_place(room, in, places[1]);
  show_bell(room, places[0], kBellList);
  show_bell(room, places[1], kHidden);
  places[1] = draw_place(room, in, places[0]);
  show_bell(room, places[1], kBellList);
}

void blink_bells(CastleRoom& room, std::uint8_t frame) {
  // Frame bit 3 switches the bells between lists 37 and 38 every 8 frames.
  const std::uint8_t list = (frame & 8) != 0 ? kBellBlinkList : kBellList;
  show_bell(room, room.ladder.bell_places[0], list);
  show_bell(room, room.ladder.bell_places[1], list);
}

// The tile at cell p (32 cells a row) of the room map with the ladder pieces of list 2 laid over
// it, the last piece covering the cell winning.
std::uint8_t ladder_cell(const CastleRoom& room, int p) {
  // A negative cell reads as tile 0.
  std::uint8_t tile = p >= 0 ? byte_at(room.blobs.room_map, static_cast<std::size_t>(p)) : 0;
  const std::span<const std::uint8_t> pieces = room.blobs.room_metasprites;
  for (const RoomObject& entry : room.extras) {
    if (entry.list == kHidden) continue;
    // Each visible list-2 entry names a piece. Its console address sits little-endian in the
    // metasprite blob at 98 + 2 x list.
    const std::size_t at = kMetaspriteAddresses + 2u * entry.list;
    const std::uint16_t address =
        static_cast<std::uint16_t>(byte_at(pieces, at) | byte_at(pieces, at + 1) << 8);
    if (address < kMetaspritesBase) continue;
    std::size_t offset = address - kMetaspritesBase;
    // Records are three bytes: column, row and tile, offset by the entry's x and y modulo 32. A
    // 255, the blob's end or the record cap ends a piece.
    for (std::size_t n = 0; n < kMaxPieceRecords && offset + 3 <= pieces.size(); ++n, offset += 3) {
      if (pieces[offset] == 0xFF) break;
      const bool column = ((pieces[offset] + entry.x) & 31) == (p & 31);
      const bool row = ((pieces[offset + 1] + entry.y) & 31) == (p >> 5);
      // Later records and later entries overwrite earlier matches.
      if (column && row) tile = pieces[offset + 2];
    }
  }
  return tile;
}

void move_step(CastleRoom& room, const RoomInput& in) {
  if (flag_frame(in.frame)) return;
  RoomGame& g = room.game;
  // Walking uses the three frames in four that are not flag frames. It stops at the target x or
  // after 32 such frames, then choosing resumes with the plain sprite list.
  if (room.player.x != room.ladder.move_target && g.counter != 0) {
    --g.counter;
    if (g.state == kMovingLeft) {
      walk_left(room, in.frame);
    } else {
      walk_right(room, in.frame);
    }
    return;
  }
  g.state = kChoosing;
  room.player.sprite = player_sprite_list(room, g.power_up);
}

void descend(CastleRoom& room, const RoomInput& in) {
  blink_bells(room, in.frame);
  // The marker moves on odd frames only. Every other one of those also cycles its list through 42,
  // 43 and 44.
  if ((in.frame & 1) == 0) return;
  RoomObject& marker = room.objects[kMarker];
  if ((in.frame & 2) != 0) {
    marker.list = marker.list >= kFirstMarkerList && marker.list < kLastMarkerList
                      ? static_cast<std::uint8_t>(marker.list + 1)
                      : kFirstMarkerList;
  }
  BellLadder& ladder = room.ladder;
  if (ladder.descent_direction == kRight || ladder.descent_direction == kLeft) {
    marker.x = static_cast<std::uint8_t>(marker.x + (ladder.descent_direction == kRight ? 1 : -1));
    // A sideways run takes its first pixel at the rung and 31 more here, 32 in all, so x 68 ends
    // at 100.
    if (ladder.descent_counter-- == 1) ladder.descent_direction = kDown;
    return;
  }
  const std::uint8_t v = marker.y--;
  // Rungs count only when the marker reaches a y that is a multiple of 8.
  if (marker.y % 8 == 0) {
    // With v = 8n + 1, (v - 17) x 4 is row n - 2 times 32, and the column is (x - 12) / 8.
    // Example: y 105 to 104 at x 68 gives p = 88 x 4 + 7 = 359, which is row 11, column 7.
    const int p = ((v - 17) & 255) * 4 + ((((marker.x - 12) & 255) >> 3) & 31);
    // A right rung starts in the next cell, p + 1, and a left rung ends in the marker's own cell,
    // p. The right rung is checked first.
    if (ladder_cell(room, p + 1) == kRungRight) {
      ladder.descent_direction = kRight;
      ladder.descent_counter = 31;
      ++marker.x;
      return;
    }
    if (ladder_cell(room, p) == kRungLeft) {
      ladder.descent_direction = kLeft;
      ladder.descent_counter = 31;
      --marker.x;
      return;
    }
  }
  // At y 41 or above the climb ends and the sign replaces the marker.
  if (marker.y > 41) return;
  room.game.state = kPrizeShown;
  RoomObject& sign = room.objects[kSign];
  sign.x = static_cast<std::uint8_t>(marker.x - 4);
  // Example: x 100 gives ((100 + 92) >> 5) & 3 = 6 & 3 = 2.
  room.game.prize = static_cast<std::uint8_t>((((marker.x + 92) & 255) >> 5) & 3);
  marker.list = kHidden;
  sign.list = kFirstSignList;
}

void jump(CastleRoom& room, const RoomInput& in) {
  blink_bells(room, in.frame);
  // The jump moves on three frames in four.
  if (flag_frame(in.frame)) return;
  RoomGame& g = room.game;
  // At the end of the jump, the entries under both bell places get list 0, so ladder_cell lays
  // their pieces into the ladder. The marker starts 4 pixels left of the player.
  if (g.counter == 0) {
    g.state = kDescent;
    room.player.sprite = player_sprite_list(room, g.power_up);
    for (const std::uint8_t place : room.ladder.bell_places) {
      if (place < room.extras.size()) room.extras[place].list = 0;
    }
    RoomObject& marker = room.objects[kMarker];
    marker.x = static_cast<std::uint8_t>(room.player.x - 4);
    marker.list = kFirstMarkerList;
    room.ladder.descent_direction = kDown;
    descend(room, in);
    return;
  }
  --g.counter;
  // The counter is decremented first, so the 16 steps read the table from offset 15 down to 0.
  room.player.y = static_cast<std::uint8_t>(
      room.player.y + static_cast<std::int8_t>(byte_at(room.blobs.script, kJumpTable + g.counter)));
  room.player.sprite = player_sprite_list(room, g.power_up, kJumpSprite);
  // Halfway through, the piece under the player's column appears. For example, x 72 gives (160 >>
  // 5) & 3 = 1, entry 10.
  if (g.counter == 8) {
    const std::size_t column = ((static_cast<std::uint8_t>(room.player.x + 88) >> 5) & 3);
    room.extras[kFirstColumnPiece + column].list = 1;
    room.sound.music = kMusicSpin;
  }
}

void show_prize(CastleRoom& room, const RoomInput& in, RoomRecord& record) {
  blink_bells(room, in.frame);
  RoomGame& g = room.game;
  RoomObject& sign = room.objects[kSign];
  // Every 16 frames the sign steps 39, 40, 41 and then hides. The step that leaves 39 starts the
  // win music.
  if (sign.list != kHidden && (in.frame & 15) == 0) {
    if (sign.list == kFirstSignList) room.sound.music = kMusicWin;
    sign.list = sign.list >= kFirstSignList && sign.list < kLastSignList
                    ? static_cast<std::uint8_t>(sign.list + 1)
                    : kHidden;
  }
  // Once the sign is gone, the prize falls one pixel a frame until it passes y 111. Meanwhile the
  // player walks toward the point 8 pixels right of the prize's x.
  if (sign.list != kHidden || g.prize >= 15) return;
  RoomObject& prize = room.objects[kFirstPrize + g.prize];
  if (++prize.y <= 111) {
    const std::uint8_t target = static_cast<std::uint8_t>(prize.x + 8);
    if (room.player.x < target) {
      walk_right(room, in.frame);
    } else if (room.player.x > target) {
      walk_left(room, in.frame);
    }
    return;
  }
  g.state = kAward;
  prize.list = kHidden;
  g.old_power_up = record.power_up;
  g.new_power_up = record.power_up;
  // Prizes above 2 give lives with the lives effect, prize 3 giving one. Prizes 0 to 2 take the
  // new power-up from the shared script's prize table.
  if (g.prize > 2) {
    room.sound.effect = kEffectLives;
    record.lives = add_lives(record.lives, g.prize == 3 ? 1 : 3);
  } else {
    g.new_power_up = byte_at(room.blobs.shared_script, kBellPrizePowerUps + g.prize);
  }
  g.counter = 20;
  sign.y = 116;
  // The award's first step can come on this same frame.
  if (flag_frame(in.frame)) award_step(room, in, record, kSign, 98, true);
}

void choose(CastleRoom& room, const RoomInput& in) {
  // The bells keep jumping while the player chooses.
  bell_step(room, in);
  RoomGame& g = room.game;
  if ((in.held & joypad::kPadA) != 0) {
    g.state = kJump;
    // A held A starts a 16-step jump on this same frame.
    g.counter = 16;
    jump(room, in);
    return;
  }
  // Left and Right walk toward x 40 or x 136, for at most 32 walking frames.
  if ((in.held & joypad::kPadLeft) != 0) {
    g.state = kMovingLeft;
    room.ladder.move_target = 40;
  } else if ((in.held & joypad::kPadRight) != 0) {
    g.state = kMovingRight;
    room.ladder.move_target = 136;
  } else {
    return;
  }
  g.counter = 32;
  bell_step(room, in);
  move_step(room, in);
}

}  // namespace

void step_bell_room_b(CastleRoom& room, const RoomInput& in, RoomRecord& record) {
  // A room without script bytes is never advanced.
  if (room.blobs.script.empty()) return;
  RoomGame& g = room.game;
  g.power_up = record.power_up;
  switch (g.state) {
    case kWalkingIn:
      // The bells jump while the player walks in on odd frames to x 40.
      bell_step(room, in);
      if ((in.frame & 1) == 0) break;
      if (room.player.x != 40) {
        walk_right(room, in.frame);
        break;
      }
      g.state = kChoosing;
      room.player.sprite = player_sprite_list(room, g.power_up);
      choose(room, in);
      break;
    case kChoosing:
      choose(room, in);
      break;
    case kMovingLeft:
    case kMovingRight:
      bell_step(room, in);
      move_step(room, in);
      break;
    case kJump:
      jump(room, in);
      break;
    case kDescent:
      descend(room, in);
      break;
    case kPrizeShown:
      show_prize(room, in, record);
      break;
    case kAward:
      if (flag_frame(in.frame)) award_step(room, in, record, kSign, 98, true);
      break;
    case kWalkingOut:
      // The game counter counts down on odd frames, and the room ends on the frame it goes from 1
      // to 0.
      if ((in.frame & 1) != 0 && g.counter-- == 1) g.state = kEnded;
      break;
    default:  // 8 and the end
      break;
  }
}

}  // namespace orv2::bonus_room

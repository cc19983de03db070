/*
 * Builds the castle bonus rooms from copies of script blobs, loads their object lists, runs one
 * frame by dispatching on the room kind, and turns the room into OAM entries and tile swaps. Every
 * factory starts from from_scripts, then sets the kind, state, player sprite and sound requests
 * before loading the object lists. The step functions read and write the room's game, player and
 * object bytes together with the borrowed RoomRecord. The shared helpers at the end (walking,
 * blinking, lives, award_step) are what those step functions build on.
 */
#include "core/bonus_room/castle_room.hpp"

#include <algorithm>
#include <string>

#include "core/bonus_room/room_steps.hpp"
#include "core/joypad/joypad_byte.hpp"

namespace orv2::bonus_room {
namespace {

// Base address handed to the RoomSpriteTable built over the "room_metasprites" copy.
constexpr std::uint16_t kRoomSpritesBase = 0x51B1;
// bell_room_a picks one by the low four bits of its variant, and values 2 to 15 all take the last
// entry.
constexpr std::array<std::uint16_t, 3> kSlotTableStarts{0x4A1A, 0x4A2F, 0x4A58};

// Coin rooms by screen 9..12, and their door nodes.
constexpr std::uint8_t kFirstCoinScreen = 9;
constexpr std::uint8_t kLastCoinScreen = 12;
// Counting down gives screen 10 node 112 and screen 12 node 110.
constexpr std::uint8_t kFirstCoinDoorNode = 113;  // screen 9's; the next screens count down

// Values of game.state: coin rooms start at 4 and finish at 3, and bell rooms finish at 10, which
// finished() tests.
constexpr std::uint8_t kCoinWalkIn = 4;
constexpr std::uint8_t kCoinFinished = 3;
constexpr std::uint8_t kBellFinished = 10;
// Set by give_up_on_left and by award_step when an award is done.
constexpr std::uint8_t kBellWalkOut = 9;

// Each object record is x, y, list in that order.
constexpr std::size_t kObjectRecordBytes = 3;

// A missing blob gives an empty copy, so later reads see no bytes rather than failing.
assets::Bytes copy_blob(const castle::CastleScripts& scripts, std::string_view name) {
  const auto blob = scripts.blob(name);
  return blob ? assets::Bytes(blob->begin(), blob->end()) : assets::Bytes{};
}

// Reads up to 16 records into `list` from `at`; returns where the next list starts, or none when
// the bytes ended inside a record.
std::optional<std::size_t> read_object_list(std::span<const std::uint8_t> bytes, std::size_t at,
                                            ObjectList& list) {
  // Ends at the first record whose x byte is 255, which is consumed; for example [10,20,5,255,0,0]
  // stores one object and returns 6. After 16 records it returns the position just past them with
  // no terminator.
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Even a terminator needs all three bytes present, or the list counts as cut off.
    if (at + kObjectRecordBytes > bytes.size()) return std::nullopt;
    if (bytes[at] == kHidden) return at + kObjectRecordBytes;
    list[i] = {bytes[at], bytes[at + 1], bytes[at + 2]};
    at += kObjectRecordBytes;
  }
  return at;
}

}  // namespace

// The sprite table is compared by its base and its bytes.
bool RoomBlobs::operator==(const RoomBlobs& other) const {
  return script == other.script && shared_script == other.shared_script && tables == other.tables &&
         items == other.items && slot_tables == other.slot_tables && room_map == other.room_map &&
         object_blobs == other.object_blobs && room_sprite_table.base() == other.room_sprite_table.base() &&
         std::ranges::equal(room_sprite_table.bytes(), other.room_sprite_table.bytes()) &&
         room_metasprites == other.room_metasprites && player_sprites == other.player_sprites &&
         panels == other.panels;
}

// shared_script keeps the coin room script even after a bell room replaces script, because
// player_sprite_list reads its sprite lists from there. room_metasprites is copied before the
// table is built over it.
CastleRoom CastleRoom::from_scripts(const castle::CastleScripts& scripts) {
  CastleRoom room;
  RoomBlobs& b = room.blobs;
  b.script = copy_blob(scripts, "coin_room_script");
  b.shared_script = b.script;
  b.tables = copy_blob(scripts, "coin_room_tables");
  b.items = copy_blob(scripts, "coin_room_items");
  b.slot_tables = {copy_blob(scripts, "bell_slots_0"), copy_blob(scripts, "bell_slots_1"),
                   copy_blob(scripts, "bell_slots_2")};
  b.object_blobs = {copy_blob(scripts, "bell_room_a_sprites"), copy_blob(scripts, "bell_room_b_sprites")};
  b.room_metasprites = copy_blob(scripts, "room_metasprites");
  b.room_sprite_table = map::RoomSpriteTable(kRoomSpritesBase, b.room_metasprites);
  b.player_sprites = copy_blob(scripts, "sprite_metasprites");
  b.panels = copy_blob(scripts, "coin_room_panels");
  return room;
}

// The object lists come from a blob named by the screen, such as "coin_room_10_sprites"; if it is
// missing, both lists stay hidden.
CastleRoom CastleRoom::coin_room(const castle::CastleScripts& scripts, std::uint8_t screen) {
  CastleRoom room = from_scripts(scripts);
  room.game.kind = static_cast<std::uint8_t>(RoomKind::Coin);
  room.game.state = kCoinWalkIn;
  room.sound.effect = kEffectEnter;
  // power_up is still 0 here, and complete_coin_room picks the sprite again once the door supplies
  // the real one.
  room.player.sprite = player_sprite_list(room, room.game.power_up, kWalkInSprite);
  const auto lists = scripts.blob("coin_room_" + std::to_string(screen) + "_sprites");
  room.load_object_lists(lists ? *lists : std::span<const std::uint8_t>{});
  return room;
}

CastleRoom CastleRoom::bell_room_a(const castle::CastleScripts& scripts, std::uint8_t variant) {
  CastleRoom room = from_scripts(scripts);
  room.game.kind = static_cast<std::uint8_t>(RoomKind::BellA);
  room.blobs.script = copy_blob(scripts, "bell_room_a_script");
  const std::uint8_t table = variant & 0x0F;
  // For example, variant 0x13 gives table 3, which is clamped to index 2.
  room.slot_start = kSlotTableStarts[table < 2 ? table : 2];
  room.slot_pointer = room.slot_start;
  room.player.y = 124;
  room.player.x = 240;
  room.player.sprite = player_sprite_list(room, room.game.power_up);
  room.sound.effect = kEffectEnter;
  room.sound.music = kMusicBonusGame;
  // State 3 means every slot waits for its first item, and all slots share x 144.
  room.items.state.fill(3);
  room.items.x.fill(144);
  // The first countdowns are spaced 24 apart, so items start riding in turn.
  constexpr std::array<std::uint8_t, 5> kFirstCountdowns{2, 26, 50, 74, 98};
  for (std::size_t i = 0; i < room.items.slots.size(); ++i)
    room.items.slots[i].countdown = kFirstCountdowns[i];
  room.load_object_lists(room.blobs.object_blobs[0]);
  return room;
}

CastleRoom CastleRoom::bell_room_b(const castle::CastleScripts& scripts,
                                   std::span<const std::uint8_t> room_map) {
  CastleRoom room = from_scripts(scripts);
  room.game.kind = static_cast<std::uint8_t>(RoomKind::BellB);
  room.blobs.script = copy_blob(scripts, "bell_room_b_script");
  // An empty map leaves the room with no rungs.
  room.blobs.room_map.assign(room_map.begin(), room_map.end());
  room.player.y = 124;
  room.player.x = 240;
  room.player.sprite = player_sprite_list(room, room.game.power_up);
  room.sound.effect = kEffectEnter;
  room.sound.music = kMusicBonusGame;
  room.load_object_lists(room.blobs.object_blobs[1]);
  return room;
}

// Replaces the player sprite chosen at construction with one for the power-up the player really
// has.
void CastleRoom::complete_coin_room(std::uint8_t power_up, RoomCarry carry) {
  game.power_up = power_up;
  game.reel_position = carry.reel_position;
  game.animation_clock = carry.animation_clock;
  player.sprite = player_sprite_list(*this, power_up, kWalkInSprite);
}

void CastleRoom::load_object_lists(std::span<const std::uint8_t> bytes) {
  // Everything is hidden first, so entries past a list's end stay hidden.
  objects.fill({kHidden, kHidden, kHidden});
  extras.fill({kHidden, kHidden, kHidden});
  const auto second = read_object_list(bytes, 0, objects);
  // The second list is read only when the first one ended inside the bytes; a cut-off first list
  // leaves extras all hidden.
  if (second) read_object_list(bytes, *second, extras);
}

void CastleRoom::step(const RoomInput& input, RoomRecord& record) {
  // A kind byte outside the three kinds makes the step do nothing.
  switch (kind()) {
    case RoomKind::Coin:
      step_coin_room(*this, input, record);
      break;
    case RoomKind::BellA:
      step_bell_room_a(*this, input, record);
      break;
    case RoomKind::BellB:
      step_bell_room_b(*this, input, record);
      break;
  }
}

bool CastleRoom::finished() const {
  return game.state == (kind() == RoomKind::Coin ? kCoinFinished : kBellFinished);
}

// Coin rooms ignore left. Bell room B also restarts the counter at 20, the same as the end of an
// award.
void CastleRoom::give_up_on_left(std::uint8_t held) {
  if ((held & joypad::kPadLeft) == 0) return;
  if (kind() == RoomKind::BellA && game.state >= 4 && game.state <= 6) {
    game.state = kBellWalkOut;
  } else if (kind() == RoomKind::BellB && game.state == 5) {
    game.state = kBellWalkOut;
    game.counter = 20;
  }
}

RoomCarry CastleRoom::carry() const {
  std::uint8_t reel = game.reel_position;
  // A row of 30 or 31 has bits 3 and 7 cleared. For example 0x7A (row 30) becomes 0x72 (row 28),
  // and row 31 becomes 29.
  if (((reel >> 2) & 31) >= 30) reel &= 0x77;
  return {reel, game.animation_clock};
}

std::vector<video::OamEntry> CastleRoom::sprites(
    const map::RoomSpriteTable& table,
    std::optional<std::span<const level_docs::SpriteMapping>> player_lists) const {
  std::vector<video::OamEntry> out;
  if (player_lists) {
    // A sprite index past the given lists draws no player.
    if (player.sprite < player_lists->size()) {
      for (const level_docs::MappingEntry& e : (*player_lists)[player.sprite]) {
        out.push_back({static_cast<std::uint8_t>(player.y + e.y), static_cast<std::uint8_t>(player.x + e.x),
                       e.tile, e.attr});
      }
    }
  } else {
    for (const map::PackedSprite s :
         map::room_sprites_in_bank(blobs.player_sprites, player.sprite, player.x, player.y)) {
      out.push_back({map::sprite_y(s), map::sprite_x(s), map::sprite_tile(s), map::sprite_attr(s)});
    }
  }
  // Object 0 is never drawn. Only object cells at y 0 are dropped, never player cells, and
  // coordinates wrap at 256.
  for (std::size_t k = 1; k < objects.size(); ++k) {
    const RoomObject& o = objects[k];
    if (o.hidden()) continue;
    for (const map::PackedSprite s : table.sprites(o.list, o.x, o.y)) {
      if (map::sprite_y(s) == 0) continue;
      out.push_back({map::sprite_y(s), map::sprite_x(s), map::sprite_tile(s), map::sprite_attr(s)});
    }
  }
  return out;
}

void CastleRoom::patch_tiles(video::TileSet& tiles) const {
  constexpr std::size_t kNeeded = 342;
  // Index 341 must exist. Nothing changes until tiles_changed is set.
  if (kind() != RoomKind::Coin || game.tiles_changed == 0 || tiles.size() < kNeeded) return;
  // The originals are copied first, so each phase places the unchanged tiles 211 and 341 even
  // while it overwrites them. In phase 2, 211 and 231 take 341's picture and 341 takes 211's.
  const video::DecodedTile t211 = tiles[211];
  const video::DecodedTile t341 = tiles[341];
  switch (game.tile_phase) {
    case 0:
      tiles[231] = t341;
      break;
    case 1:
      tiles[211] = t341;
      tiles[231] = t211;
      break;
    case 2:
      tiles[211] = t341;
      tiles[231] = t341;
      tiles[341] = t211;
      break;
    default:
      break;
  }
}

std::uint8_t coin_panel_row(std::uint8_t reel_position) {
  // For example, 0xFC gives 63 & 31 = 31, which is capped to 29.
  return std::min<std::uint8_t>((reel_position >> 2) & 31, 29);
}

std::optional<std::uint8_t> coin_room_door_node(std::uint8_t screen) {
  if (screen < kFirstCoinScreen || screen > kLastCoinScreen) return std::nullopt;
  return static_cast<std::uint8_t>(kFirstCoinDoorNode - (screen - kFirstCoinScreen));
}

// The helpers the games share.

std::uint8_t player_sprite_list(const CastleRoom& room, std::uint8_t power_up, std::uint8_t offset) {
  // The list number is the shared script's byte for this power-up plus the offset, wrapping at
  // 256.
  return static_cast<std::uint8_t>(byte_at(room.blobs.shared_script, kPlayerSpriteLists + power_up) + offset);
}

namespace {
void advance_walk_frame(CastleRoom& room, std::uint8_t frame) {
  // The walk frame moves only on frames with bit 1 set, which is two frames out of every four, and
  // it cycles 0, 1, 2.
  if ((frame & 2) != 0) room.game.walk_frame = static_cast<std::uint8_t>((room.game.walk_frame + 1) % 3);
}
}  // namespace

void walk_right(CastleRoom& room, std::uint8_t frame) {
  ++room.player.x;
  advance_walk_frame(room, frame);
  room.player.sprite = player_sprite_list(
      room, room.game.power_up, static_cast<std::uint8_t>(kWalkRightSprites + room.game.walk_frame));
}

void walk_left(CastleRoom& room, std::uint8_t frame) {
  --room.player.x;
  advance_walk_frame(room, frame);
  room.player.sprite = player_sprite_list(room, room.game.power_up,
                                          static_cast<std::uint8_t>(kWalkLeftSprites + room.game.walk_frame));
}

std::uint8_t blinking_power_up(const CastleRoom& room, std::uint8_t frame) {
  // This gives a 16-frame cycle: frames 0 to 3 show the new power-up, 8 to 11 the old one (or the
  // new one if the old is 0), and the rest power-up 0.
  switch ((frame >> 2) & 3) {
    case 0:
      return room.game.new_power_up;
    case 2:
      return room.game.old_power_up != 0 ? room.game.old_power_up : room.game.new_power_up;
    default:
      return 0;
  }
}

std::uint8_t add_lives(std::uint8_t lives, unsigned amount) {
  // Lives are BCD. For example 0x95 plus 7 is 102, capped to 99, which is 0x99.
  const unsigned value = (lives >> 4) * 10u + (lives & 0x0F) + amount;
  const unsigned capped = std::min(value, 99u);
  return static_cast<std::uint8_t>((capped / 10) << 4 | capped % 10);
}

void award_step(CastleRoom& room, const RoomInput& input, RoomRecord& record, std::size_t sign,
                std::uint8_t sign_floor, bool sign_follows) {
  constexpr std::uint8_t kOneLifeSign = 29;
  constexpr std::uint8_t kThreeLivesSign = 30;
  constexpr std::uint8_t kSignParked = 176;
  RoomGame& g = room.game;
  // Prizes 3 and above show a sign (3 one life, higher three lives). The sign rises one pixel per
  // frame while at or below sign_floor, then hides, and parks at x 176 if it follows the player.
  if (g.prize > 2) {
    RoomObject& o = room.objects[sign];
    if (o.y >= sign_floor) {
      o.list = g.prize == 3 ? kOneLifeSign : kThreeLivesSign;
      --o.y;
      if (sign_follows) o.x = static_cast<std::uint8_t>(room.player.x - 4);
    } else {
      o.list = kHidden;
      if (sign_follows) o.x = kSignParked;
    }
  }
  const std::uint8_t shown = g.prize <= 2 ? blinking_power_up(room, input.frame) : g.new_power_up;
  room.player.sprite = player_sprite_list(room, shown);
  // The award completes on the frame the counter goes from 1 to 0. It then writes the new power-up
  // into both the record and the game, and starts the walk-out with a counter of 20.
  const std::uint8_t was = g.counter--;
  if (was != 1) return;
  record.power_up = g.new_power_up;
  g.power_up = g.new_power_up;
  room.player.sprite = player_sprite_list(room, g.new_power_up);
  g.state = kBellWalkOut;
  g.counter = 20;
  record.result_flag = 1;
}

}  // namespace orv2::bonus_room

// The player's side of the object world's mailbox, taken once per frame after the objects ran.

#include "core/bcd/bcd.hpp"
#include "core/objects/object_world.hpp"
#include "core/player/movement.hpp"
#include "core/player/shards.hpp"

namespace orv2::player {
namespace {

constexpr std::uint8_t kMusicBossBeaten = 15;
constexpr std::uint8_t kMusicAllShards = 0x1A;
constexpr std::uint8_t kFullJump = 0x4B;
constexpr std::uint8_t kLowJump = 0x30;

}  // namespace

void PlayerSim::absorb_object_events(objects::ObjectWorld& world, bool a_held) {
  // Sounds.
  std::uint8_t* requests[] = {&world.requests.sfx_request, &world.requests.sfx_request_2,
                              &world.requests.sfx_request_3};
  std::uint8_t* sounds[] = {&sound_1, &sound_2, &sound_3};
  for (std::size_t i = 0; i < 3; ++i) {
    if (*requests[i] != 0) *sounds[i] = *requests[i];
    *requests[i] = 0;
  }
  // 2..3. Music and the timer.
  if (const auto music = world.requests.music_request.take()) music_request = *music;
  if (const auto value = world.requests.timer_request.take()) timer = *value;
  // Extra lives, each capped.
  for (; world.mailbox.extra_lives != 0; --world.mailbox.extra_lives) lives = bcd::increment_capped(lives);
  // 5.
  if (world.requests.timer_stop != 0) timer_stop = 1;
  // The final boss sends the flag on every run of his fall, but the level goes on: he walks
  // out of the room, and the final walk after it leads to the ending. A clear here would end
  // the level on his first falling frame, back to the map. Any other sender (the finale riser
  // flying off the top of its room) ends the level as in every other room.
  if (world.requests.final_boss_falling != 0) {
    world.requests.final_boss_falling = 0;
    world.requests.boss_defeated = 0;
  }
  // A zone boss beaten: its shard, the stage and the clear.
  if (world.requests.boss_defeated != 0 && finished == 0) {
    world.requests.boss_defeated = 0;
    music_request = kMusicBossBeaten;
    if (!(cleared_stage & 0x80)) stage_counter = bcd::increment(stage_counter);
    tile_anim_value = 0;
    const std::uint8_t stage = world.setup.level != 0 ? world.setup.level : stage_of_boss_node(map_node);
    if (const auto byte = shard_byte_of_stage(stage)) {
      // The stage progress byte keeps the stage's byte from the level start: the castle gate
      // counts the shards placed before this one by it, and places the won shard itself.
      progress[*byte] |= 0x80;
      castle_flag = 1;  // the shard is placed at the castle gate before the map
      shard_mask = packed_shards();
      if (shard_mask == kAllShards) music_request = kMusicAllShards;
    }
    level_clear = 1;
    finished = 1;
  }
  // The contact pass keeps copies of the flags byte and blink timer the snapshot handed
  // over, and changes them when a shield takes a hit; they come back when they differ. (The
  // snapshot is taken after this frame's physics, so this is the same test as against the
  // player's own bytes, and a world that has not run its contact pass leaves the player alone.)
  if (world.mailbox.shield_bits != world.snapshot.flags) flags = world.mailbox.shield_bits;
  if (world.mailbox.guard != world.snapshot.blink_timer) blink_timer = world.mailbox.guard;
  // A hurt from an object. The world's value is taken once: left standing, it would hurt the
  // player again on the first frame after the blinking, and kill a big player in two frames.
  if (hurt == kHurtNone && world.mailbox.hurt != 0) hurt = world.mailbox.hurt;
  world.mailbox.hurt = 0;
  // 9.
  if (world.mailbox.pickup != 0) {
    item = world.mailbox.pickup;
    world.mailbox.pickup = 0;
  }
  // Platforms carry the player.
  if (const auto cx = world.mailbox.carry_x.take()) x = *cx;
  if (const auto cy = world.mailbox.carry_y.take()) y = *cy;
  // 11.
  on_platform = world.mailbox.platform;
  // A stomp bounces the player off the object.
  if (world.mailbox.stomp_bounce != 0) {
    jumping = 1;
    vertical_index = a_held ? kFullJump : kLowJump;
  }
}

}  // namespace orv2::player

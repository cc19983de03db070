// The player's side of the object world's mailbox, taken once per frame after the objects ran.

#include "core/objects/object_world.hpp"
#include "core/player/bcd.hpp"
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
  // 1. Sounds.
  std::uint8_t* requests[] = {&world.sfx_request, &world.sfx_request_2, &world.sfx_request_3};
  std::uint8_t* sounds[] = {&sound_1, &sound_2, &sound_3};
  for (std::size_t i = 0; i < 3; ++i) {
    if (*requests[i] != 0) *sounds[i] = *requests[i];
    *requests[i] = 0;
  }
  // 2..3. Music and the timer.
  if (const auto music = world.music_request.take()) music_request = *music;
  if (const auto value = world.timer_request.take()) timer = *value;
  // 4. Extra lives, each capped.
  for (; world.extra_lives != 0; --world.extra_lives) lives = bcd_increment_capped(lives);
  // 5.
  if (world.timer_stop != 0) timer_stop = 1;
  // 6. A zone boss beaten: its shard, the stage and the clear.
  if (world.boss_defeated != 0 && finished == 0) {
    world.boss_defeated = 0;
    music_request = kMusicBossBeaten;
    if (!(cleared_stage & 0x80)) stage_counter = bcd_increment(stage_counter);
    tile_anim_value = 0;
    const std::uint8_t stage = world.level != 0 ? world.level : stage_of_boss_node(map_node);
    if (const auto byte = shard_byte_of_stage(stage)) {
      progress[*byte] |= 0x80;
      shard_mask = packed_shards();
      if (shard_mask == kAllShards) music_request = kMusicAllShards;
    }
    level_clear = 1;
    finished = 1;
  }
  // 7. The contact pass keeps copies of the flags byte and blink timer the snapshot handed
  // over, and changes them when a shield takes a hit; they come back when they differ. (The
  // snapshot is taken after this frame's physics, so this is the same test as against the
  // player's own bytes, and a world that has not run its contact pass leaves the player alone.)
  if (world.shield_bits != world.snapshot.flags) flags = world.shield_bits;
  if (world.guard != world.snapshot.blink_timer) blink_timer = world.guard;
  // 8. A hurt from an object. The world's value is taken once: left standing, it would hurt the
  // player again on the first frame after the blinking, and kill a big player in two frames.
  if (hurt == kHurtNone && world.hurt != 0) hurt = world.hurt;
  world.hurt = 0;
  // 9.
  if (world.pickup != 0) {
    item = world.pickup;
    world.pickup = 0;
  }
  // 10. Platforms carry the player.
  if (const auto cx = world.carry_x.take()) x = *cx;
  if (const auto cy = world.carry_y.take()) y = *cy;
  // 11.
  on_platform = world.platform;
  // 12. A stomp bounces the player off the object.
  if (world.stomp_bounce != 0) {
    jumping = 1;
    vertical_index = a_held ? kFullJump : kLowJump;
  }
}

}  // namespace orv2::player

/*
 * Builds the boss-room fixture. boss_room_tables makes each of the 128 sprites a one-cell record
 * of its own tile, with the two draw boxes taken in turn. BossRoom loads a room into a fresh
 * ObjectWorld and steps it in room mode. player_screen and contact only edit the PlayerSnapshot
 * passed to every step and return the fixture for chaining.
 */
#include "tests/support/boss_room.hpp"

#include <algorithm>
#include <utility>

#include "core/objects/key_table/key_table.hpp"

namespace orv2::test {

namespace {

constexpr std::uint16_t kCamera = 0x100;
// The player's screen position is its offset from the camera plus (96, 98).
constexpr int kScreenOffsetX = 96;
constexpr int kScreenOffsetY = 98;

}  // namespace

level_docs::ObjectTables boss_room_tables(const std::vector<std::uint32_t>& handlers) {
  level_docs::ObjectTables t;
  t.boss_anim_handlers = handlers;
  t.draw_records = {kRoomBoxEven, kRoomBoxOdd};
  for (std::size_t n = 0; n < kRoomSprites; ++n) {
    t.boss_oam_lists.push_back({0, 0, static_cast<std::uint8_t>(n), 0, level_docs::kBossRecordEnd});
    t.draw_index.push_back(static_cast<std::uint16_t>(n % 2));
  }
  // Entry i is 1 + i / 2, capped at 4: entries 0 and 1 hold 1, 2 and 3 hold 2, 4 and 5 hold 3, and
  // 6 to 31 hold 4.
  for (std::size_t i = 0; i < 32; ++i) t.boss_picker_profile.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(1 + i / 2, 4)));
  t.boss_picker_profile_15 = t.boss_picker_profile;
  t.boss_sweep_profile.assign(105, 1);
  return t;
}

BossRoom::BossRoom(std::uint8_t room, std::vector<std::uint32_t> handlers)
    : tables(boss_room_tables(handlers)) {
  world = objects::ObjectWorld::build({}, kCamera);
  world.setup.level = 5;
  world.reset();
  world.load_room(room);
  // Cleared after load_room, so the frame counts a test sees start from 0.
  world.clock.frame_count = 0;
  player.player_x = camera_x_;
  player.player_y = camera_y_;
  player.pipe_flag = 1;
  dims_ = {2, 1, 0x0FFF, 1};
  cells_.assign(std::size_t{2} * 256, 0x58);
}

BossRoom& BossRoom::player_screen(std::uint8_t x, std::uint8_t y) {
  // Undoes the (96, 98) offset: x 96, y 98 puts the player exactly at camera (0x100, 0x100), while
  // x 0 gives player_x 0xA0.
  player.player_x = static_cast<std::uint16_t>(camera_x_ + x - kScreenOffsetX);
  player.player_y = static_cast<std::uint16_t>(camera_y_ + y - kScreenOffsetY);
  return *this;
}

BossRoom& BossRoom::contact(bool on) {
  player.pipe_flag = on ? 0 : 1;
  return *this;
}

void BossRoom::step() {
  world.step(camera_x_, camera_y_, view(), tables, player, /*room_mode=*/true, objects::key_table::find_behaviour);
}

void BossRoom::steps(int frames) {
  for (int i = 0; i < frames; ++i) step();
}

level_docs::LayoutView BossRoom::view() const {
  return {cells_, dims_};
}

}  // namespace orv2::test

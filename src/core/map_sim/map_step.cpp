// One frame of the overworld map.

#include "core/map_sim/map_sim.hpp"

namespace orv2::map_sim {
namespace {

constexpr std::uint8_t kFinishedCoinRoom = 3;
constexpr std::uint8_t kBellGivenUp = 9;
constexpr std::uint8_t kMaxPanelRow = 29;

// A reel position whose panel row (bits 2..6) is held at most 29; the other bits stay.
std::uint8_t clamp_reel_row(std::uint8_t reel) {
  if (((reel >> 2) & 31) <= kMaxPanelRow) return reel;
  return static_cast<std::uint8_t>((reel & 0x83) | kMaxPanelRow << 2);
}

}  // namespace

MapStepResult MapSim::step(const MapInput& input, const MapData& data) {
  MapStepResult result;
  const std::uint8_t entry_screen = screen;

  std::uint8_t pressed = input.pressed;
  bool door = false;
  if (entry_screen <= kLastZone) {
    pressed = apply_path_rules(input.pressed, data.nodes);
    const MapInput effective{input.held, pressed, input.divider};
    if (screen == kHub) {
      door = handle_input(effective, data, result);
      if (screen == kHub) animate_zone(input.divider);
    } else {
      animate_zone(input.divider);
      door = handle_input(effective, data, result);
    }
  } else if (entry_screen > kLastBellRoom) {
    animate_zone(input.divider);
    handle_input(input, data, result);
  } else {
    animate_zone(input.divider);
    if (room) step_room(input, data, result);
  }

  if (entry_screen <= kLastZone && walk.walking == 0 && walk.look_around == 0 && !door &&
      (pressed & (joypad::kPadA | joypad::kPadStart)) != 0) {
    activate_level(pressed, data.nodes, result);
  }

  const std::uint8_t pending = zone[zone_byte::kPendingEffect];
  if (pending != 0 && !result.effect) {
    result.effect = true;
    result.effect_id = pending;
  }
  queue.clear();
  return result;
}

void MapSim::step_room(const MapInput& input, const MapData& data, MapStepResult& result) {
  BonusRoom& r = *room;
  RoomRecord record{0, room_index, lives, coins_low, coins_high};
  const RoomInput room_input{input.pressed, input.held,    clocks.counters[anim::kFrame],
                             node,          input.divider, zone[zone_byte::kFrameByte]};
  r.set_random_sum(zone[zone_byte::kRandomSum]);
  r.divider_queue() = queue;
  queue.clear();
  r.step(room_input, record);
  queue = r.divider_queue();
  r.divider_queue().clear();

  if (screen == kFirstBellRoom && (input.held & joypad::kPadLeft) != 0 && r.state() >= 4 && r.state() <= 6) {
    r.set_state(kBellGivenUp);
  }
  if (screen == kLastBellRoom && (input.held & joypad::kPadLeft) != 0 && r.state() == 5) {
    r.set_state(kBellGivenUp);
    r.set_counter(20);
  }
  const bool coin_room = screen >= kFirstCoinRoom && screen <= kLastCoinRoom;
  if (coin_room) {
    room_carry[0] = clamp_reel_row(r.reel_position());
    room_carry[1] = r.animation_clock();
    r.set_panel_row(static_cast<std::uint8_t>((room_carry[0] >> 2) & 31));
  }
  if (const std::uint8_t music = r.take_music(); music != 0) {
    result.music = true;
    result.music_id = music;
  }
  if (const std::uint8_t effect = r.take_effect(); effect != 0) {
    result.effect = true;
    result.effect_id = effect;
  }
  zone[zone_byte::kRandomSum] = r.random_sum();
  room_index = record.power_up;
  lives = record.lives;
  coins_low = record.coins_low;
  coins_high = record.coins_high;
  if (record.result == 1) {
    save_due = 1;
    result.save = true;
  }
  if (coin_room && r.state() == kFinishedCoinRoom) {
    room.reset();
    result.music = true;
    result.music_id = enter_screen(kLastZone, 0, data.node_records);
  }
}

}  // namespace orv2::map_sim

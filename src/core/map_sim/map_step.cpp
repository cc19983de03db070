// One frame of the overworld map.

#include <utility>

#include "core/map_sim/map_sim.hpp"

namespace orv2::map_sim {

// The branches and the level check below go by entry_screen, the screen on entry. A door or exit
// taken during this frame therefore does not switch them.
MapStepResult MapSim::step(const MapInput& input, const MapData& data) {
  MapStepResult result;
  const std::uint8_t entry_screen = screen;

  std::uint8_t pressed = input.pressed;
  bool door = false;
  if (entry_screen <= kLastZone) {
    // Path rules can rewrite the pressed byte; a node can start a walk with no button. The
    // rewritten byte, not input.pressed, feeds handle_input and the level check below.
    pressed = apply_path_rules(input.pressed, data.nodes);
    const MapInput effective{input.held, pressed, input.divider};
    // On the hub, input runs first and the animation is skipped once a door has left the hub; zone
    // screens animate first.
    if (screen == kHub) {
      door = handle_input(effective, data, result);
      if (screen == kHub) animate_zone(input.divider);
    } else {
      animate_zone(input.divider);
      door = handle_input(effective, data, result);
    }
  } else if (entry_screen > kLastBellRoom) {
    animate_zone(input.divider);
    // Screens past the bell rooms get input unchanged, and the door result is not kept, since the
    // level check only runs for entry screens up to kLastZone.
    handle_input(input, data, result);
  } else {
    animate_zone(input.divider);
    if (room) step_room(input, data, result);
  }

  // A level starts only on a map screen with the cursor standing, not looking around, no door
  // taken this frame, and A or Start in the rewritten byte. A press that starts a walk therefore
  // starts no level.
  if (entry_screen <= kLastZone && walk.walking == 0 && walk.look_around == 0 && !door &&
      (pressed & (joypad::kPadA | joypad::kPadStart)) != 0) {
    activate_level(pressed, data.nodes, result);
  }

  // The pending effect is reported only when the step set none of its own; the zone byte itself is
  // left as it is.
  const std::uint8_t pending = zone[zone_byte::kPendingEffect];
  if (pending != 0 && !result.effect) {
    result.effect = true;
    result.effect_id = pending;
  }
  // Divider bytes not drawn this frame are dropped.
  queue.clear();
  return result;
}

void MapSim::step_room(const MapInput& input, const MapData& data, MapStepResult& result) {
  bonus_room::CastleRoom& r = *room;
  // result_flag starts at 0, so only the room setting it to 1 triggers the save below.
  bonus_room::RoomRecord record{0, room_index, lives, coins_low, coins_high};
  const bonus_room::RoomInput room_input{input.pressed, input.held,    clocks.counters[anim::kFrame],
                                         node,          input.divider, zone[zone_byte::kFrameByte]};
  r.random_sum = zone[zone_byte::kRandomSum];
  // The room draws from the map's divider queue; the second swap hands it back and returns the
  // room's own queue.
  std::swap(queue, r.divider_queue);
  r.step(room_input, record);
  std::swap(queue, r.divider_queue);

  if (screen >= kFirstBellRoom) r.give_up_on_left(input.held);
  const bool coin_room = screen >= kFirstCoinRoom && screen <= kLastCoinRoom;
  if (coin_room) {
    const bonus_room::RoomCarry carry = r.carry();
    room_carry = {carry.reel_position, carry.animation_clock};
    r.panel_row = bonus_room::coin_panel_row(r.game.reel_position);
  }
  // exchange clears each request, so it is reported once.
  if (const std::uint8_t music = std::exchange(r.sound.music, 0); music != 0) {
    result.music = true;
    result.music_id = music;
  }
  if (const std::uint8_t effect = std::exchange(r.sound.effect, 0); effect != 0) {
    result.effect = true;
    result.effect_id = effect;
  }
  zone[zone_byte::kRandomSum] = r.random_sum;
  room_index = record.power_up;
  lives = record.lives;
  coins_low = record.coins_low;
  coins_high = record.coins_high;
  if (record.result_flag == 1) {
    save_due = 1;
    result.save = true;
  }
  // A finished coin room is destroyed and the map goes back to the last zone screen, taking the
  // music enter_screen returns.
  if (coin_room && r.kind() == bonus_room::RoomKind::Coin && r.finished()) {
    room.reset();
    result.music = true;
    result.music_id = enter_screen(kLastZone, 0, data.node_records);
  }
}

}  // namespace orv2::map_sim

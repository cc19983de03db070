/*
 * Turns the session's screen into a ModeProbe and builds each tick's joypad from it. The player's
 * buttons pass through unchanged unless a file-select target drives the figure or the title's Play
 * needs Start. The probe is the only session state that `build_tick_input` sees, so it stays free
 * of side effects.
 */
#include "desktop/app/tick_input.hpp"

#include <variant>

namespace orv2::desktop::app {

ModeProbe probe_session(const session::Session& session) {
  ModeProbe probe;
  switch (session.mode()) {
    case session::SessionMode::Title: {
      const auto& title = std::get<session::TitleScreen>(session.state);
      // The title takes input once its timer has counted down below 0x0500 from 0x0540.
      probe.title_gate = (title.timer >> 8) < 5 ? 1 : 0;
      break;
    }
    case session::SessionMode::FileSelect: {
      const auto& file_select = std::get<front_end::FileSelect>(session.state);
      probe.file_select_flag = 1;
      probe.phase = file_select.state;
      probe.x = file_select.x;
      break;
    }
    // Levels and every other mode get flag 2, which disables both the drive and the Start press.
    default:
      probe.file_select_flag = 2;
      break;
  }
  return probe;
}

joypad::Joypad joypad_of(const input::ActionStates& states) {
  return joypad::Joypad{.right = states.right,
                        .left = states.left,
                        .up = states.up,
                        .down = states.down,
                        .a = states.jump,
                        .b = states.run,
                        .start = states.start,
                        .select = states.select};
}

TickJoypad build_tick_input(const ModeProbe& probe, const joypad::Joypad& states, FileSelectTarget target,
                            bool start_requested) {
  TickJoypad out{states, {}};
  joypad::Joypad& pad = out.joypad;
  const bool any = states.right || states.left || states.up || states.down || states.a || states.b ||
                   states.start || states.select;
  // A target outside the file select is ignored and the player's states pass through.
  if (target.active() && probe.file_select_flag == 1) {
    if (any) {
      // The player's own input ends the drive.
      out.outcome.drive_finished = true;
    } else {
      // No player button is held here; the drive then picks at most one button, and a figure that
      // is not standing gets none.
      pad.right = pad.left = pad.down = pad.a = false;
      if (probe.phase == front_end::kFileSelectStanding) {
        // Kind 0 walks to its own x; kind 1 walks to the block at 136.
        const std::uint8_t goal = target.kind == 0 ? target.value : kFileSelectBlockX;
        // Kind 2 or more keeps pressing right even on the tick it reports the drive finished.
        if (target.kind >= 2) {
          pad.right = true;
          out.outcome.drive_finished = probe.x >= kFileSelectBlockX;
        } else if (probe.x == goal) {
          (target.kind == 0 ? pad.down : pad.a) = true;
          out.outcome.drive_finished = true;
        } else {
          (probe.x > goal ? pad.left : pad.right) = true;
        }
      }
    }
  }
  // Start is due only on the title (flag 0) with its gate open.
  out.outcome.start_pressed = start_requested && probe.title_gate == 1 && probe.file_select_flag == 0;
  // A held player button suppresses the injected Start, yet `start_pressed` is still reported.
  if (out.outcome.start_pressed && !any) pad.start = true;
  return out;
}

}  // namespace orv2::desktop::app

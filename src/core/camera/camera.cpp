/*
 * Moves the camera of a live level once per frame and derives the rectangles a wider view clamps
 * to. Per the header, nudge_vertical runs before the player step and step after it. step first
 * banks the player's camera pushes, stops in room mode or while held, and otherwise either
 * advances a running screen transition or follows the player horizontally and vertically. That
 * follow uses the edge bits of the camera's current screen. Every path that moves ends in
 * set_scroll_registers. bounds and screen_bounds read the same edge table and change no state.
 */
#include "core/camera/camera.hpp"

#include <algorithm>

#include "core/level_docs/level_assets.hpp"
#include "core/player/player_sim.hpp"

namespace orv2::camera {
namespace {

// Truncates to 8 bits so sums wrap as they do in a byte.
std::uint8_t lo(int v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}
std::uint16_t word(int v) {
  return static_cast<std::uint16_t>(v & 0xFFFF);
}

// Pixels a transition scrolls per frame.
constexpr int kTransitionStep = 4;

// Cycles 0..11: a counter at 11 or above restarts at 0.
void step_animation(player::PlayerSim& player) {
  player.animation_counter = player.animation_counter >= 11 ? 0 : player.animation_counter + 1;
}

// Each side moves linearly from `from` to `to`; for example, max_x 512 to 768 at progress 80 of
// 160 gives 640.
ScreenRect interpolate(const ScreenRect& from, const ScreenRect& to, std::int32_t progress,
                       std::int32_t steps) {
  // A layout of tens of thousands of screens makes (b - a) * progress pass 32 bits; the result
  // lies between a and b again.
  const auto mix = [&](std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(a + (std::int64_t{b} - a) * progress / steps);
  };
  return {mix(from.min_x, to.min_x), mix(from.min_y, to.min_y), mix(from.max_x, to.max_x),
          mix(from.max_y, to.max_y)};
}

}  // namespace

// The edge table starts all zero, so no screen has an edge. prev_player_y starts at the camera's
// own y low byte. Both scroll registers are the low byte of centre minus the half-screen offset,
// e.g. x 0x150 gives scx lo(0x100) = 0x00.
Camera Camera::make(std::uint16_t x, std::uint16_t y) {
  Camera c;
  c.edge_table.assign(level_docs::kScreenTableBytes, 0);
  c.dims = level_docs::kFileLayoutGeometry;
  c.player_screen_word = 64;
  c.player_screen_byte = 64;
  c.x = x;
  c.y = y;
  c.prev_player_y = lo(y);
  c.scy = lo(y - 72);
  c.scx = lo(x - 80);
  return c;
}

// The masked coordinate's high byte is the screen column or row. Screens are stored row by row, so
// (0x250, 0x148) on a 4-wide layout is row 1, column 2, index 6.
std::size_t Camera::screen_index(std::uint16_t px, std::uint16_t py) const {
  return std::size_t{static_cast<std::uint16_t>((py & dims.coord_mask) >> 8)} * dims.width +
         static_cast<std::uint16_t>((px & dims.coord_mask) >> 8);
}

// An override of 1 wins even for an index past the table. Otherwise an index outside the table
// reads 0, a screen without edges.
std::uint8_t Camera::edge_by_index(std::size_t index) const {
  if (lock_override == 1) return override_byte;
  return index < edge_table.size() ? edge_table[index] : 0;
}

std::uint8_t Camera::edge_at(std::uint16_t px, std::uint16_t py) const {
  return edge_by_index(screen_index(px, py));
}

// The marker is set even when the index is past the scene table, in which case the pending scene
// is 0.
void Camera::scene_at(std::uint16_t px, std::uint16_t py) {
  scene_marker = 0xFF;
  const std::size_t index = screen_index(px, py);
  pending_scene = index < scene_table.size() ? scene_table[index] : 0;
}

// The low two bits of the shake counter raise the view by 0..3 pixels.
void Camera::set_scroll_registers() {
  shake_phase = shake_counter & 3;
  scy = lo((y & 0xFF) - shake_phase - 72);
  scx = lo((x & 0xFF) - 80);
}

// Pushes are banked before the early returns and cleared on the player, so a held camera keeps
// them owed instead of losing or double-counting them.
void Camera::step(player::PlayerSim& player) {
  push_right = lo(push_right + player.camera_push_right);
  push_left = lo(push_left + player.camera_push_left);
  player.camera_push_right = 0;
  player.camera_push_left = 0;

  if (room >= 16 || (hold >= 1 && hold <= 15)) return;

  // prev_player_y follows the player here so that the pixels a transition carries it are not read
  // as vertical movement on the next frame.
  if (transition != kTransitionNone) {
    step_transition(player);
    prev_player_y = lo(player.y);
    set_scroll_registers();
    return;
  }

  // Walking in a direction supersedes the owed push for that direction. For example, x_delta 2
  // gives t_right 2, while t_left is still push_left. Both pushes are spent this frame either way.
  const auto delta = static_cast<std::int8_t>(player.x_delta);
  const std::uint8_t t_right = delta > 0 ? static_cast<std::uint8_t>(delta) : push_right;
  const std::uint8_t t_left = delta < 0 ? static_cast<std::uint8_t>(-delta) : push_left;
  push_right = 0;
  push_left = 0;
  // The edge byte is read once, at the position before this frame's moves.
  const std::uint8_t edge = edge_at(x, y);

  step_horizontal(player, edge, t_right, t_left);
  step_vertical(player, edge);
  set_scroll_registers();
}

// The camera moves 4 pixels a frame against the player's 1, or 1 to 2 downward. Ends are fixed low
// bytes: right 0xB0 to 0x50 is 160 pixels in 40 frames; up 0x48 to 0xB8 is 144 in 36; down 0xC0 to
// 0x48 is 136 in 34.
void Camera::step_transition(player::PlayerSim& player) {
  const std::uint16_t mask = dims.coord_mask;
  bool ended = false;
  switch (transition) {
    case kTransitionRight:
      x = word(x + kTransitionStep) & mask;
      player.x = word(player.x + 1);
      ended = (x & 0xFF) == 0x50;
      break;
    case kTransitionLeft:
      x = word(x - kTransitionStep) & mask;
      player.x = word(player.x - 1);
      ended = (x & 0xFF) == 0xB0;
      break;
    case kTransitionUp:
      y = word(y - kTransitionStep) & mask;
      player.y = word(player.y - 1);
      ended = (y & 0xFF) == 0xB8;
      break;
    case kTransitionDown:
      y = word(y + kTransitionStep) & mask;
      // One extra pixel for the player on odd sub-frames.
      player.y = word(player.y + 1 + (player.sub_frame & 1));
      ended = (y & 0xFF) == 0x48;
      break;
    default:
      // A value that is no direction cannot end; drop it rather than hold the camera forever.
      transition = kTransitionNone;
      return;
  }
  // The transition value replaces all moved flags for the frame.
  moved = transition;
  step_animation(player);
  if (ended) {
    transition = kTransitionNone;
    if (room != 0) room_request = 1;
    // A hold of 16 or more keeps only its low nibble, e.g. 20 becomes 4, which then holds the
    // camera on later frames.
    if (hold >= 16) hold &= 0x0F;
    transition_end_counter = 5;
  }
}

// The player's view clamp holds its screen byte within 0x10..0xA0. On the right, walking into a
// screen edge starts the transition once the player stands at the clamp's limit (a trigger above
// it would never open). On the left the edge opens only below 15, past the clamp, where the player
// is carried (a moving platform, a push); walked into, it holds camera and player like a wall, as
// at a level's first screen. (At the clamp's limit the player's x low byte would be 0x00, and the
// rewrite below would put the player a whole screen to the right of the view.)
constexpr std::uint8_t kRightEdgeTrigger = 0xA0;
constexpr std::uint8_t kLeftEdgeTriggerBelow = 15;

void Camera::step_horizontal(player::PlayerSim& player, std::uint8_t edge, std::uint8_t t_right,
                             std::uint8_t t_left) {
  const std::uint16_t mask = dims.coord_mask;
  // s is the player's position in the view. The camera gains a pixel at s >= high and loses one
  // below low, so with low and high one apart there is a single pixel where it tracks exactly.
  const auto follow = [&](int moved_x, int low, int high) {
    const std::uint8_t s = lo(player.x - moved_x + 0x60);
    if (s >= high) return word(moved_x + 1) & mask;
    if (s < low) return word(moved_x - 1) & mask;
    return word(moved_x) & mask;
  };

  // Auto-scroll ignores walking and advances one pixel on even sub-frames, 4 per 8 frames. At a
  // right edge it stops and only waits for the player to reach the trigger.
  if (auto_scroll != 0) {
    if ((x & 0xFF) >= 0xB0 && (edge & kEdgeRight)) {
      const std::uint32_t position =
          player.arena_clamp ? player_screen_word : std::uint32_t{player_screen_byte};
      if (position >= kRightEdgeTrigger) {
        transition = kTransitionRight;
        scene_at(player.x, player.y);
      }
    } else if ((player.sub_frame & 1) == 0) {
      x = word(x + 1) & mask;
      may_scroll_left = 0;
      moved |= kMovedRight;
    }
    return;
  }

  const std::uint8_t low_x = x & 0xFF;
  // The camera stops exactly at 0xB0 on a right edge, and past it is pulled back one pixel a
  // frame.
  if ((edge & kEdgeRight) && low_x == 0xB0) {
    if (player_screen_byte >= kRightEdgeTrigger) {
      transition = kTransitionRight;
      scene_at(player.x, player.y);
    }
  } else if ((edge & kEdgeRight) && low_x > 0xB0) {
    x = word(x - 1) & mask;
  } else if (t_right != 0 && may_scroll_right) {
    may_scroll_left = 0;
    moved |= kMovedRight;
    // Above 0x3F the player is right of the follow point: the camera gains a pixel.
    x = follow(x + t_right, 0x3F, 0x40);
  }

  // The left side tests the x that the right side may have just changed.
  const std::uint8_t low_x_now = x & 0xFF;
  if ((edge & kEdgeLeft) && low_x_now == 0x50) {
    if (player_screen_byte < kLeftEdgeTriggerBelow) {
      transition = kTransitionLeft;
      // The player jumps to the first pixel of the next screen, e.g. 0x0FE becomes 0x100, so the
      // 40 pixels the transition carries it left end inside the view.
      player.x = word((player.x & 0xFF00) + 0x100) & mask;
      scene_at(player.x, player.y);
    }
  } else if ((edge & kEdgeLeft) && low_x_now < 0x50) {
    x = word(x + 1) & mask;
  } else if (t_left != 0 && may_scroll_left) {
    may_scroll_right = 0;
    moved |= kMovedLeft;
    x = follow(x - t_left, 0x70, 0x71);
  }
}

void Camera::step_vertical(player::PlayerSim& player, std::uint8_t edge) {
  const std::uint16_t mask = dims.coord_mask;
  const std::uint8_t now = lo(player.y);
  // With no change in the player's low y byte nothing moves and no moved flag is set.
  if (now == prev_player_y) return;
  // The signed difference of low bytes survives a wrap, e.g. 0x02 after 0xFE gives +4.
  const auto d = static_cast<std::int8_t>(lo(now - prev_player_y));
  const std::uint8_t s = lo(player.y - y + 0x60);
  const std::uint8_t r = lo(prev_player_y - y + 0x62);
  const std::uint8_t low_y = y & 0xFF;

  if (d < 0) {
    moved |= kMovedUp;
    const int up = -d;
    if (edge & kEdgeTop) {
      if (low_y == 0x48) {
        if (r < 27) {
          transition = kTransitionUp;
          // The player is put on the top pixel row of the camera's screen.
          player.y = static_cast<std::uint16_t>((y & mask) & 0xFF00);
          if (room <= 15) scene_at(player.x, player.y);
        }
      } else if (low_y < 0x48) {
        y = word(y + 1);
      } else if (s < follow_mode * 8 + 56) {
        y = word(y - up);
      }
    } else if (s < (follow_mode ? 64 : 40)) {
      y = word(y - up);
    }
  } else {
    moved |= kMovedDown;
    if (edge & kEdgeBottom) {
      if (low_y == 0xC0) {
        if (r >= 0x90) {
          transition = kTransitionDown;
          scene_at(player.x, player.y);
          // The down transition also sets the up flag.
          moved |= kMovedUp;
        }
      } else if (low_y < 0xC0) {
        if (s > 0x57) y = word(y + d);
      } else {
        y = word(y - 1);
      }
    } else if (s >= 0x50) {
      y = word(y + d);
    }
  }
  // The upward moves above are not masked themselves; this keeps y inside the layout's
  // coordinates.
  y &= mask;
  prev_player_y = lo(player.y);
}

void Camera::nudge_vertical(const player::PlayerSim& player, const joypad::FrameInput& input) {
  if (room != 0) return;
  // The nudge applies only on the ground or a platform, and only when B is held.
  if (!player.on_ground && !player.on_platform) return;
  if (!input.held(joypad::FrameInput::kB)) return;
  const std::uint8_t edge = edge_at(x, y);
  const std::uint8_t low_y = y & 0xFF;
  if (input.only_held({joypad::FrameInput::kB, joypad::FrameInput::kUp})) {
    // For example, prev_player_y 0x60 and y 0x180 give lo(-0x12E) = 0xD2, which is at least 0x90,
    // so the look goes up.
    if (lo(prev_player_y - y - 14) >= 0x90) {
      moved |= kMovedUp;
      // The look is reported even when the top edge keeps the camera still.
      if (!(low_y <= 0x48 && (edge & kEdgeTop))) y = word(y - 1) & dims.coord_mask;
    }
  } else if (input.only_held({joypad::FrameInput::kB, joypad::FrameInput::kDown})) {
    if (lo(prev_player_y - y + 0x62) >= 0x20) {
      moved |= kMovedDown;
      if (!(low_y >= 0xC0 && (edge & kEdgeBottom))) y = word(y + 1) & dims.coord_mask;
    }
  }
}

ScreenRect Camera::screen_bounds(std::uint16_t px, std::uint16_t py) const {
  const std::int32_t w = dims.width;
  const std::int32_t h = dims.height;
  if (w == 0 || h == 0) return {};
  const std::int32_t c = (px & dims.coord_mask) >> 8;
  const std::int32_t r = (py & dims.coord_mask) >> 8;
  // The row count comes from the edge table's size, not from dims.height.
  const std::int32_t n = static_cast<std::int32_t>(edge_table.size()) / w;
  const auto edge = [&](std::int32_t row, std::int32_t column) {
    return edge_by_index(static_cast<std::size_t>(row * w + column));
  };

  // Each side starts at the level border and scans outward from the camera's own screen, that
  // screen included, stopping at the first matching edge. A bottom edge adds 8 pixels below its
  // screen.
  ScreenRect rect{0, 0, w * 256, h * 256};
  for (std::int32_t col = c; col >= 1; --col) {
    if (edge(r, col) & kEdgeLeft) {
      rect.min_x = 256 * col;
      break;
    }
  }
  for (std::int32_t col = c; col <= w - 1; ++col) {
    if (edge(r, col) & kEdgeRight) {
      rect.max_x = 256 * col + 256;
      break;
    }
  }
  for (std::int32_t row = r; row >= 1; --row) {
    if (edge(row, c) & kEdgeTop) {
      rect.min_y = 256 * row;
      break;
    }
  }
  for (std::int32_t row = r; row <= n - 1; ++row) {
    if (edge(row, c) & kEdgeBottom) {
      rect.max_y = 256 * row + 264;
      break;
    }
  }
  return rect;
}

// The scrolled distance p is recovered from the camera's low byte. For example, right at x 0x200
// gives p = lo(0x250) = 80, from 0x1B0 and to 0x250. Without a transition, kind stays still, steps
// stay 0, and from, to and current are one rectangle.
CameraBounds Camera::bounds() const {
  CameraBounds b;
  b.level_width = std::int32_t{dims.width} * 256;
  b.level_height = std::int32_t{dims.height} * 256;
  const std::uint16_t mask = dims.coord_mask;
  std::uint16_t from_x = x;
  std::uint16_t from_y = y;
  std::uint16_t to_x = x;
  std::uint16_t to_y = y;
  std::int32_t p = 0;
  switch (transition) {
    case kTransitionRight:
      p = lo(x + 80);
      from_x = word(x - p) & mask;
      to_x = word(from_x + 160);
      b.direction_x = 1;
      b.steps = 160;
      break;
    case kTransitionLeft:
      p = lo(80 - x);
      from_x = word(x + p) & mask;
      to_x = word(from_x - 160);
      b.direction_x = -1;
      b.steps = 160;
      break;
    case kTransitionUp:
      p = lo(72 - y);
      from_y = word(y + p) & mask;
      to_y = word(from_y - 144);
      b.direction_y = -1;
      b.steps = 144;
      break;
    case kTransitionDown:
      p = lo(y + 64);
      from_y = word(y - p) & mask;
      to_y = word(from_y + 136);
      b.direction_y = 1;
      b.steps = 136;
      break;
    default:
      b.current = screen_bounds(x, y);
      b.from = b.current;
      b.to = b.current;
      return b;
  }
  b.kind = 1;
  // Capped so a low byte past the fixed distance cannot overshoot the far rectangle.
  b.progress = std::min(p, b.steps);
  b.from = screen_bounds(from_x, from_y);
  b.to = screen_bounds(to_x, to_y);
  b.current = interpolate(b.from, b.to, b.progress, b.steps);
  return b;
}

}  // namespace orv2::camera

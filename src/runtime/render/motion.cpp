/*
 * Computes pixel offsets that move sprites back toward where they were in the previous snapshot,
 * for a frame drawn at fraction t between two snapshots. The camera offset comes from the camera's
 * 16-bit move scaled by (t - 1) * scale. The player, the shield and each fireball, effect and
 * object get the camera offset plus their own scaled move, or just the camera offset when they
 * have no earlier match or moved more than 8 pixels on an axis. MotionOffsets::object finds an
 * object's result by slot.
 */
#include "runtime/render/motion.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv2::render {
namespace {

// A move larger than this on either axis is not smoothed.
constexpr int kMaxSmoothedMove = 8;

// Rounds half away from zero, saturating; NaN gives 0.
std::int32_t round_saturating(float value) {
  if (std::isnan(value)) {
    return 0;
  }
  const float rounded = std::round(value);
  // 2147483648 is 2^31 and exactly a float; anything at or above it cannot convert to int32.
  if (rounded >= 2147483648.0f) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (rounded < -2147483648.0f) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(rounded);
}

// The 16-bit signed difference of two 16-bit positions.
std::int32_t delta16(std::uint16_t current, std::uint16_t previous) {
  // The difference wraps at 16 bits: current 2 and previous 0xFFFE give 4.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(current - previous));
}

std::int32_t delta16(std::int16_t current, std::int16_t previous) {
  return delta16(static_cast<std::uint16_t>(current), static_cast<std::uint16_t>(previous));
}

bool small_move(std::int32_t dx, std::int32_t dy) {
  return std::abs(dx) <= kMaxSmoothedMove && std::abs(dy) <= kMaxSmoothedMove;
}

// A sprite's own shift plus the camera offset (camera = (-cx, -cy)), or the camera offset for
// a move that is too large.
MotionOffset sprite_offset(std::int32_t dx, std::int32_t dy, float k, MotionOffset camera) {
  if (!small_move(dx, dy)) {
    return camera;
  }
  // k is zero or negative, so the sprite's own shift points back along its move.
  return {round_saturating(static_cast<float>(dx) * k) + camera.x, round_saturating(static_cast<float>(dy) * k) + camera.y};
}

}  // namespace

MotionOffset MotionOffsets::object(std::uint8_t slot) const {
  // A linear search: the first entry with the slot wins, and an unknown slot gets the camera
  // offset.
  for (const MotionObjectOffset& entry : objects) {
    if (entry.slot == slot) {
      return {entry.x, entry.y};
    }
  }
  return camera;
}

void interpolate_sprite_offsets(const std::vector<MotionPoint>& current, const std::vector<MotionPoint>& previous,
                                float k, MotionOffset camera, std::vector<MotionOffset>& out) {
  out.clear();
  for (std::size_t j = 0; j < current.size(); ++j) {
    // Sprites are matched by index; one with no entry at the same index in the earlier list gets
    // the camera offset.
    if (j >= previous.size()) {
      out.push_back(camera);
      continue;
    }
    out.push_back(sprite_offset(delta16(current[j].x, previous[j].x), delta16(current[j].y, previous[j].y), k, camera));
  }
}

void interpolate_sprite_offsets(const std::vector<MotionObject>& current, const std::vector<MotionObject>& previous,
                                float k, MotionOffset camera, std::vector<MotionObjectOffset>& out) {
  out.clear();
  for (const MotionObject& entry : current) {
    const auto slot = static_cast<std::uint8_t>(entry.slot);
    // Objects are matched by slot number, each truncated to a byte; the first earlier entry with
    // that slot is used.
    const auto match = std::ranges::find_if(
        previous, [slot](const MotionObject& earlier) { return static_cast<std::uint8_t>(earlier.slot) == slot; });
    const MotionOffset offset = match == previous.end()
                                    ? camera
                                    : sprite_offset(delta16(entry.x, match->x), delta16(entry.y, match->y), k, camera);
    out.push_back({slot, offset.x, offset.y});
  }
}

void motion_offsets_into(const std::optional<MotionSnapshot>& previous,
                             const std::optional<MotionSnapshot>& current, std::uint64_t scale, float t,
                         MotionOffsets& out) {
  out.fireballs.clear();
  out.effects.clear();
  out.objects.clear();
  // A scale of 0 is treated as 1.
  out.scale = std::max<std::uint64_t>(scale, 1);
  out.camera = out.player = out.shield = {};
  // A missing snapshot or a change of level leaves every offset at zero.
  if (!previous || !current || previous->level != current->level) {
    return;
  }
  const std::int32_t gx = delta16(current->camera_x, previous->camera_x);
  const std::int32_t gy = delta16(current->camera_y, previous->camera_y);
  // A camera jump of more than 8 pixels also leaves every offset at zero.
  if (!small_move(gx, gy)) {
    return;
  }
  // NaN counts as 1, giving k = 0 and no shift.
  const float shown = std::isnan(t) ? 1.0f : std::clamp(t, 0.0f, 1.0f);
  // For t = 0.25 and scale 3, k = -2.25. A camera move of gx = 4 gives cx = round(-9) = -9, so
  // camera.x is 9.
  const float k = (shown - 1.0f) * static_cast<float>(out.scale);
  const std::int32_t cx = round_saturating(static_cast<float>(gx) * k);
  const std::int32_t cy = round_saturating(static_cast<float>(gy) * k);
  out.camera = {-cx, -cy};

  out.player = out.camera;
  // Smoothed only when visible in both snapshots.
  if (previous->player_visible && current->player_visible) {
    out.player = sprite_offset(delta16(current->player_x, previous->player_x),
                               delta16(current->player_y, previous->player_y), k, out.camera);
  }
  out.shield = out.camera;
  if (previous->shield_visible && current->shield_visible) {
    out.shield = sprite_offset(delta16(current->shield_x, previous->shield_x),
                               delta16(current->shield_y, previous->shield_y), k, out.camera);
  }
  interpolate_sprite_offsets(current->fireballs, previous->fireballs, k, out.camera, out.fireballs);
  interpolate_sprite_offsets(current->effects, previous->effects, k, out.camera, out.effects);
  interpolate_sprite_offsets(current->objects, previous->objects, k, out.camera, out.objects);
}

MotionOffsets motion_offsets(const std::optional<MotionSnapshot>& previous,
                             const std::optional<MotionSnapshot>& current, std::uint64_t scale,
                             float t) {
  MotionOffsets out;
  motion_offsets_into(previous, current, scale, t, out);
  return out;
}

}  // namespace orv2::render

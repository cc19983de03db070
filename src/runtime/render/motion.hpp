#pragma once

// Motion smoothing: pictures presented between two console frames show the camera and the
// sprites part of the way from where they were drawn in the previous frame, in output pixels.
// Moves of more than 8 pixels on an axis, and a change of level, are never smoothed.

#include <cstdint>
#include <optional>
#include <vector>

namespace orv2::render {

// A drawn position, level pixels.
struct MotionPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

struct MotionObject {
  std::uint16_t slot = 0;  // object slot of the sprite record
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// Where one level frame drew things. Every y is reduced by the frame's view bias (and the
// player's and shield's also by the sprite bias).
struct MotionSnapshot {
  std::vector<MotionPoint> fireballs;  // one per fireball sprite, in order
  std::vector<MotionPoint> effects;    // one per effect sprite, in order
  std::vector<MotionObject> objects;   // one per object sprite record, in order
  std::uint16_t camera_x = 0;
  std::int16_t camera_y = 0;
  bool player_visible = false;
  std::uint16_t player_x = 0;
  std::int16_t player_y = 0;
  bool shield_visible = false;
  std::uint16_t shield_x = 0;
  std::int16_t shield_y = 0;
  std::uint8_t level = 0;  // level number, to tell a new level
};

struct MotionOffset {
  std::int32_t x = 0;  // output pixels
  std::int32_t y = 0;
  friend bool operator==(const MotionOffset&, const MotionOffset&) = default;
};

struct MotionObjectOffset {
  std::uint8_t slot = 0;
  std::int32_t x = 0;  // output pixels
  std::int32_t y = 0;
  friend bool operator==(const MotionObjectOffset&, const MotionObjectOffset&) = default;
};

// Smoothing offsets for one presented picture, output pixels. The neutral value has empty
// lists and all offsets 0.
struct MotionOffsets {
  std::vector<MotionOffset> fireballs;  // by index
  std::vector<MotionOffset> effects;    // by index
  std::vector<MotionObjectOffset> objects;
  std::uint64_t scale = 1;  // output scale, at least 1
  MotionOffset camera;
  MotionOffset player;
  MotionOffset shield;

  // The fireball / effect offset at `index`, or the camera's beyond the list.
  MotionOffset fireball(std::size_t index) const { return index < fireballs.size() ? fireballs[index] : camera; }
  MotionOffset effect(std::size_t index) const { return index < effects.size() ? effects[index] : camera; }
  // The first object offset of `slot`, or the camera's.
  MotionOffset object(std::uint8_t slot) const;

  friend bool operator==(const MotionOffsets&, const MotionOffsets&) = default;
};

// Offsets for a picture a fraction `t` (clamped to 0..1; NaN counts as 1) of the way from the
// previous frame to the current one, at output `scale` (0 counts as 1).
MotionOffsets motion_offsets(const std::optional<MotionSnapshot>& previous,
                             const std::optional<MotionSnapshot>& current, std::uint64_t scale,
                             float t);
void motion_offsets_into(const std::optional<MotionSnapshot>& previous,
                             const std::optional<MotionSnapshot>& current, std::uint64_t scale, float t,
                         MotionOffsets& out);

// The per-list step: entries matched by index, each a sprite's own shift plus the camera
// offset, or the camera offset when unmatched or moved too far. k is (t - 1) * scale.
void interpolate_sprite_offsets(const std::vector<MotionPoint>& current, const std::vector<MotionPoint>& previous,
                                float k, MotionOffset camera, std::vector<MotionOffset>& out);
// The same with entries matched by slot (compared as a byte), first match wins.
void interpolate_sprite_offsets(const std::vector<MotionObject>& current, const std::vector<MotionObject>& previous,
                                float k, MotionOffset camera, std::vector<MotionObjectOffset>& out);

}  // namespace orv2::render

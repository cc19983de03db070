/*
 * Turns a live level context into the positions its frame drew, for smoothing motion between two
 * frames. Each sprite list, the camera, the player and the shield are copied with their vertical
 * biases taken off. Fireball and effect entries come in packed form and are unpacked first. Object
 * sprites are copied as they stand. The function returns none for frames that are not smoothed.
 */
#include "runtime/render/level_picture_motion.hpp"

namespace orv2::render {
namespace {

// The highest room byte still smoothed: 15 passes and 16 or more returns none.
constexpr std::uint8_t kLastScrollingRoom = 15;

// The low 16 bits hold x and the high 16 bits hold y, each read as signed. For example, (0x30 <<
// 16) | 0x120 with a bias of 2 gives x 0x120 and y 0x2E.
MotionPoint placed_point(const player::SpriteEntry& entry, std::int32_t view_y_bias) {
  const auto x = static_cast<std::int16_t>(entry.position & 0xFFFF);
  const auto y = static_cast<std::int16_t>(entry.position >> 16);
  return {x, static_cast<std::int16_t>(y - view_y_bias)};
}

}  // namespace

std::optional<MotionSnapshot> motion_snapshot(const level::LevelContext& context) {
  if (!context.draw || context.player.paused != 0 || context.blank != 0 ||
      context.camera.room > kLastScrollingRoom || !context.draw->raw_sprites.empty()) {
    return std::nullopt;
  }
  const level::LevelDrawState& draw = *context.draw;
  const std::int32_t view_bias = draw.view_y_bias;
  // The player and the shield lose both biases, while fireballs and effects lose only the view
  // bias. With biases of 2 and 3, a player_y of 0x70 becomes 0x6B.
  const std::int32_t sprite_bias = draw.view_y_bias + draw.sprite_y_bias;
  MotionSnapshot out;
  out.fireballs.reserve(draw.fireball_sprites.size());
  for (const player::SpriteEntry& entry : draw.fireball_sprites) {
    out.fireballs.push_back(placed_point(entry, view_bias));
  }
  out.effects.reserve(draw.effect_sprites.size());
  for (const player::SpriteEntry& entry : draw.effect_sprites) {
    out.effects.push_back(placed_point(entry, view_bias));
  }
  out.objects.reserve(draw.object_sprites.size());
  for (const level::ObjectSprite& sprite : draw.object_sprites) {
    out.objects.push_back(
        {sprite.slot, static_cast<std::int16_t>(sprite.x), static_cast<std::int16_t>(sprite.y)});
  }
  out.camera_x = context.camera.x;
  out.camera_y = static_cast<std::int16_t>(context.camera.y - view_bias);
  // Only bit 0 counts, so a value of 2 reads as not visible.
  out.player_visible = (draw.player_visible & 1) != 0;
  out.player_x = draw.player_x;
  out.player_y = static_cast<std::int16_t>(draw.player_y - sprite_bias);
  out.shield_visible = (draw.shield_visible & 1) != 0;
  out.shield_x = draw.shield_x;
  out.shield_y = static_cast<std::int16_t>(draw.shield_y - sprite_bias);
  out.level = context.objects.setup.level;
  return out;
}

}  // namespace orv2::render

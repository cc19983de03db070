#include "vivid/level_picture_seam.hpp"

#include "runtime/render/level_picture_motion.hpp"
#include "runtime/render/motion.hpp"
#include "vivid/level_frame.hpp"

namespace orv2::vivid {

std::expected<LevelPicture, std::string> draw_vivid_level(const session::Session& session,
                                                          const level::LevelContext& level,
                                                          const Presentation& presentation, std::uint8_t character,
                                                          const LevelPictureRequest& request) {
  const std::uint64_t scale = request.supersample == 0 ? 1 : request.supersample;
  render::MotionOffsets motion;
  HudStyle style = HudStyle::Classic;
  if (!request.background_only) {
    motion = render::motion_offsets(session.motion, render::motion_snapshot(level), scale, request.frame_fraction);
    style = static_cast<HudStyle>(std::min<std::uint8_t>(session.settings.hud_style, 2));
  }
  auto frame = render_vivid_level_frame(level, presentation, character, request.width, request.height, motion,
                                        request.background_only, style);
  if (!frame) return std::unexpected(frame.error());
  return LevelPicture{std::move(*frame), static_cast<int>(motion.scale)};
}

}  // namespace orv2::vivid

/*
 * Draws the colour level picture for one frame. draw_vivid_level creates fresh buffers and a
 * LevelPicture and hands them to draw_vivid_level_into. That function turns the request into
 * motion offsets and a HUD style, then lets render_vivid_level_frame_into fill the frame. The int
 * it returns is the scale carried by the motion offsets, which draw_vivid_level stores as
 * LevelPicture::scale.
 */
#include "vivid/level_picture_seam.hpp"

#include "runtime/render/level_picture_motion.hpp"
#include "runtime/render/motion.hpp"
#include "vivid/level_frame.hpp"

namespace orv2::vivid {

std::expected<int, std::string> draw_vivid_level_into(const session::Session& session, const level::LevelContext& level,
                                                      const Presentation& presentation, std::uint8_t character,
                                                      const LevelPictureRequest& request, VividLevelBuffers& buffers,
                                                      video::RgbFrame& frame) {
  // A supersample of 0 becomes 1, so motion_offsets never receives a zero scale.
  const std::uint64_t scale = request.supersample == 0 ? 1 : request.supersample;
  render::MotionOffsets motion;
  HudStyle style = HudStyle::Classic;
  // In background-only mode the motion stays default-constructed and the style stays Classic, so
  // the reference scenery picture ignores session motion and settings.
  if (!request.background_only) {
    motion = render::motion_offsets(session.motion, render::motion_snapshot(level), scale, request.frame_fraction);
    // Stored values above 2 are clamped to 2 before the cast, so the enum only ever receives 0, 1
    // or 2.
    style = static_cast<HudStyle>(std::min<std::uint8_t>(session.settings.hud_style, 2));
  }
  if (auto drawn = render_vivid_level_frame_into(level, presentation, character, request.width, request.height, motion,
                                                 request.background_only, style, buffers, frame);
      !drawn) {
    return std::unexpected(std::move(drawn.error()));
  }
  // The result is motion.scale, not the local scale. In background-only mode this is the scale of
  // a default MotionOffsets.
  return static_cast<int>(motion.scale);
}

std::expected<LevelPicture, std::string> draw_vivid_level(const session::Session& session,
                                                          const level::LevelContext& level,
                                                          const Presentation& presentation, std::uint8_t character,
                                                          const LevelPictureRequest& request) {
  VividLevelBuffers buffers;
  LevelPicture picture;
  // The buffers live only for this call. Callers that draw every frame can keep their own buffers
  // through draw_vivid_level_into.
  auto scale = draw_vivid_level_into(session, level, presentation, character, request, buffers, picture.frame);
  if (!scale) return std::unexpected(std::move(scale.error()));
  picture.scale = *scale;
  return picture;
}

}  // namespace orv2::vivid

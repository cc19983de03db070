#include "vivid/level_picture_seam.hpp"

namespace orv2::vivid {

std::expected<LevelPicture, std::string> draw_vivid_level(const session::Session&, const level::LevelContext&,
                                                          const Presentation&, std::uint8_t,
                                                          const LevelPictureRequest&) {
  return std::unexpected(std::string("the colour level picture is not built yet"));
}

}  // namespace orv2::vivid

/*
 * Decides whether the session's screen wants a backdrop, lays that backdrop out around the game
 * picture, and keeps one cached texture of it. backdrop_wanted picks the screen and palette, and
 * the caller builds a BackdropKey from that. backdrop_layout turns the window geometry into the
 * backdrop's size in console pixels and its place in points. CastleBackdrop::texture_for then
 * renders only when the key differs from the one its texture was made for. On a failed render it
 * leaves the cached texture and key untouched.
 */
#include "desktop/app/castle_backdrop.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <variant>

#include "core/castle/castle_door.hpp"

namespace orv2::desktop::app {
namespace {

// The game-over screen is drawn with the console's plain palette.
constexpr std::uint8_t kGameOverPalette = 0xE4;
// Larger backdrops are not drawn: the picture is then far too small for margins to matter.
constexpr std::uint64_t kMaxBackdropSide = 8192;

// Half the spare room beside a picture of `view` console pixels, in console pixels at `scale`
// points each, rounded up; saturating.
std::uint64_t margin(float room, float scale, std::uint32_t view) {
  // Spare room counted in console pixels: with room 1280, scale 5 and view 160, 1280/5 - 160 = 96;
  // a negative spare, from a picture overhanging the room, counts as 0.
  const double spare = std::max(static_cast<double>(room) / static_cast<double>(scale) - view, 0.0);
  const double half = std::ceil(spare * 0.5);
  // Written as a negated comparison so that a NaN half also saturates; any value at or above 2^64
  // would not convert to uint64 safely.
  if (!(half < 18446744073709551615.0)) return UINT64_MAX;
  return static_cast<std::uint64_t>(half);
}

}  // namespace

std::optional<BackdropWant> backdrop_wanted(const session::Session& session) {
  switch (session.mode()) {
    case session::SessionMode::GameOver:
      return BackdropWant{BackdropScreen::GameOver, kGameOverPalette};
    case session::SessionMode::CastleReveal: {
      // Relies on the session holding a CastleDoor whenever its mode is CastleReveal; std::get
      // throws std::bad_variant_access otherwise.
      const castle::CastleDoor& door = std::get<castle::CastleDoor>(session.state);
      // The congratulations screen is not the castle.
      if (door.state == castle::kDoorCongratsEntry || door.state == castle::kDoorCongrats) return std::nullopt;
      return BackdropWant{BackdropScreen::CastleDoor, door.background_palette};
    }
    default:
      return std::nullopt;
  }
}

bool BackdropKey::same_as(const BackdropKey& other) const {
  // When the kinds differ the result is false anyway, so reading the rule from this key alone
  // still gives the same answer in both directions.
  const bool presets_count = filter.kind == settings::FilterKind::Vqt;
  return width == other.width && height == other.height && filter.kind == other.filter.kind &&
         (!presets_count || filter.preset == other.filter.preset) && vivid == other.vivid && want == other.want &&
         installation == other.installation;
}

std::expected<BackdropLayout, BackdropSkip> backdrop_layout(const PointRect& area, const PointRect& region_clip,
                                                            const PointRect& game, std::uint32_t view_width,
                                                            std::uint32_t view_height) {
  if (view_width == 0 || view_height == 0) return std::unexpected(BackdropSkip::NoPicture);
  const float scale_x = game.width() / static_cast<float>(view_width);
  const float scale_y = game.height() / static_cast<float>(view_height);
  if (!(scale_x > 0.0f) || !(scale_y > 0.0f)) return std::unexpected(BackdropSkip::NoPicture);
  const std::uint64_t mx = margin(area.width(), scale_x, view_width);
  const std::uint64_t my = margin(area.height(), scale_y, view_height);
  // Both margins zero means the picture already fills the area.
  if (mx == 0 && my == 0) return std::unexpected(BackdropSkip::NoMargin);
  // mx and my are checked first, so the short-circuit keeps 2 * mx from wrapping when margin
  // saturated to UINT64_MAX.
  if (mx > kMaxBackdropSide || my > kMaxBackdropSide || view_width + 2 * mx > kMaxBackdropSide ||
      view_height + 2 * my > kMaxBackdropSide) {
    return std::unexpected(BackdropSkip::NoPicture);
  }
  BackdropLayout layout;
  layout.width = static_cast<std::uint32_t>(view_width + 2 * mx);
  layout.height = static_cast<std::uint32_t>(view_height + 2 * my);
  // The picture sits at the backdrop's centre: with game.left 242, mx 49 and scale 5, left is -3,
  // and the right edge is -3 + 258 * 5 = 1287.
  const float left = game.left - static_cast<float>(mx) * scale_x;
  const float top = game.top - static_cast<float>(my) * scale_y;
  layout.rect = {left, top, left + static_cast<float>(layout.width) * scale_x,
                 top + static_cast<float>(layout.height) * scale_y};
  layout.clip = area.intersected(region_clip);
  return layout;
}

CastleBackdrop::~CastleBackdrop() { release(); }

std::optional<TextureId> CastleBackdrop::texture_for(GuiTextures& textures, const BackdropKey& key,
                                                     const Render& render) {
  // A cached texture is reused only if the same store made it, so a different store always leads
  // to a fresh create below.
  if (texture_ && textures_ == &textures && key_ && key_->same_as(key)) return texture_;
  // A failed render returns before any member changes, so texture_ and key_ still describe the
  // last good picture.
  if (!render(key.width, key.height, picture_)) return std::nullopt;
  ++renders_;
  // The same store updates the existing texture in place. Otherwise the old texture goes back to
  // the store that made it before a new one is created.
  if (texture_ && textures_ == &textures) {
    textures.replace(*texture_, picture_);
  } else {
    release();
    texture_ = textures.create("orv2-castle-backdrop", picture_);
    textures_ = &textures;
  }
  key_ = key;
  return texture_;
}

void CastleBackdrop::release() {
  if (texture_ && textures_) textures_->release(*texture_);
  texture_.reset();
  textures_ = nullptr;
  // Clearing the key makes the next texture_for render again even for an equal key.
  key_.reset();
}

}  // namespace orv2::desktop::app

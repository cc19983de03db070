#pragma once

// The castle backdrop: on the castle door and game-over screens, the margins around the game
// picture show the same screen composed wider rather than a plain fill. This is the backdrop's
// logic without the GUI: whether a screen wants one, how wide it is, where it is painted, and its
// texture, rendered again only when what it shows changed.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>

#include "desktop/app/gui_textures.hpp"
#include "desktop/app/view_shapes.hpp"
#include "desktop/settings/filter.hpp"
#include "runtime/session/session.hpp"
#include "vivid/cache_key.hpp"

namespace orv2::desktop::app {

// The screens a backdrop is drawn for.
enum class BackdropScreen : std::uint8_t { GameOver = 0, CastleDoor = 1 };

// A screen that wants a backdrop and the palette byte it is drawn with.
struct BackdropWant {
  BackdropScreen screen = BackdropScreen::GameOver;
  std::uint8_t palette = 0;

  friend bool operator==(const BackdropWant&, const BackdropWant&) = default;
};

// The game-over screen (palette 0xE4) and the castle door outside its congratulations states (the
// door's own background palette); none on every other screen.
std::optional<BackdropWant> backdrop_wanted(const session::Session& session);

// What a backdrop texture was rendered for; a texture is reused while this stays equal.
struct BackdropKey {
  std::uint32_t width = 0;   // the backdrop picture in console pixels
  std::uint32_t height = 0;
  settings::Filter filter;   // the preset counts only for Vqt
  bool vivid = false;        // drawn in colour
  BackdropWant want;
  std::optional<vivid::CacheKey> installation;  // the colour edition recorded in the settings

  // Equal, with the filter's preset compared only when the kind is Vqt.
  bool same_as(const BackdropKey& other) const;
};

// The backdrop's size and place, in window points.
struct BackdropLayout {
  std::uint32_t width = 0;   // the backdrop picture: the view plus a margin each side, console pixels
  std::uint32_t height = 0;
  PointRect rect;            // where the picture is painted; its middle covers the game picture exactly
  PointRect clip;            // the area, within the region's clip
};

// Why no backdrop is laid out: the picture has no size (the cached texture stays for a later
// frame), or no margin is left around it (the cached texture goes).
enum class BackdropSkip : std::uint8_t { NoPicture, NoMargin };

// The backdrop around a view_width x view_height picture painted at `game` in `area`: as many
// console pixels at the picture's scale, rounded up, as fill half of each spare margin. A
// backdrop over 8192 console pixels a side (a picture drawn absurdly small) counts as no picture.
std::expected<BackdropLayout, BackdropSkip> backdrop_layout(const PointRect& area, const PointRect& region_clip,
                                                            const PointRect& game, std::uint32_t view_width,
                                                            std::uint32_t view_height);

// The cached backdrop texture.
class CastleBackdrop {
 public:
  // Renders the picture of width x height console pixels; false when it cannot be drawn.
  using Render = std::function<bool(std::uint32_t width, std::uint32_t height, RgbaPicture& out)>;

  CastleBackdrop() = default;
  CastleBackdrop(const CastleBackdrop&) = delete;
  CastleBackdrop& operator=(const CastleBackdrop&) = delete;
  ~CastleBackdrop();

  // The texture showing `key`: the cached one when its key is the same, else rendered anew into
  // the cached texture (or a new one named "orv2-castle-backdrop"). When the render fails, none,
  // and the cache stays as it was.
  std::optional<TextureId> texture_for(GuiTextures& textures, const BackdropKey& key, const Render& render);
  // Lets the texture go.
  void release();

  bool cached() const { return texture_.has_value(); }
  std::uint64_t renders() const { return renders_; }

 private:
  GuiTextures* textures_ = nullptr;  // the store that made `texture_`
  std::optional<TextureId> texture_;
  std::optional<BackdropKey> key_;
  RgbaPicture picture_;       // kept so that its pixels are not allocated again
  std::uint64_t renders_ = 0; // pictures rendered, for the tests' check that a key is reused
};

}  // namespace orv2::desktop::app

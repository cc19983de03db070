/*
 * Draws the title through compose_screen with signed addressing and no scroll. render_title_view
 * picks the plain form or the centred wide form, and the wide form first builds a 160 x 144 base
 * with render_title, then fills the margins using title_margin_rule. Whenever compose_screen
 * fails, the darkest picture is used instead.
 */
#include "core/front_end/title_picture.hpp"

#include "core/front_end/fixed_screen.hpp"

namespace orv2::front_end {

video::ShadeFrame render_title(const FrontEndAssets& assets, int width, int height, bool token_mode) {
  auto frame = compose_screen(assets.title_vram(), assets.title_tilemap(), kFixedScreenPalette, 0, 0, width,
                              height, TileAddressing::Signed, token_mode);
  // compose_screen fails only on blocks shorter than it needs, so this fallback matters only for
  // assets whose blocks are not the lengths create requires.
  if (!frame) return darkest_picture(width, height, token_mode);
  return std::move(*frame);
}

video::ShadeFrame render_title_wide(const FrontEndAssets& assets, int width, int height, int left, int top,
                                    bool token_mode) {
  // The base is always drawn at screen size, whatever the view's size, because compose_wide_screen
  // takes base as the 160 x 144 screen.
  const video::ShadeFrame base = render_title(assets, video::kScreenWidth, video::kScreenHeight, token_mode);
  return compose_wide_screen(base, assets.title_vram(), assets.title_tilemap(), kFixedScreenPalette,
                             TileAddressing::Signed, width, height, left, top, token_mode, title_margin_rule);
}

video::ShadeFrame render_title_view(const FrontEndAssets& assets, int width, int height, bool token_mode) {
  // There is no placement for views narrower than 160, lower than 144, or exactly 160 x 144. These
  // fall through to the plain form at the view's own size.
  if (const auto placement = wide_screen_placement(width, height)) {
    return render_title_wide(assets, width, height, placement->left, placement->top, token_mode);
  }
  return render_title(assets, width, height, token_mode);
}

}  // namespace orv2::front_end

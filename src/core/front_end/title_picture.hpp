#pragma once

// The title screen's picture: the title's tile data and tile map through palette 0xE4.

#include "core/front_end/front_end_assets.hpp"
#include "core/video/picture.hpp"

namespace orv2::front_end {

// The title at width x height from its top-left corner; the darkest shade everywhere when its
// graphics cannot be composed.
video::ShadeFrame render_title(const FrontEndAssets& assets, int width, int height, bool token_mode);

// A width x height view with the 160 x 144 title at (left, top) and the title's margin rule
// around it.
video::ShadeFrame render_title_wide(const FrontEndAssets& assets, int width, int height, int left, int top,
                                    bool token_mode);

// The title as a view of width x height shows it: the plain form, or the wide form centred
// (wide_screen_placement).
video::ShadeFrame render_title_view(const FrontEndAssets& assets, int width, int height, bool token_mode);

}  // namespace orv2::front_end

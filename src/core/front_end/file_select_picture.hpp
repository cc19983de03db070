#pragma once

// The file-select screen's picture: the screen's background, the cleared-stage count of each
// slot, the easy-mode sign, the puff and the figure.

#include <vector>

#include "core/front_end/file_select.hpp"
#include "core/front_end/front_end_assets.hpp"
#include "core/front_end/sprite_lists.hpp"
#include "core/save/save_image.hpp"
#include "core/video/picture.hpp"

namespace orv2::front_end {

// The screen's sprite entries in drawing order: each slot's cleared-stage count as two digits,
// the easy-mode sign, the puff and the figure, from `lists`.
std::vector<video::OamEntry> file_select_sprites(const FileSelect& state, const save::SaveImage& image,
                                                 const SpriteLists& lists);

// The screen at width x height from its top-left corner (the background is the darkest shade
// when the screen's graphics cannot be composed).
video::ShadeFrame render_file_select(const FileSelect& state, const save::SaveImage& image,
                                     const FrontEndAssets& assets, const SpriteLists& lists, int width,
                                     int height, bool token_mode);

// A width x height view with the 160 x 144 screen at (left, top) and the file select's margin
// rule around it.
video::ShadeFrame render_file_select_wide(const FileSelect& state, const save::SaveImage& image,
                                          const FrontEndAssets& assets, const SpriteLists& lists, int width,
                                          int height, int left, int top, bool token_mode);

// The screen as a view of width x height shows it: the plain form, or the wide form centred
// (wide_screen_placement).
video::ShadeFrame render_file_select_view(const FileSelect& state, const save::SaveImage& image,
                                          const FrontEndAssets& assets, const SpriteLists& lists, int width,
                                          int height, bool token_mode);

}  // namespace orv2::front_end

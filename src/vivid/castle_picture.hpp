#pragma once

// The final castle's door sequence and the game-over screen in the colour edition's colours: the
// castle layout of the shade picture fed with the colour image's tiles, attribute maps and
// palettes, drawn as a fixed screen.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "runtime/session/session.hpp"
#include "vivid/presentation.hpp"
#include "vivid/screen_picture.hpp"

namespace orv2::vivid {

// The castle reveal or game over for a width x height view; `sprites` off draws the background
// alone (the reference picture of the scenery pass).
PictureResult render_vivid_castle(const session::Session& session, const Presentation& presentation,
                                  std::uint8_t character, int width, int height, bool sprites);

// Buffers render_vivid_castle_into keeps between frames.
struct CastleBuffers {
  ScreenBuffers screen;            // the screen at the console's size
  ScreenBuffers wide;              // the wide view with its margins
  video::RgbFrame screen_picture;  // the console-size picture where the view is another size
  std::vector<video::OamEntry> entries;
};

// render_vivid_castle into `picture` with buffers kept from an earlier frame, also giving the
// 160 x 144 picture without sprites (the reference picture of the scenery pass) in `reference`
// when one is asked for, from the one castle layout.
std::expected<void, std::string> render_vivid_castle_into(const session::Session& session,
                                                         const Presentation& presentation, std::uint8_t character,
                                                         int width, int height, bool sprites, CastleBuffers& buffers,
                                                         video::RgbFrame& picture, video::RgbFrame* reference);

// A castle blob's address text: leading "$" signs dropped, one "+" allowed, then hexadecimal
// digits of a 16-bit number.
std::expected<std::uint16_t, std::string> parse_blob_address(std::string_view text);

// Decoded tiles (colour index per pixel) back into the console's 2-bit planar format, over the
// start of `tile_data` (as many whole tiles as fit).
void encode_tiles_over(std::span<const video::DecodedTile> tiles, std::span<std::uint8_t> tile_data);

}  // namespace orv2::vivid

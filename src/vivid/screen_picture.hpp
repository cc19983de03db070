#pragma once

// Colour drawings of fixed console screens. render_vivid_screen draws a screen the colour edition
// stores whole (tile data of two banks, a tile map, an attribute map, palette RAM); render_vivid_scene
// colours a map screen that the map composer has already laid out as per-pixel tile references and
// a sprite list.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/front_end/fixed_screen.hpp"
#include "core/video/decoded_tile.hpp"
#include "core/video/picture.hpp"
#include "core/video/vqx.hpp"
#include "runtime/render/frame_helpers.hpp"
#include "runtime/render/layers.hpp"
#include "runtime/render/map_screen.hpp"
#include "vivid/level_tile_banks.hpp"
#include "vivid/player_graphics.hpp"
#include "vivid/screen_layout.hpp"
#include "vivid/screen_presentation.hpp"

namespace orv2::vivid {

// A colour picture, or the text of what stopped it.
using PictureResult = std::expected<video::RgbFrame, std::string>;

// n pixels of white (every byte 0xFF).
std::vector<std::uint8_t> solid_white_rgb(std::size_t n);

// A width x height picture of white.
video::RgbFrame white_picture(int width, int height);

// The text the colour pictures report for an error of the colour model.
std::string vqx_error_text(const video::VqxError& error);

// Whether a fixed screen widens into a view's margins: a view wider than 160 and at least 144 high.
bool view_has_margins(int width, int height);

// Whether a view is larger than the console screen: at least 160 x 144 and not exactly that.
bool view_is_large(int width, int height);

// The screen at the view's size with its top-left centred, the margins filled by `margin_rule`
// (views with margins, view_has_margins), or at 160 x 144 from its top-left (any other view). With `player`, the
// player's first tile block replaces the first 0x800 bytes of bank 0 and its shared block those
// of bank 1. The screen is scrolled `horizontal_offset` pixels left, sprites included. Sprite
// entries are console entries (x + 8, y + 16), tiles addressed from 0x8000 of the bank that
// attribute bit 3 selects.
PictureResult render_vivid_screen(const ScreenPresentation& screen, std::span<const video::OamEntry> sprites,
                                  const PlayerGraphics* player, int width, int height,
                                  front_end::MarginRule margin_rule, int horizontal_offset);

// Buffers render_vivid_screen_into keeps between frames: frames of one screen at one size
// allocate nothing.
struct ScreenBuffers {
  ScreenLayout layout;
  std::vector<std::uint8_t> bank0;                // bank 0 with the player's block over it
  std::vector<std::uint8_t> bank1;                // bank 1 likewise
  std::vector<std::uint8_t> row_bytes;            // per layout row: its 8 pixels in RGB
  std::vector<video::VqxSample> row_samples;      // per layout row: its 8 background samples
  std::vector<video::VqxSample> samples;          // per view pixel, while sprites are drawn
  VividTileBanks sprite_banks;
  DecodedTiles sprite_tiles;
  std::vector<render::SampleObjectTile> object_tiles;
  std::vector<std::uint8_t> taken;                // per view pixel: a sprite pixel landed here
};

// render_vivid_screen into `picture` with buffers kept from an earlier frame, also giving the
// picture without its sprites in `background_only` (when not null).
std::expected<void, std::string> render_vivid_screen_into(const ScreenPresentation& screen,
                                                         std::span<const video::OamEntry> sprites,
                                                         const PlayerGraphics* player, int width, int height,
                                                         front_end::MarginRule margin_rule, int horizontal_offset,
                                                         ScreenBuffers& buffers, video::RgbFrame& picture,
                                                         video::RgbFrame* background_only);

// The colour data a composed map screen is looked up in.
struct SceneColours {
  std::span<const video::DecodedTile> bank0;  // the screen's tile set by slot
  std::span<const video::DecodedTile> bank1;  // the second bank's tiles
  // By cell (row x 32 + column); none: `tile_attrs` by tile id instead.
  std::optional<std::span<const std::uint8_t>> attr_map;
  std::span<const std::uint8_t> tile_attrs;  // attribute per tile id
  std::uint8_t empty_colour = 0;             // colour index of pixels without a tile
  std::uint8_t empty_palette = 0;
  const video::VqxPalettes* palettes = nullptr;
  // Holes that a marker sprite (tiles 0..31) encloses show its palette's colour 0.
  bool enclosed_fill = false;
};

// The composed screen (its width x height background sources and its sprites, earlier entries on
// top) in colour.
PictureResult render_vivid_scene(const render::MapLayers& scene, const SceneColours& colours, int width,
                                 int height);

// Buffers render_vivid_scene_into keeps between calls.
struct SceneScratch {
  std::vector<video::VqxSample> objects;  // the sprites' plane
  std::vector<std::uint8_t> row_objects;  // per row: whether a sprite pixel lies in it
};

// render_vivid_scene into a picture and buffers kept from an earlier call, drawing only the
// pixels inside `shown`: the others keep what they held (the picture is resized to width x height).
std::expected<void, std::string> render_vivid_scene_into(const render::MapLayers& scene, const SceneColours& colours,
                                                        int width, int height, SceneScratch& scratch,
                                                        video::RgbFrame& picture, render::PixelRect shown);

}  // namespace orv2::vivid

/*
 * Checks the table-driven composition against the colour model in video::collect_vqx_layer, pixel
 * by pixel, over every mix of flag, colour and palette. It then checks that
 * compose_background_plane equals a composition with an all-absent object plane, checks the two
 * error messages, and checks that compose_sample_layers matches planes built by
 * render::compose_layers_rgb.
 */
#include <gtest/gtest.h>

#include "runtime/render/layers.hpp"
#include "tests/support/vivid_screens.hpp"
#include "vivid/vivid_pixels.hpp"

namespace orv2::vivid {
namespace {

using video::VqxSample;

// The table composition against the colour model's own pixel rule, and the tile placement
// against the layer compositor, on every combination of flags, colours and a few palettes.
TEST(VividPixels, FastCompositionMatchesTheColourModel) {
  // The background and object palettes come from two separate RAM images; the dereference expects
  // from_ram to succeed.
  const video::VqxPalettes palettes =
      *video::VqxPalettes::from_ram(test::distinct_palette_ram(4), test::distinct_palette_ram(9));
  std::vector<VqxSample> background;
  std::vector<VqxSample> objects;
  // The loops give 2 × 4 × 3 × 4 × 3 = 288 samples, one per pixel. The object at each place uses
  // palette 7 − p against the background's p, so palettes 0, 3 and 7 each meet 7, 4 and 0.
  for (std::uint8_t bf : {0, 1}) {
    for (std::uint8_t bc = 0; bc < 4; ++bc) {
      for (std::uint8_t of : {0, 1, 2}) {
        for (std::uint8_t oc = 0; oc < 4; ++oc) {
          for (std::uint8_t p : {0, 3, 7}) {
            background.push_back({bf, bc, p});
            objects.push_back({of, oc, static_cast<std::uint8_t>(7 - p)});
          }
        }
      }
    }
  }
  // A single row, 288 pixels wide, holds every combination.
  const int width = static_cast<int>(background.size());
  auto fast = compose_sample_planes(background, objects, width, 1, palettes);
  auto slow = video::collect_vqx_layer(background, objects, true, palettes);
  ASSERT_TRUE(fast && slow);
  // The fast picture packs 3 bytes per pixel, so pixel i sits at bytes 3i, 3i + 1 and 3i + 2.
  for (std::size_t i = 0; i < slow->size(); ++i) {
    ASSERT_EQ(fast->pixels[3 * i], (*slow)[i].r) << i;
    ASSERT_EQ(fast->pixels[3 * i + 1], (*slow)[i].g) << i;
    ASSERT_EQ(fast->pixels[3 * i + 2], (*slow)[i].b) << i;
  }
  const std::vector<VqxSample> none = std::vector<VqxSample>(background.size(), render::kAbsentSample);
  EXPECT_EQ(compose_background_plane(background, width, 1, palettes)->pixels,
            compose_sample_planes(background, none, width, 1, palettes)->pixels);
  background[24].color = 4;  // a shown background sample (no object there)
  auto invalid = compose_sample_planes(background, objects, width, 1, palettes);
  ASSERT_FALSE(invalid.has_value());
  // Index 24 has p = 24 % 3 = 0, so the message names palette 0.
  EXPECT_EQ(invalid.error(), "invalid VQX color 4 or palette 0");
  // Background sample 24 still holds colour 4 here, yet the error is about the lengths: the length
  // check runs before any colour check.
  auto lengths = compose_sample_planes(background, std::span(objects).first(3), width, 1, palettes);
  ASSERT_FALSE(lengths.has_value());
  EXPECT_EQ(lengths.error(), "VQX layer lengths differ: 288 and 3");

  // Overlapping tiles, partly outside a 12 x 10 picture.
  std::vector<render::SampleObjectTile> tiles(3);
  // Pixel i of tile t is absent when (i + t) % 3 == 0, so each tile leaves a different third
  // empty. The other pixels get flag t & 1, colour 1 + t and palette t.
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    for (std::size_t i = 0; i < 64; ++i) {
      tiles[t].pixels[i] = (i + t) % 3 == 0 ? render::kAbsentSample
                                            : VqxSample{static_cast<std::uint8_t>(t & 1), static_cast<std::uint8_t>(1 + t),
                                                        static_cast<std::uint8_t>(t)};
    }
  }
  // Tile 0 spans x −3..4 and is clipped on the left. Tile 1 spans x 2..9 and y 6..13, overlapping
  // tile 0 and running past row 9. Tile 2 spans x 8..15 and y −2..5, clipped on the right and top.
  tiles[0].x = -3;
  tiles[0].y = 4;
  tiles[1].x = 2;
  tiles[1].y = 6;
  tiles[2].x = 8;
  tiles[2].y = -2;
  // 12 × 10 = 120 samples of one background value, the same value the compositor's layer gets.
  const std::vector<VqxSample> plain(120, VqxSample{0, 2, 1});
  render::SampleLayerStack stack = render::rgb_layer_with_border(12, 10, 0, VqxSample{0, 2, 1});
  stack.objects = tiles;
  const render::SampleComposedPlanes planes = render::compose_layers_rgb(stack, 1, 0, 0);
  EXPECT_EQ(compose_sample_layers(plain, tiles, 12, 10, palettes)->pixels,
            compose_sample_planes(planes.background, planes.objects, 12, 10, palettes)->pixels);
}

}  // namespace
}  // namespace orv2::vivid

/*
 * Tests FilterPreview against a stub texture store that counts the textures it makes and releases
 * and keeps the last uploaded picture. One test builds the picture from the shared asset kit and
 * checks the failure text when the first level's manifest is left out. The others use a synthetic
 * token picture to check three things: a texture is made only when the shown filter changes, the
 * Gray filter colours tokens as expected, and a moved preview releases its texture once when
 * dropped.
 */
#include "desktop/app/filter_preview.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/session_fixture.hpp"

namespace orv2::desktop::app {
namespace {

using settings::Filter;
using settings::FilterKind;

// Counts the textures made and released, keeping the last picture.
class CountingTextures final : public GuiTextures {
 public:
  // Ids are handed out as 1, 2, 3 and so on, so the returned id always equals `made`; the tests
  // compare ids with that count.
  TextureId create(std::string_view name, const RgbaPicture& picture) override {
    names.emplace_back(name);
    last = picture;
    return ++made;
  }
  // The preview is expected to make a new texture and release the old one, never to update a
  // texture in place, so any call here fails the test.
  void replace(TextureId, const RgbaPicture&) override { ADD_FAILURE() << "the preview makes a new texture"; }
  void release(TextureId texture) override { released.push_back(texture); }

  TextureId made = 0;
  std::vector<std::string> names;
  std::vector<TextureId> released;
  RgbaPicture last;
};

FilterPreview small_preview() {
  // Shades 0..3 of the background palette, then object palette 1.
  std::vector<std::uint8_t> tokens(kPreviewWidth * kPreviewHeight, 0);
  // Each token is shade i % 4, with 8 added on every seventh index: indices 0..3 give tokens 8, 1,
  // 2, 3, and index 7 gives 3 + 8 = 11.
  for (std::size_t i = 0; i < tokens.size(); ++i) tokens[i] = static_cast<std::uint8_t>(i % 4 + (i % 7 == 0 ? 8 : 0));
  return FilterPreview(std::move(tokens), {});
}

TEST(FilterPreview, PictureComesFromTheFirstLevelOrSaysWhyNot) {
  // make must succeed on the full kit, and a fresh preview has shown nothing yet.
  const asset_store::AssetStore store = test::load_session_kit();
  auto preview = FilterPreview::make(store);
  ASSERT_TRUE(preview) << preview.error();
  EXPECT_EQ(preview->tokens().size(), std::size_t{kPreviewWidth} * kPreviewHeight);
  EXPECT_EQ(preview->header(), store.cartridge_header);
  EXPECT_FALSE(preview->shown());

  test::AssetKit kit = test::session_kit();
  // Without the first level's manifest the warp cannot happen, and make passes on the file
  // system's message as its error.
  kit.leave_out("levels/level01.manifest.json");
  const auto failed = FilterPreview::make(test::load_session_kit(kit));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "No such file or directory");
}

TEST(FilterPreview, RebuildsOnlyWhenTheShownFilterChanges) {
  CountingTextures textures;
  FilterPreview preview = small_preview();
  // Stepping through all 37 filters: one texture per step, the old one released each time.
  Filter filter;
  // Every step changes the filter, so every update builds a texture: 37 made, and 36 released
  // because the first build has nothing to release.
  for (std::size_t i = 0; i < settings::kFilterChoiceCount; ++i) {
    preview.update_texture(textures, filter);
    filter = filter.stepped(1);
  }
  EXPECT_EQ(textures.made, settings::kFilterChoiceCount);
  EXPECT_EQ(textures.released.size(), settings::kFilterChoiceCount - 1);
  EXPECT_EQ(textures.names.back(), "orv2-filter-preview");

  struct Case {
    const char* name;
    Filter shown;
    Filter next;
    bool rebuilds;
  };
  // The preset byte only counts for Vqt: Gray with preset 0 and Gray with preset 9 share a
  // texture, while Vqt 0 and Vqt 1 do not.
  const std::vector<Case> cases = {
      {"the same filter", Filter{FilterKind::Amber, 0}, Filter{FilterKind::Amber, 0}, false},
      {"VQT 1-A to 1-B", Filter::vqt(0), Filter::vqt(1), true},
      {"a stored preset on another kind", Filter{FilterKind::Gray, 0}, Filter{FilterKind::Gray, 9}, false},
      {"another kind", Filter{FilterKind::Gray, 0}, Filter{FilterKind::Vqa, 0}, true},
  };
  for (const Case& c : cases) {
    // The `shown` filter is put up first, which may or may not build, and the count is taken
    // afterwards, so the difference measures only the change to `next`.
    preview.update_texture(textures, c.shown);
    const TextureId before = textures.made;
    const TextureId id = preview.update_texture(textures, c.next);
    EXPECT_EQ(textures.made - before, c.rebuilds ? 1u : 0u) << c.name;
    // Whether or not it rebuilt, the id returned is the newest texture made.
    EXPECT_EQ(id, textures.made) << c.name;
  }
}

TEST(FilterPreview, TextureShowsThePictureThroughTheFilter) {
  CountingTextures textures;
  FilterPreview preview = small_preview();
  preview.update_texture(textures, Filter{FilterKind::Gray, 0});
  // Four RGBA bytes per token, one token per pixel.
  ASSERT_EQ(textures.last.pixels.size(), std::size_t{kPreviewWidth} * kPreviewHeight * 4);
  // Token 0: the lightest grey; token 3: black; token 8 (object palette 1, shade 0): white too.
  EXPECT_EQ(std::vector<std::uint8_t>(textures.last.pixels.begin(), textures.last.pixels.begin() + 16),
            (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xAA, 0xAA, 0xFF, 0x55, 0x55, 0x55, 0xFF, 0x00,
                                       0x00, 0x00, 0xFF}));
}

TEST(FilterPreview, DroppingThePreviewReleasesItsTexture) {
  CountingTextures textures;
  {
    FilterPreview preview = small_preview();
    preview.update_texture(textures, Filter{});
    // After the move only `moved` owns the texture, so leaving the scope releases id 1 exactly
    // once; the moved-from preview must release nothing.
    FilterPreview moved = std::move(preview);
  }
  EXPECT_EQ(textures.released, (std::vector<TextureId>{1}));
}

}  // namespace
}  // namespace orv2::desktop::app

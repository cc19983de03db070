/*
 * Builds a colour presentation and a live level whose pixels follow from tile numbers alone.
 * tile_pixel gives each tile's colour indices, and encode_tile packs them into 16-byte two-plane
 * tiles. The level tiles, the inverted second bank, the attributes, palettes, metatiles and sprite
 * tiles are all derived from those tile numbers, so a picture test can tell which tile, bank,
 * palette or flip was drawn. make_presentation changes only the fixture level's record of a
 * presentation built from the synthetic image, and vivid_fixture_presentation builds that once per
 * process. vivid_fixture_level lays out the level and fills its draw state with sprites.
 */
#include "tests/support/vivid_level_fixture.hpp"

#include <array>
#include <stdexcept>

#include "tests/support/level_fixture.hpp"
#include "tests/support/vivid_image.hpp"

namespace orv2::test {
namespace {

// Colour index of pixel (x, y) of tile t.
std::uint8_t tile_pixel(std::uint8_t tile, int x, int y) {
  // The digit check runs first, so tiles 0x80..0x89 never fall to the kinds below. Digit d fills
  // rows 2..5 in columns 0..d, so 0x83 is a bar four pixels wide.
  if (tile >= 0x80 && tile <= 0x89) {
    const int digit = tile - 0x80;
    return y >= 2 && y <= 5 && x <= digit ? 3 : 0;
  }
  // Bits 2 and 3 pick the kind, so tile 0x8A, the first after the digits, is (0x8A >> 2) & 3 = 2,
  // the stripe.
  switch ((tile >> 2) & 3) {
    case 0:
      return 0;
    case 1:
      return y == 7 || x == 0 ? 3 : 1;
    case 2:
      return (x + y) % 4 == 0 ? 2 : 1;
    default:
      // This is a checker of 2 x 2 pixel cells: pixel (2, 0) gives (1 + 0) % 2 = 1 and colour 0,
      // while pixel (0, 0) gets colour 3.
      return ((x / 2) + (y / 2)) % 2 == 0 ? 3 : 0;
  }
}

// Packs 64 row-major colour indices into two bytes per row: byte 2y holds bit 0 of each pixel and
// byte 2y + 1 holds bit 1, with pixel x in bit 7 - x. A colour 3 pixel at x = 0 sets 0x80 in both
// bytes, and index bits above bit 1 are dropped.
std::array<std::uint8_t, 16> encode_tile(const std::array<std::uint8_t, 64>& pixels) {
  std::array<std::uint8_t, 16> bytes{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t c = pixels[static_cast<std::size_t>(8 * y + x)];
      bytes[static_cast<std::size_t>(2 * y)] |= static_cast<std::uint8_t>((c & 1) << (7 - x));
      bytes[static_cast<std::size_t>(2 * y + 1)] |= static_cast<std::uint8_t>(((c >> 1) & 1) << (7 - x));
    }
  }
  return bytes;
}

// The second bank's tiles: the first bank's turned over (colours 3 - c), so a tile taken from the
// wrong bank shows.
std::vector<std::uint8_t> bank1_tile_data() {
  std::vector<std::uint8_t> data;
  for (std::size_t slot = 0; slot < 256; ++slot) {
    // Slot 0 holds tile 0x80 and slot 128 holds tile 0x00, the same slot order
    // vivid_fixture_tile_data uses, so both banks line up slot for slot.
    const auto tile = static_cast<std::uint8_t>((slot + 128) & 0xFF);
    std::array<std::uint8_t, 64> pixels{};
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) pixels[static_cast<std::size_t>(8 * y + x)] = static_cast<std::uint8_t>(3 - tile_pixel(tile, x, y));
    }
    const auto bytes = encode_tile(pixels);
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  return data;
}

// Tile 0xC3 gives palette (0xC3 >> 4) & 7 = 4, flip bits 0x20 | 0x40 and bank bit 0x08, so
// attribute 0x6C. It gets no 0x80 bit, since that is set only for 0x80..0xBF.
std::uint8_t tile_attr(std::uint8_t t) {
  std::uint8_t attr = (t >> 4) & 7;
  if (t & 1) attr |= 0x20;
  if (t & 2) attr |= 0x40;
  if (t >= 0xC0) attr |= 0x08;
  if (t >= 0x80 && t < 0xC0) attr |= 0x80;
  return attr;
}

void put_word(std::vector<std::uint8_t>& bytes, unsigned r, unsigned g, unsigned b) {
  // Packs three 5-bit channels into a 15-bit word, red lowest, and writes it low byte first.
  // Values above 31 are masked, and (31, 0, 0) becomes the bytes 0x1F, 0x00.
  const unsigned word = (r & 31) | ((g & 31) << 5) | ((b & 31) << 10);
  bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

// Eight hues, colour 0 the lightest and 3 the darkest of each.
std::vector<std::uint8_t> palette_ram(bool objects) {
  // Yields 8 palettes of 4 colours, 64 bytes in all. For object palettes the hue order is
  // reversed, so object palette 0 takes the last hue and background palette 0 the first.
  constexpr std::array<std::array<unsigned, 3>, 8> kHues = {{
      {16, 24, 31}, {8, 31, 8}, {8, 8, 31}, {31, 31, 8}, {8, 31, 31}, {31, 8, 31}, {31, 20, 4}, {31, 8, 8},
  }};
  std::vector<std::uint8_t> ram;
  for (std::size_t p = 0; p < 8; ++p) {
    const auto& hue = kHues[objects ? 7 - p : p];
    for (unsigned c = 0; c < 4; ++c) {
      const unsigned scale = 4 - c;  // 4/4 .. 1/4
      // Integer division rounds down: the first hue's colour 3 is (16, 24, 31) / 4 = (4, 6, 7).
      put_word(ram, hue[0] * scale / 4, hue[1] * scale / 4, hue[2] * scale / 4);
    }
  }
  return ram;
}

std::vector<std::uint8_t> sprite_tiles() {
  // Room for 128 tiles of 16 bytes, all colour 0 except the three drawn below, each copied to 16
  // times its tile number.
  std::vector<std::uint8_t> block(0x800, 0);
  const auto put = [&block](std::uint8_t tile, auto pixel) {
    std::array<std::uint8_t, 64> pixels{};
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) pixels[static_cast<std::size_t>(8 * y + x)] = pixel(x, y);
    }
    const auto bytes = encode_tile(pixels);
    std::copy(bytes.begin(), bytes.end(), block.begin() + 16 * tile);
  };
  put(kVividArrowTile, [](int x, int y) -> std::uint8_t { return x == 0 || y == 0 ? 3 : (x == y ? 2 : 0); });
  put(kVividSquareTile, [](int x, int y) -> std::uint8_t { return x == 0 || y == 0 || x == 7 || y == 7 ? 3 : 1; });
  put(kVividRingTile, [](int x, int y) -> std::uint8_t {
    // Doubling the coordinates puts the centre at pixel (3.5, 3.5). A pixel is on the ring where d
    // is 20..50: pixel (0, 3) gives 49 + 1 = 50 and is drawn, while (3, 3) gives 2 and is not.
    const int dx = 2 * x - 7;
    const int dy = 2 * y - 7;
    const int d = dx * dx + dy * dy;
    return d >= 20 && d <= 50 ? 2 : 0;
  });
  return block;
}

vivid::SpriteMappingSet player_mappings() {
  vivid::SpriteMappingSet set(242);
  // Entries are (y, x, tile, attr) from the group's base.
  set[0] = {{0, 0, kVividArrowTile, 0}, {0, 8, kVividArrowTile, 0x20}, {8, 0, kVividSquareTile, 1},
            {8, 8, kVividArrowTile, 0x60}};
  // An offset of -4 is stored as 0xFC in the byte fields. The four rings sit 16 pixels apart,
  // starting 4 pixels above and left of the group's base.
  set[1] = {{static_cast<std::uint8_t>(-4), static_cast<std::uint8_t>(-4), kVividRingTile, 2},
            {static_cast<std::uint8_t>(-4), 12, kVividRingTile, 2},
            {12, static_cast<std::uint8_t>(-4), kVividRingTile, 2},
            {12, 12, kVividRingTile, 2}};
  set[2] = {{0, 0, kVividSquareTile, 3}};
  return set;
}

vivid::Presentation make_presentation() {
  const VividBundle& source = vivid_bundle();
  auto built = vivid::Presentation::build(source.bundle, source.image.sha256);
  // A failed build throws with the build's message rather than going on without a presentation.
  if (!built) throw std::runtime_error("the synthetic colour image does not build: " + built.error().message());
  // The fixture level is changed only in this copy.
  vivid::Presentation p = **built;

  vivid::LevelPresentation& level = p.levels.at(kVividFixtureLevel);
  level.tiles = vivid_fixture_tile_data();
  level.tiles_bank1 = bank1_tile_data();
  level.tile_attrs.resize(256);
  for (std::size_t t = 0; t < 256; ++t) level.tile_attrs[t] = tile_attr(static_cast<std::uint8_t>(t));
  level.bg_palettes = palette_ram(false);
  level.obj_palettes = palette_ram(true);
  level.status_row_attrs.resize(20);
  // The 20 status row attributes cycle 0, 1, 2, so neighbouring cells differ.
  for (std::size_t k = 0; k < 20; ++k) level.status_row_attrs[k] = static_cast<std::uint8_t>(k % 3);
  level.metatiles.metatiles.resize(128);
  for (std::size_t m = 0; m < 128; ++m) {
    for (std::size_t q = 0; q < 4; ++q) {
      // The mask wraps past 255, so metatile 64 starts again at tile 0 and metatile 127 ends at
      // tile 255.
      level.metatiles.metatiles[m].tiles[q] = static_cast<std::uint8_t>((4 * m + q) & 0xFF);
    }
  }
  level.player_variant = false;

  vivid::PlayerGraphics graphics;
  graphics.tiles_a = sprite_tiles();
  graphics.tiles_b = sprite_tiles();
  graphics.tiles_shared = sprite_tiles();
  graphics.mappings = player_mappings();
  // Every player gets the same graphics, with identical sprite tiles in all three tile blocks.
  for (vivid::PlayerGraphics& player : p.players) player = graphics;

  vivid::SpriteMappingSet objects(228);
  objects[0] = {{0, 0, kVividArrowTile, 1}, {0, 8, kVividSquareTile, 2}};
  // Replaces only the mapping set the fixture level names, and keeps the built presentation's
  // other sets.
  p.sprite_mapping_sets.at(level.mapping_set) = objects;
  return p;
}

}  // namespace

std::array<std::uint8_t, 16> vivid_fixture_tile(std::uint8_t tile) {
  std::array<std::uint8_t, 64> pixels{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) pixels[static_cast<std::size_t>(8 * y + x)] = tile_pixel(tile, x, y);
  }
  return encode_tile(pixels);
}

std::vector<std::uint8_t> vivid_fixture_tile_data() {
  std::vector<std::uint8_t> data;
  for (std::size_t slot = 0; slot < 256; ++slot) {
    // Uses the same slot order as the second bank: 256 tiles of 16 bytes, 4096 bytes in all.
    const auto bytes = vivid_fixture_tile(static_cast<std::uint8_t>((slot + 128) & 0xFF));
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  return data;
}

std::shared_ptr<const vivid::Presentation> vivid_fixture_presentation() {
  // The function-local static builds the presentation on the first call, and every later caller
  // shares the same immutable object. If make_presentation throws, the static stays unset and the
  // next call tries again.
  static const std::shared_ptr<const vivid::Presentation> presentation =
      std::make_shared<const vivid::Presentation>(make_presentation());
  return presentation;
}

level::LevelContext vivid_fixture_level(std::size_t objects) {
  LevelFixture fixture;
  fixture.level(kVividFixtureLevel).size(16, 3, kVividSky).floor(24, kVividBrick).camera_start(0x50, 0x148)
      .player_start(0x40, 0x164);
  // Columns 0, 7, 14 .. 252 of row 22 become stripes, 37 cells across the 256 columns.
  for (std::size_t column = 0; column < 16 * 16; column += 7) fixture.cell(column, 22, kVividStripe);
  for (std::size_t row = 18; row < 24; ++row) fixture.cell(12, row, kVividChecker);
  level::LevelContext level = fixture.context();
  level.kept_background = vivid_fixture_tile_data();
  // The working background starts as an exact copy of the kept one.
  level.working_background = level.kept_background;
  // The single override maps key 23 * 256 + 9 = 5897 to the checker metatile.
  level.player.overrides = {{23 * 256 + 9, kVividChecker}};
  // The status row: a frame tile, then digits placed by the level's digit columns.
  level.hud.template_tiles.assign(20, kVividStatusFrameTile);

  level::LevelDrawState& draw = *level.draw;
  draw.player_visible = 1;
  draw.player_x = 0x40;
  draw.player_y = 0x164;
  draw.player_frame = 0;
  // Each packed value holds one number in its upper 16 bits and another in its lower 16, here
  // 0x160 and 0x58.
  draw.fireball_sprites = {{(0x160u << 16) | 0x58u, 2}};
  draw.effect_sprites = {{(0x150u << 16) | 0x90u, 2}};
  draw.object_sprites.clear();
  for (std::size_t i = 0; i < objects; ++i) {
    // Objects fill rows of 12: object 13 goes to x = 0x30 + 20 = 0x44, y = 0x150 - 12 = 0x144.
    // Objects 1, 5, 9 and so on get attribute 0x20, and the last field is the index cut to a byte.
    const auto x = static_cast<std::uint16_t>(0x30 + 20 * (i % 12));
    const auto y = static_cast<std::uint16_t>(0x150 - 12 * (i / 12));
    draw.object_sprites.push_back({x, y, 0, static_cast<std::uint8_t>(i % 4 == 1 ? 0x20 : 0),
                                   static_cast<std::uint8_t>(i)});
  }
  return level;
}

}  // namespace orv2::test

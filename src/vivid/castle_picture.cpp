/*
 * Builds the castle door sequence and the game-over screen from the colour image by copying tiles,
 * tile map, attribute map and palettes out of fixed banks. For the door sequence, the shade castle
 * builder lays out the scene over those tiles, using colour versions of three script blobs.
 * Palettes are then adjusted for fading or shard blinking. The shared screen renderer draws the
 * record at console size and, for wide views with the castle's own margins, once more at the
 * view's size, and the console picture is pasted into the middle.
 */
#include "vivid/castle_picture.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/castle/castle_door.hpp"
#include "core/castle/castle_screen.hpp"
#include "core/map/map_blobs.hpp"
#include "runtime/render/frame_helpers.hpp"
#include "runtime/session_view/view_frame.hpp"
#include "vivid/fresh_draw.hpp"
#include "vivid/palette_shift.hpp"
#include "vivid/vivid_pixels.hpp"

namespace orv2::vivid {
namespace {

constexpr const char* kReimport = "Vivid castle assets require re-import";

// The castle's graphics in the colour image.
constexpr std::uint8_t kCastleTileBank = 0x0C;
constexpr std::uint16_t kCastleTiles = 0x4C92;    // 384 tiles
constexpr std::uint16_t kCastleTileMap = 0x6492;  // 24 rows of 32
constexpr std::size_t kCastleTileMapBytes = 768;
constexpr std::uint8_t kAttrBank = 0x27;
constexpr std::uint16_t kGameOverAttrs = 0x4000;
constexpr std::uint16_t kDoorAttrs = 0x4240;
constexpr std::size_t kAttrBytes = 576;  // 18 rows of 32
constexpr std::uint8_t kPaletteBank = 0x26;
constexpr std::uint16_t kDoorBackground = 0x7042;
constexpr std::uint16_t kDoorSprites = 0x705A;  // + 64 x character
constexpr std::uint16_t kGameOverBackground = 0x7C39;
constexpr std::uint16_t kGameOverSprites = 0x7C51;
constexpr std::size_t kBackgroundPaletteBytes = 24;  // palettes 0..2

// The blobs the colour image carries in its own version, in the order they are replaced.
constexpr std::array<std::string_view, 3> kColourBlobs = {"castle_row_windows", "castle_congrats_tilemap",
                                                           "castle_congrats_tiles"};

// Shard placement's blinking: colours 2 and 3 of sprite palette 3.
constexpr std::size_t kBlinkOffset = 3 * 8 + 2 * 2;
constexpr std::array<std::uint16_t, 2> kBlinkOn = {0x1A7A, 0x0085};
constexpr std::array<std::uint16_t, 2> kBlinkOff = {0x0B3F, 0x06B8};

std::expected<std::span<const std::uint8_t>, std::string> castle_bytes(const Presentation& presentation,
                                                                      std::uint8_t bank, std::uint16_t address,
                                                                      std::size_t length) {
  auto bytes = presentation.bank_slice(bank, address, length);
  // Any bank_slice failure, whatever its cause, becomes the single re-import message.
  if (!bytes) return std::unexpected(std::string(kReimport));
  return *bytes;
}

// The castle scripts with the colour image's version of each colour blob.
std::expected<castle::CastleScripts, std::string> colour_castle_scripts(const castle::CastleScripts& scripts,
                                                                        const Presentation& presentation) {
  // Works on a copy, so the session's own scripts keep their blobs. Replacements follow
  // kColourBlobs order, and the first failure returns the error without a result.
  castle::CastleScripts copy = scripts;
  for (std::string_view name : kColourBlobs) {
    const castle::ScriptBlobMeta* meta = copy.manifest().find(name);
    if (meta == nullptr) return std::unexpected(std::string("missing castle metadata"));
    auto address = parse_blob_address(meta->addr);
    if (!address) return std::unexpected(address.error());
    // Bank and length come straight from the metadata and only the address text is parsed, so the
    // colour bytes are read at the location the metadata names.
    auto bytes = castle_bytes(presentation, meta->bank, *address, meta->len);
    if (!bytes) return std::unexpected(bytes.error());
    if (auto replaced = copy.replace_blob(name, *bytes); !replaced) return std::unexpected(replaced.error());
  }
  return copy;
}

// Stores a word low byte first: 0x1234 becomes 0x34 then 0x12, so bytes must hold offset + 2.
void write_word(Bytes& bytes, std::size_t offset, std::uint16_t word) {
  bytes[offset] = static_cast<std::uint8_t>(word);
  bytes[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

// The screen record and its sprite requests of the mode.
struct CastleRecord {
  ScreenPresentation screen;
  std::vector<castle::SpriteRequest> sprites;
};

std::expected<CastleRecord, std::string> castle_record(const session::Session& session,
                                                       const Presentation& presentation, std::uint8_t character) {
  const auto bank = presentation.banks.find(kCastleTileBank);
  // Banked addresses start at 0x4000, so the tile block begins at bank offset 0x0C92. The size
  // test demands at least 0x2492 bytes, the end of its 384 tiles of 16 bytes.
  if (bank == presentation.banks.end() || bank->second.size() <= 0x2491) return std::unexpected(std::string(kReimport));
  CastleRecord record;
  ScreenPresentation& screen = record.screen;
  screen.tiles_bank0.assign(bank->second.begin() + (kCastleTiles - 0x4000),
                            bank->second.begin() + (kCastleTiles - 0x4000) + kScreenTileBlockBytes);
  // The tile map starts at offset 0x2492 and runs 768 bytes to 0x2792, so the bank must be longer
  // than 0x2791.
  if (bank->second.size() <= 0x2791) return std::unexpected(std::string(kReimport));
  Bytes tile_map(bank->second.begin() + (kCastleTileMap - 0x4000),
                 bank->second.begin() + (kCastleTileMap - 0x4000) + kCastleTileMapBytes);

  const castle::CastleDoor* door = std::get_if<castle::CastleDoor>(&session.state);
  std::uint16_t attrs = kGameOverAttrs;
  std::uint16_t background = kGameOverBackground;
  std::uint16_t sprites = kGameOverSprites;
  // The door sequence rebuilds tiles, map and sprites from the door state. Otherwise the game-over
  // screen keeps the image's tile map and only asks for shard markers.
  if (door != nullptr) {
    auto graphics = map::CastleRevealGraphics::from_bytes(screen.tiles_bank0, tile_map);
    if (!graphics) return std::unexpected(std::string("invalid Vivid castle tiles"));
    auto scripts = colour_castle_scripts(session.assets.castle_scripts, presentation);
    if (!scripts) return std::unexpected(scripts.error());
    castle::CastleScreen built = castle::build_castle_screen(*graphics, *scripts, *door);
    // At most a full tile set is re-encoded, and only as many whole tiles as tiles_bank0 holds;
    // the rest of the colour tiles stay as read.
    encode_tiles_over(std::span(built.tiles).first(std::min(built.tiles.size(), video::kFullTileSet)),
                      screen.tiles_bank0);
    tile_map = std::move(built.tilemap);
    record.sprites = std::move(built.sprites);
    attrs = kDoorAttrs;
    background = kDoorBackground;
    // Any character other than 0 reads the next 64 bytes of sprite palettes: 0x705A for character
    // 0, 0x709A otherwise.
    sprites = static_cast<std::uint16_t>(kDoorSprites + 64 * (character != 0 ? 1 : 0));
  } else {
    const auto& over = std::get<std::unique_ptr<session::GameOverScreen>>(session.state);
    record.sprites = castle::shard_marker_positions(session_view::game_over_word(over.get()).pack());
  }
  screen.tiles_bank1.assign(kScreenTileBlockBytes, 0);
  screen.tile_map = std::move(tile_map);
  screen.tile_map.resize(kScreenMapBytes, 0);

  auto attr_map = castle_bytes(presentation, kAttrBank, attrs, kAttrBytes);
  auto bg = castle_bytes(presentation, kPaletteBank, background, kBackgroundPaletteBytes);
  auto obj = castle_bytes(presentation, kPaletteBank, sprites, video::kVqxPaletteRamBytes);
  // All three reads are made before any is checked, and any one failure gives the re-import
  // message.
  if (!attr_map || !bg || !obj) return std::unexpected(std::string(kReimport));
  screen.attr_map.assign(attr_map->begin(), attr_map->end());
  screen.attr_map.resize(kScreenMapBytes, 0);
  screen.bg_palettes.assign(bg->begin(), bg->end());
  // Only background palettes 0 to 2 come from the image; the remaining background palette bytes
  // are zero.
  screen.bg_palettes.resize(video::kVqxPaletteRamBytes, 0);
  screen.obj_palettes.assign(obj->begin(), obj->end());

  // Menu 3 fades both palette sets by the timer's low byte. The tests show that level 0 gives
  // black and level 64 leaves the colours unchanged.
  if (door != nullptr && door->state == castle::kDoorMenu && door->menu == 3) {
    const auto level = static_cast<std::uint8_t>(door->timer);
    screen.bg_palettes = fade_palette(screen.bg_palettes, level);
    screen.obj_palettes = fade_palette(screen.obj_palettes, level);
  } else if (door != nullptr && door->state == castle::kDoorPlacement && door->menu == 1) {
    // Blinking follows bits 2 to 4 of the frame byte: 0x04 shows the on colours and 0x20 the off
    // colours, so the off colours show for 4 frames in every 32.
    const auto& pair = (session.frame_byte & 0x1C) != 0 ? kBlinkOn : kBlinkOff;
    // kBlinkOffset is 28: palette 3 starts 3 x 8 bytes in, and colour 2 is 2 x 2 bytes further.
    write_word(screen.obj_palettes, kBlinkOffset, pair[0]);
    write_word(screen.obj_palettes, kBlinkOffset + 2, pair[1]);
  }
  return record;
}

}  // namespace

// Reads hexadecimal digit by digit and fails as soon as the value passes 0xFFFF. Leading zeros
// never raise the value, so 0000FFFF parses, while $10000 fails on its fifth digit. The value is
// at most 0xFFFF before each step, so value * 16 + 15 fits the 32-bit accumulator.
std::expected<std::uint16_t, std::string> parse_blob_address(std::string_view text) {
  while (!text.empty() && text.front() == '$') text.remove_prefix(1);
  if (text.empty()) return std::unexpected(std::string("cannot parse integer from empty string"));
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty()) return std::unexpected(std::string("invalid digit found in string"));
  }
  std::uint32_t value = 0;
  for (const char c : text) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
    else return std::unexpected(std::string("invalid digit found in string"));
    value = value * 16 + digit;
    if (value > 0xFFFF) return std::unexpected(std::string("number too large to fit in target type"));
  }
  return static_cast<std::uint16_t>(value);
}

void encode_tiles_over(std::span<const video::DecodedTile> tiles, std::span<std::uint8_t> tile_data) {
  // Only whole tiles are written: a 40-byte tile_data takes two 16-byte tiles however many are
  // given.
  const std::size_t count = std::min(tiles.size(), tile_data.size() / video::kTileBytes);
  for (std::size_t t = 0; t < count; ++t) {
    for (std::size_t row = 0; row < 8; ++row) {
      std::uint8_t low = 0;
      std::uint8_t high = 0;
      for (std::size_t x = 0; x < 8; ++x) {
        const std::uint8_t colour = tiles[t][row * 8 + x];
        // Bit 0 of each colour goes to the first byte of the row and bit 1 to the second, with the
        // leftmost pixel in bit 7. A row of colour 3 followed by zeros encodes as 0x80, 0x80.
        low = static_cast<std::uint8_t>(low | (colour & 1) << (7 - x));
        high = static_cast<std::uint8_t>(high | ((colour >> 1) & 1) << (7 - x));
      }
      tile_data[t * video::kTileBytes + row * 2] = low;
      tile_data[t * video::kTileBytes + row * 2 + 1] = high;
    }
  }
}

PictureResult render_vivid_castle(const session::Session& session, const Presentation& presentation,
                                  std::uint8_t character, int width, int height, bool sprites) {
  return draw_fresh<video::RgbFrame, CastleBuffers>([&](CastleBuffers& buffers, video::RgbFrame& picture) {
    return render_vivid_castle_into(session, presentation, character, width, height, sprites, buffers, picture,
                                    nullptr);
  });
}

std::expected<void, std::string> render_vivid_castle_into(const session::Session& session,
                                                         const Presentation& presentation, std::uint8_t character,
                                                         int width, int height, bool sprites, CastleBuffers& buffers,
                                                         video::RgbFrame& picture, video::RgbFrame* reference) {
  const castle::CastleDoor* door = std::get_if<castle::CastleDoor>(&session.state);
  // The record reads the game-over screen whenever no door is present, so every other session
  // state is refused here first.
  if (door == nullptr && session.mode() != session::SessionMode::GameOver) {
    return std::unexpected(std::string("no castle screen is showing"));
  }
  auto record = castle_record(session, presentation, character);
  if (!record) return std::unexpected(record.error());
  std::vector<video::OamEntry>& entries = buffers.entries;
  entries.clear();
  // Sprite requests expand through the character's first player graphics mappings; with sprites
  // off the list stays empty and only the background shows.
  if (sprites) {
    const SpriteMappingSet& lists = presentation.player_graphics(character, 0).mappings;
    for (const castle::SpriteRequest& request : record->sprites) {
      append_player_sprites(lists, request.list, request.x, request.y, 0, entries);
    }
  }
  // The congratulations states want plain black margins even on a wide view, so they take the
  // centring path below.
  const bool black_margins =
      door != nullptr && (door->state == castle::kDoorCongratsEntry || door->state == castle::kDoorCongrats);
  const bool wide = view_has_margins(width, height) && !black_margins;
  // Drawing goes straight into picture only for an exact 160 x 144 view without wide margins;
  // every other case draws into the kept console-size buffer first.
  video::RgbFrame& screen = wide || !(width == video::kScreenWidth && height == video::kScreenHeight)
                                ? buffers.screen_picture
                                : picture;
  // Only this console-size pass, which carries the sprites, fills reference.
  if (auto drawn = render_vivid_screen_into(record->screen, entries, nullptr, video::kScreenWidth,
                                            video::kScreenHeight, front_end::castle_margin_rule, 0, buffers.screen,
                                            screen, reference);
      !drawn) {
    return drawn;
  }
  if (wide) {
    // The margins' picture is drawn without sprites directly into picture at the view's size, then
    // overwritten in the middle.
    if (auto drawn = render_vivid_screen_into(record->screen, {}, nullptr, width, height,
                                              front_end::castle_margin_rule, 0, buffers.wide, picture, nullptr);
        !drawn) {
      return drawn;
    }
    // The screen with its sprites over the middle of the margins' picture, a row at a time.
    const int left = (width - video::kScreenWidth) / 2;
    // A 200 x 144 view puts the screen at left 20, top 0; each copied row is 160 pixels of 3
    // bytes.
    const int top = (height - video::kScreenHeight) / 2;
    const auto row_bytes = static_cast<std::size_t>(video::kScreenWidth) * 3;
    for (int y = 0; y < video::kScreenHeight; ++y) {
      std::memcpy(picture.pixels.data() + (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(left)) * 3,
                  screen.pixels.data() + static_cast<std::size_t>(y) * row_bytes, row_bytes);
    }
    return {};
  }
  if (&screen == &picture) return {};
  // Views without wide margins get the console picture centred on black.
  picture = render::centre_rgb_frame(screen.pixels, video::kScreenWidth, video::kScreenHeight, width, height, {0, 0, 0});
  return {};
}

}  // namespace orv2::vivid

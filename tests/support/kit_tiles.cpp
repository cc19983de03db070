/*
 * Builds the asset kit's tile graphics from text pictures, rows of the digits '0'..'3', which
 * write_tile packs into 16-byte two-plane tiles. kit_background_tiles and kit_object_tiles each
 * fill a 4096-byte block. Background tiles are placed through offset_8800 and object tiles through
 * offset_8000, while put_picture, put_mirrored and doubled turn larger or symmetric pictures into
 * runs of consecutive tile numbers. kit_metatiles maps the course's cell ids to four background
 * tiles each, kit_tile_animation writes shifted copies of the hazard for the animation data, and
 * kit_hud_strip lays out the status bar from the background digits and icons. The numbers in bg
 * and kit_sprites must match where the pictures are written, because metatiles, the status bar and
 * the sprite mappings refer to tiles only by number.
 */
#include "tests/support/kit_tiles.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>


namespace orv2::test {
namespace {

using Rows = std::span<const std::string_view>;

// Background tile numbers.
namespace bg {
// Each entry is the first tile of its picture. The "four tiles" entries take first..first+3 in the
// order put_picture writes them (top-left, top-right, bottom-left, bottom-right), which is also
// the order quad() reads them in.
constexpr std::uint8_t kSky = 0x00;
constexpr std::uint8_t kGroundTop = 0x01;
constexpr std::uint8_t kGround = 0x02;
constexpr std::uint8_t kBrick = 0x03;
constexpr std::uint8_t kCoinBlock = 0x04;   // four tiles
constexpr std::uint8_t kPowerBlock = 0x08;  // four tiles
constexpr std::uint8_t kUsedBlock = 0x0C;   // four tiles
constexpr std::uint8_t kCoin = 0x10;        // four tiles
constexpr std::uint8_t kLipLeft = 0x14;
constexpr std::uint8_t kLip = 0x15;
constexpr std::uint8_t kLipRight = 0x16;
constexpr std::uint8_t kPipeLeft = 0x17;
constexpr std::uint8_t kPipe = 0x18;
constexpr std::uint8_t kPipeRight = 0x19;
constexpr std::uint8_t kPlatform = 0x1A;
constexpr std::uint8_t kStone = 0x1B;
constexpr std::uint8_t kHazard = 0x20;  // four tiles, rewritten by the tile animation
constexpr std::uint8_t kExit = 0x24;    // four tiles
constexpr std::uint8_t kCloud = 0x2C;   // four tiles
// put_digit writes digit d to tile kDigit0 + d, so a value's digit is turned into its tile by
// adding it to kDigit0.
constexpr std::uint8_t kDigit0 = 0x80;  // the status bar's digits 0x80..0x89
constexpr std::uint8_t kTimes = 0x8A;
constexpr std::uint8_t kBar = 0x8B;
constexpr std::uint8_t kLifeIcon = 0x8C;
constexpr std::uint8_t kCoinIcon = 0x8D;
constexpr std::uint8_t kDefeatIcon = 0x8E;
constexpr std::uint8_t kClockIcon = 0x8F;
}  // namespace bg

// Tile numbers 0x80..0xFF fill the block's first 2048 bytes and 0x00..0x7F its second 2048, so all
// 256 numbers fit the 4096-byte block. Example: tile 0x24 lands at 0x800 + 0x240 = 0xA40, and tile
// 0x8C at 16 * 12 = 0xC0.
std::size_t offset_8800(std::uint8_t tile) {
  return tile < 0x80 ? 0x800u + 16u * tile : 16u * (tile - 0x80u);
}
// Tiles lie in number order, so tile 0xFF ends on byte 4095 of a 4096-byte block.
std::size_t offset_8000(std::uint8_t tile) {
  return 16u * tile;
}

// Writes the 16 bytes of one tile from eight rows of colour digits. Background tiles are drawn
// with '0' as the sky and stored with colours 0 and 1 exchanged: the sky is colour 1, which the
// level's palette shows white, so that an object kept behind the background (an item hidden in
// a block) stays hidden against the sky as well.
void write_tile(std::vector<std::uint8_t>& block, std::size_t offset, std::span<const std::string_view> rows,
                bool background) {
  // Each 8-pixel row turns into two bytes, the low plane first and then the high plane.
  for (std::size_t r = 0; r < 8; ++r) {
    std::uint8_t low = 0, high = 0;
    for (std::size_t c = 0; c < 8; ++c) {
      // The rows must hold at least eight characters each, all of them '0'..'3'. Nothing checks
      // this, so any other character yields an out-of-range colour.
      int colour = rows[r][c] - '0';
      // Only colours 0 and 1 trade places; 2 and 3 keep their values. A '1' in a background
      // picture is therefore stored as colour 0.
      if (background && colour < 2) colour ^= 1;
      // The shift by 7 - c puts the leftmost pixel in the top bit. The low byte gets each colour's
      // bit 0 and the high byte its bit 1. Example: the background row "11211121" becomes colours
      // 0,0,2,0,0,0,2,0, so low is 0x00 and high is 0x22.
      low = static_cast<std::uint8_t>(low | ((colour & 1) << (7 - c)));
      high = static_cast<std::uint8_t>(high | (((colour >> 1) & 1) << (7 - c)));
    }
    // at() throws std::out_of_range if the tile would run past the end of the block.
    block.at(offset + 2 * r) = low;
    block.at(offset + 2 * r + 1) = high;
  }
}

// Writes a picture whose width and height are multiples of 8 as consecutive tiles, row of tiles
// by row of tiles, starting at `first`.
template <typename Offset>
void put_picture(std::vector<std::uint8_t>& block, Offset offset, std::uint8_t first, Rows rows,
                 bool background) {
  // The width is read from the first row, so every row must be that wide. The integer divisions
  // drop any leftover columns or rows that do not fill a whole tile. Example: a 32 x 24 picture
  // gives four tiles across and three down, twelve tiles numbered first..first+11.
  const std::size_t across = rows.front().size() / 8;
  std::uint8_t tile = first;
  for (std::size_t ty = 0; ty < rows.size() / 8; ++ty) {
    for (std::size_t tx = 0; tx < across; ++tx) {
      std::array<std::string_view, 8> pattern{};
      // Each substr is a view into the caller's row, not a copy, so the rows must stay alive until
      // write_tile has read them.
      for (std::size_t r = 0; r < 8; ++r) pattern[r] = rows[ty * 8 + r].substr(tx * 8, 8);
      // offset is any callable that maps a tile number to a byte offset: offset_8800, offset_8000,
      // or the lambda in put_hazard that counts up from a fixed base.
      write_tile(block, offset(tile), pattern, background);
      ++tile;
    }
  }
}

// A 16 x 16 picture made of one 8 x 8 quarter mirrored across both axes.
std::array<std::string, 16> mirrored(const std::array<std::string_view, 8>& quarter) {
  // The right half of each row is its left half reversed, and row r is copied to row 15 - r.
  // Example: the quarter row "30300000" becomes "3030000000000303" in both row 0 and row 15 when
  // it is the first row.
  std::array<std::string, 16> rows;
  for (std::size_t r = 0; r < 8; ++r) {
    std::string left(quarter[r]);
    std::string right(left.rbegin(), left.rend());
    rows[r] = left + right;
    rows[15 - r] = rows[r];
  }
  return rows;
}

// A picture twice as tall: every row drawn twice.
std::vector<std::string_view> doubled(Rows rows) {
  // The result holds views into rows, so the source must outlive it; the constexpr pictures passed
  // from kit_object_tiles do. A 16 x 16 picture comes back as 16 x 32, which put_picture writes as
  // eight tiles.
  std::vector<std::string_view> out;
  for (const std::string_view row : rows) {
    out.push_back(row);
    out.push_back(row);
  }
  return out;
}

template <typename Offset>
void put_mirrored(std::vector<std::uint8_t>& block, Offset offset, std::uint8_t first,
                  const std::array<std::string_view, 8>& quarter, bool background) {
  // rows owns the strings that views points into. Both are locals that live until put_picture has
  // returned, which covers every read.
  const std::array<std::string, 16> rows = mirrored(quarter);
  const std::vector<std::string_view> views(rows.begin(), rows.end());
  put_picture(block, offset, first, views, background);
}

// ---- Background pictures (colour 0 the sky, 3 the darkest) ----

constexpr std::array<std::string_view, 8> kGroundTopTile = {"33333333", "11111111", "11211121", "22222222",
                                                            "22122212", "22222222", "21222122", "22222222"};
// Like the ground top, the earth is colour 2. Its scattered '1' pixels are stored as colour 0
// after the swap in write_tile.
constexpr std::array<std::string_view, 8> kGroundTile = {"22222222", "22122212", "22222222", "21222122",
                                                         "22222222", "22212221", "22222222", "12222222"};
constexpr std::array<std::string_view, 8> kBrickTile = {"33333333", "11113111", "11113111", "11113111",
                                                        "33333333", "31111111", "31111111", "31111111"};
constexpr std::array<std::string_view, 8> kStoneTile = {"33333333", "32222213", "32111213", "32111213",
                                                        "32111213", "32222213", "31111113", "33333333"};
// Rows 4..7 are mostly '0', which is stored as the sky colour, so only the 3s show under the
// platform's top rows.
constexpr std::array<std::string_view, 8> kPlatformTile = {"33333333", "12121212", "21212121", "33333333",
                                                           "00300300", "00300300", "00000000", "00000000"};
// Quarters of the 16 x 16 blocks, mirrored into whole blocks.
// Blocks use no colour 1, which would show an object hidden behind them.
constexpr std::array<std::string_view, 8> kCoinBlockQuarter = {"33333333", "30000000", "30300000", "30000000",
                                                               "30000033", "30000322", "30003220", "30003200"};
constexpr std::array<std::string_view, 8> kPowerBlockQuarter = {"33333333", "30000000", "30300000", "30000000",
                                                                "30000022", "30000023", "30022223", "30023333"};
// The inside is drawn in '2' rather than '1', in keeping with the rule above, because a '1' would
// be stored as colour 0.
constexpr std::array<std::string_view, 8> kUsedBlockQuarter = {"33333333", "32222222", "32222222", "32222222",
                                                               "32222222", "32222222", "32222222", "32222222"};
constexpr std::array<std::string_view, 8> kCoinQuarter = {"00000000", "00000333", "00033222", "00322211",
                                                          "03222100", "03221000", "32210000", "32210000"};
// The cloud is drawn in '1', stored as colour 0, while its '0' corners are stored as colour 1 like
// the open sky around it.
constexpr std::array<std::string_view, 8> kCloudQuarter = {"00000000", "00000011", "00001111", "00111111",
                                                           "01111111", "11111111", "11111111", "11111111"};
// The exit: a checkered gate.
constexpr std::array<std::string_view, 8> kExitQuarter = {"33331111", "33331111", "33331111", "33331111",
                                                          "11113333", "11113333", "11113333", "11113333"};
// kit_metatiles combines the lip tiles into the pipe's top row: the left cell takes the lip's left
// end and a middle piece, the right cell a middle piece and the right end.
constexpr std::array<std::string_view, 8> kLipLeftTile = {"33333333", "31112222", "31112222", "31112222",
                                                          "31112222", "31112222", "31112222", "33333333"};
constexpr std::array<std::string_view, 8> kLipTile = {"33333333", "22222222", "22222222", "22222222",
                                                      "22222222", "22222222", "22222222", "33333333"};
constexpr std::array<std::string_view, 8> kLipRightTile = {"33333333", "22222223", "22222223", "22222223",
                                                           "22222223", "22222223", "22222223", "33333333"};
// Column 0 is sky and column 1 the outline, so the pipe's sides mirror each other: kPipeRightTile
// ends in 3 and then sky.
constexpr std::array<std::string_view, 8> kPipeLeftTile = {"03111222", "03111222", "03111222", "03111222",
                                                           "03111222", "03111222", "03111222", "03111222"};
constexpr std::array<std::string_view, 8> kPipeTile = {"22222222", "22222222", "22222222", "22222222",
                                                       "22222222", "22222222", "22222222", "22222222"};
constexpr std::array<std::string_view, 8> kPipeRightTile = {"22222230", "22222230", "22222230", "22222230",
                                                            "22222230", "22222230", "22222230", "22222230"};
// The hazard: a row of spikes over a dark floor, 32 pixels wide, shifted by the tile animation.
constexpr std::array<std::string_view, 16> kHazardRows = {
    "00030000000300000003000000030000", "00030000000300000003000000030000", "00323000003230000032300000323000",
    "00323000003230000032300000323000", "03222300032223000322230003222300", "03222300032223000322230003222300",
    "32222230322222303222223032222230", "33333333333333333333333333333333", "23232323232323232323232323232323",
    "32323232323232323232323232323232", "23232323232323232323232323232323", "32323232323232323232323232323232",
    "23232323232323232323232323232323", "32323232323232323232323232323232", "23232323232323232323232323232323",
    "33333333333333333333333333333333"};

// Status bar glyphs: digits as 3 x 5 shapes in the middle of their tiles.
constexpr std::array<std::array<std::string_view, 5>, 10> kDigitGlyphs = {{
    {"333", "303", "303", "303", "333"},
    {"030", "330", "030", "030", "333"},
    {"333", "003", "333", "300", "333"},
    {"333", "003", "333", "003", "333"},
    {"303", "303", "333", "003", "003"},
    {"333", "300", "333", "003", "333"},
    {"333", "300", "333", "303", "333"},
    {"333", "003", "030", "030", "030"},
    {"333", "303", "333", "303", "333"},
    {"333", "303", "333", "003", "333"},
}};
// The times sign and the icons are status-bar tiles written through put_bg, so their '0' pixels
// take the sky colour, as the background digits' pixels do.
constexpr std::array<std::string_view, 8> kTimesTile = {"00000000", "00000000", "00300300", "00033000",
                                                        "00033000", "00300300", "00000000", "00000000"};
// Plain sky; also the status bar's blank cell.
constexpr std::array<std::string_view, 8> kBarTile = {"00000000", "00000000", "00000000", "00000000",
                                                      "00000000", "00000000", "00000000", "00000000"};
constexpr std::array<std::string_view, 8> kLifeIconTile = {"00333300", "03333330", "03111100", "03131100",
                                                           "00111100", "02222220", "02222220", "03300330"};
constexpr std::array<std::string_view, 8> kCoinIconTile = {"00333300", "03222230", "32211223", "32210223",
                                                           "32210223", "32211223", "03222230", "00333300"};
constexpr std::array<std::string_view, 8> kDefeatIconTile = {"00333300", "03333330", "33133133", "33333333",
                                                             "03333330", "00333300", "03300330", "33300333"};
constexpr std::array<std::string_view, 8> kClockIconTile = {"00333300", "03111130", "31113113", "31113113",
                                                            "31133113", "31111113", "03111130", "00333300"};

// Writes single 8 x 8 background tiles only; the swap of colours 0 and 1 always applies here.
void put_bg(std::vector<std::uint8_t>& block, std::uint8_t tile, const std::array<std::string_view, 8>& rows) {
  write_tile(block, offset_8800(tile), rows, true);
}

// Centres the 3 x 5 glyph in an 8 x 8 tile: glyph rows 0..4 go to tile rows 1..5 and glyph columns
// to tile columns 2..4. Example: digit 1's first glyph row "030" makes tile row 1 "00030000". The
// background flag decides whether '0' becomes the sky colour or stays transparent.
void put_digit(std::vector<std::uint8_t>& block, std::size_t offset, std::size_t d, bool background) {
  // rows owns the strings that pattern views, and both stay in scope until write_tile returns.
  std::array<std::string, 8> rows;
  std::array<std::string_view, 8> pattern{};
  for (std::size_t r = 0; r < 8; ++r) {
    rows[r] = "00000000";
    // d indexes kDigitGlyphs, so callers pass 0..9.
    if (r >= 1 && r <= 5) rows[r].replace(2, 3, kDigitGlyphs[d][r - 1]);
    pattern[r] = rows[r];
  }
  write_tile(block, offset, pattern, background);
}

// The hazard's 32 x 16 rows shifted left by `shift` pixels, as four tiles (TL, TR, BL, BR of
// its left half; the right half repeats it).
void put_hazard(std::vector<std::uint8_t>& block, std::size_t offset, std::size_t shift) {
  // shift may be at most 32: substr throws std::out_of_range past the row's end, and a shift of
  // exactly 32 leaves the row unchanged. The callers here use 0, 2, 4 and 6.
  std::array<std::string, 16> rows;
  for (std::size_t r = 0; r < 16; ++r) {
    const std::string row(kHazardRows[r]);
    // Rotates the row left and wraps it around. Example: with shift 2, "00030000..." becomes
    // "030000000003...".
    rows[r] = row.substr(shift) + row.substr(0, shift);
  }
  // Only columns 0..15 are kept. The spike rows repeat every 8 pixels and the floor rows every 2,
  // so after any rotation the right half would match the left.
  const std::vector<std::string_view> left = [&] {
    std::vector<std::string_view> v;
    for (const std::string& row : rows) v.push_back(std::string_view(row).substr(0, 16));
    return v;
  }();
  // The lambda puts tiles 0..3 at offset, offset + 16, + 32 and + 48, 64 bytes in all, in the
  // order top-left, top-right, bottom-left, bottom-right. For kHazard this matches offset_8800
  // only because tiles 0x20..0x23 sit at consecutive offsets there.
  put_picture(block, [offset](std::uint8_t tile) { return offset + 16u * tile; }, 0, left, true);
}

// The four tiles are listed as top-left, top-right, bottom-left, bottom-right.
level_docs::Metatile meta(std::uint8_t tl, std::uint8_t tr, std::uint8_t bl, std::uint8_t br) {
  return level_docs::Metatile{{tl, tr, bl, br}};
}
// Reads four consecutive tiles in the same order that put_picture writes a 16 x 16 picture.
level_docs::Metatile quad(std::uint8_t first) {
  return meta(first, static_cast<std::uint8_t>(first + 1), static_cast<std::uint8_t>(first + 2),
              static_cast<std::uint8_t>(first + 3));
}

// ---- Object pictures (colour 0 transparent); unflipped pictures face left ----

constexpr std::array<std::string_view, 16> kSmallStandRows = {
    "0000033333000000", "0000333333330000", "0000311111000000", "0000311311000000",
    "0000311111100000", "0000031111000000", "0000222222200000", "0002222222220000",
    "0012222222221000", "0012222222221000", "0000222222200000", "0000333033300000",
    "0000333033300000", "0000333033300000", "0003330003330000", "0003330003330000"};
// The walking poses match the standing one in rows 0..7 and differ only from row 8 down, in the
// arms and legs.
constexpr std::array<std::string_view, 16> kSmallWalk1Rows = {
    "0000033333000000", "0000333333330000", "0000311111000000", "0000311311000000",
    "0000311111100000", "0000031111000000", "0000222222200000", "0002222222220000",
    "0012222222222100", "0102222222220010", "0000222222200000", "0003330003330000",
    "0033300000333000", "0333000000033300", "3330000000003330", "3300000000000330"};
constexpr std::array<std::string_view, 16> kSmallWalk2Rows = {
    "0000033333000000", "0000333333330000", "0000311111000000", "0000311311000000",
    "0000311111100000", "0000031111000000", "0000222222200000", "0002222222220000",
    "0001222222221000", "0001222222221000", "0000222222200000", "0000033333000000",
    "0000033333000000", "0000003330000000", "0000033333000000", "0000333333300000"};
constexpr std::array<std::string_view, 16> kSmallJumpRows = {
    "0100033333000010", "0100333333330010", "0120311111000210", "0120311311000210",
    "0122311111102210", "0012231111022100", "0001222222221000", "0000222222220000",
    "0000222222200000", "0000222222200000", "0000222222200000", "0003330003330000",
    "0033300000333000", "0333000000000000", "0330000000000000", "0000000000000000"};
// kit_objects uses only the small picture of this pose, for player frame 0x6B; no large version is
// written.
constexpr std::array<std::string_view, 16> kSmallDeadRows = {
    "0000333333330000", "0003333333333000", "0003111111113000", "0003313113133000",
    "0003131111313000", "0003313113133000", "0000311111130000", "0000031331300000",
    "0100222222220010", "0122222222222210", "0002222222222000", "0000222222220000",
    "0000333003330000", "0000333003330000", "0003330000333000", "0003330000333000"};
// A round walker on two feet.
constexpr std::array<std::string_view, 16> kWalkerARows = {
    "0000003333000000", "0000332222330000", "0003222222223000", "0032222222222300",
    "0321133222222230", "0321313222222230", "3221133222222223", "3222222222222223",
    "3222222222222223", "0322222222222230", "0033333333333300", "0000311111130000",
    "0000311111130000", "0003331111333000", "0033333003333300", "0033333003333300"};
// kWalkerBRows and kWalkerCRows match kWalkerARows in rows 0..12, so the walk cycle changes only
// the feet.
constexpr std::array<std::string_view, 16> kWalkerBRows = {
    "0000003333000000", "0000332222330000", "0003222222223000", "0032222222222300",
    "0321133222222230", "0321313222222230", "3221133222222223", "3222222222222223",
    "3222222222222223", "0322222222222230", "0033333333333300", "0000311111130000",
    "0000311111130000", "0033311111133000", "0333330000333300", "0333300000033330"};
constexpr std::array<std::string_view, 16> kWalkerCRows = {
    "0000003333000000", "0000332222330000", "0003222222223000", "0032222222222300",
    "0321133222222230", "0321313222222230", "3221133222222223", "3222222222222223",
    "3222222222222223", "0322222222222230", "0033333333333300", "0000311111130000",
    "0000311111130000", "0000033113330000", "0000333303333000", "0003333000333300"};
// A squat hopper, crouched and stretched.
constexpr std::array<std::string_view, 16> kHopperLowRows = {
    "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
    "0033300000333000", "0311130003111300", "0313130003131300", "0311133333111300",
    "0322222222222300", "3222222222222230", "3221111111112230", "3222222222222230",
    "0322222222222300", "0033333333333000", "0333300000333300", "3333300000333330"};
// kHopperLowRows leaves its top four rows empty, so the crouched body sits lower in the same 16 x
// 16 frame while the feet stay on the bottom edge.
constexpr std::array<std::string_view, 16> kHopperHighRows = {
    "0033300000333000", "0311130003111300", "0313130003131300", "0311133333111300",
    "0322222222222300", "0322222222222300", "3221111111112230", "3222222222222230",
    "0322222222222300", "0033333333333000", "0003300000330000", "0003300000330000",
    "0003300000330000", "0033300000333000", "0333000000033300", "0330000000003300"};
// A bat, wings up and wings down.
constexpr std::array<std::string_view, 16> kFlierUpRows = {
    "3000000000000003", "3300000000000033", "3230000000000323", "3223000330003223",
    "3222303333032223", "3222233113322223", "0322231331322230", "0032223333222300",
    "0003223333223000", "0000333333330000", "0000033333300000", "0000003333000000",
    "0000000330000000", "0000000000000000", "0000000000000000", "0000000000000000"};
constexpr std::array<std::string_view, 16> kFlierDownRows = {
    "0000000000000000", "0000000000000000", "0000000000000000", "0000000330000000",
    "0000003333000000", "0000033113300000", "0000031331300000", "0000333333330000",
    "0003223333223000", "0032223333222300", "0322233333322230", "3222330330332223",
    "3223300000033223", "3230000000000323", "3300000000000033", "3000000000000003"};
// A beetle in its shell.
constexpr std::array<std::string_view, 16> kBeetleARows = {
    "0000000000000000", "0000000000000000", "0000003333300000", "0000332121233000",
    "0003212121212300", "0032121212121230", "0321212121212123", "3311212121212123",
    "3131212121212123", "3311333333333333", "0333111111111130", "0003333333333300",
    "0000300300300300", "0003003003003000", "0030030030030000", "0000000000000000"};
// The two beetle pictures differ only in the legs, rows 12..14, so toggling between them animates
// the legs under a still shell.
constexpr std::array<std::string_view, 16> kBeetleBRows = {
    "0000000000000000", "0000000000000000", "0000003333300000", "0000332121233000",
    "0003212121212300", "0032121212121230", "0321212121212123", "3311212121212123",
    "3131212121212123", "3311333333333333", "0333111111111130", "0003333333333300",
    "0003003003003000", "0000300300300300", "0000030030030030", "0000000000000000"};
// Anything else: a plain ghost-like blob.
constexpr std::array<std::string_view, 16> kBlobRows = {
    "0000033333300000", "0003322222233000", "0032222222222300", "0322222222222230",
    "0321132221132230", "3221332223312223", "3222222222222223", "3222222222222223",
    "3222233333322223", "3222222222222223", "3222222222222223", "3222222222222223",
    "3222222222222223", "3223222332223223", "0330322332230330", "0000033003300000"};
// The power-ups: a round fruit with a leaf, and a flame.
constexpr std::array<std::string_view, 16> kGrowItemRows = {
    "0000000033300000", "0000000322230000", "0000003223300000", "0000033333000000",
    "0003311111330000", "0031111111113000", "0311211111111300", "0312111111111300",
    "3121111111111130", "3111111111111130", "3111111111111130", "3111111111111130",
    "0311111111111300", "0311111111111300", "0031111111113000", "0003333333330000"};
// Objects are not swapped, so the '0' pixels inside the flame stay colour 0, the transparent
// colour, and the scenery shows through its middle.
constexpr std::array<std::string_view, 16> kFireItemRows = {
    "0000000300000000", "0000003300000000", "0000032300003000", "0000322300033000",
    "0003222230322300", "0032221223222300", "0032211122223000", "0322211112222300",
    "0322111111222300", "3221111111122230", "3221111001122230", "3221110000112230",
    "0322110000112300", "0322111001122300", "0032211111223000", "0003333333330000"};

// This object version of the used block uses '1', because object pictures keep their colours.
// put_mirrored turns it into the 16 x 16 bumped block at kBumpedBlock.
constexpr std::array<std::string_view, 8> kUsedQuarterSprite = {"33333333", "32222222", "32111111", "32111111",
                                                                "32111111", "32111111", "32111111", "32111111"};
// At 8 x 16, put_picture writes the coin as two tiles, the top at kCoinWide and the bottom at
// kCoinWide + 1; player_frames places them 8 pixels apart vertically.
constexpr std::array<std::string_view, 16> kCoinWideRows = {
    "00333300", "03222230", "32211223", "32122123", "32122123", "32122123", "32122123", "32122123",
    "32122123", "32122123", "32122123", "32122123", "32122123", "32211223", "03222230", "00333300"};
constexpr std::array<std::string_view, 16> kCoinThinRows = {
    "00033000", "00322300", "00322300", "00312300", "00312300", "00312300", "00312300", "00312300",
    "00312300", "00312300", "00312300", "00312300", "00312300", "00322300", "00322300", "00033000"};
constexpr std::array<std::string_view, 8> kDebrisTile = {"00000000", "03333000", "31111300", "31111130",
                                                         "31111130", "03111300", "00333000", "00000000"};
constexpr std::array<std::string_view, 8> kFireballTile = {"00033000", "00322300", "03211230", "32111123",
                                                           "32111123", "03211230", "00322300", "00033000"};
// The boss: a horned lump with big eyes and a wide mouth, and the same pressed flat.
constexpr std::array<std::string_view, 24> kBossOpenRows = {
    "00300000000000000000000000000300", "03230000000000000000000000003230",
    "03223000000333333333300000032230", "00322303333222222222233330322300",
    "00032233222222222222222233223000", "00003322222222222222222222330000",
    "00003222233332222222333322223000", "00032222311113222223111132222300",
    "00032222311333222223113332222300", "00322222311333222223113332222230",
    "00322222233332222222333322222230", "03222222222222222222222222222223",
    "03222222233333333333333222222223", "32222222331313131313131322222223",
    "32222222311111111111111322222223", "32222222311111111111111322222223",
    "32222222331313131313131322222223", "32222222233333333333333222222223",
    "32222222222222222222222222222223", "03222222222222222222222222222230",
    "03322222222222222222222222222330", "00333223333333333333333332233300",
    "00033333300000000000000033333000", "00333333330000000000000333333300"};
// At 32 x 24, each boss picture is written as twelve tiles, four across and three down, from its
// first tile.
constexpr std::array<std::string_view, 24> kBossShutRows = {
    "00300000000000000000000000000300", "03230000000000000000000000003230",
    "03223000000333333333300000032230", "00322303333222222222233330322300",
    "00032233222222222222222233223000", "00003322222222222222222222330000",
    "00003222233332222222333322223000", "00032222311113222223111132222300",
    "00032222311333222223113332222300", "00322222311333222223113332222230",
    "00322222233332222222333322222230", "03222222222222222222222222222223",
    "03222222222222222222222222222223", "32222222222222222222222222222223",
    "32222222233333333333333222222223", "32222222313131313131313222222223",
    "32222222233333333333333222222223", "32222222222222222222222222222223",
    "32222222222222222222222222222223", "03222222222222222222222222222230",
    "03322222222222222222222222222330", "00333223333333333333333332233300",
    "00033333300000000000000033333000", "00333333330000000000000333333300"};
// The top eight rows are empty, so the flattened boss keeps the same twelve-tile frame and rows
// 21..23 match the other boss pictures.
constexpr std::array<std::string_view, 24> kBossHurtRows = {
    "00000000000000000000000000000000", "00000000000000000000000000000000",
    "00000000000000000000000000000000", "00000000000000000000000000000000",
    "00000000000000000000000000000000", "00000000000000000000000000000000",
    "00000000000000000000000000000000", "00000000000000000000000000000000",
    "03000000000333333333300000000030", "32300003333222222222233330000323",
    "03233332222222222222222223333230", "00322222222222222222222222222300",
    "03222223222223222223222223222230", "32222222322232222222322232222223",
    "32222222232322222222232322222223", "32222222223222222222223222222223",
    "32222222232322222222232322222223", "32222222322232222222322232222223",
    "32222222222222233332222222222223", "03222222222222311113222222222230",
    "03322222222222233332222222222330", "00333223333333333333333332233300",
    "00033333300000000000000033333000", "00333333330000000000000333333300"};
// The final boss: a crowned king in a cape, and the same with the crown knocked askew.
constexpr std::array<std::string_view, 32> kKingStandRows = {
    "00000000003000030000000030000000", "00000000032300323000000323000000",
    "00000000032233223333333223000000", "00000000032222222222222223000000",
    "00000000033333333333333333000000", "00000000003222222222222230000000",
    "00000000032113322222233112300000", "00000000032113322222233112300000",
    "00000000032222222222222222300000", "00000000032222333333332222300000",
    "00000000003222211111122223000000", "00000000000333222222223330000000",
    "00000000333333333333333333330000", "00000003222211311111131122223000",
    "00000032222111311111131112222300", "00000322221111311111131111222230",
    "00003222211111333333331111122223", "00003222111111311111131111112223",
    "00003222111111311111131111112223", "00003222111111333333331111112223",
    "00003223331111311111131111333223", "00003223113111311111131113113223",
    "00003223113111311111131113113223", "00000323331111311111131111333230",
    "00000032221111333333331111222300", "00000032222111111111111112222300",
    "00000003222222222222222222223000", "00000000333322333223332233330000",
    "00000000000322300000322300000000", "00000000000322300000322300000000",
    "00000000003333330003333330000000", "00000000033333333033333333000000"};
// Rows 10..31 match kKingStandRows, so only the crown and face in rows 0..9 differ. Each king
// picture is 32 x 32, sixteen tiles.
constexpr std::array<std::string_view, 32> kKingHurtRows = {
    "00000000000000000000000000000000", "00000000000000000000003000000000",
    "00000000000000000003032300000000", "00000000000000003303322230000000",
    "00000000000000032233222230000000", "00000000003333332222222330000000",
    "00000000032222223333333000000000", "00000000321333322223331230000000",
    "00000000322222222222222230000000", "00000000322223333333322230000000",
    "00000000003222211111122223000000", "00000000000333222222223330000000",
    "00000000333333333333333333330000", "00000003222211311111131122223000",
    "00000032222111311111131112222300", "00000322221111311111131111222230",
    "00003222211111333333331111122223", "00003222111111311111131111112223",
    "00003222111111311111131111112223", "00003222111111333333331111112223",
    "00003223331111311111131111333223", "00003223113111311111131113113223",
    "00003223113111311111131113113223", "00000323331111311111131111333230",
    "00000032221111333333331111222300", "00000032222111111111111112222300",
    "00000003222222222222222222223000", "00000000333322333223332233330000",
    "00000000000322300000322300000000", "00000000000322300000322300000000",
    "00000000003333330003333330000000", "00000000033333333033333333000000"};
// A single tile. player_frames draws it four times for the shield and once beside a marker digit.
constexpr std::array<std::string_view, 8> kRingTile = {"00333300", "03000030", "30000003", "30000003",
                                                       "30000003", "30000003", "03000030", "00333300"};

// N sets the height and the strings set the width, so one template covers the 16 x 16, 8 x 16, 32
// x 24 and 32 x 32 pictures.
template <std::size_t N>
void put_object(std::vector<std::uint8_t>& block, std::uint8_t first, const std::array<std::string_view, N>& rows) {
  put_picture(block, offset_8000, first, rows, false);
}

// For single 8 x 8 object tiles, with no colour swap.
void put_object_tile(std::vector<std::uint8_t>& block, std::uint8_t tile, const std::array<std::string_view, 8>& rows) {
  write_tile(block, offset_8000(tile), rows, false);
}

}  // namespace

level_docs::MetatileTable kit_metatiles() {
  namespace c = kit_cells;
  level_docs::MetatileTable table;
  // Every cell id that is not set below draws four sky tiles.
  table.metatiles.assign(128, meta(bg::kSky, bg::kSky, bg::kSky, bg::kSky));
  auto& m = table.metatiles;
  m[c::kBrick] = meta(bg::kBrick, bg::kBrick, bg::kBrick, bg::kBrick);
  m[c::kCoinBlock] = quad(bg::kCoinBlock);
  m[c::kPowerBlock] = quad(bg::kPowerBlock);
  // Cell id 0x03 draws exactly like a brick.
  m[0x03] = m[c::kBrick];
  m[c::kUsedBlock] = quad(bg::kUsedBlock);
  // The top half is the ground's top tile and the bottom half plain ground, so one cell shows the
  // ground's surface line.
  m[c::kGroundTop] = meta(bg::kGroundTop, bg::kGroundTop, bg::kGround, bg::kGround);
  m[c::kGround] = meta(bg::kGround, bg::kGround, bg::kGround, bg::kGround);
  m[c::kStone] = meta(bg::kStone, bg::kStone, bg::kStone, bg::kStone);
  // The two pipe-top cells give the lip across the pipe's width over the upper part of its body;
  // the two cells below repeat the body.
  m[c::kPipeTopLeft] = meta(bg::kLipLeft, bg::kLip, bg::kPipeLeft, bg::kPipe);
  m[c::kPipeTopRight] = meta(bg::kLip, bg::kLipRight, bg::kPipe, bg::kPipeRight);
  m[c::kPipeLeft] = meta(bg::kPipeLeft, bg::kPipe, bg::kPipeLeft, bg::kPipe);
  m[c::kPipeRight] = meta(bg::kPipe, bg::kPipeRight, bg::kPipe, bg::kPipeRight);
  // Only the top half is platform; the bottom two tiles are sky.
  m[c::kPlatform] = meta(bg::kPlatform, bg::kPlatform, bg::kSky, bg::kSky);
  m[c::kCoin] = quad(bg::kCoin);
  // The coin, exit and hazard each fill two consecutive cell ids with the same four tiles, so both
  // ids look the same.
  m[c::kCoin + 1] = quad(bg::kCoin);
  m[c::kExit] = quad(bg::kExit);
  m[c::kExit + 1] = quad(bg::kExit);
  m[c::kHazard] = quad(bg::kHazard);
  m[c::kHazard + 1] = quad(bg::kHazard);
  m[c::kCloud] = quad(bg::kCloud);
  return table;
}

assets::Bytes kit_background_tiles() {
  // An all-zero tile is colour 0 on every pixel, not the sky, which is stored as colour 1. So the
  // sky tile is written from an all-'0' picture, each row becoming low 0xFF and high 0x00. Tiles
  // never written stay colour 0.
  assets::Bytes block(4096, 0);
  put_bg(block, bg::kSky, kBarTile);
  put_bg(block, bg::kGroundTop, kGroundTopTile);
  put_bg(block, bg::kGround, kGroundTile);
  put_bg(block, bg::kBrick, kBrickTile);
  put_bg(block, bg::kStone, kStoneTile);
  put_bg(block, bg::kPlatform, kPlatformTile);
  put_bg(block, bg::kLipLeft, kLipLeftTile);
  put_bg(block, bg::kLip, kLipTile);
  put_bg(block, bg::kLipRight, kLipRightTile);
  put_bg(block, bg::kPipeLeft, kPipeLeftTile);
  put_bg(block, bg::kPipe, kPipeTile);
  put_bg(block, bg::kPipeRight, kPipeRightTile);
  // Each mirrored block takes four tiles, first..first+3.
  put_mirrored(block, offset_8800, bg::kCoinBlock, kCoinBlockQuarter, true);
  put_mirrored(block, offset_8800, bg::kPowerBlock, kPowerBlockQuarter, true);
  put_mirrored(block, offset_8800, bg::kUsedBlock, kUsedBlockQuarter, true);
  put_mirrored(block, offset_8800, bg::kCoin, kCoinQuarter, true);
  put_mirrored(block, offset_8800, bg::kCloud, kCloudQuarter, true);
  // The exit's four tiles are one checker each.
  for (std::uint8_t t = 0; t < 4; ++t) {
    put_bg(block, static_cast<std::uint8_t>(bg::kExit + t), kExitQuarter);
  }
  // Phase 0, unshifted, goes to offset 0x800 + 0x200 = 0xA00, tiles 0x20..0x23.
  put_hazard(block, offset_8800(bg::kHazard), 0);
  // The digits 0x80..0x89 land at offsets 0x00..0x90 in the block's first half.
  for (std::size_t d = 0; d < 10; ++d) {
    put_digit(block, offset_8800(static_cast<std::uint8_t>(bg::kDigit0 + d)), d, true);
  }
  put_bg(block, bg::kTimes, kTimesTile);
  // kBar is written from the same all-'0' picture as kSky, so the status bar's blank cell looks
  // like sky.
  put_bg(block, bg::kBar, kBarTile);
  put_bg(block, bg::kLifeIcon, kLifeIconTile);
  put_bg(block, bg::kCoinIcon, kCoinIconTile);
  put_bg(block, bg::kDefeatIcon, kDefeatIconTile);
  put_bg(block, bg::kClockIcon, kClockIconTile);
  return block;
}

assets::Bytes kit_object_tiles() {
  namespace s = kit_sprites;
  // Object tiles use offset_8000 and no colour swap, so '0' stays colour 0, the transparent
  // colour.
  assets::Bytes block(4096, 0);
  put_object(block, s::kSmallStand, kSmallStandRows);
  put_object(block, s::kSmallWalk1, kSmallWalk1Rows);
  put_object(block, s::kSmallWalk2, kSmallWalk2Rows);
  put_object(block, s::kSmallJump, kSmallJumpRows);
  put_object(block, s::kSmallDead, kSmallDeadRows);
  // Each large pose is its small picture with every row doubled, 16 x 32, written as eight tiles:
  // two across, four down.
  put_picture(block, offset_8000, s::kLargeStand, doubled(kSmallStandRows), false);
  put_picture(block, offset_8000, s::kLargeWalk1, doubled(kSmallWalk1Rows), false);
  put_picture(block, offset_8000, s::kLargeWalk2, doubled(kSmallWalk2Rows), false);
  put_picture(block, offset_8000, s::kLargeJump, doubled(kSmallJumpRows), false);
  put_object(block, s::kWalkerA, kWalkerARows);
  put_object(block, s::kWalkerB, kWalkerBRows);
  put_object(block, s::kWalkerC, kWalkerCRows);
  put_object(block, s::kHopperLow, kHopperLowRows);
  put_object(block, s::kHopperHigh, kHopperHighRows);
  put_object(block, s::kFlierUp, kFlierUpRows);
  put_object(block, s::kFlierDown, kFlierDownRows);
  put_object(block, s::kBeetleA, kBeetleARows);
  put_object(block, s::kBeetleB, kBeetleBRows);
  put_object(block, s::kBlob, kBlobRows);
  put_object(block, s::kGrowItem, kGrowItemRows);
  put_object(block, s::kFireItem, kFireItemRows);
  // The bumped block is mirrored from one quarter into four tiles from kBumpedBlock.
  put_mirrored(block, offset_8000, s::kBumpedBlock, kUsedQuarterSprite, false);
  put_object(block, s::kCoinWide, kCoinWideRows);
  put_object(block, s::kCoinThin, kCoinThinRows);
  put_object_tile(block, s::kDebris, kDebrisTile);
  put_object_tile(block, s::kFireball, kFireballTile);
  put_object_tile(block, s::kRing, kRingTile);
  // The bosses take twelve tiles each and the kings sixteen. The kit_sprites numbers must leave
  // that many tiles free, because any later write to the same tiles replaces these bytes.
  put_object(block, s::kBossOpen, kBossOpenRows);
  put_object(block, s::kBossShut, kBossShutRows);
  put_object(block, s::kBossHurt, kBossHurtRows);
  put_object(block, s::kKingStand, kKingStandRows);
  put_object(block, s::kKingHurt, kKingHurtRows);
  // Unlike the status-bar digits, these keep '0' as colour 0, so only the glyph shows.
  // player_frames uses kMarkerDigit0 + 1.
  for (std::size_t d = 0; d < 10; ++d) {
    put_digit(block, offset_8000(static_cast<std::uint8_t>(s::kMarkerDigit0 + d)), d, false);
  }
  return block;
}

assets::Bytes kit_tile_animation() {
  // Four rows of 256 bytes. Each row holds four phases of 64 bytes, which are the hazard's four
  // tiles.
  assets::Bytes rows(4 * 256, 0);
  // All four rows are written the same way, so they are identical.
  for (std::size_t row = 0; row < 4; ++row) {
    // The shifts are 0, 2, 4 and 6. The spike rows repeat every 8 pixels, so a shift of 8 would
    // match phase 0 and the four phases make one full cycle. The floor repeats every 2 pixels, so
    // even shifts leave it as it is and only the spikes move.
    for (std::size_t phase = 0; phase < 4; ++phase) {
      // Example: row 2, phase 3 starts at 2 * 256 + 3 * 64 = 704 and is shifted 6 pixels.
      put_hazard(rows, row * 256 + phase * 64, 2 * phase);
    }
  }
  return rows;
}

level_docs::HudStrip kit_hud_strip() {
  level_docs::HudStrip hud;
  const std::uint8_t d = bg::kDigit0;
  // Twenty cells in four groups: the life icon, a times sign and two digits; the coin icon, a
  // times sign and three digits; the defeat icon, a times sign and two digits; the clock and three
  // digits, with no times sign. Each digit slot starts as kDigit0.
  hud.template_tiles = {bg::kLifeIcon,   bg::kTimes, d, d,       bg::kBar,       bg::kCoinIcon, bg::kTimes,
                        d,               d,          d, bg::kBar, bg::kDefeatIcon, bg::kTimes,    d,
                        d,               bg::kBar,   bg::kClockIcon, d, d, d};
  hud.window_x = 7;
  hud.window_y = 136;
  // Lists each template index that holds kDigit0: 2-3, 7-9, 13-14 and 17-19. It must be changed
  // together with template_tiles.
  hud.digit_columns = {2, 3, 7, 8, 9, 13, 14, 17, 18, 19};
  return hud;
}

}  // namespace orv2::test

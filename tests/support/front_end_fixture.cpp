/*
 * Builds the title and file-select screens for front-end tests. Tiles are written as eight strings
 * of colour digits, packed into two-plane bytes by tile_from_rows, and copied into a VRAM image.
 * Both screens get an identical VRAM from screen_vram and differ only in their tile maps.
 * front_end_screen_assets passes the raw files through FrontEndAssets::create. A fixed sprite bank
 * and helpers for laying out demo tapes complete the inputs.
 */
#include "tests/support/front_end_fixture.hpp"

#include <algorithm>

namespace orv2::test {
namespace {

namespace t = screen_tiles;
namespace s = sprite_tiles;

using Rows = std::array<const char*, 8>;

// Each string is one tile row with one character per pixel, '0' to '3' being the colour index. The
// patterns are distinct, so a tile drawn from the wrong id shows.
constexpr Rows kBrickRows{"33333333", "10001000", "10001000", "33333333", "00100010", "00100010", "33333333",
                          "10001000"};
constexpr Rows kDotsRows{"00000000", "02000200", "00000000", "00200022", "00000000", "02000200", "00000000",
                         "00200020"};
constexpr Rows kSolidRows{"33333333", "33333333", "33333333", "33333333", "33333333", "33333333", "33333333",
                          "33333333"};
constexpr Rows kStripesRows{"11111111", "00000000", "22222222", "00000000", "33333333", "00000000", "11111111",
                            "00000000"};
constexpr Rows kGroundRows{"33333333", "32323232", "22222222", "21212121", "11111111", "10101010", "00000000",
                           "12121212"};
constexpr Rows kSignRows{"03333330", "30000003", "30222203", "30000003", "30222203", "30000003", "03333330",
                         "00033000"};
constexpr Rows kPipeRows{"13322331", "13322331", "13322331", "13322331", "13322331", "13322331", "13322331",
                         "13322331"};
constexpr Rows kBlockRows{"33333333", "31111113", "31333313", "31300313", "31300313", "31333313", "31111113",
                          "33333333"};

// The sprite figures are kept visually distinct from one another and from the background tiles.
constexpr Rows kFigureRows{"00333300", "03111130", "31211213", "31111113", "03122130", "00311300", "03333330",
                           "33000033"};
constexpr Rows kEasyFigureRows{"00222200", "02111120", "21311312", "21111112", "02133120", "00211200", "02222220",
                               "22000022"};
constexpr Rows kEraseFigureRows{"30000003", "03000030", "00300300", "00033000", "00033000", "00300300",
                                "03000030", "30000003"};
constexpr Rows kBlockFigureRows{"00033000", "00322300", "03222230", "32222223", "32222223", "03222230",
                                "00322300", "00033000"};
constexpr Rows kPuffRows{"00200200", "02022020", "20000002", "02000020", "02000020", "20000002", "02022020",
                         "00200200"};
constexpr Rows kEasySignRows{"33333333", "30000003", "30111103", "30100003", "30111003", "30100003", "30111103",
                             "33333333"};

// Digits 0..9 as 3 x 5 glyphs in colour 3.
constexpr std::array<Rows, 10> kDigitRows{{
    {"00000000", "00333000", "00303000", "00303000", "00303000", "00333000", "00000000", "00000000"},
    {"00000000", "00030000", "00330000", "00030000", "00030000", "00333000", "00000000", "00000000"},
    {"00000000", "00333000", "00003000", "00333000", "00300000", "00333000", "00000000", "00000000"},
    {"00000000", "00333000", "00003000", "00033000", "00003000", "00333000", "00000000", "00000000"},
    {"00000000", "00303000", "00303000", "00333000", "00003000", "00003000", "00000000", "00000000"},
    {"00000000", "00333000", "00300000", "00333000", "00003000", "00333000", "00000000", "00000000"},
    {"00000000", "00333000", "00300000", "00333000", "00303000", "00333000", "00000000", "00000000"},
    {"00000000", "00333000", "00003000", "00030000", "00030000", "00030000", "00000000", "00000000"},
    {"00000000", "00333000", "00303000", "00333000", "00303000", "00333000", "00000000", "00000000"},
    {"00000000", "00333000", "00303000", "00333000", "00003000", "00333000", "00000000", "00000000"},
}};

// Offset of a background tile id in signed addressing (ids below 128 at 0x9000).
std::size_t background_offset(std::uint8_t id) {
  // Ids below 0x80 go to 0x1000 + id * 16 (id 0x05 gives 0x1050); other ids go to id * 16 (0x90
  // gives 0x900). The two halves fill the disjoint ranges 0x800 to 0xFFF and 0x1000 to 0x17FF.
  return id < 0x80 ? 0x1000 + std::size_t{id} * 16 : std::size_t{id} * 16;
}

void put_tile(assets::Bytes& vram, std::size_t offset, const Rows& rows) {
  // Overwrites the 16 bytes at `offset`.
  const auto tile = tile_from_rows(rows);
  std::copy(tile.begin(), tile.end(), vram.begin() + static_cast<std::ptrdiff_t>(offset));
}

assets::Bytes screen_vram() {
  assets::Bytes vram(front_end::FrontEndAssets::kVramBytes, 0);
  const std::array<std::pair<std::uint8_t, const Rows*>, 8> background{{{t::kBrick, &kBrickRows},
                                                                       {t::kDots, &kDotsRows},
                                                                       {t::kSolid, &kSolidRows},
                                                                       {t::kStripes, &kStripesRows},
                                                                       {t::kGround, &kGroundRows},
                                                                       {t::kSign, &kSignRows},
                                                                       {t::kPipe, &kPipeRows},
                                                                       {t::kBlock, &kBlockRows}}};
  // Background tiles use the signed offsets above, while digits and sprites below use plain id *
  // 16; digit d sits at id kDigits + d.
  for (const auto& [id, rows] : background) put_tile(vram, background_offset(id), *rows);
  for (std::uint8_t d = 0; d < 10; ++d) put_tile(vram, (s::kDigits + d) * 16u, kDigitRows[d]);
  const std::array<std::pair<std::uint8_t, const Rows*>, 6> sprites{{{s::kFigure, &kFigureRows},
                                                                    {s::kEasyFigure, &kEasyFigureRows},
                                                                    {s::kEraseFigure, &kEraseFigureRows},
                                                                    {s::kBlockFigure, &kBlockFigureRows},
                                                                    {s::kPuff, &kPuffRows},
                                                                    {s::kEasySign, &kEasySignRows}}};
  for (const auto& [id, rows] : sprites) put_tile(vram, std::size_t{id} * 16u, *rows);
  return vram;
}

void set_cell(assets::Bytes& map, int column, int row, std::uint8_t id) {
  // Row-major with 32 cells a row, so column 20 of row 0 is byte 20.
  map[static_cast<std::size_t>(row * 32 + column)] = id;
}

// The title: a brick-and-dots top row, a striped and solid logo, the ground on row 17.
assets::Bytes title_tilemap() {
  assets::Bytes map(front_end::FrontEndAssets::kTilemapBytes, t::kBlank);
  for (int column = 0; column < 20; ++column) {
    set_cell(map, column, 0, column % 2 == 0 ? t::kBrick : t::kDots);
    set_cell(map, column, 17, t::kGround);
  }
  for (int column = 4; column < 16; ++column) {
    set_cell(map, column, 5, t::kStripes);
    // Every third column of row 6 is solid: columns 6, 9, 12 and 15 within the logo's columns 4 to
    // 15.
    set_cell(map, column, 6, column % 3 == 0 ? t::kSolid : t::kStripes);
    set_cell(map, column, 7, t::kStripes);
  }
  set_cell(map, 20, 0, t::kSolid);  // outside the 20 visible columns: only a scroll shows it
  return map;
}

// The file select: brick and dots on top with a sign at columns 6 and 7, pipes at the three
// slot entrances, the block above x 136, the ground on row 17 with stripes at columns 10, 11.
assets::Bytes file_select_tilemap() {
  assets::Bytes map(front_end::FrontEndAssets::kTilemapBytes, t::kBlank);
  for (int column = 0; column < 20; ++column) {
    set_cell(map, column, 0, column % 2 == 0 ? t::kBrick : t::kDots);
    set_cell(map, column, 17, t::kGround);
  }
  set_cell(map, 6, 0, t::kSign);
  set_cell(map, 7, 0, t::kSign);
  set_cell(map, 10, 17, t::kStripes);
  set_cell(map, 11, 17, t::kStripes);
  // Each pipe is two columns wide (3-4, 7-8, 11-12) and stands on rows 14 to 16, just above the
  // ground row 17.
  for (const int column : {3, 7, 11}) {
    for (int row = 14; row < 17; ++row) {
      set_cell(map, column, row, t::kPipe);
      set_cell(map, column + 1, row, t::kPipe);
    }
  }
  set_cell(map, 16, 10, t::kBlock);
  return map;
}

}  // namespace

// Each character minus '0' is a colour. Bit 0 sets the pixel's bit in byte 2r and bit 1 sets it in
// byte 2r + 1, with column c at bit 7 - c. For example, the row "31000000" gives 0xC0 in byte 2r,
// since both 3 and 1 have bit 0, and 0x80 in byte 2r + 1.
std::array<std::uint8_t, 16> tile_from_rows(const std::array<const char*, 8>& rows) {
  std::array<std::uint8_t, 16> tile{};
  for (std::size_t r = 0; r < 8; ++r) {
    for (std::size_t c = 0; c < 8; ++c) {
      const int colour = rows[r][c] - '0';
      const auto bit = static_cast<std::uint8_t>(0x80 >> c);
      if (colour & 1) tile[2 * r] |= bit;
      if (colour & 2) tile[2 * r + 1] |= bit;
    }
  }
  return tile;
}

FrontEndFiles front_end_screens(assets::Bytes demo_tapes) {
  // The two VRAM images are built by separate calls with the same content.
  return FrontEndFiles{.title_vram = screen_vram(),
                       .title_tilemap = title_tilemap(),
                       .file_select_vram = screen_vram(),
                       .file_select_tilemap = file_select_tilemap(),
                       .demo_tapes = std::move(demo_tapes)};
}

front_end::FrontEndAssets front_end_screen_assets(assets::Bytes demo_tapes) {
  FrontEndFiles f = front_end_screens(std::move(demo_tapes));
  // The result is dereferenced without a check, so `demo_tapes` must be a blob that create
  // accepts.
  return *front_end::FrontEndAssets::create(std::move(f.title_vram), std::move(f.title_tilemap),
                                            std::move(f.file_select_vram), std::move(f.file_select_tilemap),
                                            std::move(f.demo_tapes));
}

assets::Bytes fixed_screen_sprite_bank() {
  constexpr std::size_t kLists = 242;
  constexpr std::uint16_t kBase = 0x4000;
  constexpr std::uint8_t kEnd = 0x80;
  // 242 words at console 0x4000. The bank ends up as the 484-byte table, then one shared empty
  // list, then the lists added below.
  assets::Bytes bank(2 * kLists, 0);
  // Every list first points at a lone end marker: no cells.
  const auto empty_at = static_cast<std::uint16_t>(kBase + bank.size());
  bank.push_back(kEnd);
  for (std::size_t n = 0; n < kLists; ++n) {
    bank[2 * n] = static_cast<std::uint8_t>(empty_at);
    bank[2 * n + 1] = static_cast<std::uint8_t>(empty_at >> 8);
  }
  // A two-cell list (y offset, x offset, tile, attributes) for lists first..last.
  const auto add = [&](std::size_t first, std::size_t last, std::array<std::uint8_t, 8> cells) {
    // Lists follow one another: the first added list starts at 0x41E5, and each takes 9 bytes (8
    // cell bytes and the end marker), so the next starts at 0x41EE.
    const auto at = static_cast<std::uint16_t>(kBase + bank.size());
    bank.insert(bank.end(), cells.begin(), cells.end());
    bank.push_back(kEnd);
    for (std::size_t n = first; n <= last; ++n) {
      bank[2 * n] = static_cast<std::uint8_t>(at);
      bank[2 * n + 1] = static_cast<std::uint8_t>(at >> 8);
    }
  };
  // Each range gives the same two cells to every list in it; the figures are stacked 8 apart in y,
  // while the puff and the sign sit 8 apart in x.
  add(0, 17, {0, 0, s::kFigure, 0x00, 8, 0, s::kFigure, 0x40});
  add(32, 49, {0, 0, s::kEasyFigure, 0x00, 8, 0, s::kEasyFigure, 0x40});
  add(201, 206, {0, 0, s::kEraseFigure, 0x00, 8, 0, s::kEraseFigure, 0x40});
  add(207, 210, {0, 0, s::kBlockFigure, 0x00, 8, 0, s::kBlockFigure, 0x40});
  add(211, 214, {0, 0, s::kPuff, 0x00, 0, 8, s::kPuff, 0x20});
  add(241, 241, {0, 0, s::kEasySign, 0x10, 0, 8, s::kEasySign, 0x30});
  return bank;
}

assets::Bytes demo_tape(std::span<const std::pair<std::uint8_t, std::uint8_t>> pairs) {
  assets::Bytes tape(front_end::FrontEndAssets::kDemoTapeBytes, 0);
  std::size_t at = 0;
  for (const auto& [buttons, repeat] : pairs) {
    // Pairs are written in order as buttons then repeat. Any pair that no longer fits whole is
    // dropped, and the rest of the tape stays zero.
    if (at + 2 > tape.size()) break;
    tape[at++] = buttons;
    tape[at++] = repeat;
  }
  return tape;
}

assets::Bytes demo_tapes_blob(const std::array<assets::Bytes, 4>& tapes) {
  assets::Bytes blob(front_end::FrontEndAssets::kDemoTapesBytes, 0);
  for (std::size_t n = 0; n < tapes.size(); ++n) {
    // Tapes are stored in reverse, tape n at slot 3 - n, so tape 0 is last. A longer tape is cut
    // to one slot, and a shorter one leaves zeros.
    const std::size_t at = (3 - n) * front_end::FrontEndAssets::kDemoTapeBytes;
    std::copy_n(tapes[n].begin(), std::min(tapes[n].size(), front_end::FrontEndAssets::kDemoTapeBytes),
                blob.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return blob;
}

}  // namespace orv2::test

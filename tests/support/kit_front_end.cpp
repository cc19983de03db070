#include "tests/support/kit_front_end.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/front_end/front_end_assets.hpp"
#include "tests/support/kit_art.hpp"
#include "tests/support/kit_font.hpp"

namespace orv2::test {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 144;
constexpr std::size_t kPlayerTileBytes = 2048;  // sprite tiles 0x00..0x7F

// Sprite tile numbers: 16 x 16 figures take four tiles (top-left, top-right, bottom-left,
// bottom-right).
constexpr std::uint8_t kStand = 0x00;
constexpr std::uint8_t kStep = 0x04;
constexpr std::uint8_t kBack = 0x08;
constexpr std::uint8_t kBackStep = 0x0C;
constexpr std::uint8_t kEasyStand = 0x10;
constexpr std::uint8_t kEasyStep = 0x14;
constexpr std::uint8_t kDigit0 = 0x80;     // 0x80..0x89: where the game takes the counts' digits
constexpr std::uint8_t kBigPuff = 0x8A;    // 16 x 8: left, right
constexpr std::uint8_t kSmallPuff = 0x8C;  // 16 x 8
constexpr std::uint8_t kEasySign = 0x8E;   // 32 x 16: 0x8E..0x91 over 0x92..0x95
constexpr std::uint8_t kLastSpriteTile = 0x95;

// Sprite attributes.
constexpr std::uint8_t kMirrored = 0x20;
constexpr std::uint8_t kSecondPalette = 0x10;  // colours 1, 2, 3 as dark grey, black, white

const KitPicture kCloud = {"0000000000000000", "0000111100000000", "0011111111011000", "0111111111111110",
                           "1111111111111111", "0111111111111110", "0000000000000000", "0000000000000000"};

// The figure of the easy mode: the kit's figure in white with dark eyes.
std::vector<std::string> easy_figure_picture(bool mid_step) {
  std::vector<std::string> rows = figure_picture(false, mid_step);
  for (std::string& row : rows) {
    for (char& c : row) c = c == '2' ? '1' : c == '1' ? '3' : c;
  }
  return rows;
}

// The screen's sky is colour 0 and its text colour 3 (palette 0xE4 shows colour c as shade c).
KitCanvas title_picture() {
  KitCanvas c(kWidth, kHeight, '0');
  // The name in letters of 3 x 3 dots, with a light shadow below and to the right.
  for (const auto& [text, y] :
       std::to_array<std::pair<std::string_view, int>>({{"ORVAN", 6}, {"ISLE 2", 31}})) {
    const int x = (kWidth - text_width(text, 3)) / 2;
    draw_text(c, x + 2, y + 2, text, '1', 3);
    draw_text(c, x, y, text, '3', 3);
  }
  c.draw(10, 64, kCloud);
  c.draw(132, 72, kCloud);
  // The sea, with a calm band for the prompt.
  constexpr int kSeaTop = 96;
  c.fill(0, kSeaTop, kWidth, kHeight - kSeaTop, '1');
  for (const auto& [y, phase] :
       std::to_array<std::pair<int, int>>({{101, 4}, {108, 12}, {133, 0}, {139, 8}})) {
    for (int x = phase; x < kWidth; x += 16) {
      c.fill(x + 1, y, 2, 1, '2');
      c.set(x, y + 1, '2');
      c.set(x + 3, y + 1, '2');
    }
  }
  // The island: a round hill with the castle on its top.
  constexpr int kMiddle = kWidth / 2;
  constexpr int kHillRadius = 52;
  constexpr int kShore = 99;
  constexpr int kHillHeight = 14;
  for (int x = kMiddle - kHillRadius; x < kMiddle + kHillRadius; ++x) {
    // The height of a half ellipse over the pixel's middle, in whole numbers: the largest h with
    // (h / height)^2 + (across / radius)^2 <= 1, counted in half pixels across.
    const int across = 2 * (x - kMiddle) + 1;
    int h = kHillHeight;
    while (h > 0 && 4 * h * h * kHillRadius * kHillRadius >
                        kHillHeight * kHillHeight * (4 * kHillRadius * kHillRadius - across * across)) {
      --h;
    }
    const int top = kShore - h;
    c.fill(x, top, 1, kShore - top + 1, '2');
    c.set(x, top, '3');
  }
  c.draw(kMiddle - 16, 56, castle_picture());
  const std::string_view prompt = "PRESS START";
  draw_text(c, (kWidth - text_width(prompt)) / 2, 119, prompt, '3');
  return c;
}

// The middle of slot j's entrance, in screen pixels: where the figure standing at it is.
constexpr int slot_middle(int slot) {
  return 32 + 32 * slot;
}

KitCanvas file_select_picture() {
  KitCanvas c(kWidth, kHeight, '0');
  const std::string_view heading = "CHOOSE A FILE";
  draw_text(c, (kWidth - text_width(heading)) / 2, 8, heading, '3');
  c.draw(4, 28, kCloud);
  c.draw(136, 24, kCloud);

  // The ground, its top at the line the figure stands on. Its pebbles repeat every 16 pixels,
  // so the file select's margin rule tiles the sky below the screen.
  constexpr int kGround = 120;
  c.fill(0, kGround, kWidth, 1, '3');
  c.fill(0, kGround + 1, kWidth, 3, '2');
  c.fill(0, kGround + 4, kWidth, kHeight - kGround - 4, '1');
  for (int x = 0; x < kWidth; x += 16) {
    for (const auto& [dx, dy] : std::to_array<std::pair<int, int>>({{3, 7}, {11, 10}, {6, 15}, {13, 19}})) {
      c.fill(x + dx, kGround + dy, 2, 1, '2');
    }
  }

  for (int slot = 0; slot < 3; ++slot) {
    const int mid = slot_middle(slot);
    // The board: the slot's number, and below it the place of its cleared-stage count, which
    // the game writes in black digits at (mid - 8, 72).
    c.fill(mid - 14, 50, 28, 36, '0');
    c.frame(mid - 14, 50, 28, 36, '3');
    c.frame(mid - 13, 51, 26, 34, '1');
    draw_text(c, mid - 5, 54, std::string(1, static_cast<char>('1' + slot)), '3', 2);
    // The entrance: a pipe sunk into the ground, its rim flush with the ground's top.
    c.fill(mid - 11, kGround, 22, 6, '2');
    c.frame(mid - 11, kGround, 22, 6, '3');
    c.fill(mid - 9, kGround + 1, 2, 4, '1');
    c.fill(mid - 9, kGround + 6, 18, 10, '2');
    c.fill(mid - 9, kGround + 6, 1, 10, '3');
    c.fill(mid + 8, kGround + 6, 1, 10, '3');
    c.fill(mid - 7, kGround + 6, 2, 10, '1');
  }
  const std::string_view caption = "STAGES CLEARED";
  draw_text(c, slot_middle(1) - text_width(caption) / 2, 89, caption, '3');

  // The block above the figure's spot at sprite x 136, which its head meets at the top of its
  // jump, marked with a cross; its caption above it.
  constexpr int kBlockLeft = 120;
  constexpr int kBlockTop = 64;
  c.fill(kBlockLeft, kBlockTop, 16, 16, '1');
  c.frame(kBlockLeft, kBlockTop, 16, 16, '3');
  for (int i = 3; i < 13; ++i) {
    c.set(kBlockLeft + i, kBlockTop + i, '3');
    c.set(kBlockLeft + 15 - i, kBlockTop + i, '3');
  }
  const std::string_view erase = "ERASE";
  draw_text(c, kBlockLeft + 8 - text_width(erase) / 2, 55, erase, '3');
  return c;
}

// The sprite tiles the file select draws after the picture's own: the digits, the puff and the
// easy-mode sign.
void put_file_select_sprites(assets::Bytes& vram) {
  put_digits(vram, kDigit0);
  put_picture(vram, kBigPuff,
              {"0000033000330000", "0003322332233000", "0032222222222300", "0322222222222230",
               "0322222222222230", "0032222222222300", "0003322332233000", "0000033000330000"});
  put_picture(vram, kSmallPuff,
              {"0000000000000000", "0000000330000000", "0000003223000000", "0000032222300000",
               "0000032222300000", "0000003223000000", "0000000330000000", "0000000000000000"});
  KitCanvas sign(32, 16, '1');
  sign.frame(0, 0, 32, 16, '3');
  draw_text(sign, (32 - text_width("EASY")) / 2, 4, "EASY", '3');
  put_picture(vram, kEasySign, sign.rows());
}

// A 16 x 16 figure drawn from 20 lines above its origin's y (sprite coordinates) and 8 pixels
// either side of its x: standing at y 124 it stands on screen line 120, the ground's top.
std::vector<TestSprite> figure(std::uint8_t first, bool mirrored, std::uint8_t attr = 0) {
  const auto tile = [&](int n) { return static_cast<std::uint8_t>(first + (mirrored ? n ^ 1 : n)); };
  const auto a = static_cast<std::uint8_t>(attr | (mirrored ? kMirrored : 0));
  return {{-4, -8, tile(0), a}, {-4, 0, tile(1), a}, {4, -8, tile(2), a}, {4, 0, tile(3), a}};
}

std::vector<TestSprite> strip(std::uint8_t first, std::int8_t dy, int tiles) {
  std::vector<TestSprite> cells;
  for (int i = 0; i < tiles; ++i) {
    cells.push_back({dy, static_cast<std::int8_t>(-8 + 8 * i), static_cast<std::uint8_t>(first + i), 0});
  }
  return cells;
}

}  // namespace

assets::Bytes kit_player_tiles() {
  assets::Bytes tiles(kPlayerTileBytes, 0);
  put_picture(tiles, kStand, figure_picture(false, false));
  put_picture(tiles, kStep, figure_picture(false, true));
  put_picture(tiles, kBack, figure_picture(true, false));
  put_picture(tiles, kBackStep, figure_picture(true, true));
  put_picture(tiles, kEasyStand, easy_figure_picture(false));
  put_picture(tiles, kEasyStep, easy_figure_picture(true));
  return tiles;
}

KitScreen kit_title_screen() {
  return cut_screen(title_picture(), {}, {}).value();
}

KitScreen kit_file_select_screen() {
  assets::Bytes vram = kit_player_tiles();
  vram.resize(front_end::FrontEndAssets::kVramBytes, 0);
  put_file_select_sprites(vram);
  // The background's ids 128 and up share their tile data with sprite tiles 128 and up.
  std::bitset<256> taken;
  for (std::size_t id = kDigit0; id <= kLastSpriteTile; ++id) taken.set(id);
  return cut_screen(file_select_picture(), std::move(vram), taken).value();
}

TestSpriteLists kit_file_select_sprite_lists() {
  struct Pose {
    std::uint8_t first;
    bool mirrored;
  };
  // Pose by number: standing and walking right (0..3) and left (4..7), under the block (9),
  // landing (10), dropping in and entering a slot (16), popping out (17); the rest stand.
  std::array<Pose, 18> poses;
  poses.fill({kStand, false});
  poses[1] = {kStep, false};
  poses[3] = {kStep, true};
  poses[4] = {kStand, true};
  poses[5] = {kStep, true};
  poses[6] = {kStand, true};
  poses[7] = {kStep, false};
  poses[9] = {kBack, false};
  poses[17] = {kStep, false};
  TestSpriteLists lists;
  for (std::uint8_t p = 0; p < poses.size(); ++p) {
    lists.push_back({p, figure(poses[p].first, poses[p].mirrored)});
    const bool standing = poses[p].first == kStand;
    const std::uint8_t easy = p == 9 ? kBack : standing ? kEasyStand : kEasyStep;
    lists.push_back({static_cast<std::uint8_t>(32 + p), figure(easy, poses[p].mirrored)});
  }
  // The erase mode's figure, facing right (201..203) and left (204..206), bobbing.
  for (std::uint8_t n = 0; n < 6; ++n) {
    const bool left = n >= 3;
    lists.push_back(
        {static_cast<std::uint8_t>(201 + n), figure(n % 3 == 1 ? kStep : kStand, left, kSecondPalette)});
  }
  // Hitting the block: seen from behind, looking up at it.
  lists.push_back({207, figure(kBack, false)});
  lists.push_back({208, figure(kBackStep, false)});
  lists.push_back({209, figure(kBack, false)});
  lists.push_back({210, figure(kBackStep, true)});
  // The puff over the entrance, large at first and then smaller.
  lists.push_back({211, strip(kSmallPuff, -8, 2)});
  lists.push_back({212, strip(kSmallPuff, -8, 2)});
  lists.push_back({213, strip(kSmallPuff, -8, 2)});
  lists.push_back({214, strip(kBigPuff, -8, 2)});
  // The easy-mode sign, centred on the screen under the heading.
  std::vector<TestSprite> sign;
  for (int i = 0; i < 8; ++i) {
    sign.push_back({static_cast<std::int8_t>(8 * (i / 4)), static_cast<std::int8_t>(4 + 8 * (i % 4)),
                    static_cast<std::uint8_t>(kEasySign + i), 0});
  }
  lists.push_back({241, sign});
  return lists;
}

}  // namespace orv2::test

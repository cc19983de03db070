// The kit's file select shows a player what the game draws over its picture: each slot's count
// of cleared stages in digits one can read, and the figure, the puff and the easy-mode sign in
// every state of the screen.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/front_end/file_select.hpp"
#include "core/front_end/file_select_picture.hpp"
#include "core/front_end/sprite_lists.hpp"
#include "core/save/save_image.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "tests/support/asset_kit.hpp"

namespace orv2::asset_store {
namespace {

constexpr int kWidth = 160;
constexpr std::uint8_t kWhite = 0xFF;
constexpr std::uint8_t kBlack = 0x00;

const AssetStore& kit_store() {
  static const AssetStore store = *load_assets(test::asset_kit().source(), [](std::string_view) {});
  return store;
}

// The figure standing still at sprite x `x`, the screen's drop-in over.
front_end::FileSelect standing_at(std::uint8_t x) {
  front_end::FileSelect state;
  state.state = front_end::kFileSelectStanding;
  state.x = x;
  state.y = 124;
  state.facing = front_end::kFacingRight;
  state.switch_walk = front_end::kSwitchIdle;
  return state;
}

// Three slots whose cleared-stage counts are `counts` (BCD).
save::SaveImage slots_with_counts(const std::array<std::uint8_t, 3>& counts) {
  save::SaveImage image;
  for (std::size_t j = 0; j < 3; ++j) {
    image.slots[j] = save::SaveSlot::build(0, {}, 0, 0, counts[j], 0x05, 0);
  }
  return image;
}

video::ShadeFrame picture(const front_end::FileSelect& state, const save::SaveImage& image) {
  const AssetStore& store = kit_store();
  return front_end::render_file_select(state, image, store.front_end,
                                       front_end::SpriteLists::from_bank(store.metasprites), kWidth, 144,
                                       false);
}

// The 8 x 8 pixels at screen (x, y).
std::vector<std::uint8_t> cell_at(const video::ShadeFrame& frame, int x, int y) {
  std::vector<std::uint8_t> out;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c)
      out.push_back(frame.pixels[static_cast<std::size_t>((y + r) * kWidth + x + c)]);
  }
  return out;
}

TEST(KitFrontEnd, EverySlotShowsItsClearedStagesInDigitsThatReadApart) {
  // The game writes slot j's count at screen (24 + 32 j, 72), tens then units; two screens show
  // every digit once.
  const std::array<std::array<std::uint8_t, 3>, 2> screens{{{0x01, 0x23, 0x45}, {0x67, 0x89, 0x00}}};
  std::map<int, std::vector<std::uint8_t>> digits;
  for (const auto& counts : screens) {
    const video::ShadeFrame frame = picture(standing_at(136), slots_with_counts(counts));
    for (int slot = 0; slot < 3; ++slot) {
      for (int place = 0; place < 2; ++place) {
        const int digit = place == 0 ? counts[static_cast<std::size_t>(slot)] >> 4
                                     : counts[static_cast<std::size_t>(slot)] & 15;
        SCOPED_TRACE(testing::Message() << "slot " << slot << ", digit " << digit);
        const std::vector<std::uint8_t> cell = cell_at(frame, 24 + 32 * slot + 8 * place, 72);
        std::set<std::uint8_t> shades(cell.begin(), cell.end());
        EXPECT_EQ(shades, (std::set<std::uint8_t>{kWhite, kBlack})) << "black on the board's white";
        const auto [shown, first] = digits.emplace(digit, cell);
        EXPECT_TRUE(first || shown->second == cell) << "the digit looks different elsewhere";
      }
    }
  }
  ASSERT_EQ(digits.size(), 10u);
  std::set<std::vector<std::uint8_t>> looks;
  for (const auto& [digit, cell] : digits) looks.insert(cell);
  EXPECT_EQ(looks.size(), 10u) << "two digits look alike";
}

TEST(KitFrontEnd, TheFigureThePuffAndTheEasySignShowInEveryStateOfTheScreen) {
  struct Case {
    const char* what;
    std::function<void(front_end::FileSelect&)> set_up;
    int x, y;  // the screen area where it shows, 16 x 16
  };
  const Case cases[] = {
      {"standing at the first entrance", [](front_end::FileSelect&) {}, 24, 104},
      {"facing left at the third entrance",
       [](front_end::FileSelect& s) { s.x = 104, s.facing = front_end::kFacingLeft, s.pose = 4; }, 88, 104},
      {"walking", [](front_end::FileSelect& s) { s.x = 60, s.pose = 2; }, 44, 104},
      {"hitting the block", [](front_end::FileSelect& s) { s.x = 136, s.y = 100, s.block = 1; }, 120, 80},
      {"in the erase mode", [](front_end::FileSelect& s) { s.erase_mode = 1; }, 24, 104},
      {"in the easy mode", [](front_end::FileSelect& s) { s.easy_mode = 1, s.x = 72; }, 56, 104},
      {"the easy-mode sign", [](front_end::FileSelect& s) { s.easy_mode = 1; }, 64, 32},
      {"dropping in", [](front_end::FileSelect& s) { s.y = 60, s.pose = 10; }, 24, 40},
      {"the puff over the entrance",
       [](front_end::FileSelect& s) { s.y = 200, s.puff = 1, s.puff_y = 136, s.puff_list = 214; }, 24, 104},
  };
  const save::SaveImage image = slots_with_counts({0, 0, 0});
  // Nothing drawn over the picture but the counts: the figure far below the screen.
  front_end::FileSelect away = standing_at(40);
  away.y = 220;
  const video::ShadeFrame bare = picture(away, image);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    front_end::FileSelect state = standing_at(40);
    c.set_up(state);
    const video::ShadeFrame frame = picture(state, image);
    int changed = 0;
    for (int y = c.y; y < c.y + 16; ++y) {
      for (int x = c.x; x < c.x + 16; ++x) {
        const auto at = static_cast<std::size_t>(y * kWidth + x);
        changed += frame.pixels[at] != bare.pixels[at] ? 1 : 0;
      }
    }
    EXPECT_GE(changed, 24) << "pixels drawn over the picture";
  }
}

}  // namespace
}  // namespace orv2::asset_store

/*
 * Checks every class boundary from both sides, and checks that range listing keeps order and
 * handles empty ranges.
 */
#include "extract/metatile_classes.hpp"

#include <gtest/gtest.h>

namespace orv2::extract {
namespace {

using level_docs::MetatileClass;

TEST(MetatileClasses, EachClassStartsAtItsThreshold) {
  struct Case {
    std::uint8_t id;
    MetatileClass expected;
  };
  // Each class is tested at its first id and at the id just below the next threshold, so a
  // threshold moved in either direction fails one case.
  const Case cases[] = {
      {0x00, MetatileClass::Solid}, {0x37, MetatileClass::Solid},  {0x38, MetatileClass::Slope},
      {0x47, MetatileClass::Slope}, {0x48, MetatileClass::Coin},   {0x49, MetatileClass::Coin},
      {0x4A, MetatileClass::Exit},  {0x4B, MetatileClass::Exit},   {0x4C, MetatileClass::Water},
      {0x4F, MetatileClass::Water}, {0x50, MetatileClass::Hazard}, {0x51, MetatileClass::Hazard},
      {0x52, MetatileClass::Moon},  {0x57, MetatileClass::Moon},   {0x58, MetatileClass::Decor},
      {0x7F, MetatileClass::Decor}, {0xFF, MetatileClass::Decor},
  };
  for (const auto& c : cases) EXPECT_EQ(metatile_class_of(c.id), c.expected) << int(c.id);
}

TEST(MetatileClasses, RangesListEveryIdInOrder) {
  // The range 0..127 covers every threshold; the uint8 end argument cannot express 256.
  const auto all = classify_metatiles(0, 128);
  ASSERT_EQ(all.size(), 128u);
  EXPECT_EQ(all[0x37], MetatileClass::Solid);
  EXPECT_EQ(all[0x38], MetatileClass::Slope);
  EXPECT_EQ(all[0x7F], MetatileClass::Decor);
  EXPECT_EQ(classify_metatiles(0x49, 0x4B),
            (std::vector<MetatileClass>{MetatileClass::Coin, MetatileClass::Exit}));
  // Equal bounds give an empty list.
  EXPECT_TRUE(classify_metatiles(5, 5).empty());
  // An end below first also gives an empty list, not a wrapped range.
  EXPECT_TRUE(classify_metatiles(6, 5).empty());
}

}  // namespace
}  // namespace orv2::extract

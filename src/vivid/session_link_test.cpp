#include "vivid/session_link.hpp"

#include <gtest/gtest.h>

#include "tests/support/vivid_screens.hpp"

namespace orv2::vivid {
namespace {

TEST(SessionLink, HandsTheSessionEachCharactersTableAndEveryLevelsLayout) {
  auto presentation = std::make_shared<const Presentation>(test::vivid_presentation_copy());
  const session::SharedPresentation link = session_link(presentation);
  ASSERT_NE(link, nullptr);

  // The handle list holds the two characters from entry 155 on; other entries name no table.
  EXPECT_EQ(link->movement_handle(session::kMovementHandleBase), presentation->movement[0]);
  EXPECT_EQ(link->movement_handle(session::kMovementHandleBase + 1), presentation->movement[1]);
  for (std::size_t entry : {std::size_t{0}, session::kMovementHandleBase - 1, session::kMovementHandleBase + 2}) {
    EXPECT_EQ(link->movement_handle(entry), nullptr) << entry;
  }

  ASSERT_EQ(link->level_records().size(), presentation->levels.size());
  for (std::size_t i = 0; i < presentation->levels.size(); ++i) {
    EXPECT_EQ(link->level_records()[i].layout, presentation->levels[i].layout) << i;
    EXPECT_EQ(link->level_records()[i].spawns, presentation->levels[i].spawns) << i;
  }

  // The link keeps the presentation alive after everyone else let it go.
  const std::weak_ptr<const Presentation> watch = presentation;
  presentation.reset();
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(session_link(nullptr), nullptr);
}

}  // namespace
}  // namespace orv2::vivid

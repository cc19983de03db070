/*
 * Tests --filter parsing for each plain name and sample vqt presets, and checks that any other
 * text fails with the full message quoting it. Also checks labels, including a Vqt label's group
 * number and letter.
 */
#include "desktop/settings/filter.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::desktop::settings {
namespace {

TEST(Filter, FromCliAcceptsTheNamesAndPresets) {
  struct Case {
    const char* text;
    Filter filter;
  };
  // "vqt-3a" gives (3 - 1) * 8 + 0 = 16.
  const std::vector<Case> cases = {
      {"gray", {FilterKind::Gray, 0}},   {"vqa", {FilterKind::Vqa, 0}},    {"vqb", {FilterKind::Vqb, 0}},
      {"vqc", {FilterKind::Vqc, 0}},     {"vqt", Filter::vqt(0)},          {"amber", {FilterKind::Amber, 0}},
      {"vqt-1a", Filter::vqt(0)},        {"vqt-2c", Filter::vqt(10)},      {"vqt-4h", Filter::vqt(31)},
      {"vqt-1h", Filter::vqt(7)},        {"vqt-3a", Filter::vqt(16)},
  };
  for (const auto& c : cases) {
    auto filter = Filter::from_cli(c.text);
    ASSERT_TRUE(filter.has_value()) << c.text;
    EXPECT_EQ(*filter, c.filter) << c.text;
  }
}

TEST(Filter, FromCliRejectsEverythingElse) {
  // Matching is exact and case-sensitive: groups outside 1 to 4, letters past h, uppercase, a
  // trailing space, an empty string and a wrong separator all fail.
  for (const char* text : {"vqt-5a", "vqt-1i", "vqt-0a", "vqt-1", "VQT-1A", "Gray", "vqt-1a ", "", "vqt-1A", "vqt_1a"}) {
    auto filter = Filter::from_cli(text);
    ASSERT_FALSE(filter.has_value()) << text;
    EXPECT_EQ(filter.error(),
              std::string("--filter must be gray, vqa, vqb, vqc, vqt, vqt-1a..vqt-4h or amber, got ") + text);
  }
}

TEST(Filter, Labels) {
  EXPECT_EQ((Filter{FilterKind::Gray, 0}).label(), "Grayscale");
  EXPECT_EQ((Filter{FilterKind::Vqa, 0}).label(), "VQA green");
  EXPECT_EQ((Filter{FilterKind::Vqb, 0}).label(), "Vqb");
  EXPECT_EQ((Filter{FilterKind::Vqc, 0}).label(), "VQC auto");
  // A stray preset does not change a non-Vqt label.
  EXPECT_EQ((Filter{FilterKind::Amber, 9}).label(), "Amber");
  EXPECT_EQ(Filter::vqt(0).label(), "VQT 1-A");
  EXPECT_EQ(Filter::vqt(7).label(), "VQT 1-H");
  EXPECT_EQ(Filter::vqt(8).label(), "VQT 2-A");
  EXPECT_EQ(Filter::vqt(31).label(), "VQT 4-H");
}

}  // namespace
}  // namespace orv2::desktop::settings

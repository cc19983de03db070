#include "core/json/string_literal.hpp"

#include <gtest/gtest.h>

namespace orv2::json {
namespace {

TEST(JsonStringLiteral, Escapes) {
  EXPECT_EQ(string_literal("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(string_literal("\n\t\x01"), R"("\n\t\u0001")");
  EXPECT_EQ(string_literal("Ü→"), "\"Ü→\"");
}

}  // namespace
}  // namespace orv2::json

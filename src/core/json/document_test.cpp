#include "core/json/document.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv2::json {
namespace {

TEST(JsonDocument, WritesTwoSpaceIndentAndTrailingNewlineInFieldOrder) {
  Value v = Value::object();
  v["zeta"] = 1;
  v["alpha"] = Value::array({1, 2});
  EXPECT_EQ(write_document(v), "{\n  \"zeta\": 1,\n  \"alpha\": [\n    1,\n    2\n  ]\n}\n");
}

TEST(JsonDocument, SortedWriterOrdersKeysByByteValueAtEveryDepth) {
  Value v = Value::object();
  v["b"] = Value::object({{"z", 1}, {"Z", 2}});
  v["a"] = "\xC3\xA9";  // non-ASCII text stays as UTF-8
  v["B"] = true;
  EXPECT_EQ(write_document_sorted(v),
            "{\n  \"B\": true,\n  \"a\": \"\xC3\xA9\",\n  \"b\": {\n    \"Z\": 2,\n    \"z\": 1\n  }\n}\n");
}

// Keys compare as unsigned bytes: "\xC3\xA9" (é) after "z", "Z" before "a"; objects inside lists
// are sorted too, and the lists keep their order.
TEST(JsonDocument, SortedKeysFollowByteValueInsideListsToo) {
  Value inner = Value::object();
  inner["\xC3\xA9"] = 1;
  inner["z"] = 2;
  inner["Z"] = 3;
  Value v = Value::object();
  v["list"] = Value::array({inner, 5, inner});
  v["a"] = inner;
  const Value sorted = with_sorted_keys(v);
  std::vector<std::string> keys;
  for (const auto& [key, item] : sorted["list"][2].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Z", "z", "\xC3\xA9"}));
  EXPECT_EQ(sorted["list"][1], 5);
  EXPECT_EQ(sorted.begin().key(), "a");
  EXPECT_EQ(nlohmann::json::parse(sorted.dump()), nlohmann::json::parse(v.dump())) << "only reordered";
}

TEST(JsonDocument, RoundTripKeepsNumberKinds) {
  const auto tree = parse_document(R"({"u": 5, "s": -5, "f": 1.5, "e": 1e2})");
  ASSERT_TRUE(tree);
  EXPECT_TRUE((*tree)["u"].is_number_unsigned());
  EXPECT_TRUE((*tree)["s"].is_number_integer());
  EXPECT_TRUE((*tree)["e"].is_number_float());
  const auto again = parse_document(write_document(*tree));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *tree);
}

}  // namespace
}  // namespace orv2::json

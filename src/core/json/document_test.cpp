/*
 * Tests the document layer: the pretty writer keeps insertion order, and the sorted writer puts
 * keys in byte order at every depth. It also checks that number kinds survive a write and a
 * re-read, that the nesting limit holds and its failure names the right place, and that set_member
 * replaces or appends without reordering.
 */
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
  // The two bytes form one UTF-8 character, and the writer must pass them through as they are
  // rather than escape them.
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
  // nlohmann::json keeps object keys in a sorted map, so its equality ignores key order; comparing
  // through it proves that sorting changed nothing but the order.
  EXPECT_EQ(nlohmann::json::parse(sorted.dump()), nlohmann::json::parse(v.dump())) << "only reordered";
}

TEST(JsonDocument, RoundTripKeepsNumberKinds) {
  const auto tree = parse_document(R"({"u": 5, "s": -5, "f": 1.5, "e": 1e2})");
  ASSERT_TRUE(tree);
  EXPECT_TRUE((*tree)["u"].is_number_unsigned());
  EXPECT_TRUE((*tree)["s"].is_number_integer());
  // 1e2 has an exponent, so it is stored as floating point even though its value is whole.
  EXPECT_TRUE((*tree)["e"].is_number_float());
  const auto again = parse_document(write_document(*tree));
  ASSERT_TRUE(again);
  // Writing and re-reading gives the same tree, number kinds included, because the written text
  // keeps each kind's form.
  EXPECT_EQ(*again, *tree);
}

// `depth` arrays inside each other around `inner`, the outermost under the key "deep" of an object.
std::string nested(std::size_t depth, std::string_view inner = "1") {
  // The enclosing object counts as a level, so the text has depth + 1 levels; nested(2) is
  // {"deep": [[1]]}.
  return "{\"deep\": " + std::string(depth, '[') + std::string(inner) + std::string(depth, ']') + "}";
}

TEST(JsonDocument, NestingIsLimited) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;  // none: it parses
  };
  // nested(127) is the object plus 127 arrays, which is exactly 128 levels. One more level fails
  // at the 129th bracket: 9 bytes of {"deep": come first, so the 128th '[' sits at offset 136, and
  // the reported column is the byte just past it, 137.
  const std::vector<Case> cases = {
      {"at the limit", nested(kMaxNesting - 1), nullptr},
      {"objects count too", "[" + nested(kMaxNesting - 2) + "]", nullptr},
      {"one past the limit", nested(kMaxNesting),
       "parse error at line 1, column 137: arrays and objects nested deeper than 128 levels"},
      {"far past it", nested(100'000),
       "parse error at line 1, column 137: arrays and objects nested deeper than 128 levels"},
      {"brackets in strings do not count", nested(kMaxNesting - 1, "\"[[[{{\\\"[[\""), nullptr},
      {"on a later line", "{\"a\": [1,\n2],\n \"deep\": " + std::string(200, '['),
       "parse error at line 3, column 137: arrays and objects nested deeper than 128 levels"},
  };
  for (const auto& c : cases) {
    const auto tree = parse_document(c.text);
    if (c.message == nullptr) {
      EXPECT_TRUE(tree.has_value()) << c.name << ": " << tree.error().message;
    } else {
      ASSERT_FALSE(tree.has_value()) << c.name;
      EXPECT_EQ(tree.error().message, c.message) << c.name;
    }
  }
}

TEST(JsonDocument, SetMemberReplacesInPlaceOrAppends) {
  Value v = Value::object();
  // Nine additions from an empty object take set_member through its growth path twice: from a
  // capacity of at least 4 up to 8, then up to 16. The final key order shows that the values were
  // moved across in order.
  for (int i = 0; i < 9; ++i) set_member(v, "k" + std::to_string(i), Value::array({i}));
  set_member(v, "k3", "three");
  Value& added = set_member(v, "last", true);
  // set_member returns a reference into the object, so this assignment changes the stored member
  // "last".
  added = false;
  std::vector<std::string> keys;
  for (const auto& [key, value] : v.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "last"}));
  EXPECT_EQ(v["k3"], "three");
  EXPECT_EQ(v["k8"], Value::array({8}));
  EXPECT_EQ(v["last"], false);
}

}  // namespace
}  // namespace orv2::json

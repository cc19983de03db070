/*
 * Drives the field wording through parse, covering how each duplicate-key mode treats repeats and
 * where a parse failure is located. It also drives the wording through read_json of a byte list,
 * covering type and range messages for u8 elements.
 */
#include "core/json/field_wording.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/json/node.hpp"
#include "core/json/reader.hpp"

namespace orv2::json {
namespace {

JsonResult<Value> parse_fields(std::string_view text, DuplicateKeys duplicates) {
  // Handing field_wording to ParseRules replaces the default asset wording in every message this
  // parse produces.
  return parse(text, {.duplicates = duplicates, .wording = &field_wording()});
}

// Records whose top level is strict may still hold maps in which a repeated key keeps its last value.
TEST(FieldWording, RepeatedKeysByMode) {
  struct Case {
    const char* name;
    const char* text;
    DuplicateKeys mode;
    const char* result;  // the tree written back, or the message
  };
  const Case cases[] = {
      {"top key, strict top", R"({"a":1,"b":2,"a":3})", DuplicateKeys::RejectAtTop, "duplicate field `a`"},
      {"nested key, strict top", R"({"m":{"k":1,"j":0,"k":2}})", DuplicateKeys::RejectAtTop, R"({"m":{"k":2,"j":0}})"},
      {"object in a top array", R"([{"k":1,"k":2}])", DuplicateKeys::RejectAtTop, R"([{"k":2}])"},
      {"top key, last wins", R"({"a":1,"a":3})", DuplicateKeys::LastWins, R"({"a":3})"},
      {"nested key, strict everywhere", R"({"m":{"k":1,"k":2}})", DuplicateKeys::Reject, "duplicate field `k`"},
  };
  for (const auto& c : cases) {
    const auto tree = parse_fields(c.text, c.mode);
    EXPECT_EQ(tree ? tree->dump() : tree.error().message, c.result) << c.name;
  }
}

TEST(FieldWording, ParseFailuresNameLineAndColumn) {
  struct Case {
    std::string text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"", "unexpected end of input at line 1 column 0"},
      {"{\"a\":", "unexpected end of input at line 1 column 5"},
      {"[1] x", "trailing characters at line 1 column 5"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"[1e999]", "number out of range at line 1 column 6"},
      {"{\n\"a\": " + std::string(200, '['), "arrays and objects nested deeper than 128 levels at line 2 column 133"},
  };
  for (const auto& c : cases) {
    const auto tree = parse_fields(c.text, DuplicateKeys::LastWins);
    ASSERT_FALSE(tree) << c.text;
    EXPECT_EQ(tree.error().message, c.message) << c.text;
  }
}

TEST(FieldWording, ByteLists) {
  struct Case {
    const char* text;
    const char* message;  // empty when read
  };
  const Case cases[] = {
      {"[0,255,7]", ""},
      {"[]", ""},
      {"[256]", "invalid value: integer `256`, expected u8"},
      {"[-1]", "invalid value: integer `-1`, expected u8"},
      {"[1e2]", "invalid type: floating point `100.0`, expected u8"},
      {"[\"1\"]", "invalid type: string \"1\", expected u8"},
      {"{}", "invalid type: map, expected a sequence"},
      {"null", "invalid type: null, expected a sequence"},
  };
  for (const auto& c : cases) {
    const Value tree = Value::parse(c.text);
    // The vector starts with one stale element; the dump comparison then shows that a successful
    // read replaces the contents rather than appending, even for [].
    std::vector<std::uint8_t> bytes = {9};
    const auto read = read_json(Node(tree, field_wording()), bytes);
    EXPECT_EQ(read ? std::string() : read.error().message, c.message) << c.text;
    if (read) {
      EXPECT_EQ(Value(bytes).dump(), tree.dump()) << c.text;
    }
  }
}

}  // namespace
}  // namespace orv2::json

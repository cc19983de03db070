/*
 * Tests parse_with_place in each duplicate-key mode, comparing the tree written back or the
 * message. It also tests read_byte_list, checking its messages and that the bytes it reads write
 * back like the input.
 */
#include "core/json/struct_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv2::json {
namespace {

// Records whose top level is strict may still hold maps in which a repeated key keeps its last value.
TEST(StructReader, RepeatedKeysByMode) {
  struct Case {
    const char* name;
    const char* text;
    DuplicateKeys mode;
    const char* result;  // the tree written back, or the message
  };
  // RejectAtTop checks only the keys of a top-level object, so objects in a nested map or in a
  // top-level array keep the last value. The dump shows the repeated key keeping its first
  // position: {"k":2,"j":0}.
  const Case cases[] = {
      {"top key, strict top", R"({"a":1,"b":2,"a":3})", DuplicateKeys::RejectAtTop, "duplicate field `a`"},
      {"nested key, strict top", R"({"m":{"k":1,"j":0,"k":2}})", DuplicateKeys::RejectAtTop, R"({"m":{"k":2,"j":0}})"},
      {"object in a top array", R"([{"k":1,"k":2}])", DuplicateKeys::RejectAtTop, R"([{"k":2}])"},
      {"top key, last wins", R"({"a":1,"a":3})", DuplicateKeys::LastWins, R"({"a":3})"},
      {"nested key, strict everywhere", R"({"m":{"k":1,"k":2}})", DuplicateKeys::Reject, "duplicate field `k`"},
  };
  for (const auto& c : cases) {
    const auto tree = parse_with_place(c.text, c.mode);
    EXPECT_EQ(tree ? tree->dump() : tree.error(), c.result) << c.name;
  }
}

TEST(StructReader, ByteLists) {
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
    // The list starts non-empty, so a successful read must replace it: "[]" has to leave it empty
    // for the dumps to match.
    std::vector<std::uint8_t> bytes = {9};
    const auto read = read_byte_list(Value::parse(c.text), bytes);
    EXPECT_EQ(read ? std::string() : read.error(), c.message) << c.text;
    if (read) {
      EXPECT_EQ(Value(bytes).dump(), Value::parse(c.text).dump()) << c.text;
    }
  }
}

}  // namespace
}  // namespace orv2::json

/*
 * Tests for the JSON field readers: integer range checks for each width, the presence rules of
 * required, optional and defaulted fields, lists and fixed arrays, strict and lenient unknown
 * keys, refusals found while parsing, message wording with places, enumeration names and tags, and
 * keyed records read in key byte order. The small record types Inner and Strict get read_json
 * overloads that argument-dependent lookup finds from read_document and from the list and array
 * readers. read_field wraps one value in an object under key "v", so scalar readers run through a
 * RecordReader just as record fields do.
 */
#include "core/json/reader.hpp"
#include "core/json/keyed_record.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv2::json {
namespace {

// Holds one required byte-sized field. Its reader skips unknown keys, which is why the nested "x"
// in the lenient row reads.
struct Inner {
  std::uint8_t a = 0;
};

// The list reader for Strict::items and the required "inner" field both reach this overload by
// argument-dependent lookup.
JsonResult<void> read_json(const Node& node, Inner& out) {
  RecordReader r(node, UnknownKeys::Skip);
  r.required("a", out.a);
  return r.finish();
}

// Uses each presence rule once: a fixed array, an optional, a defaulted list and a required nested
// record. The record rejects unknown keys only at its own level.
struct Strict {
  std::array<std::int16_t, 2> pair{};
  std::optional<std::string> note;
  std::vector<Inner> items;  // defaulted: empty
  Inner inner;

  bool operator==(const Strict&) const = default;
};
// Strict's defaulted equality compares `items` and `inner` with this.
bool operator==(const Inner& x, const Inner& y) { return x.a == y.a; }

// The reader keeps the first failure in call order, so "pair" is checked before "inner" when both
// are bad. An unknown key is reported only by `finish`.
JsonResult<void> read_json(const Node& node, Strict& out) {
  RecordReader r(node, UnknownKeys::Reject);
  r.required("pair", out.pair);
  r.optional("note", out.note);
  r.defaulted("items", out.items);
  r.required("inner", out.inner);
  return r.finish();
}

// Builds `{"v": <text>}`, so "255" becomes {"v": 255}. It returns either the parse error or the
// first reading error.
template <class T>
JsonResult<T> read_field(const std::string& json_value) {
  // The text is pasted in raw, so "\"1\"" gives a string and "null" a null. A required field
  // rejects null, which is why the null row fails for every width.
  auto tree = parse_document(R"({"v": )" + json_value + "}");
  if (!tree) return std::unexpected(tree.error());
  T out{};
  RecordReader r(Node(*tree), UnknownKeys::Reject);
  r.required("v", out);
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return out;
}

// 255 fits u8 (0..=255) but not i8 (-128..=127), and -129 fits only i16. "1.0" and "1e2" are
// refused even though their values are whole. 18446744073709551616 is 2^64, one past the largest
// u64, and no width takes it.
TEST(JsonReader, IntegerRanges) {
  struct Case {
    const char* text;
    bool u8_ok, i8_ok, u16_ok, i16_ok;
  };
  const Case cases[] = {
      {"0", true, true, true, true},          {"255", true, false, true, true},
      {"256", false, false, true, true},      {"-1", false, true, false, true},
      {"-128", false, true, false, true},     {"-129", false, false, false, true},
      {"127", true, true, true, true},        {"65535", false, false, true, false},
      {"-32768", false, false, false, true},  {"-32769", false, false, false, false},
      {"1.0", false, false, false, false},    {"1e2", false, false, false, false},
      {"\"1\"", false, false, false, false},  {"true", false, false, false, false},
      {"null", false, false, false, false},   {"18446744073709551616", false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_field<std::uint8_t>(c.text).has_value(), c.u8_ok) << c.text;
    EXPECT_EQ(read_field<std::int8_t>(c.text).has_value(), c.i8_ok) << c.text;
    EXPECT_EQ(read_field<std::uint16_t>(c.text).has_value(), c.u16_ok) << c.text;
    EXPECT_EQ(read_field<std::int16_t>(c.text).has_value(), c.i16_ok) << c.text;
  }
  // The largest u64 must read exactly, not by way of a floating-point value.
  EXPECT_EQ(*read_field<std::uint64_t>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(*read_field<std::uint32_t>("4294967295"), UINT32_MAX);
  // 4294967296 is 2^32, one past the largest u32.
  EXPECT_FALSE(read_field<std::uint32_t>("4294967296"));
}

// A tree built in code keeps 200 as a signed 64-bit integer; the u8 reader must still accept it by
// value.
TEST(JsonReader, IntegersAreJudgedByValueInTreesBuiltInCode) {
  Value tree = Value::object();
  tree["v"] = std::int64_t{200};  // stored signed, though non-negative
  std::uint8_t out = 0;
  RecordReader r(Node(tree), UnknownKeys::Skip);
  r.required("v", out);
  ASSERT_TRUE(r.finish());
  EXPECT_EQ(out, 200);
}

// Whole documents go through read_document. A malformed skipped value, a duplicate key, trailing
// text and a byte-order mark fail during parsing; the rest fail while reading. Both kinds show
// only as a missing value. The last row fails because the top is an array, not an object.
TEST(JsonReader, RecordPresenceAndArrays) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {R"({"pair": [1, -2], "inner": {"a": 1}})", true},
      {R"({"inner": {"a": 1}, "pair": [1, -2]})", true},                       // any key order
      {R"({"pair": [1, -2], "note": null, "inner": {"a": 1}})", true},         // optional null
      {R"({"pair": [1, -2], "items": [], "inner": {"a": 1}})", true},          // empty list
      {R"({"pair": [1, -2], "items": null, "inner": {"a": 1}})", false},       // defaulted null
      {R"({"pair": [1], "inner": {"a": 1}})", false},                          // fixed array short
      {R"({"pair": [1, 2, 3], "inner": {"a": 1}})", false},                    // fixed array long
      {R"({"pair": [1, -2]})", false},                                         // required missing
      {R"({"pair": [1, -2], "inner": null})", false},                          // required null
      {R"({"pair": [1, -2], "inner": {"a": 1}, "x": 0})", false},              // strict unknown key
      {R"({"pair": [1, -2], "inner": {"a": 1, "x": [1, {"y": 2}]}})", true},   // lenient skips
      {R"({"pair": [1, -2], "inner": {"a": 1, "x": [1, }})", false},           // malformed skipped value
      {R"({"pair": [1, -2], "inner": {"a": 1, "a": 1}})", false},              // duplicate key
      {R"({"pair": [1, -2], "inner": {"a": 1}} x)", false},                    // trailing text
      {"{\"pair\": [1, -2], \"inner\": {\"a\": 1}} \r\n\t ", true},           // trailing whitespace
      {"\xEF\xBB\xBF{\"pair\": [1, -2], \"inner\": {\"a\": 1}}", false},      // byte-order mark
      {R"([1, 2])", false},
  };
  for (const auto& c : cases) {
    const auto result = read_document<Strict>(c.text);
    EXPECT_EQ(result.has_value(), c.ok) << c.text << " -> " << (result ? "" : result.error().message);
  }
}

// Both texts must give equal records, so key order changes neither the values nor which fields
// count as present.
TEST(JsonReader, ReadsTheSameRecordInAnyKeyOrder) {
  const auto a = read_document<Strict>(R"({"pair": [3, 4], "note": "n", "items": [{"a": 7}], "inner": {"a": 1}})");
  const auto b = read_document<Strict>(R"({"inner": {"a": 1}, "items": [{"a": 7}], "note": "n", "pair": [3, 4]})");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(a->note, "n");
}

// Places start at "$" and add ".key" for fields and "[i]" for elements. Duplicate keys are found
// while parsing and put their place after "at". A cut-off text gives a message that starts with
// its line.
TEST(JsonReader, MessagesNameThePlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"pair": [1, 40000], "inner": {"a": 1}})",
       "$.pair[1]: expected a signed 16-bit integer in -32768..=32767, got 40000"},
      {R"({"pair": [1, 2], "inner": {"a": 1.0}})", "$.inner.a: expected an unsigned 8-bit integer, got number 1.0"},
      {R"({"pair": [1, 2], "items": [{"a": 1}, {}], "inner": {"a": 1}})", "$.items[1]: missing field \"a\""},
      {R"({"pair": [1], "inner": {"a": 1}})", "$.pair: expected an array of 2 elements, got 1"},
      {R"({"pair": [1, 2], "inner": {"a": 1}, "zz": 1})", "$: unknown field \"zz\""},
      {R"({"pair": [1, 2], "inner": {"a": 1, "a": 2}})", "duplicate key \"a\" at $.inner"},
      {R"({"pair": [1, 2], "items": [{"a": 1, "a": 1}], "inner": {"a": 1}})", "duplicate key \"a\" at $.items[0]"},
  };
  for (const auto& c : cases) {
    const auto result = read_document<Strict>(c.text);
    ASSERT_FALSE(result) << c.text;
    EXPECT_EQ(result.error().message, c.message);
  }
  const auto syntax = read_document<Strict>("{\"pair\": [1,");
  ASSERT_FALSE(syntax);
  EXPECT_TRUE(syntax.error().message.starts_with("parse error at line 1")) << syntax.error().message;
}

enum class Colour { Red, Green };
// The table order is the order in which the unknown-variant message lists the names.
constexpr std::array<EnumName<Colour>, 2> kColours = {{{Colour::Red, "Red"}, {Colour::Green, "Green"}}};

TEST(JsonReader, PlainNameEnumerationsAndTags) {
  auto tree = parse_document(R"({"c": "Green", "bad": "green", "tagged": {"op": "fill", "x": 1}})");
  ASSERT_TRUE(tree);
  const Node root(*tree);
  Colour colour = Colour::Red;
  ASSERT_TRUE(read_enum(Node((*tree)["c"], root, "c"), colour, kColours));
  EXPECT_EQ(colour, Colour::Green);
  // Names match exactly, so "green" does not match "Red" or "Green".
  const auto bad = read_enum(Node((*tree)["bad"], root, "bad"), colour, kColours);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message, R"($.bad: unknown variant "green", expected one of "Red", "Green")");
  EXPECT_EQ(enum_name(Colour::Green, kColours), "Green");

  // read_tag only returns the tag's text. The caller picks the variant from it and reads the other
  // fields, here "x".
  constexpr std::array<std::string_view, 2> kOps = {"fill", "paint"};
  const auto tag = read_tag(Node((*tree)["tagged"], root, "tagged"), "op", kOps);
  ASSERT_TRUE(tag);
  EXPECT_EQ(*tag, "fill");
}

struct Pair {
  std::uint8_t b = 0;
  std::string c;
};

// Field order is b then c. The array form uses this order, so ["x", 7] fails at [0] trying to read
// "x" as b.
constexpr std::array<Field<Pair>, 2> kPairFields = {{field<&Pair::b>("b"), field<&Pair::c>("c")}};

// Members are read in byte order of their keys whatever the text's order, so the first failure
// in that order is the one reported; a missing field comes after every member.
TEST(JsonKeyedRecord, FirstFailureInKeyOrder) {
  struct Case {
    const char* text;
    bool strict;          // unknown keys fail
    const char* message;  // none: it reads
  };
  // Strict {"c": 5, "a": 1} reports "a", because "a" sorts before "c" and is met first. With "z"
  // the bad "c" comes first. Lenient mode skips "a" and reaches "c". A missing field is reported
  // only after every member has been read.
  const Case cases[] = {
      {R"({"c": "x", "b": 7})", true, nullptr},
      {R"(["x", 7])", true, "$[0]: expected an unsigned 8-bit integer, got string \"x\""},
      {R"([7, "x"])", true, nullptr},
      {R"({"c": 5, "a": 1})", true, "$: unknown field \"a\""},
      {R"({"c": 5, "z": 1})", true, "$.c: expected a string, got integer 5"},
      {R"({"c": 5, "a": 1})", false, "$.c: expected a string, got integer 5"},
      {R"({"c": 5})", true, "$.c: expected a string, got integer 5"},
      {R"({"c": "x"})", true, "$: missing field \"b\""},
      {R"([7])", true, "$: expected an array of 2 elements, got 1"},
      {R"([7, "x", 1])", true, "$: expected an array of at most 2 elements, got 3"},
      {R"("7")", true, "$: expected Pair, got string \"7\""},
  };
  for (const auto& c : cases) {
    const auto tree = parse_document(c.text);
    ASSERT_TRUE(tree) << c.text;
    Pair out;
    const RecordShape shape{"Pair", c.strict ? UnknownKeys::Reject : UnknownKeys::Skip, true};
    const auto result = read_keyed_record(Node(*tree), out, kPairFields, shape);
    // A null message means the text must read fully, to b = 7 and c = "x".
    if (c.message == nullptr) {
      ASSERT_TRUE(result) << c.text << ": " << result.error().message;
      EXPECT_EQ(out.b, 7) << c.text;
      EXPECT_EQ(out.c, "x") << c.text;
    } else {
      ASSERT_FALSE(result) << c.text;
      EXPECT_EQ(result.error().message, c.message) << c.text;
    }
  }
}

}  // namespace
}  // namespace orv2::json

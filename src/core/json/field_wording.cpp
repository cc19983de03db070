/*
 * Builds the field wording: a Wording whose methods turn a place in the tree, and what was
 * expected there, into messages like "invalid type: map, expected a sequence". Parse failures
 * become "<what> at line L column C". Three helpers name what a field takes, list allowed names
 * and name a parse-failure kind. field_wording hands out one shared instance that is used through
 * Wording.
 */
#include "core/json/field_wording.hpp"

#include <string>

#include <fmt/format.h>

#include "core/json/node.hpp"
#include "core/text/format.hpp"

namespace orv2::json {
namespace {

// These are the forms describe_found fills in for each kind of found value, in the order
// FoundForms takes them; {} receives the value itself, giving for example "integer `256`" or
// "string \"1\"".
constexpr FoundForms kFound{"null",      "boolean `{}`", "integer `{}`", "floating point `{}`",
                                  "string {}", "sequence",     "map"};

std::string expected_name(const Expected& expected) {
  switch (expected.kind) {
    case Expected::Kind::Boolean:
      return "a boolean";
    case Expected::Kind::Text:
      return "a string";
    case Expected::Kind::Integer:
      // The name is built from signedness and width, so signed 8 bits gives "i8" and unsigned 16
      // bits gives "u16".
      return fmt::format("{}{}", expected.integer.is_signed ? 'i' : 'u', expected.integer.bits);
    case Expected::Kind::Float32:
      return "f32";
    case Expected::Kind::List:
      return "a sequence";
    case Expected::Kind::FixedArray:
      return fmt::format("an array of length {}", expected.length);
    case Expected::Kind::Object:
      return "a map";
    case Expected::Kind::Record:
      // The record's own name, taken from the RecordShape, stands as the expectation.
      return std::string(expected.name);
    case Expected::Kind::RecordArray:
      return fmt::format("{} with {} elements", expected.name, expected.length);
    case Expected::Kind::FewerElements:
      return "fewer elements in array";
    case Expected::Kind::TaggedVariant:
      return "string or map";
    case Expected::Kind::SingleKeyObject:
      return "map with a single key";
    case Expected::Kind::UnitVariant:
      return "unit variant";
    case Expected::Kind::NewtypeVariant:
      return "newtype variant";
  }
  // This line is reached only when the kind holds a value outside the enumerators listed above.
  return "a value";
}

// "`A`", "`A` or `B`", "one of `A`, `B`, `C`".
std::string one_of(std::span<const std::string_view> names) {
  // With an empty list, the message reads "expected nothing".
  if (names.empty()) return "nothing";
  if (names.size() == 1) return fmt::format("`{}`", names[0]);
  if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += fmt::format("`{}`", names[i]);
  }
  return out;
}

std::string parse_failure_text(ParseFailure::Kind kind) {
  switch (kind) {
    case ParseFailure::Kind::Syntax:
      return "syntax error";
    case ParseFailure::Kind::EndOfInput:
      return "unexpected end of input";
    case ParseFailure::Kind::TrailingText:
      return "trailing characters";
    case ParseFailure::Kind::NumberOutOfRange:
      return "number out of range";
    case ParseFailure::Kind::TooDeep:
      // With kMaxNesting at 128, this reads "arrays and objects nested deeper than 128 levels".
      return fmt::format("arrays and objects nested deeper than {} levels", kMaxNesting);
    case ParseFailure::Kind::DuplicateKey:
      // parse_failure handles DuplicateKey before it calls this function, so the final return
      // below serves only as a fallback.
      break;  // named with its key, without a place
    case ParseFailure::Kind::ByteOrderMark:
      // The file must start with the value itself.
      return "expected value";
  }
  return "syntax error";
}

class FieldWording final : public Wording {
 public:
  JsonError wrong_type(const Node& at, const Expected& expected) const override {
    return {fmt::format("invalid type: {}, expected {}", describe_found(at.value(), kFound), expected_name(expected))};
  }

  JsonError invalid_value(const Node& at, const Expected& expected) const override {
    return {fmt::format("invalid value: {}, expected {}", describe_found(at.value(), kFound), expected_name(expected))};
  }

  JsonError wrong_length(const Node& at, const Expected& expected) const override {
    // The length shown is the element count of the value found; a 3-element array against a
    // 2-field record reads "invalid length 3, expected fewer elements in array".
    return {fmt::format("invalid length {}, expected {}", at->size(), expected_name(expected))};
  }

  JsonError unknown_variant(const Node&, std::string_view name, std::span<const std::string_view> names) const override {
    return {fmt::format("unknown variant `{}`, expected {}", name, one_of(names))};
  }

  JsonError missing_variant_data(const Node&) const override {
    // The text is fixed, so it does not depend on the place or on the value found there.
    return {"invalid type: unit variant, expected newtype variant"};
  }

  JsonError missing_field(const Node&, std::string_view key) const override {
    return {fmt::format("missing field `{}`", key)};
  }

  JsonError unknown_field(const Node&, std::string_view key, std::span<const std::string_view> keys) const override {
    return {fmt::format("unknown field `{}`, expected {}", key, one_of(keys))};
  }

  JsonError null_field(const Node&, std::string_view key) const override {
    return {fmt::format("invalid type: null, expected a value for `{}`", key)};
  }

  JsonError parse_failure(const ParseFailure& failure) const override {
    // A duplicate key is named by failure.detail alone and gets no line or column.
    if (failure.kind == ParseFailure::Kind::DuplicateKey) return {fmt::format("duplicate field `{}`", failure.detail)};
    // The column is a byte count from 0 within the line, so "[1] x" reports column 5, the offset
    // of the x.
    return {fmt::format("{} at line {} column {}", parse_failure_text(failure.kind), failure.line, failure.column)};
  }
};

}  // namespace

const Wording& field_wording() {
  // This function-local static is built once, on the first call, and C++ makes that first
  // initialisation thread-safe; the reference it returns stays valid until the program ends.
  static const FieldWording wording;
  return wording;
}

}  // namespace orv2::json

#pragma once

// How the readers' failures are put into words. The readers decide what went wrong and where; a
// wording turns that into the text a user sees. The asset documents name the place in the
// document ("$.pair[1]: expected ..."); the settings file keeps the wording its users know from
// earlier versions of the program ("invalid type: ..., expected ..."), see desktop/settings.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/json/document.hpp"

namespace orv2::json {

class Node;

// A whole-number type a reader takes: its width in bits, its signedness and its range.
struct IntegerType {
  std::uint8_t bits = 0;
  bool is_signed = false;
  std::int64_t min = 0;
  std::uint64_t max = 0;

  template <class T>
  static constexpr IntegerType of() {
    return IntegerType{static_cast<std::uint8_t>(8 * sizeof(T)), std::numeric_limits<T>::is_signed,
                       static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                       static_cast<std::uint64_t>(std::numeric_limits<T>::max())};
  }
};

// What a reader wanted where it failed.
struct Expected {
  enum class Kind : std::uint8_t {
    Boolean,
    Text,
    Integer,          // `integer` says which
    Float32,          // any number, kept as a 32-bit float
    List,             // an array of any length
    FixedArray,       // an array of exactly `length` elements
    Object,           // a record's object
    Record,           // the record called `name`, as an object or as an array of its values
    RecordArray,      // the array form of the record `name`: all its `length` values
    FewerElements,    // the array form of a record of `length` fields went on past them
    TaggedVariant,    // a variant's name, or an object of one member: name and data
    SingleKeyObject,  // a tagged variant's object with other than one member
    UnitVariant,      // a variant without data
    NewtypeVariant,   // a variant that carries data
  };

  Kind kind = Kind::Boolean;
  IntegerType integer{};    // for Integer
  std::size_t length = 0;   // for FixedArray, RecordArray, FewerElements
  std::string_view name{};  // for Record and RecordArray

  static constexpr Expected of(Kind kind) { return Expected{kind, {}, 0, {}}; }
  static constexpr Expected whole_number(IntegerType type) { return Expected{Kind::Integer, type, 0, {}}; }
  static constexpr Expected array_of(std::size_t length) { return Expected{Kind::FixedArray, {}, length, {}}; }
  static constexpr Expected record(std::string_view name) { return Expected{Kind::Record, {}, 0, name}; }
  static constexpr Expected record_array(std::string_view name, std::size_t length) {
    return Expected{Kind::RecordArray, {}, length, name};
  }
  static constexpr Expected fewer_elements(std::size_t length) {
    return Expected{Kind::FewerElements, {}, length, {}};
  }
};

// Why a text did not parse as one JSON document.
struct ParseFailure {
  enum class Kind : std::uint8_t {
    Syntax,            // a token out of place
    EndOfInput,        // the text stops inside the value
    TrailingText,      // something other than whitespace after the value
    NumberOutOfRange,  // a number beyond the floating range
    TooDeep,           // arrays and objects nested deeper than kMaxNesting
    DuplicateKey,      // a key twice in one object, where the document refuses that
    ByteOrderMark,     // the text starts with one
  };

  Kind kind = Kind::Syntax;
  std::size_t line = 1;    // where reading stopped, from 1
  std::size_t column = 0;  // bytes into that line; 0 before its first byte
  std::string detail;      // the parser library's own description; for DuplicateKey the key
  std::string path;        // for DuplicateKey: the object holding the key ("$.items[0]")

  static ParseFailure of(Kind kind, std::string detail = {}, std::string path = {}) {
    ParseFailure failure;
    failure.kind = kind;
    failure.detail = std::move(detail);
    failure.path = std::move(path);
    return failure;
  }
};

// How a wording names a value it found, one form per JSON type; "{}" stands for the value (a
// boolean as true or false, a number as written, a string in quotes).
struct FoundForms {
  std::string_view null;
  std::string_view boolean;
  std::string_view integer;
  std::string_view floating;
  std::string_view string;
  std::string_view array;
  std::string_view object;
};

std::string describe_found(const Value& value, const FoundForms& forms);

class Wording {
 public:
  virtual ~Wording() = default;

  // The value at `at` is of another JSON type than the reader takes.
  virtual JsonError wrong_type(const Node& at, const Expected& expected) const = 0;
  // The value at `at` is of the right type but not one the reader takes (a number out of range).
  virtual JsonError invalid_value(const Node& at, const Expected& expected) const = 0;
  // The array at `at` has another number of elements.
  virtual JsonError wrong_length(const Node& at, const Expected& expected) const = 0;
  // `name` is none of `names` (given in their declaration order).
  virtual JsonError unknown_variant(const Node& at, std::string_view name,
                                    std::span<const std::string_view> names) const = 0;
  // A variant that carries data was given as its bare name.
  virtual JsonError missing_variant_data(const Node& at) const = 0;
  virtual JsonError missing_field(const Node& record, std::string_view key) const = 0;
  // `key` is none of the record's `keys`.
  virtual JsonError unknown_field(const Node& record, std::string_view key,
                                  std::span<const std::string_view> keys) const = 0;
  // A field that must hold a value holds null.
  virtual JsonError null_field(const Node& record, std::string_view key) const = 0;
  virtual JsonError parse_failure(const ParseFailure& failure) const = 0;
};

// The asset documents' wording: "<path>: expected <what>, got <found>".
const Wording& asset_wording();

}  // namespace orv2::json

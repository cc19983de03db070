/*
 * Puts the readers' failures into the asset documents' wording. Each message passes through the
 * Node's error, with text built from an Expected and, where a value was found, from describe_found
 * applied to the kFound forms. expected_name and integer_name turn an Expected into a noun phrase,
 * and describe_found names the value found by its JSON type. asset_wording hands out one shared
 * AssetWording.
 */
#include "core/json/wording.hpp"

#include <fmt/format.h>

#include "core/json/node.hpp"
#include "core/text/format.hpp"

namespace orv2::json {
namespace {

constexpr FoundForms kFound{"null",          "boolean {}",   "integer {}",  "number {}",
                            "string {}",     "a JSON array", "a JSON object"};

std::string integer_name(const IntegerType& type) {
  // For IntegerType::of<std::int8_t>() this gives "a signed 8-bit integer"; for std::uint16_t it
  // gives "an unsigned 16-bit integer".
  return fmt::format("{} {}-bit integer", type.is_signed ? "a signed" : "an unsigned", type.bits);
}

std::string expected_name(const Expected& expected) {
  switch (expected.kind) {
    case Expected::Kind::Boolean:
      return "a boolean";
    case Expected::Kind::Text:
      return "a string";
    case Expected::Kind::Integer:
      return integer_name(expected.integer);
    case Expected::Kind::Float32:
      return "a number";
    case Expected::Kind::List:
    case Expected::Kind::FixedArray:
      return "a JSON array";
    case Expected::Kind::Object:
      return "a JSON object";
    case Expected::Kind::Record:
      return std::string(expected.name);
    case Expected::Kind::RecordArray:
      return fmt::format("an array of {} elements", expected.length);
    case Expected::Kind::FewerElements:
      return fmt::format("an array of at most {} elements", expected.length);
    case Expected::Kind::TaggedVariant:
      return "a variant name or an object of one member";
    case Expected::Kind::SingleKeyObject:
      return "an object of one member";
    case Expected::Kind::UnitVariant:
      return "a variant without data";
    case Expected::Kind::NewtypeVariant:
      return "a variant with data";
  }
  // Reached only by a kind value outside the listed enumerators, since every case above returns.
  return "a value";
}

class AssetWording final : public Wording {
 public:
  JsonError wrong_type(const Node& at, const Expected& expected) const override {
    return at.error(fmt::format("expected {}, got {}", expected_name(expected), describe_found(at.value(), kFound)));
  }

  JsonError invalid_value(const Node& at, const Expected& expected) const override {
    // Only whole numbers have a range to show: a uint8 field given 300 reads "expected an unsigned
    // 8-bit integer in 0..=255, got 300". Every other kind falls back to the wrong-type text.
    if (expected.kind == Expected::Kind::Integer) {
      const IntegerType& type = expected.integer;
      return at.error(fmt::format("expected {} in {}..={}, got {}", integer_name(type), type.min, type.max,
                                  at->dump()));
    }
    return wrong_type(at, expected);
  }

  JsonError wrong_length(const Node& at, const Expected& expected) const override {
    // FewerElements bounds the length from above. Other kinds give the exact count, so a
    // FixedArray of 3 given 2 elements reads "expected an array of 3 elements, got 2".
    const std::string wanted = expected.kind == Expected::Kind::FewerElements
                                   ? fmt::format("at most {}", expected.length)
                                   : fmt::format("{}", expected.length);
    return at.error(fmt::format("expected an array of {} elements, got {}", wanted, at->size()));
  }

  JsonError unknown_variant(const Node& at, std::string_view name,
                            std::span<const std::string_view> names) const override {
    // Each name goes through text::quoted, in the order given, with ", " before every name but the
    // first.
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
      list += (i == 0 ? "" : ", ");
      list += text::quoted(names[i]);
    }
    return at.error(fmt::format("unknown variant {}, expected one of {}", text::quoted(name), list));
  }

  JsonError missing_variant_data(const Node& at) const override {
    // Describes the node's own value, so a bare name appears through the "string {}" form with the
    // name quoted.
    return at.error(fmt::format("expected a variant with data, got the bare name {}", describe_found(at.value(), kFound)));
  }

  JsonError missing_field(const Node& record, std::string_view key) const override {
    return record.error(fmt::format("missing field {}", text::quoted(key)));
  }

  // The list of known keys is left out of this wording.
  JsonError unknown_field(const Node& record, std::string_view key, std::span<const std::string_view>) const override {
    return record.error(fmt::format("unknown field {}", text::quoted(key)));
  }

  JsonError null_field(const Node& record, std::string_view key) const override {
    return record.error(fmt::format("field {} must not be null", text::quoted(key)));
  }

  // A parse failure carries no node, so these messages have no path prefix. TooDeep adds its own
  // line and column, and kinds not listed pass the library's detail through unchanged.
  JsonError parse_failure(const ParseFailure& failure) const override {
    switch (failure.kind) {
      case ParseFailure::Kind::ByteOrderMark:
        return JsonError{"a byte-order mark before the document is not allowed"};
      case ParseFailure::Kind::DuplicateKey:
        return JsonError{fmt::format("duplicate key {} at {}", text::quoted(failure.detail), failure.path)};
      case ParseFailure::Kind::TooDeep:
        return JsonError{fmt::format("parse error at line {}, column {}: arrays and objects nested deeper than {} levels",
                                     failure.line, failure.column, kMaxNesting)};
      default:
        return JsonError{failure.detail};
    }
  }
};

}  // namespace

std::string describe_found(const Value& value, const FoundForms& forms) {
  switch (value.type()) {
    case Value::value_t::null:
      return std::string(forms.null);
    case Value::value_t::boolean:
      return fmt::format(fmt::runtime(forms.boolean), value.get<bool>());
    case Value::value_t::number_integer:
      return fmt::format(fmt::runtime(forms.integer), value.get<std::int64_t>());
    case Value::value_t::number_unsigned:
      return fmt::format(fmt::runtime(forms.integer), value.get<std::uint64_t>());
    case Value::value_t::number_float:
      // The float's dump() text fills the "{}" of the floating form.
      return fmt::format(fmt::runtime(forms.floating), value.dump());
    case Value::value_t::string:
      return fmt::format(fmt::runtime(forms.string), text::quoted(value.get_ref<const std::string&>()));
    case Value::value_t::array:
      return std::string(forms.array);
    // Covers objects and any type not listed above.
    default:
      return std::string(forms.object);
  }
}

const Wording& asset_wording() {
  // Built on the first call and shared by every caller; it holds no state.
  static const AssetWording wording;
  return wording;
}

}  // namespace orv2::json

/*
 * Provides read_json for booleans, strings, fixed-width integers and float; each checks the tree's
 * kind and reports through the node's wording. RecordReader lets a caller ask for fields one by
 * one. It remembers every key asked for, keeps only the first error, and in finish can refuse
 * members that no caller asked about. read_tag reads an object's tag member and accepts it only
 * when it names one of the given variants.
 */
#include "core/json/reader.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

namespace orv2::json {

namespace {

std::unexpected<JsonError> wrong_type(const Node& node, Expected::Kind kind) {
  return std::unexpected(node.wording().wrong_type(node, Expected::of(kind)));
}

// Reads an integer within T's range, judged by value whatever the tree's storage kind.
template <class T>
JsonResult<void> read_integer(const Node& node, T& out) {
  constexpr auto lo = std::numeric_limits<T>::min();
  constexpr auto hi = std::numeric_limits<T>::max();
  constexpr Expected expected = Expected::whole_number(IntegerType::of<T>());
  const Value& v = node.value();
  const auto out_of_range = [&] { return std::unexpected(node.wording().invalid_value(node, expected)); };
  // An unsigned value cannot fall below the lower bound, so only the upper bound is tested, with
  // both sides widened to 64 bits.
  if (v.is_number_unsigned()) {
    const auto value = v.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(hi)) return out_of_range();
    out = static_cast<T>(value);
    return {};
  }
  // A non-negative value may still be stored as signed when the tree was built in code, so it is
  // judged by value: 200 stored as signed fails for int8 because it exceeds 127.
  if (v.is_number_integer()) {
    const auto value = v.get<std::int64_t>();
    if (value < 0) {
      if constexpr (std::is_unsigned_v<T>) {
        return out_of_range();
      } else {
        // For example, -129 is below int8's lower bound of -128 and fails.
        if (value < static_cast<std::int64_t>(lo)) return out_of_range();
      }
    } else if (static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(hi)) {
      return out_of_range();
    }
    out = static_cast<T>(value);
    return {};
  }
  // A floating value fails as the wrong type even when it is whole, so 1e2 is refused for u8.
  return std::unexpected(node.wording().wrong_type(node, expected));
}

}  // namespace

JsonResult<void> read_json(const Node& node, bool& out) {
  if (!node->is_boolean()) return wrong_type(node, Expected::Kind::Boolean);
  out = node->get<bool>();
  return {};
}

JsonResult<void> read_json(const Node& node, std::string& out) {
  if (!node->is_string()) return wrong_type(node, Expected::Kind::Text);
  out = node->get<std::string>();
  return {};
}

JsonResult<void> read_json(const Node& node, std::uint8_t& out) { return read_integer(node, out); }
JsonResult<void> read_json(const Node& node, std::uint16_t& out) { return read_integer(node, out); }
JsonResult<void> read_json(const Node& node, std::uint32_t& out) { return read_integer(node, out); }
JsonResult<void> read_json(const Node& node, std::uint64_t& out) { return read_integer(node, out); }
JsonResult<void> read_json(const Node& node, std::int8_t& out) { return read_integer(node, out); }
JsonResult<void> read_json(const Node& node, std::int16_t& out) { return read_integer(node, out); }
JsonResult<void> read_json(const Node& node, std::int32_t& out) { return read_integer(node, out); }
JsonResult<void> read_json(const Node& node, std::int64_t& out) { return read_integer(node, out); }

JsonResult<void> read_json(const Node& node, float& out) {
  // Integers pass this check too; they are read through their value as a double.
  if (!node->is_number()) return wrong_type(node, Expected::Kind::Float32);
  const double d = node->get<double>();
  // 2^128 - 2^103: from here on the nearest float is infinity (the tie goes to the even infinity).
  constexpr double kInfinityFrom = 0x1.ffffffp127;
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kLargest = std::numeric_limits<float>::max();
  // At or beyond the tie point the nearest float is infinity, and the sign is kept.
  if (std::fabs(d) >= kInfinityFrom) {
    out = d > 0 ? kInfinity : -kInfinity;
  } else if (std::fabs(d) > kLargest) {
    // Values between float's largest value and the tie point would round to the largest value, so
    // it is set directly.
    out = d > 0 ? kLargest : -kLargest;  // rounds down to the largest float
  } else {
    out = static_cast<float>(d);
  }
  return {};
}

RecordReader::RecordReader(const Node& node, UnknownKeys unknown) : node_(node), unknown_(unknown) {
  // A non-object keeps this error, field then returns null for every key, and finish reports it.
  if (!node->is_object()) error_ = node.wording().wrong_type(node, Expected::of(Expected::Kind::Object));
}

const Value* RecordReader::field(std::string_view key) {
  if (!ok()) return nullptr;
  // A key is recorded even when it is absent, so finish will not flag it, and unknown_field lists
  // it among the expected keys.
  known_.push_back(key);
  const auto it = node_->find(key);
  return it == node_->end() ? nullptr : &*it;
}

const Value* RecordReader::raw(std::string_view key) { return field(key); }

void RecordReader::fail(JsonError error) {
  // Only the first failure is kept, so later calls cannot replace the message already recorded.
  if (ok()) error_ = std::move(error);
}

RecordReader& RecordReader::fail_null(std::string_view key) {
  fail(node_.wording().null_field(node_, key));
  return *this;
}

void RecordReader::fail_missing(std::string_view key) { fail(node_.wording().missing_field(node_, key)); }

JsonResult<void> RecordReader::finish() {
  // Unknown keys are checked only when nothing failed earlier; the first member in document order
  // that no caller asked about is the one reported.
  if (ok() && unknown_ == UnknownKeys::Reject) {
    for (const auto& [key, value] : node_->items()) {
      if (std::find(known_.begin(), known_.end(), key) == known_.end()) {
        fail(node_.wording().unknown_field(node_, key, known_));
        break;
      }
    }
  }
  if (error_) return std::unexpected(*error_);
  return {};
}

JsonResult<std::string> read_tag(const Node& node, std::string_view tag_key,
                                 std::span<const std::string_view> variants) {
  if (!node->is_object()) return wrong_type(node, Expected::Kind::Object);
  const auto it = node->find(tag_key);
  if (it == node->end()) return std::unexpected(node.wording().missing_field(node, tag_key));
  // The tag gets its own Node, so messages about its type or value name the path down to the tag
  // key.
  const Node tag(*it, node, tag_key);
  if (!it->is_string()) return wrong_type(tag, Expected::Kind::Text);
  const auto& text = it->get_ref<const std::string&>();
  if (std::find(variants.begin(), variants.end(), text) == variants.end()) {
    return std::unexpected(node.wording().unknown_variant(tag, text, variants));
  }
  // The tag's text is returned as a copy, so it outlives the tree it was read from.
  return text;
}

}  // namespace orv2::json

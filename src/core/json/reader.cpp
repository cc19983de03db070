#include "core/json/reader.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include <fmt/format.h>

namespace orv2::json {

std::string Node::path() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n != nullptr; n = n->parent_) chain.push_back(n);
  std::string out = "$";
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Node& n = **it;
    if (n.parent_ == nullptr) continue;
    if (n.index_) {
      out += fmt::format("[{}]", *n.index_);
    } else {
      out += ".";
      out += n.key_;
    }
  }
  return out;
}

JsonError Node::error(std::string_view what) const { return JsonError{fmt::format("{}: {}", path(), what)}; }

std::string describe_kind(const Value& value) {
  switch (value.type()) {
    case Value::value_t::null:
      return "null";
    case Value::value_t::boolean:
      return fmt::format("boolean {}", value.get<bool>());
    case Value::value_t::number_integer:
      return fmt::format("integer {}", value.get<std::int64_t>());
    case Value::value_t::number_unsigned:
      return fmt::format("integer {}", value.get<std::uint64_t>());
    case Value::value_t::number_float:
      return fmt::format("number {}", value.dump());
    case Value::value_t::string:
      return fmt::format("string {}", value.dump());
    case Value::value_t::array:
      return "a JSON array";
    case Value::value_t::object:
      return "a JSON object";
    default:
      return "an unsupported value";
  }
}

namespace {

// Reads an integer within [lo, hi], judged by value whatever the tree's storage kind.
template <class T>
JsonResult<void> read_integer(const Node& node, T& out, std::string_view type_name) {
  constexpr auto lo = std::numeric_limits<T>::min();
  constexpr auto hi = std::numeric_limits<T>::max();
  const Value& v = node.value();
  const auto out_of_range = [&] {
    return std::unexpected(node.error(fmt::format("expected {} in {}..={}, got {}", type_name, lo, hi, v.dump())));
  };
  if (v.is_number_unsigned()) {
    const auto value = v.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(hi)) return out_of_range();
    out = static_cast<T>(value);
    return {};
  }
  if (v.is_number_integer()) {
    const auto value = v.get<std::int64_t>();
    if (value < 0) {
      if constexpr (std::is_unsigned_v<T>) {
        return out_of_range();
      } else {
        if (value < static_cast<std::int64_t>(lo)) return out_of_range();
      }
    } else if (static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(hi)) {
      return out_of_range();
    }
    out = static_cast<T>(value);
    return {};
  }
  return std::unexpected(node.error(fmt::format("expected {}, got {}", type_name, describe_kind(v))));
}

}  // namespace

JsonResult<void> read_json(const Node& node, bool& out) {
  if (!node->is_boolean()) {
    return std::unexpected(node.error("expected a boolean, got " + describe_kind(node.value())));
  }
  out = node->get<bool>();
  return {};
}

JsonResult<void> read_json(const Node& node, std::string& out) {
  if (!node->is_string()) {
    return std::unexpected(node.error("expected a string, got " + describe_kind(node.value())));
  }
  out = node->get<std::string>();
  return {};
}

JsonResult<void> read_json(const Node& node, std::uint8_t& out) {
  return read_integer(node, out, "an unsigned 8-bit integer");
}
JsonResult<void> read_json(const Node& node, std::uint16_t& out) {
  return read_integer(node, out, "an unsigned 16-bit integer");
}
JsonResult<void> read_json(const Node& node, std::uint32_t& out) {
  return read_integer(node, out, "an unsigned 32-bit integer");
}
JsonResult<void> read_json(const Node& node, std::uint64_t& out) {
  return read_integer(node, out, "an unsigned 64-bit integer");
}
JsonResult<void> read_json(const Node& node, std::int8_t& out) {
  return read_integer(node, out, "a signed 8-bit integer");
}
JsonResult<void> read_json(const Node& node, std::int16_t& out) {
  return read_integer(node, out, "a signed 16-bit integer");
}
JsonResult<void> read_json(const Node& node, std::int32_t& out) {
  return read_integer(node, out, "a signed 32-bit integer");
}
JsonResult<void> read_json(const Node& node, std::int64_t& out) {
  return read_integer(node, out, "a signed 64-bit integer");
}

JsonError wrong_array_length(const Node& node, std::size_t expected) {
  return node.error(fmt::format("expected an array of {} elements, got {}", expected, node->size()));
}

JsonError unknown_variant(const Node& node, std::string_view got, std::span<const std::string_view> names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    list += (i == 0 ? "" : ", ");
    list += fmt::format("\"{}\"", names[i]);
  }
  return node.error(fmt::format("unknown variant \"{}\", expected one of {}", got, list));
}

RecordReader::RecordReader(const Node& node, UnknownKeys unknown) : node_(node), unknown_(unknown) {
  if (!node->is_object()) {
    error_ = node.error("expected a JSON object, got " + describe_kind(node.value()));
  }
}

const Value* RecordReader::field(std::string_view key) {
  if (!ok()) return nullptr;
  known_.push_back(key);
  const auto it = node_->find(key);
  return it == node_->end() ? nullptr : &*it;
}

const Value* RecordReader::raw(std::string_view key) { return field(key); }

void RecordReader::fail(JsonError error) {
  if (ok()) error_ = std::move(error);
}

RecordReader& RecordReader::fail_null(std::string_view key) {
  fail(node_.error(fmt::format("field \"{}\" must not be null", key)));
  return *this;
}

void RecordReader::fail_missing(std::string_view key) { fail(node_.error(fmt::format("missing field \"{}\"", key))); }

JsonResult<void> RecordReader::finish() {
  if (ok() && unknown_ == UnknownKeys::Reject) {
    for (const auto& [key, value] : node_->items()) {
      if (std::find(known_.begin(), known_.end(), key) == known_.end()) {
        fail(node_.error(fmt::format("unknown field \"{}\"", key)));
        break;
      }
    }
  }
  if (error_) return std::unexpected(*error_);
  return {};
}

JsonResult<std::string> read_tag(const Node& node, std::string_view tag_key,
                                 std::span<const std::string_view> variants) {
  if (!node->is_object()) {
    return std::unexpected(node.error("expected a JSON object, got " + describe_kind(node.value())));
  }
  const auto it = node->find(tag_key);
  if (it == node->end()) return std::unexpected(node.error(fmt::format("missing field \"{}\"", tag_key)));
  const Node tag(*it, node, tag_key);
  if (!it->is_string()) {
    return std::unexpected(tag.error("expected a string, got " + describe_kind(*it)));
  }
  const auto& text = it->get_ref<const std::string&>();
  if (std::find(variants.begin(), variants.end(), text) == variants.end()) {
    return std::unexpected(unknown_variant(tag, text, variants));
  }
  return text;
}

}  // namespace orv2::json

#include "core/json/tree_builder.hpp"

#include <fmt/format.h>

namespace orv2::json {
namespace {

// The library's identifier of an out-of-range number ("number overflow parsing ...").
constexpr int kNumberOverflowId = 406;

}  // namespace

bool TreeBuilder::binary(binary_t&) {
  // Only the binary formats produce these; JSON text never does.
  failure_ = ParseFailure::of(ParseFailure::Kind::Syntax, "binary values are not JSON");
  return false;
}

bool TreeBuilder::key(string_t& k) {
  Value& object = *stack_.back();
  const bool refused = duplicates_ == DuplicateKeys::Reject ||
                       (duplicates_ == DuplicateKeys::RejectAtTop && stack_.size() == 1);
  if (refused && object.contains(k)) {
    failure_ = ParseFailure::of(ParseFailure::Kind::DuplicateKey, k, path());
    return false;
  }
  pending_key_ = std::move(k);
  return true;
}

bool TreeBuilder::parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
  // The library's text starts with a bracketed identifier that means nothing to a user.
  std::string_view text = e.what();
  if (auto end = text.find("] "); text.starts_with("[json.exception") && end != text.npos) {
    text.remove_prefix(end + 2);
  }
  auto kind = ParseFailure::Kind::Syntax;
  if (e.id == kNumberOverflowId) {
    kind = ParseFailure::Kind::NumberOutOfRange;
  } else if (complete_) {
    kind = ParseFailure::Kind::TrailingText;
  }
  failure_ = ParseFailure::of(kind, std::string(text));
  error_position_ = position;
  return false;
}

Value* TreeBuilder::place(Value&& v) {
  if (stack_.empty()) {
    root_ = std::move(v);
    return &root_;
  }
  Value& parent = *stack_.back();
  if (parent.is_array()) {
    parent.push_back(std::move(v));
    return &parent.back();
  }
  // With LastWins a repeated key overwrites the earlier value in its first place.
  return &set_member(parent, pending_key_, std::move(v));
}

bool TreeBuilder::open(Value&& container) {
  if (stack_.size() >= kMaxNesting) {
    failure_ = ParseFailure::of(ParseFailure::Kind::TooDeep);
    return false;
  }
  stack_.push_back(place(std::move(container)));
  keys_.push_back(pending_key_);
  return true;
}

bool TreeBuilder::close() {
  stack_.pop_back();
  keys_.pop_back();
  if (stack_.empty()) complete_ = true;
  return true;
}

std::string TreeBuilder::path() const {
  std::string out = "$";
  for (std::size_t i = 1; i < stack_.size(); ++i) {
    const Value& parent = *stack_[i - 1];
    if (parent.is_array()) {
      out += fmt::format("[{}]", parent.size() - 1);
    } else {
      out += "." + keys_[i];
    }
  }
  return out;
}

}  // namespace orv2::json

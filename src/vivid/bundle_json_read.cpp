// Reading "bundle.json": the size limit first, then a strict top level (every one of the eleven
// keys exactly once, nothing else; or the eleven values as an array in key order) in the records'
// shared message wording, then the banks' hexadecimal text.

#include <algorithm>
#include <array>
#include <string_view>

#include "core/json/field_wording.hpp"
#include "core/json/keyed_record.hpp"
#include "vivid/bundle.hpp"

namespace orv2::vivid {
namespace {

using json::Expected;
using json::JsonResult;
using json::Node;
using json::Value;

// The fields as read, with "banks" still as the tree's text members (converted afterwards).
struct BundleDocument {
  Bundle bundle;
  const Value* banks = nullptr;
};

// An object of text members; a key repeated in it has kept its last value.
JsonResult<void> read_bank_texts(const Node& node, BundleDocument& out) {
  if (!node->is_object()) return std::unexpected(node.wording().wrong_type(node, Expected::of(Expected::Kind::Object)));
  for (const auto& [key, text] : node->get_ref<const Value::object_t&>()) {
    if (!text.is_string()) {
      const Node member(text, node, key);
      return std::unexpected(member.wording().wrong_type(member, Expected::of(Expected::Kind::Text)));
    }
  }
  out.banks = &node.value();
  return {};
}

template <auto Member>
JsonResult<void> read_bundle_field(const Node& node, BundleDocument& out) {
  return json::read_json(node, out.bundle.*Member);
}

// Every one of the eleven keys exactly once and nothing else, or the eleven values in key order.
constexpr json::RecordShape kBundleShape{"struct Bundle", json::UnknownKeys::Reject, true};

constexpr std::array<json::Field<BundleDocument>, 11> kBundleFields = {{
    {"schema", read_bundle_field<&Bundle::schema>},
    {"source_sha256", read_bundle_field<&Bundle::source_sha256>},
    {"level_config", read_bundle_field<&Bundle::level_config>},
    {"enemy_sets", read_bundle_field<&Bundle::enemy_sets>},
    {"tile_sets", read_bundle_field<&Bundle::tile_sets>},
    {"extra_pointers", read_bundle_field<&Bundle::extra_pointers>},
    {"arena_maps", read_bundle_field<&Bundle::arena_maps>},
    {"level_headers", read_bundle_field<&Bundle::level_headers>},
    {"banks", read_bank_texts},
    {"movement", read_bundle_field<&Bundle::movement>},
    {"spawn_streams", read_bundle_field<&Bundle::spawn_streams>},
}};

// The value of a hexadecimal digit in either case, or -1.
constexpr std::array<std::int8_t, 256> kHexDigitValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<std::int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    values['a' + i] = static_cast<std::int8_t>(10 + i);
    values['A' + i] = static_cast<std::int8_t>(10 + i);
  }
  return values;
}();

int hex_digit(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }

std::unexpected<VividError> refuse(std::string_view message) {
  return std::unexpected(VividError::invalid_bundle(message));
}

// One member of "banks": a two-digit bank number and its bytes as pairs of hexadecimal digits,
// each in either case.
VividResult<std::pair<std::uint8_t, Bytes>> parse_bank_entry(std::string_view key, std::string_view value) {
  if (key.size() != 2 || value.size() % 2 != 0) return refuse("malformed bank entry");
  const int high = hex_digit(key[0]);
  const int low = hex_digit(key[1]);
  if (high < 0 || low < 0) return refuse("invalid digit found in string");
  Bytes bytes(value.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int hi = hex_digit(value[2 * i]);
    const int lo = hex_digit(value[2 * i + 1]);
    if (hi < 0 || lo < 0) return refuse("bank bytes must be hex");
    bytes[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return std::pair{static_cast<std::uint8_t>(high << 4 | low), std::move(bytes)};
}

VividResult<std::map<std::uint8_t, Bytes>> parse_banks(const Value& members) {
  std::vector<std::pair<std::string_view, std::string_view>> texts;
  texts.reserve(members.size());
  for (auto it = members.begin(); it != members.end(); ++it) {
    texts.emplace_back(it.key(), it.value().get_ref<const std::string&>());
  }
  std::sort(texts.begin(), texts.end());
  std::map<std::uint8_t, Bytes> banks;
  for (const auto& [key, value] : texts) {
    auto entry = parse_bank_entry(key, value);
    if (!entry) return std::unexpected(entry.error());
    // Keys of one number in two cases ("0a", "0A") name one bank; the later in text order counts.
    banks.insert_or_assign(entry->first, std::move(entry->second));
  }
  return banks;
}

}  // namespace

VividResult<Bundle> parse_bundle_json(std::span<const std::uint8_t> text) {
  if (text.size() > kBundleJsonLimit) return refuse("bundle exceeds size limit");
  const std::string_view chars(reinterpret_cast<const char*>(text.data()), text.size());
  // A key repeated in the top object is refused; inside "banks" the last one counts.
  auto tree = json::parse(chars, {.duplicates = json::DuplicateKeys::RejectAtTop, .wording = &json::field_wording()});
  if (!tree) return refuse(tree.error().message);
  BundleDocument document;
  if (auto r = json::read_keyed_record(Node(*tree, json::field_wording()), document, kBundleFields, kBundleShape); !r) {
    return refuse(r.error().message);
  }
  auto banks = parse_banks(*document.banks);
  if (!banks) return std::unexpected(banks.error());
  document.bundle.banks = std::move(*banks);
  return std::move(document.bundle);
}

VividResult<Bundle> Bundle::from_json(std::span<const std::uint8_t> text, std::string_view supported_sha256) {
  auto bundle = parse_bundle_json(text);
  if (!bundle) return bundle;
  if (auto checked = bundle->check(supported_sha256); !checked) return std::unexpected(checked.error());
  return bundle;
}

}  // namespace orv2::vivid

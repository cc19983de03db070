// Reading "bundle.json": the size limit first, then a strict top level (every one of the eleven
// keys exactly once, nothing else; or the eleven values as an array in key order) in the records'
// shared message wording, then the banks' hexadecimal text.

#include <algorithm>
#include <array>
#include <string_view>

#include "core/json/struct_reader.hpp"
#include "vivid/bundle.hpp"

namespace orv2::vivid {
namespace {

using json::FieldReader;
using json::FieldResult;
using json::Value;

// The fields as read, with "banks" still as the tree's text members (converted afterwards).
struct BundleDocument {
  Bundle bundle;
  const Value* banks = nullptr;
};

// An object of text members; a key repeated in it has kept its last value.
FieldResult read_bank_texts(const Value& v, const Value*& out) {
  if (!v.is_object()) return json::invalid_type(v, "a map");
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!it.value().is_string()) return json::invalid_type(it.value(), "a string");
  }
  out = &v;
  return {};
}

template <Bytes Bundle::*field>
FieldResult read_bytes_field(const Value& v, BundleDocument& d) {
  return json::read_byte_list(v, d.bundle.*field);
}

FieldResult read_spawn_streams(const Value& v, BundleDocument& d) {
  if (!v.is_array()) return json::invalid_type(v, "a sequence");
  std::vector<Bytes> streams(v.size());
  for (std::size_t i = 0; i < streams.size(); ++i) {
    if (auto r = json::read_byte_list(v[i], streams[i]); !r) return r;
  }
  d.bundle.spawn_streams = std::move(streams);
  return {};
}

constexpr std::array<FieldReader<BundleDocument>, 11> kBundleFields = {{
    {"schema", [](const Value& v, BundleDocument& d) { return json::read_u32(v, d.bundle.schema); }},
    {"source_sha256",
     [](const Value& v, BundleDocument& d) { return json::read_string(v, d.bundle.source_sha256); }},
    {"level_config", read_bytes_field<&Bundle::level_config>},
    {"enemy_sets", read_bytes_field<&Bundle::enemy_sets>},
    {"tile_sets", read_bytes_field<&Bundle::tile_sets>},
    {"extra_pointers", read_bytes_field<&Bundle::extra_pointers>},
    {"arena_maps", read_bytes_field<&Bundle::arena_maps>},
    {"level_headers", read_bytes_field<&Bundle::level_headers>},
    {"banks", [](const Value& v, BundleDocument& d) { return read_bank_texts(v, d.banks); }},
    {"movement", read_bytes_field<&Bundle::movement>},
    {"spawn_streams", read_spawn_streams},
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
  auto tree = json::parse_with_place(chars, json::DuplicateKeys::RejectAtTop);
  if (!tree) return refuse(tree.error());
  BundleDocument document;
  if (auto r = json::read_record(*tree, document, kBundleFields, "struct Bundle", true, true); !r) {
    return refuse(r.error());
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

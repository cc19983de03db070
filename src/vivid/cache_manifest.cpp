/*
 * Writes a cache manifest as compact JSON and reads one back through the shared keyed-record
 * reader. Reading is driven by the field table and record shape below, while writing spells out
 * the member order by hand, so the two must name the same members.
 */
#include "vivid/cache_manifest.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "core/json/document.hpp"
#include "core/json/field_wording.hpp"
#include "core/json/keyed_record.hpp"
#include "core/text/format.hpp"

namespace orv2::vivid {
namespace {

constexpr json::RecordShape kManifestShape{"struct CacheManifest", json::UnknownKeys::Reject, true};

constexpr std::array<json::Field<CacheManifest>, 2> kManifestFields = {{
    json::field<&CacheManifest::key>("key"),
    json::field<&CacheManifest::payload_sha256>("payload_sha256"),
}};

}  // namespace

std::string CacheManifest::to_json() const {
  // Doubled braces are fmt's escapes for literal braces. Only the outer object is written here;
  // the key's text comes from cache_key_json.
  return fmt::format(R"({{"key":{},"payload_sha256":{}}})", cache_key_json(key),
                     text::quoted(payload_sha256, text::Escapes::Json));
}

VividResult<CacheManifest> CacheManifest::from_json(std::span<const std::uint8_t> text) {
  const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
  auto tree =
      json::parse(view, {.duplicates = json::DuplicateKeys::Reject, .wording = &json::field_wording()});
  CacheManifest manifest;
  if (!tree || !json::read_keyed_record(json::Node(*tree, json::field_wording()), manifest, kManifestFields,
                                        kManifestShape)) {
    return std::unexpected(VividError::invalid_bundle("malformed cache manifest"));
  }
  return manifest;
}

}  // namespace orv2::vivid

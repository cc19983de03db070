/*
 * Defines a cache entry's identity key and how it becomes text. The compact JSON string is built
 * with a fixed member order and JSON-escaped digests. Its SHA-256 in hexadecimal names the entry
 * folder. read_json parses a stored key through a keyed-record reader, and validate checks only
 * that both digests are lowercase hexadecimal.
 */
#include "vivid/cache_key.hpp"

#include <array>

#include <fmt/format.h>

#include "core/json/keyed_record.hpp"
#include "core/text/format.hpp"
#include "vivid/digest_text.hpp"

namespace orv2::vivid {
namespace {

constexpr json::RecordShape kCacheKeyShape{"struct CacheKey", json::UnknownKeys::Reject, true};

// Lists the fields in member order, which the array form of a stored key relies on.
constexpr std::array<json::Field<CacheKey>, 4> kCacheKeyFields = {{
    json::field<&CacheKey::source_sha256>("source_sha256"),
    json::field<&CacheKey::base_sha256>("base_sha256"),
    json::field<&CacheKey::importer_version>("importer_version"),
    json::field<&CacheKey::schema_version>("schema_version"),
}};

}  // namespace

// The base fingerprint comes first but is stored second; the supported image digest becomes
// source_sha256.
CacheKey CacheKey::make(std::string base_sha256, std::string_view supported_sha256) {
  return CacheKey{std::string(supported_sha256), std::move(base_sha256), kImporterVersion, kBundleSchema};
}

std::string cache_key_json(const CacheKey& key) {
  // The identity hashes this exact text, so changing the member order, spacing or escaping changes
  // every identity and with it every entry folder name.
  return fmt::format(R"({{"source_sha256":{},"base_sha256":{},"importer_version":{},"schema_version":{}}})",
                     text::quoted(key.source_sha256, text::Escapes::Json), text::quoted(key.base_sha256, text::Escapes::Json),
                     key.importer_version, key.schema_version);
}

std::string CacheKey::identity() const {
  const std::string text = cache_key_json(*this);
  return sha256_hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

VividResult<void> CacheKey::validate() const {
  if (!is_sha256_hex(source_sha256) || !is_sha256_hex(base_sha256)) {
    return std::unexpected(VividError::invalid_bundle("cache identity requires lowercase SHA-256 digests"));
  }
  return {};
}

json::JsonResult<void> read_json(const json::Node& node, CacheKey& out) {
  return json::read_keyed_record(node, out, kCacheKeyFields, kCacheKeyShape);
}

}  // namespace orv2::vivid

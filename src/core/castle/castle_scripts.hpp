#pragma once

// The named blobs of "map/castle_scripts.bin" as "map/castle_scripts.json" lists them: the
// scripts, tables, tile maps, tiles and sprite lists of the castle and the bonus rooms.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/json/reader.hpp"

namespace orv2::castle {

// One blob of "map/castle_scripts.bin".
struct ScriptBlobMeta {
  std::string name;          // looked up byte for byte; need not be unique
  std::uint8_t bank = 0;     // ROM bank the importer took the blob from
  std::string addr;          // banked address as text, "$" and four hex digits ("$4A2C")
  std::uint64_t offset = 0;  // position of the blob's first byte in the file
  std::uint64_t len = 0;     // length in bytes
  std::string kind;          // how the importer found the end ("code", "fixed", ...), unread

  bool operator==(const ScriptBlobMeta&) const = default;
};

// "map/castle_scripts.json".
struct Manifest {
  std::vector<ScriptBlobMeta> blobs;  // in file order
  std::uint64_t total_len = 0;        // length of "map/castle_scripts.bin"

  bool operator==(const Manifest&) const = default;

  // The first blob record named `name`, or none.
  const ScriptBlobMeta* find(std::string_view name) const;
};

json::JsonResult<void> read_json(const json::Node& node, ScriptBlobMeta& out);
json::JsonResult<void> read_json(const json::Node& node, Manifest& out);

// The blob bytes with their checked manifest: every record's range lies inside the bytes.
class CastleScripts {
 public:
  // The empty value: no bytes, no records.
  CastleScripts() = default;

  // Reads the manifest and checks it against the bytes, which are taken over. Failures, in this
  // order: "castle scripts: " and the reader's message; "castle scripts: manifest says {} bytes,
  // blob is {}"; "castle scripts: {} runs past the blob (${:05X}+{})".
  static std::expected<CastleScripts, std::string> load(assets::Bytes bytes, std::string_view manifest_text);

  const Manifest& manifest() const { return manifest_; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty() && manifest_.blobs.empty(); }

  // The bytes of the first blob named `name`, or none when no record has the name or its range
  // does not lie inside the bytes.
  std::optional<std::span<const std::uint8_t>> blob(std::string_view name) const;

  // Writes `replacement` over the first blob named `name`. Failures: "missing castle blob {}",
  // "castle blob {} has wrong length" (its length must equal the blob's). The manifest stays.
  std::expected<void, std::string> replace_blob(std::string_view name,
                                                std::span<const std::uint8_t> replacement);

 private:
  assets::Bytes bytes_;
  Manifest manifest_;
};

// The blob replacement on the caller's own copy of the castle scripts (the colour edition puts its
// own castle graphics in this way); see CastleScripts::replace_blob.
std::expected<void, std::string> castle_blob(CastleScripts& scripts, std::string_view name,
                                             std::span<const std::uint8_t> replacement);

}  // namespace orv2::castle

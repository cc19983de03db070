/*
 * Loads the castle scripts: a JSON manifest of named byte ranges, read into ScriptBlobMeta records
 * and checked against one byte buffer. The loaded value is then used to look up or overwrite blobs
 * by name. load rejects a manifest whose total length differs from the buffer or whose ranges run
 * past it. blob and replace_blob recheck each range against the held bytes before slicing or
 * copying, which also covers a default-constructed value.
 */
#include "core/castle/castle_scripts.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

namespace orv2::castle {

using json::Node;
using json::RecordReader;
using json::UnknownKeys;

json::JsonResult<void> read_json(const Node& node, ScriptBlobMeta& out) {
  // All six fields are required; any other keys are skipped.
  RecordReader r(node, UnknownKeys::Skip);
  r.required("name", out.name);
  r.required("bank", out.bank);
  r.required("addr", out.addr);
  r.required("offset", out.offset);
  r.required("len", out.len);
  r.required("kind", out.kind);
  return r.finish();
}

json::JsonResult<void> read_json(const Node& node, Manifest& out) {
  RecordReader r(node, UnknownKeys::Skip);
  r.required("blobs", out.blobs);
  r.required("total_len", out.total_len);
  return r.finish();
}

const ScriptBlobMeta* Manifest::find(std::string_view name) const {
  // A linear scan that stops at the first match, so a duplicated name only ever reaches its first
  // record.
  const auto it =
      std::find_if(blobs.begin(), blobs.end(), [&](const ScriptBlobMeta& b) { return b.name == name; });
  return it == blobs.end() ? nullptr : &*it;
}

namespace {

// Whether offset + len stays within `size`; a sum past 64 bits never does.
bool range_fits(std::uint64_t offset, std::uint64_t len, std::uint64_t size) {
  // Comparing len with size - offset instead of summing avoids wraparound. Offset 10, len 2^64 - 1
  // and size 20 would sum to 9, but are rejected here.
  return offset <= size && len <= size - offset;
}

}  // namespace

std::expected<CastleScripts, std::string> CastleScripts::load(assets::Bytes bytes,
                                                              std::string_view manifest_text) {
  auto manifest = json::read_document<Manifest>(manifest_text);
  if (!manifest) return std::unexpected("castle scripts: " + manifest.error().message);
  // Checked first, so that each range test against total_len below also bounds the range by the
  // buffer.
  if (manifest->total_len != bytes.size()) {
    return std::unexpected(
        fmt::format("castle scripts: manifest says {} bytes, blob is {}", manifest->total_len, bytes.size()));
  }
  for (const auto& blob : manifest->blobs) {
    if (!range_fits(blob.offset, blob.len, manifest->total_len)) {
      return std::unexpected(fmt::format("castle scripts: {} runs past the blob (${:05X}+{})", blob.name,
                                         blob.offset, blob.len));
    }
  }
  CastleScripts out;
  out.bytes_ = std::move(bytes);
  out.manifest_ = std::move(*manifest);
  return out;
}

std::optional<std::span<const std::uint8_t>> CastleScripts::blob(std::string_view name) const {
  const ScriptBlobMeta* meta = manifest_.find(name);
  // A missing name and a range outside the held bytes both give nullopt rather than an error.
  if (meta == nullptr || !range_fits(meta->offset, meta->len, bytes_.size())) return std::nullopt;
  return std::span<const std::uint8_t>(bytes_).subspan(meta->offset, meta->len);
}

std::expected<void, std::string> CastleScripts::replace_blob(std::string_view name,
                                                             std::span<const std::uint8_t> replacement) {
  const ScriptBlobMeta* meta = manifest_.find(name);
  if (meta == nullptr) return std::unexpected(fmt::format("missing castle blob {}", name));
  // An equal length keeps every other blob's offset valid, and the copy lands wholly inside the
  // buffer.
  if (replacement.size() != meta->len || !range_fits(meta->offset, meta->len, bytes_.size())) {
    return std::unexpected(fmt::format("castle blob {} has wrong length", name));
  }
  std::copy(replacement.begin(), replacement.end(),
            bytes_.begin() + static_cast<std::ptrdiff_t>(meta->offset));
  return {};
}

std::expected<void, std::string> castle_blob(CastleScripts& scripts, std::string_view name,
                                             std::span<const std::uint8_t> replacement) {
  // Same result and failures as the member; the caller's copy is changed in place.
  return scripts.replace_blob(name, replacement);
}

}  // namespace orv2::castle

/*
 * Computes one SHA-256 fingerprint of a base asset folder in three passes that share
 * FingerprintLimits. Walk lists every entry recursively, refusing links and enforcing the depth
 * and file-count limits; sort_asset_paths fixes the order; digest_base_assets checks each file
 * again without following links, enforces the byte limit, and streams a path-length, path, size
 * and contents record per file into the digest. fingerprint_base_assets checks the root, then runs
 * the three in order, and any refusal or I/O error ends the whole fingerprint.
 */
#include "vivid/fingerprint.hpp"

#include <algorithm>
#include <array>

#include "core/text/utf8.hpp"
#include "platform/file.hpp"
#include "platform/file_status.hpp"
#include "platform/digest.hpp"
#include "platform/utf8_path.hpp"
#include "vivid/digest_text.hpp"

namespace orv2::vivid {
namespace {

using platform::EntryKind;

// One buffer of this size is reused for every file, so memory stays fixed however large the folder
// is.
constexpr std::size_t kReadChunk = 0x10000;

std::unexpected<VividError> refuse(std::string_view message) {
  return std::unexpected(VividError::invalid_bundle(message));
}

std::unexpected<VividError> io_failure(std::error_code error) {
  return std::unexpected(VividError::from_io(error));
}

// Feeds the value low byte first regardless of host byte order: 0x0102 goes in as 02 01 followed
// by six zero bytes.
void feed_u64(platform::Sha256& digest, std::uint64_t value) {
  std::array<std::uint8_t, 8> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  digest.update(bytes);
}

void feed_text(platform::Sha256& digest, std::string_view text) {
  digest.update(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Recursive calls append to the one `files` vector; `limits` is held by reference and must outlive
// the walk.
struct Walk {
  const FingerprintLimits& limits;
  std::vector<AssetPath> files;

  // Depth is tested on entry, so the root is 0 and, with the default 32, a folder 33 levels down
  // is refused before it is listed. Any Link entry is refused whether it points at a file, a
  // folder or nothing, and is never entered; empty folders add no paths.
  VividResult<void> list(const std::filesystem::path& folder, const AssetPath& prefix, std::uint32_t depth) {
    if (depth > limits.max_depth) return refuse("base asset directories exceed depth limit");
    auto entries = platform::list_directory(folder);
    if (!entries) return io_failure(entries.error());
    for (const auto& entry : *entries) {
      AssetPath path = prefix;
      path.push_back(platform::name_bytes(entry.name));
      switch (entry.kind) {
        case EntryKind::Link:
          return refuse("base assets contain a symlink");
        case EntryKind::Directory:
          if (auto r = list(folder / entry.name, path, depth + 1); !r) return r;
          break;
        case EntryKind::File:
        case EntryKind::Other:
          // The imported image sits beside its assets; it is not one of them.
          if (depth == 0 && path.back() == "source.vq") break;
          // Tested before the push, so exactly max_files files pass and the next one fails.
          if (files.size() >= limits.max_files) return refuse("base assets exceed file count limit");
          files.push_back(std::move(path));
          break;
      }
    }
    return {};
  }
};

// The path as text, components joined by "/", when every component is UTF-8.
VividResult<std::string> asset_path_text(const AssetPath& path) {
  // An empty path yields empty text; any component that is not UTF-8 fails the whole path.
  std::string text;
  for (const auto& component : path) {
    if (!text::is_utf8(component)) return refuse("non-UTF8 asset path");
    if (!text.empty()) text += '/';
    text += component;
  }
  return text;
}

}  // namespace

VividResult<std::vector<AssetPath>> walk_base_assets(const std::filesystem::path& root,
                                                     const FingerprintLimits& limits) {
  Walk walk{limits, {}};
  if (auto r = walk.list(root, {}, 0); !r) return std::unexpected(std::move(r.error()));
  return std::move(walk.files);
}

void sort_asset_paths(std::vector<AssetPath>& paths) {
  // std::string compares its bytes as unsigned values; a component that is a prefix of another
  // sorts first, and so does a path that is a prefix of another.
  std::sort(paths.begin(), paths.end());
}

// Growth is caught on the read that takes the running total past `size`; shrinkage only at end of
// file. A file listed at 5 bytes that now holds 6 fails after its first read.
VividResult<void> feed_asset_contents(platform::Sha256& digest, const std::filesystem::path& path,
                                      std::uint64_t size, std::vector<std::uint8_t>& buffer) {
  auto file = platform::InputFile::open(path);
  if (!file) return io_failure(file.error());
  std::uint64_t total = 0;
  for (;;) {
    const auto n = file->read_some(buffer);
    if (!n) return io_failure(n.error());
    if (*n == 0) break;
    total += *n;
    if (total > size) return refuse("base asset changed during fingerprinting");
    digest.update(std::span(buffer).first(*n));
  }
  if (total != size) return refuse("base asset changed during fingerprinting");
  return {};
}

VividResult<std::string> digest_base_assets(const std::filesystem::path& root,
                                            const std::vector<AssetPath>& paths,
                                            const FingerprintLimits& limits) {
  platform::Sha256 digest;
  std::uint64_t total = 0;
  std::vector<std::uint8_t> buffer(kReadChunk);
  for (const AssetPath& path : paths) {
    auto text = asset_path_text(path);
    if (!text) return std::unexpected(std::move(text.error()));
    const std::filesystem::path file = root / platform::path_from_utf8(*text);
    const auto status = platform::status_without_following(file);
    if (!status) return io_failure(status.error());
    // The file is re-examined without following links, since it may have been replaced after the
    // walk listed it.
    if (status->kind == EntryKind::Directory || status->kind == EntryKind::Link) {
      return refuse("base asset file changed type");
    }
    // Tested before the file is opened, so an oversized folder fails before its contents are read.
    if (status->size > limits.max_bytes - total) return refuse("base assets exceed byte limit");
    total += status->size;
    // Length before path before size keeps records unambiguous: "a/b" and "a.b" both have length 3
    // but differ in the separator byte.
    feed_u64(digest, text->size());
    feed_text(digest, *text);
    feed_u64(digest, status->size);
    if (auto r = feed_asset_contents(digest, file, status->size, buffer); !r)
      return std::unexpected(std::move(r.error()));
  }
  return digest_hex(digest.finish());
}

VividResult<std::string> fingerprint_base_assets(const std::filesystem::path& given_root,
                                                 const FingerprintLimits& limits) {
  // "assets/" would name what a link called "assets" stands for, not the link.
  std::filesystem::path root = given_root;
  while (!root.has_filename() && root.has_relative_path()) root = root.parent_path();
  const auto root_status = platform::status_without_following(root);
  if (!root_status) return io_failure(root_status.error());
  if (root_status->kind != EntryKind::Directory) return refuse("base asset root must be a directory");

  // Following links here: the check only asks whether a level can be found.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(root / "levels" / "level01.manifest.json", ignored)) {
    return refuse(
        "existing extracted base assets are required; choose the extracted directory with --assets");
  }

  auto paths = walk_base_assets(root, limits);
  if (!paths) return std::unexpected(std::move(paths.error()));
  // Sorting first makes the digest independent of the order the system lists folder entries.
  sort_asset_paths(*paths);
  return digest_base_assets(root, *paths, limits);
}

}  // namespace orv2::vivid

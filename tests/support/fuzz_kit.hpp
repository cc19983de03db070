#pragma once

// What the fuzz targets take from the asset kit: the kit's files a fuzz input may replace, a
// source that reads one replaced file over the kit without copying it, and a store in which only
// the item a replaced file feeds is loaded again.

#include <expected>
#include <span>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "tests/support/asset_kit.hpp"

namespace orv2::test {

// The kit's binary files, level 1's among the levels', in path order: what byte 0 of an asset
// fuzz input chooses from.
std::vector<std::string> fuzzed_kit_paths(const AssetKit& kit);

// The kit's JSON documents, the manifests of levels 1 and 5 (a boss level) among the levels', in
// path order.
std::vector<std::string> fuzzed_kit_documents(const AssetKit& kit);

// The level index whose file `path` is ("levels/levelNN..." holds index NN - 1); none for any
// other path.
std::optional<std::uint8_t> kit_level_index(std::string_view path);

// Reads the files it was given, and every other path from `base` (which must outlive it).
class OverlaySource final : public assets::AssetSource {
 public:
  explicit OverlaySource(const assets::AssetSource& base) : base_(base) {}

  void put(std::string_view path, assets::Bytes bytes) { files_[std::string(path)] = std::move(bytes); }

  std::expected<assets::Bytes, assets::IoError> read(std::string_view path) const override;
  std::expected<std::string, assets::IoError> read_to_string(std::string_view path) const override;

 private:
  const assets::AssetSource& base_;
  std::map<std::string, assets::Bytes, std::less<>> files_;
};

// Drops every level of `store` but those of `kept`: a copy of the store for each fuzz input then
// copies only the levels the input plays.
void keep_only_levels(asset_store::AssetStore& store, std::span<const std::uint8_t> kept);

// `base` (loaded from `source` with `path` as it was) with the item that `path` feeds loaded
// again from `source`, by the loader AssetStore::load runs for it: what a full load of `source`
// gives, without loading every other item again. A required item that fails gives the load's
// error text; a level's file loads that level, keeps it alone (its screens play no other) and
// attaches the built-in scenery to it again.
std::expected<asset_store::AssetStore, std::string> store_with_file(const asset_store::AssetStore& base,
                                                                    const assets::AssetSource& source,
                                                                    std::string_view path);

}  // namespace orv2::test

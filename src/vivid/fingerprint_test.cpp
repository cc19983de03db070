/*
 * Exercises the fingerprint end to end on temporary folders and also its separate steps.
 * expected_digest rebuilds the documented stream on its own, so a digest can be compared exactly;
 * fingerprint and failure turn either outcome of fingerprint_base_assets into comparable text, and
 * refused builds the message a refusal carries. Cases cover path order, which changes alter the
 * digest, the root checks, links, the three limits, files that change between or during steps, and
 * names that are not UTF-8.
 */
#include "vivid/fingerprint.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/digest.hpp"
#include "tests/support/temp_dir.hpp"
#include "vivid/digest_text.hpp"

namespace orv2::vivid {
namespace {

namespace fs = std::filesystem;

// Every root written here holds this file, or the root check refuses it before any walk.
constexpr const char* kManifest = "levels/level01.manifest.json";

// The digested stream written out plainly: per file its path length and size as 8 little-endian
// bytes around the path, then the contents.
std::string expected_digest(const std::vector<std::pair<std::string, std::string>>& files_in_order) {
  std::string stream;
  // Appends the value low byte first, as feed_u64 does.
  const auto u64 = [&](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) stream += static_cast<char>(v >> (8 * i));
  };
  for (const auto& [path, contents] : files_in_order) {
    u64(path.size());
    stream += path;
    u64(contents.size());
    stream += contents;
  }
  return sha256_hex(std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()));
}

// Errors come back prefixed "error: ", so comparing two results never mistakes an error for a
// digest.
std::string fingerprint(const fs::path& root, const FingerprintLimits& limits = {}) {
  auto digest = fingerprint_base_assets(root, limits);
  return digest ? *digest : "error: " + digest.error().message();
}

// Success comes back prefixed "digest ", so a length of 7 + 64 is how tests below recognise a
// successful fingerprint.
std::string failure(const fs::path& root, const FingerprintLimits& limits = {}) {
  auto digest = fingerprint_base_assets(root, limits);
  return digest ? "digest " + *digest : digest.error().message();
}

std::string refused(std::string_view message) { return VividError::invalid_bundle(message).message(); }

TEST(Fingerprint, DigestsPathsSizesAndContentsInPathOrder) {
  test::TempDir root;
  root.write(kManifest, "{}");
  root.write("a.txt", "one");
  root.write("a/b", "two");
  root.write("B.bin", "");
  root.write("source.vq", "the image itself is left out");
  // Only the root's source.vq is left out; this one sits one level down and is digested.
  root.write("levels/source.vq", "counts below the root");
  fs::create_directories(root / "empty/inner");
  // Upper case before lower case, a/b before a.txt because the component a sorts first.
  EXPECT_EQ(fingerprint(root.path()), expected_digest({{"B.bin", ""},
                                                       {"a/b", "two"},
                                                       {"a.txt", "one"},
                                                       {"levels/level01.manifest.json", "{}"},
                                                       {"levels/source.vq", "counts below the root"}}));
}

TEST(Fingerprint, EveryChangeButTheRootImageShows) {
  test::TempDir root;
  root.write(kManifest, "{}");
  root.write("objects.json", "[1]");
  root.write("source.vq", "image");
  const std::string base = fingerprint(root.path());
  ASSERT_EQ(base.size(), 64u) << base;

  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> undo;
    bool changes_digest;
  };
  // Each case is undone and the base digest must return, so no change leaks into the next case.
  const std::vector<Case> cases = {
      {"root image changed", [&] { root.write("source.vq", "another image"); }, [] {}, false},
      {"root image removed", [&] { fs::remove(root / "source.vq"); },
       [&] { root.write("source.vq", "image"); }, false},
      {"empty folder added", [&] { fs::create_directory(root / "nothing"); },
       [&] { fs::remove(root / "nothing"); }, false},
      {"contents changed", [&] { root.write("objects.json", "[2]"); },
       [&] { root.write("objects.json", "[1]"); }, true},
      {"file renamed", [&] { fs::rename(root / "objects.json", root / "objects2.json"); },
       [&] { fs::rename(root / "objects2.json", root / "objects.json"); }, true},
      {"file added", [&] { root.write("hud.json", ""); }, [&] { fs::remove(root / "hud.json"); }, true},
      {"file removed", [&] { fs::remove(root / "objects.json"); }, [&] { root.write("objects.json", "[1]"); },
       true},
      {"image in a sub-folder", [&] { root.write("map/source.vq", "x"); },
       [&] { fs::remove_all(root / "map"); }, true},
  };
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(fingerprint(root.path()) != base, c.changes_digest) << c.name;
    c.undo();
    ASSERT_EQ(fingerprint(root.path()), base) << "after undoing " << c.name;
  }
}

TEST(Fingerprint, SameFilesInAnyCreationOrderGiveOneDigest) {
  test::TempDir first;
  test::TempDir second;
  std::vector<std::string> names;
  // Forty names spread over folders d0 to d6; the second folder is written in reverse order, so
  // only the sorted walk can make the digests agree.
  for (int i = 0; i < 40; ++i) names.push_back(fmt::format("d{}/f{}.bin", i % 7, (i * 17) % 40));
  for (const auto& name : names) first.write(name, name);
  for (auto it = names.rbegin(); it != names.rend(); ++it) second.write(*it, *it);
  first.write(kManifest, "{}");
  second.write(kManifest, "{}");
  EXPECT_EQ(fingerprint(first.path()), fingerprint(second.path()));
}

TEST(Fingerprint, SeparatorAndLengthAreHashed) {
  test::TempDir slashed;
  test::TempDir dotted;
  slashed.write(kManifest, "{}");
  dotted.write(kManifest, "{}");
  // Same length, same contents; only the separator byte differs in the stream.
  slashed.write("a/b", "same");
  dotted.write("a.b", "same");
  EXPECT_NE(fingerprint(slashed.path()), fingerprint(dotted.path()));
}

TEST(Fingerprint, ComponentOrder) {
  // "A" (0x41) precedes "a" (0x61); "a" precedes its extension {"a","a","z"}; {"a","b"} precedes
  // "a-" because its first component "a" is a prefix of "a-"; '-' (0x2D) precedes '.' (0x2E); the
  // 0xC3 of é sorts after 'b' as unsigned.
  std::vector<AssetPath> paths = {{"a.txt"},       {"a", "b"}, {"a"},        {"b"},
                                  {"a", "a", "z"}, {"A"},      {"\xC3\xA9"}, {"a-"}};
  sort_asset_paths(paths);
  const std::vector<AssetPath> expected = {{"A"},  {"a"},     {"a", "a", "z"}, {"a", "b"},
                                           {"a-"}, {"a.txt"}, {"b"},           {"\xC3\xA9"}};
  EXPECT_EQ(paths, expected);
}

TEST(Fingerprint, RootAndManifestChecks) {
  test::TempDir dir;
  const auto file = dir.write("file", "x");
  fs::create_directories(dir / "no_levels/levels");
  fs::create_directories(dir / "manifest_is_folder/levels/level01.manifest.json");
  EXPECT_EQ(failure(file), refused("base asset root must be a directory"));
  const std::string assets_message =
      refused("existing extracted base assets are required; choose the extracted directory with --assets");
  EXPECT_EQ(failure(dir / "no_levels"), assets_message);
  EXPECT_EQ(failure(dir / "manifest_is_folder"), assets_message);
  const auto missing = fingerprint_base_assets(dir / "missing");
  ASSERT_FALSE(missing.has_value());
  EXPECT_NE(missing.error().get_if<VividError::Io>(), nullptr) << missing.error().message();
}

TEST(Fingerprint, LinksAreNeverFollowed) {
  test::TempDir dir;
  const auto real = dir / "real";
  dir.write("real/" + std::string(kManifest), "{}");
  dir.write("outside/secret.bin", "x");
  std::error_code error;
  fs::create_directory_symlink(real, dir / "root_link", error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  // The link itself is seen, not the folder it names, and a trailing separator is stripped, so it
  // is still the link; the real folder with a trailing separator digests normally.
  EXPECT_EQ(failure(dir / "root_link"), refused("base asset root must be a directory"));
  EXPECT_EQ(failure(dir / "root_link" / ""), refused("base asset root must be a directory"));
  EXPECT_EQ(failure(real / "").size(), std::string("digest ").size() + 64);

  struct Case {
    const char* name;
    std::function<void(std::error_code&)> make;
  };
  // Each case builds its link under real/a, which is removed afterwards so the next case starts
  // clean.
  const std::vector<Case> cases = {
      {"link to a file",
       [&](std::error_code& e) { fs::create_symlink(dir / "outside/secret.bin", real / "a", e); }},
      {"link to a folder",
       [&](std::error_code& e) { fs::create_directory_symlink(dir / "outside", real / "a", e); }},
      {"dangling link deep down",
       [&](std::error_code& e) {
         fs::create_directories(real / "a/b");
         fs::create_symlink(dir / "gone", real / "a/b/c", e);
       }},
  };
  for (const auto& c : cases) {
    std::error_code made;
    c.make(made);
    ASSERT_FALSE(made) << c.name << ": " << made.message();
    EXPECT_EQ(failure(real), refused("base assets contain a symlink")) << c.name;
    fs::remove_all(real / "a");
  }
}

TEST(Fingerprint, DepthLimit) {
  // 32 "d/" levels put deepest.bin in a folder at depth 32, the limit, which is still listed; 33
  // levels make that folder depth 33 and refused.
  for (const int depth : {32, 33}) {
    test::TempDir root;
    root.write(kManifest, "{}");
    std::string folder;
    for (int i = 0; i < depth; ++i) folder += "d/";
    root.write(folder + "deepest.bin", "x");
    if (depth == 32) {
      EXPECT_EQ(failure(root.path()).size(), std::string("digest ").size() + 64) << depth;
    } else {
      EXPECT_EQ(failure(root.path()), refused("base asset directories exceed depth limit")) << depth;
    }
  }
}

TEST(Fingerprint, FileCountLimit) {
  test::TempDir root;
  root.write(kManifest, "{}");
  root.write("source.vq", "not counted");
  // The manifest plus f0 to f3 make five files, the limit, with source.vq not counted; map/f4
  // makes six.
  for (int i = 0; i < 4; ++i) root.write(fmt::format("f{}", i), "x");
  FingerprintLimits limits;
  limits.max_files = 5;
  EXPECT_EQ(failure(root.path(), limits).size(), std::string("digest ").size() + 64);
  root.write("map/f4", "x");
  EXPECT_EQ(failure(root.path(), limits), refused("base assets exceed file count limit"));
}

// Files are made sparse, so the limit's half gigabyte costs no disk.
TEST(Fingerprint, ByteLimitWithSparseFiles) {
  test::TempDir root;
  root.write(kManifest, "");
  const auto resize = [&](const char* name, std::uint64_t size) {
    const auto path = root.write(name, "");
    fs::resize_file(path, size);
  };
  // 0x10000000 + 0x10000001 is one byte over 0x20000000; shrinking huge.bin to 0x10000000 sums to
  // exactly the limit, which passes. The empty manifest adds nothing.
  resize("big.bin", 0x10000000);
  resize("huge.bin", 0x10000001);
  EXPECT_EQ(failure(root.path()), refused("base assets exceed byte limit"));
  resize("huge.bin", 0x10000000);
  EXPECT_EQ(failure(root.path()).size(), std::string("digest ").size() + 64);
}

TEST(Fingerprint, ListedFileThatChangesType) {
  test::TempDir root;
  root.write(kManifest, "{}");
  root.write("tiles.bin", "xyz");
  // The listing is taken before the file is replaced, first by a folder and then by a link of the
  // same name.
  auto listed = walk_base_assets(root.path());
  ASSERT_TRUE(listed.has_value());
  sort_asset_paths(*listed);
  fs::remove(root / "tiles.bin");
  fs::create_directory(root / "tiles.bin");
  const auto as_folder = digest_base_assets(root.path(), *listed);
  ASSERT_FALSE(as_folder.has_value());
  EXPECT_EQ(as_folder.error().message(), refused("base asset file changed type"));

  fs::remove(root / "tiles.bin");
  std::error_code error;
  fs::create_symlink(root / kManifest, root / "tiles.bin", error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  const auto as_link = digest_base_assets(root.path(), *listed);
  ASSERT_FALSE(as_link.has_value());
  EXPECT_EQ(as_link.error().message(), refused("base asset file changed type"));
}

TEST(Fingerprint, FileThatChangesWhileRead) {
  test::TempDir dir;
  // 0x10005 bytes read through a 0x10000 buffer take two reads: a listed 0x10004 fails on the
  // second read, 0x10006 at end of file, and 0 on the first read.
  const auto path = dir.write("level.bin", std::string(0x10000 + 5, 'x'));
  std::vector<std::uint8_t> buffer(0x10000);
  struct Case {
    std::uint64_t size_listed;
    bool accepted;
  };
  const Case cases[] = {{0x10000 + 5, true}, {0x10000 + 4, false}, {0x10000 + 6, false}, {0, false}};
  for (const auto& c : cases) {
    platform::Sha256 digest;
    const auto fed = feed_asset_contents(digest, path, c.size_listed, buffer);
    EXPECT_EQ(fed.has_value(), c.accepted) << c.size_listed;
    if (!fed) {
      EXPECT_EQ(fed.error().message(), refused("base asset changed during fingerprinting")) << c.size_listed;
    }
  }
}

#ifndef _WIN32
TEST(Fingerprint, NamesThatAreNotUtf8) {
  test::TempDir root;
  root.write(kManifest, "{}");
  const std::uint8_t x[] = {'x'};
  // 0xFF never occurs in UTF-8; the walk accepts raw name bytes, and the refusal comes when
  // digest_base_assets turns the path into text.
  ASSERT_TRUE(test::write_bytes(root.path() / fs::path(std::string("bad\xFF.bin")), x));
  EXPECT_EQ(failure(root.path()), refused("non-UTF8 asset path"));
}
#endif

// The real file-count limit, with files on disk: a long test. Under Windows emulation, where each
// file costs far more, the same walk runs against a limit of 10000.
TEST(FingerprintLong, HundredThousandFiles) {
#ifdef _WIN32
  FingerprintLimits limits;
  limits.max_files = 10000;
#else
  const FingerprintLimits limits;
#endif
  test::TempDir root;
  root.write(kManifest, "{}");
  root.write("source.vq", "not counted");
  // The limit's worth of files with the manifest, in folders of 1000.
  const std::size_t more = limits.max_files - 1;
  for (std::size_t folder = 0; folder * 1000 < more; ++folder)
    fs::create_directory(root / fmt::format("f{:02}", folder));
  for (std::size_t i = 0; i < more; ++i) {
    ASSERT_TRUE(test::write_bytes(root.path() / fmt::format("f{:02}", i / 1000) / fmt::format("{}", i), {}));
  }
  EXPECT_EQ(failure(root.path(), limits).size(), std::string("digest ").size() + 64);
  // One file over the limit must now be refused.
  ASSERT_TRUE(test::write_bytes(root.path() / "f00" / "one-more", {}));
  EXPECT_EQ(failure(root.path(), limits), refused("base assets exceed file count limit"));
}

}  // namespace
}  // namespace orv2::vivid

/*
 * Checks the output writers. It covers replacing old content and creating missing folders,
 * failures that begin with the UTF-8 path that failed, how each document kind ends, a serializer
 * failure that creates nothing, and the png prune at any depth without following links. Each test
 * works inside its own TempDir.
 */
#include "extract/output_files.hpp"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "extract/documents.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::extract {
namespace {

namespace fs = std::filesystem;

// Same view as text_bytes: the span points into the literal's storage and nothing is copied.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(ImporterOutput, FilesCreateTheirFoldersAndReplaceOldContent) {
  test::TempDir dir;
  const fs::path output = dir / "out";
  // The first content is longer than the second. Reading back exactly "second" shows the file is
  // replaced, not partly overwritten with an old tail left behind.
  ASSERT_TRUE(write_file_with_context(output / "levels/level01.manifest.json", bytes_of("first, longer")));
  ASSERT_TRUE(write_file_with_context(output / "levels/level01.manifest.json", bytes_of("second")));
  EXPECT_EQ(test::read_text(output / "levels/level01.manifest.json"), "second");
}

// The folder or the file that could not be made is named, followed by the system's text.
TEST(ImporterOutput, FailuresNameThePathThatFailed) {
  test::TempDir dir;
  // A regular file named "blocker" makes "blocker/audio" impossible to create, so the failure must
  // name that folder and not the file.
  dir.write("blocker", "a file where a folder should be");
  const auto under_a_file = write_file_with_context(dir / "blocker/audio/music.bin", bytes_of("x"));
  ASSERT_FALSE(under_a_file);
  EXPECT_TRUE(under_a_file.error().starts_with(display_path(dir / "blocker/audio") + ": "))
      << under_a_file.error();
  // The message must be longer than the path and ": ", which shows that the system's text follows.
  EXPECT_GT(under_a_file.error().size(), display_path(dir / "blocker/audio").size() + 2);

  // Here the parent exists but a folder sits at the file's own path, so the write fails and the
  // file's path leads the message.
  fs::create_directories(dir / "out/hud.json");
  const auto onto_a_folder = write_file_with_context(dir / "out/hud.json", bytes_of("x"));
  ASSERT_FALSE(onto_a_folder);
  EXPECT_TRUE(onto_a_folder.error().starts_with(display_path(dir / "out/hud.json") + ": "))
      << onto_a_folder.error();
}

TEST(ImporterOutput, DocumentsEndAsTheirKindSays) {
  test::TempDir dir;
  json::Value doc = json::Value::object();
  doc["b"] = json::Value::array();
  doc["a"] = json::Value::array({1, -2});
  // The expected text has two-space indentation, one element per line and an empty array as "[]".
  // "b" stays before "a", so keys keep their insertion order instead of being sorted.
  const std::string body = "{\n  \"b\": [],\n  \"a\": [\n    1,\n    -2\n  ]\n}";

  struct Case {
    DocumentFile file;
    std::string text;
  };
  // The first six kinds end with a line feed after the closing bracket, and the last four end at
  // the bracket itself.
  const Case cases[] = {
      {kLevelsIndexDocument, body + "\n"},
      {kHudDocument, body + "\n"},
      {kObjectsDocument, body + "\n"},
      {kRoutePatchesDocument, body + "\n"},
      {kCastleScriptsDocument, body + "\n"},
      {kEndingSceneDocument, body + "\n"},
      {kTilesetsDocument, body},
      {kSceneTransfersDocument, body},
      {kBossSpawnsDocument, body},
      {kInstallManifestDocument, body},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(write_document(dir / "out", c.file, doc)) << c.file.path;
    EXPECT_EQ(test::read_text(dir / "out" / c.file.path), c.text) << c.file.path;
  }
  // The level manifests' ending is checked only as a constant, and it must be a line feed.
  EXPECT_EQ(kLevelManifestEnd, DocumentEnd::LineFeed);
}

TEST(ImporterOutput, TextThatCannotBeSerializedTouchesNoFile) {
  test::TempDir dir;
  json::Value doc = json::Value::object();
  // These two bytes are not valid UTF-8, so the serializer throws.
  doc["label"] = std::string("\xFF\xFE");
  const auto written = write_json_pretty(dir / "out/doc.json", doc, DocumentEnd::LineFeed);
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find("invalid UTF-8"), std::string::npos) << written.error();
  // Not even the "out" folder exists, which shows serialization ran before any folder was made.
  EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(ImporterOutput, PruneRemovesPngFilesAtAnyDepthOnly) {
  test::TempDir dir;
  const fs::path out = dir / "out";
  // The names test each edge of the exact-extension rule: one match at the top and one two levels
  // deep, plus upper case, no extension, a trailing extension, another extension, and a dot file
  // with no extension.
  for (const char* name : {"a.png", "x/y/b.png", "c.PNG", "png", "d.png.bak", "x/keep.bin", "x/y/.png"}) {
    dir.write(fs::path("out").append(name).generic_string(), "bytes");
  }
  ASSERT_TRUE(prune_png_files(out));
  EXPECT_FALSE(fs::exists(out / "a.png"));
  EXPECT_FALSE(fs::exists(out / "x/y/b.png"));
  for (const char* kept : {"c.PNG", "png", "d.png.bak", "x/keep.bin", "x/y/.png"}) {
    EXPECT_TRUE(fs::exists(out / kept)) << kept;
  }
  // Only files are removed, and folders stay even when they are emptied.
  EXPECT_TRUE(fs::is_directory(out / "x/y")) << "folders stay";

  EXPECT_TRUE(prune_png_files(dir / "missing")) << "a folder that does not exist is nothing to do";
  EXPECT_TRUE(prune_png_files(out / "c.PNG")) << "nor is a file";
}

// A link inside the output folder may lead anywhere: the prune never follows it, so a picture
// in the folder it leads to survives, and so does the link.
TEST(ImporterOutput, PruneNeverFollowsLinks) {
  test::TempDir dir;
  dir.write("outside/keep.png", "not ours");
  dir.write("out/ours.png", "ours");
  std::error_code error;
  // Making links can need rights that a machine may not grant, so a failure here skips the test
  // instead of failing it.
  fs::create_directory_symlink(dir / "outside", dir / "out/linked", error);
  if (error) GTEST_SKIP() << "links cannot be made here: " << error.message();
  // A file link with a .png name shows that the link itself is not removed, and that its target
  // outside the folder is untouched.
  fs::create_symlink(dir / "outside/keep.png", dir / "out/file-link.png", error);
  ASSERT_FALSE(error) << error.message();

  ASSERT_TRUE(prune_png_files(dir / "out"));
  EXPECT_FALSE(fs::exists(dir / "out/ours.png"));
  EXPECT_TRUE(fs::exists(dir / "outside/keep.png"));
  EXPECT_TRUE(fs::is_symlink(dir / "out/linked"));
  EXPECT_TRUE(fs::is_symlink(dir / "out/file-link.png"));
}

}  // namespace
}  // namespace orv2::extract

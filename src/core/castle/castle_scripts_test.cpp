/*
 * Tests for CastleScripts: loading a sorted manifest with its byte blob, finding blobs by name,
 * and replacing a blob in a copy. Each case starts from fresh files from
 * test::castle_scripts_files, changes the manifest or the bytes, and checks the exact error text
 * or that the load succeeds. Blob lookup returns views into the loaded bytes, so the tests compare
 * data pointers as well as contents.
 */
#include "core/castle/castle_scripts.hpp"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/world_docs.hpp"

namespace orv2::castle {
namespace {

using json::Value;

// The manifest reaches CastleScripts::load as written JSON text, not as a tree, so every case goes
// through the same parse-and-check path as real input.
std::expected<CastleScripts, std::string> load(const test::CastleScriptsFiles& files) {
  // The importer writes this document with its keys sorted.
  return CastleScripts::load(files.bytes, json::write_document_sorted(files.manifest));
}

TEST(CastleScripts, LoadChecksInOrder) {
  // apply changes a fresh copy of the files; error is the exact expected message, or empty when
  // the load must succeed.
  struct Case {
    const char* name;
    void (*apply)(test::CastleScriptsFiles& files);
    const char* error;  // empty: loads
  };
  // The table runs from the size check through blob bounds to field types, and each case breaks
  // one rule at a time. For example, blob 0 is 40 bytes, so offset 808 ends at 848, which is
  // total_len and still loads.
  const Case cases[] = {
      {"as built", [](test::CastleScriptsFiles&) {}, ""},
      {"manifest says more",
       [](test::CastleScriptsFiles& f) {
         // The manifest total and the real blob size differ by one, and this is reported before
         // any blob entry is checked.
         f.manifest["total_len"] = 1000;
         f.bytes.resize(999);
       },
       "castle scripts: manifest says 1000 bytes, blob is 999"},
      {"blob runs past",
       [](test::CastleScriptsFiles& f) {
         // The blob is made 1000 bytes first so that the size check passes and the bounds check is
         // the one that fails.
         f.bytes.resize(1000);
         f.manifest["total_len"] = 1000;
         f.manifest["blobs"][2]["name"] = "coin_room_panels";
         // 0x3A8 is 936, and 936 + 256 = 1192, which is past 1000. The message shows the offset as
         // five hex digits and the length in decimal.
         f.manifest["blobs"][2]["offset"] = 0x3A8;
         f.manifest["blobs"][2]["len"] = 0x100;
       },
       "castle scripts: coin_room_panels runs past the blob ($003A8+256)"},
      {"offset + len past 64 bits",
       [](test::CastleScriptsFiles& f) {
         f.manifest["blobs"][0]["offset"] = 16;
         // 16 + (2^64 - 9) wraps to 7 in 64 bits, yet the expected result is still "runs past", so
         // a wrapped sum must not pass.
         f.manifest["blobs"][0]["len"] = UINT64_MAX - 8;
       },
       "castle scripts: castle_row_windows runs past the blob ($00010+18446744073709551607)"},
      {"offset past 5 digits",
       [](test::CastleScriptsFiles& f) { f.manifest["blobs"][1]["offset"] = 0x123456; },
       "castle scripts: coin_room_items runs past the blob ($123456+40)"},
      {"ends exactly at total_len",
       [](test::CastleScriptsFiles& f) { f.manifest["blobs"][0]["offset"] = 808; }, ""},
      {"empty blob at the end",
       [](test::CastleScriptsFiles& f) {
         // A zero-length blob starting exactly at the end of the bytes is accepted.
         f.manifest["blobs"][0]["offset"] = 848;
         f.manifest["blobs"][0]["len"] = 0;
       },
       ""},
      {"addr as a number", [](test::CastleScriptsFiles& f) { f.manifest["blobs"][0]["addr"] = 18986; },
       "castle scripts: $.blobs[0].addr: expected a string, got integer 18986"},
      {"addr any text", [](test::CastleScriptsFiles& f) { f.manifest["blobs"][0]["addr"] = "nowhere"; }, ""},
      {"missing kind", [](test::CastleScriptsFiles& f) { f.manifest["blobs"][2].erase("kind"); },
       "castle scripts: $.blobs[2]: missing field \"kind\""},
  };
  for (const auto& c : cases) {
    // Fresh files on each pass, so one case's changes never leak into the next.
    auto files = test::castle_scripts_files();
    c.apply(files);
    const auto result = load(files);
    if (std::string_view(c.error).empty()) {
      // On an unexpected failure, the error text is printed next to the case name.
      EXPECT_TRUE(result) << c.name << ": " << (result ? "" : result.error());
    } else {
      // ASSERT stops the loop here, because result.error() on the next line needs a failed result.
      ASSERT_FALSE(result) << c.name;
      EXPECT_EQ(result.error(), c.error) << c.name;
    }
  }
}

TEST(CastleScripts, BlobLooksUpTheFirstOfANameByteForByte) {
  auto files = test::castle_scripts_files();
  // Blobs 0 and 1 now share a name, and lookup must return blob 0, the first one listed.
  files.manifest["blobs"][1]["name"] = "castle_row_windows";  // a second blob of the same name
  files.manifest["blobs"][2]["len"] = 0;
  // Blob 2 becomes an empty run at the end, to show that an empty match is still found and is not
  // "missing".
  files.manifest["blobs"][2]["offset"] = 848;
  const auto scripts = load(files);
  ASSERT_TRUE(scripts);
  const auto first = scripts->blob("castle_row_windows");
  ASSERT_TRUE(first);
  // Pointer equality shows the returned span points into the loaded bytes at offset 0 rather than
  // into a separate buffer.
  EXPECT_EQ(first->data(), scripts->bytes().data());
  EXPECT_EQ(first->size(), 40u);
  ASSERT_NE(scripts->manifest().find("castle_row_windows"), nullptr);
  EXPECT_EQ(scripts->manifest().find("castle_row_windows")->offset, 0u);
  // addr is kept as the manifest's text.
  EXPECT_EQ(scripts->manifest().find("castle_row_windows")->addr, "$4A2C");

  const auto empty_run = scripts->blob("castle_congrats_tilemap");
  ASSERT_TRUE(empty_run);
  EXPECT_TRUE(empty_run->empty());

  // Lookup is case-sensitive and needs the whole name, so a different case or a prefix finds
  // nothing.
  EXPECT_FALSE(scripts->blob("Castle_Row_Windows"));
  EXPECT_EQ(scripts->manifest().find("castle_row"), nullptr);
  // A default-constructed CastleScripts has no blobs.
  EXPECT_FALSE(CastleScripts{}.blob("castle_row_windows"));
}

TEST(CastleScripts, ReplaceBlobInACopy) {
  const auto loaded = load(test::castle_scripts_files());
  ASSERT_TRUE(loaded);
  // The copy owns its own bytes, so writing into it must leave loaded unchanged.
  CastleScripts copy = *loaded;

  // 40 bytes, the length of coin_room_items, which is also the +40 in the offset error above.
  const assets::Bytes replacement(40, 0x5A);
  ASSERT_TRUE(castle_blob(copy, "coin_room_items", replacement));
  EXPECT_TRUE(std::ranges::equal(*copy.blob("coin_room_items"), replacement));
  // The blob next to it keeps its old contents.
  EXPECT_TRUE(std::ranges::equal(*copy.blob("castle_row_windows"), *loaded->blob("castle_row_windows")));
  EXPECT_FALSE(std::ranges::equal(*loaded->blob("coin_room_items"), replacement)) << "the original stays";
  // Replacing bytes leaves the manifest unchanged.
  EXPECT_EQ(copy.manifest(), loaded->manifest());

  CastleScripts other = *loaded;
  // One byte short is refused with a length error, and no bytes are written.
  const auto short_by_one = castle_blob(other, "coin_room_items", assets::Bytes(39, 0x5A));
  ASSERT_FALSE(short_by_one);
  EXPECT_EQ(short_by_one.error(), "castle blob coin_room_items has wrong length");
  EXPECT_TRUE(std::ranges::equal(other.bytes(), loaded->bytes())) << "nothing changes";

  // replace_blob on a name the manifest lacks fails with its own message, whatever the replacement
  // length.
  const auto missing = other.replace_blob("castle_congrats_tiles", assets::Bytes(4096, 0));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "missing castle blob castle_congrats_tiles");
}

}  // namespace
}  // namespace orv2::castle

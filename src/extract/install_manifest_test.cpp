/*
 * Checks the install manifest both ways. Writing gives the fields in declaration order with no
 * final line feed, and reading that text gives back the same record. Reading accepts any member
 * order, extra keys and trailing whitespace. A missing member, a negative version or text after
 * the object fails with the JSON reader's exact message.
 */
#include "extract/install_manifest.hpp"

#include <gtest/gtest.h>

#include "extract/documents.hpp"

namespace orv2::extract {
namespace {

// Both numbers are 1, matching kImporterVersion and kInstallManifestSchema as declared.
const VanillaManifest kManifest{"ue-v1.0", std::string(64, 'a'), 1, 1};

TEST(InstallManifest, WrittenInFieldOrderWithoutLineFeed) {
  // The document's declared ending is used; the expected text ends at the closing brace.
  const std::string text = pretty_json_text(write_json(kManifest), kInstallManifestDocument.end).value();
  EXPECT_EQ(text, "{\n  \"revision\": \"ue-v1.0\",\n  \"sha256\": \"" + std::string(64, 'a') +
                      "\",\n  \"importer_version\": 1,\n  \"schema\": 1\n}");
  EXPECT_EQ(read_install_manifest(text), kManifest);
}

TEST(InstallManifest, ReaderTakesMembersByName) {
  struct Case {
    const char* name;
    std::string text;
    // Every case must read to kManifest, so they vary only in layout or in the one faulty member.
    std::string error;  // empty: reads as kManifest
  };
  const std::string sha = "\"sha256\": \"" + std::string(64, 'a') + "\"";
  const Case cases[] = {
      {"any order, extra key",
       R"({"schema": 1, "extra": [true], )" + sha + R"(, "importer_version": 1, "revision": "ue-v1.0"})", ""},
      {"trailing whitespace",
       R"({"revision": "ue-v1.0", )" + sha + ", \"importer_version\": 1, \"schema\": 1} \n", ""},
      {"schema missing", R"({"revision": "ue-v1.0", )" + sha + R"(, "importer_version": 1})",
       "$: missing field \"schema\""},
      {"version negative", R"({"revision": "ue-v1.0", )" + sha + R"(, "importer_version": -1, "schema": 1})",
       "$.importer_version: expected an unsigned 32-bit integer in 0..=4294967295, got -1"},
      {"trailing text", R"({"revision": "ue-v1.0", )" + sha + R"(, "importer_version": 1, "schema": 1} x)",
       "parse error at line 1, column 139: syntax error while parsing value - invalid literal; last read: "
       "'1} x'; "
       "expected end of input"},
  };
  for (const auto& c : cases) {
    const auto read = read_install_manifest(c.text);
    if (c.error.empty()) {
      EXPECT_EQ(read, kManifest) << c.name;
    } else {
      ASSERT_FALSE(read) << c.name;
      EXPECT_EQ(read.error().message, c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace orv2::extract

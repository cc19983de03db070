/*
 * Checks the manifest's exact written form and that writing then reading gives back an equal
 * value. It also checks which JSON layouts the reader accepts, and that every refused input yields
 * the same error message.
 */
#include "vivid/cache_manifest.hpp"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace orv2::vivid {
namespace {

// These are digest-shaped strings of 64 repeated characters; the reader does not check digest
// form, so the other tests use single letters.
const std::string kSource(64, 'a');
const std::string kBase(64, 'b');
const std::string kPayload(64, 'c');

// Views the text's characters as the byte span from_json takes, without copying.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(CacheManifest, WritesCompactMembersInOrder) {
  const CacheManifest manifest{CacheKey{kSource, kBase, 9, 10}, kPayload};
  EXPECT_EQ(manifest.to_json(), R"({"key":{"source_sha256":")" + kSource + R"(","base_sha256":")" + kBase +
                                    R"(","importer_version":9,"schema_version":10},"payload_sha256":")" +
                                    kPayload + R"("})");
  const auto text = manifest.to_json();
  EXPECT_EQ(CacheManifest::from_json(bytes_of(text)), manifest);
}

TEST(CacheManifest, ReadsAnyMemberOrderAndTheArrayForm) {
  // The versions sit at the two ends of the unsigned 32-bit range, 4294967295 and 0, so each
  // accepted layout must carry both extremes through.
  const CacheManifest expected{CacheKey{"s", "b", 4294967295u, 0}, "p"};
  struct Case {
    const char* name;
    const char* text;
  };
  // The inputs differ only in layout: member order, the array form (the key array in source, base,
  // importer, schema order), and spacing around a mixed object and array.
  const Case cases[] = {
      {"reordered",
       R"({"payload_sha256":"p","key":{"schema_version":0,"base_sha256":"b","importer_version":4294967295,"source_sha256":"s"}})"},
      {"arrays", R"([["s","b",4294967295,0],"p"])"},
      {"mixed, spaced, line feed",
       " { \"key\" : [\"s\", \"b\", 4294967295, 0], \"payload_sha256\" : \"p\" }\n"},
  };
  for (const auto& c : cases) {
    const auto manifest = CacheManifest::from_json(bytes_of(c.text));
    ASSERT_TRUE(manifest.has_value()) << c.name;
    EXPECT_EQ(*manifest, expected) << c.name;
  }
}

TEST(CacheManifest, RefusesUnknownRepeatedMissingOrOutOfRangeMembers) {
  const char* key = R"({"source_sha256":"s","base_sha256":"b","importer_version":9,"schema_version":10})";
  struct Case {
    const char* name;
    std::string text;
  };
  // 4294967296 is one past the 32-bit maximum accepted above. The short and long arrays show that
  // the array form needs exactly two values.
  const Case cases[] = {
      {"extra member", std::string(R"({"key":)") + key + R"(,"payload_sha256":"p","note":1})"},
      {"repeated member", std::string(R"({"key":)") + key + R"(,"payload_sha256":"p","payload_sha256":"p"})"},
      {"missing payload", std::string(R"({"key":)") + key + "}"},
      {"missing key", R"({"payload_sha256":"p"})"},
      {"extra key member",
       R"({"key":{"source_sha256":"s","base_sha256":"b","importer_version":9,"schema_version":10,"x":0},"payload_sha256":"p"})"},
      {"repeated key member",
       R"({"key":{"source_sha256":"s","source_sha256":"s","base_sha256":"b","importer_version":9,"schema_version":10},"payload_sha256":"p"})"},
      {"missing key member",
       R"({"key":{"source_sha256":"s","base_sha256":"b","importer_version":9},"payload_sha256":"p"})"},
      {"version past 32 bits", R"({"key":["s","b",4294967296,10],"payload_sha256":"p"})"},
      {"negative version", R"({"key":["s","b",-1,10],"payload_sha256":"p"})"},
      {"digest as a number", R"({"key":["s","b",9,10],"payload_sha256":7})"},
      {"short array", R"([["s","b",9,10]])"},
      {"long array", R"([["s","b",9,10],"p",0])"},
      {"text after the object", std::string(R"({"key":)") + key + R"(,"payload_sha256":"p"}x)"},
      {"not JSON", "manifest"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    const auto manifest = CacheManifest::from_json(bytes_of(c.text));
    ASSERT_FALSE(manifest.has_value()) << c.name;
    // The prefix comes from VividError::invalid_bundle; the reason text is the same for every
    // case.
    EXPECT_EQ(manifest.error().message(), "Invalid Vivid presentation bundle: malformed cache manifest")
        << c.name;
  }
}

}  // namespace
}  // namespace orv2::vivid

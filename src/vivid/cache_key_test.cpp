/*
 * Checks that fresh keys carry the current versions, that the identity is a fixed digest of the
 * compact JSON and changes with any field, that odd texts are escaped, and that validation and the
 * digest helpers accept only 64 lowercase hexadecimal digits.
 */
#include "vivid/cache_key.hpp"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vivid/digest_text.hpp"

namespace orv2::vivid {
namespace {

// A well-formed lowercase 64-digit base digest for the tests.
const std::string kZeros(64, '0');

TEST(CacheKey, FreshKeyCarriesTheVersions) {
  const CacheKey key = CacheKey::make(kZeros);
  // Pins the current importer and schema versions as 9 and 10; changing either constant fails this
  // test.
  EXPECT_EQ(key, (CacheKey{std::string(SUPPORTED_VIVID_SHA256), kZeros, 9, 10}));
  const std::string injected(64, 'b');
  EXPECT_EQ(CacheKey::make(kZeros, injected).source_sha256, injected);
}

TEST(CacheKey, IdentityIsTheDigestOfTheCompactJson) {
  const CacheKey key = CacheKey::make(kZeros);
  EXPECT_EQ(cache_key_json(key),
            R"({"source_sha256":"1dd604a91b9ee99ef381cc795da3ae28c72d04ba9de78b355df829e56ce49c46",)"
            R"("base_sha256":"0000000000000000000000000000000000000000000000000000000000000000",)"
            R"("importer_version":9,"schema_version":10})");
  // The expected JSON text and digest are fixed, so any change to the JSON format or the hashing
  // shows up here.
  EXPECT_EQ(key.identity(), "a3aab3f0a307098fc9202c017e9f63cd1acafa60bf27c8426d011860e0b3afc0");
  EXPECT_EQ(key.identity(), CacheKey::make(kZeros).identity());
}

TEST(CacheKey, AnyFieldChangesTheIdentity) {
  const CacheKey base = CacheKey::make(kZeros);
  // Five keys, each differing from the first in one field, must give five distinct identities.
  std::vector<CacheKey> keys(5, base);
  keys[1].source_sha256[63] = '1';
  keys[2].base_sha256[0] = 'f';
  keys[3].importer_version = 8;
  keys[4].schema_version = 11;
  std::set<std::string> identities;
  for (const auto& key : keys) identities.insert(key.identity());
  EXPECT_EQ(identities.size(), keys.size());
}

TEST(CacheKey, JsonEscapesOddTexts) {
  const CacheKey odd{"a\"b", "c\\d\n", 1, 2};
  EXPECT_EQ(cache_key_json(odd),
            R"({"source_sha256":"a\"b","base_sha256":"c\\d\n","importer_version":1,"schema_version":2})");
  // identity() does no validation: even digests that are not hexadecimal still give a 64-digit
  // name.
  EXPECT_EQ(odd.identity().size(), 64u);
}

TEST(CacheKey, ValidationNeedsLowerCaseDigests) {
  struct Case {
    const char* name;
    std::string source;
    std::string base;
    bool valid;
  };
  std::string upper = kZeros;
  upper[10] = 'A';
  std::string not_hex = kZeros;
  not_hex[63] = 'g';
  const std::vector<Case> cases = {
      {"both lower case", std::string(SUPPORTED_VIVID_SHA256), kZeros, true},
      {"base in upper case", std::string(SUPPORTED_VIVID_SHA256), upper, false},
      {"source in upper case", upper, kZeros, false},
      {"63 digits", std::string(SUPPORTED_VIVID_SHA256), std::string(63, '0'), false},
      {"65 digits", std::string(SUPPORTED_VIVID_SHA256), std::string(65, '0'), false},
      {"a letter past f", not_hex, kZeros, false},
      {"empty", "", "", false},
  };
  for (const auto& c : cases) {
    const CacheKey key{c.source, c.base, 0, 0};  // the versions are not looked at
    const auto result = key.validate();
    EXPECT_EQ(result.has_value(), c.valid) << c.name;
    if (!result) {
      EXPECT_EQ(result.error(),
                VividError::invalid_bundle("cache identity requires lowercase SHA-256 digests"))
          << c.name;
    }
  }
}

TEST(DigestText, IsSha256Hex) {
  struct Case {
    std::string text;
    bool hex;
  };
  // Only 64 characters from 0-9 and a-f pass; upper case, wrong length, a letter past f or a space
  // fails.
  const Case cases[] = {
      {std::string(SUPPORTED_VIVID_SHA256), true},
      {std::string(64, 'f'), true},
      {std::string(64, 'F'), false},
      {std::string(63, '0'), false},
      {std::string(65, '0'), false},
      {std::string(63, '0') + "g", false},
      {std::string(63, '0') + " ", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_sha256_hex(c.text), c.hex) << '"' << c.text << '"';
}

TEST(DigestText, Sha256HexOfBytes) {
  // Fixed SHA-256 values for empty input and for "abc".
  EXPECT_EQ(sha256_hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  const std::vector<std::uint8_t> abc = {'a', 'b', 'c'};
  EXPECT_EQ(sha256_hex(abc), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace orv2::vivid

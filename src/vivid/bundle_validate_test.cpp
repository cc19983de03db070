/*
 * Tests that validate reports the first broken rule with its exact message. Each case edits a
 * fresh copy of the shared valid bundle. check must then give the same error, which shows
 * validation runs before the trial build. A second test shows that the bytes just outside the
 * 96-byte configuration window are not checked.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/vivid_image.hpp"
#include "vivid/bundle.hpp"

namespace orv2::vivid {
namespace {

const test::VividBundle& valid() { return test::vivid_bundle(); }

TEST(BundleValidate, FirstBrokenRuleIsReported) {
  const std::string reimport =
      "this Vivid installation came from an older importer or another ROM; re-import it";
  struct Case {
    const char* name;
    std::function<void(Bundle&)> edit;
    VividError error;
  };
  const std::vector<Case> cases = {
      {"older schema, before any length",
       [](Bundle& b) {
         // The schema error wins over the shortened movement table, so the schema and source are
         // judged before any length.
         b.schema = 9;
         b.movement.pop_back();
       },
       VividError::invalid_bundle(reimport)},
      {"another source", [](Bundle& b) { b.source_sha256[0] ^= 1; }, VividError::invalid_bundle(reimport)},
      {"source in upper case",
       [](Bundle& b) {
         // Same digest, other spelling: the comparison is exact text.
         for (auto& c : b.source_sha256) c = static_cast<char>(std::toupper(c));
       },
       VividError::invalid_bundle(reimport)},
      {"movement first among the lengths",
       [](Bundle& b) {
         // Movement comes first in the length table, so it is the one reported while level config
         // is also wrong.
         b.movement.pop_back();
         b.level_config.clear();
       },
       VividError::invalid_bundle("movement curves needs 968 bytes, got 967")},
      {"level config", [](Bundle& b) { b.level_config.push_back(0); },
       VividError::invalid_bundle("level config needs 32 bytes, got 33")},
      {"enemy sets", [](Bundle& b) { b.enemy_sets.clear(); },
       VividError::invalid_bundle("enemy sets needs 128 bytes, got 0")},
      {"tile sets", [](Bundle& b) { b.tile_sets.resize(127); },
       VividError::invalid_bundle("tile sets needs 128 bytes, got 127")},
      {"extra pointers", [](Bundle& b) { b.extra_pointers.resize(9); },
       VividError::invalid_bundle("extra pointers needs 8 bytes, got 9")},
      {"arena maps", [](Bundle& b) { b.arena_maps.resize(7); },
       VividError::invalid_bundle("arena maps needs 14 bytes, got 7")},
      {"level headers", [](Bundle& b) { b.level_headers.resize(620); },
       VividError::invalid_bundle("level headers needs 640 bytes, got 620")},
      {"31 spawn streams", [](Bundle& b) { b.spawn_streams.pop_back(); },
       VividError::invalid_bundle("spawn streams need 32 levels")},
      {"33 spawn streams", [](Bundle& b) { b.spawn_streams.push_back({0xFF}); },
       VividError::invalid_bundle("spawn streams need 32 levels")},
      {"level 10 stream of 3 bytes",
       [](Bundle& b) {
         // Size 3 is not 3n+1. Levels are printed as two upper-case hex digits, so 10 becomes
         // "0A".
         b.spawn_streams[10] = {1, 2, 0xFF};
       },
       VividError::invalid_bundle("level 0A spawn stream is malformed")},
      {"empty stream", [](Bundle& b) { b.spawn_streams[31].clear(); },
       VividError::invalid_bundle("level 1F spawn stream is malformed")},
      {"stream without its end byte",
       [](Bundle& b) {
         // Size 4 = 3*1 + 1 passes the size rule, so this stream fails only because its last byte
         // is not 0xFF.
         b.spawn_streams[0] = {1, 2, 3, 4};
       },
       VividError::invalid_bundle("level 00 spawn stream is malformed")},
      {"an extra bank", [](Bundle& b) { b.banks[0x16] = Bytes(0x4000); },
       VividError::invalid_bundle("bundle must carry exactly the presentation banks")},
      {"a bank missing", [](Bundle& b) { b.banks.erase(0x3A); },
       VividError::invalid_bundle("bundle must carry exactly the presentation banks")},
      {"a bank short by one byte", [](Bundle& b) { b.banks[0x24].pop_back(); },
       VividError::invalid_bundle("bank $24 needs 16384 bytes")},
      {"a bank long by one byte", [](Bundle& b) { b.banks[0x05].push_back(0); },
       VividError::invalid_bundle("bank $05 needs 16384 bytes")},
      {"a flag byte of the configuration", [](Bundle& b) { b.banks[0x24][0x3D00] = 0; },
       VividError::invalid_bundle("unsupported character/friction/autoscroll configuration")},
      {"the last byte of the configuration", [](Bundle& b) { b.banks[0x24][0x3D00 + 95] = 2; },
       VividError::invalid_bundle("unsupported character/friction/autoscroll configuration")},
  };
  for (const auto& c : cases) {
    // Each case starts from an unedited copy, so the edits never pile up.
    Bundle bundle = valid().bundle;
    c.edit(bundle);
    const auto result = bundle.validate(valid().image.sha256);
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name << ": " << result.error().message();
    // The full check must stop at the same validation error.
    const auto checked = bundle.check(valid().image.sha256);
    ASSERT_FALSE(checked.has_value()) << c.name;
    EXPECT_EQ(checked.error(), c.error) << c.name;
  }
}

TEST(BundleValidate, BytesAroundTheConfigurationAreFree) {
  Bundle bundle = valid().bundle;
  // 0x3CFF and 0x3D60 are the bytes just before and just after the checked range 0x3D00..0x3D5F.
  bundle.banks[0x24][0x3D00 - 1] ^= 0xFF;
  bundle.banks[0x24][0x3D00 + 96] ^= 0xFF;
  EXPECT_TRUE(bundle.validate(valid().image.sha256).has_value());
  // The unedited bundle also passes the full check, trial build included.
  EXPECT_TRUE(valid().bundle.check(valid().image.sha256).has_value());
}

}  // namespace
}  // namespace orv2::vivid

/*
 * Tests the bundle's JSON form end to end. A bundle built from the test image is written, read
 * back and compared, and the written text's exact layout is pinned. Tables of edited texts then
 * check which variations are accepted and the exact InvalidBundle message each refusal carries.
 * Edits go through the parsed tree and are dumped again, so each case alters an otherwise valid
 * document only a little. The fixture is built once and shared by every test.
 */
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/json/document.hpp"
#include "tests/support/vivid_image.hpp"
#include "vivid/bundle.hpp"

namespace orv2::vivid {
namespace {

using json::Value;

// Members initialise in declaration order, so bundle is read from image and text is then written
// from bundle. Both dereferences assume the test image reads and writes without error.
struct Valid {
  test::VividImage image = test::vivid_image();
  Bundle bundle = *Bundle::from_vivid_rom(image.bytes, image.sha256);
  std::string text = [this] {
    const Bytes bytes = *bundle.to_json(image.sha256);
    return std::string(bytes.begin(), bytes.end());
  }();
};

const Valid& valid() {
  // A function-local static: the image is read and written once, on first use.
  static const Valid made;
  return made;
}

// A view over the text's own characters; the text must outlive it.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The test image's digest is passed as the supported one, so its bundle passes the digest test in
// check.
VividResult<Bundle> read(std::string_view text) {
  return Bundle::from_json(bytes_of(text), valid().image.sha256);
}

// The valid document changed through its tree and written compactly.
std::string edited(const std::function<void(Value&)>& edit) {
  Value tree = Value::parse(valid().text);
  edit(tree);
  // dump() with no indent gives compact text again.
  return tree.dump();
}

TEST(BundleJson, RoundTripIsExact) {
  // Reading and then writing again must give the same bundle and the same bytes.
  const auto back = read(valid().text);
  ASSERT_TRUE(back.has_value()) << back.error().message();
  EXPECT_EQ(*back, valid().bundle);
  const auto again = back->to_json(valid().image.sha256);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(std::string(again->begin(), again->end()), valid().text);
}

TEST(BundleJson, CompactFixedLayout) {
  const std::string& text = valid().text;
  const auto& image = valid().image;
  // level_config starts at file offset 0x360A, so its first two values are those image bytes.
  EXPECT_TRUE(text.starts_with(R"({"schema":10,"source_sha256":")" + image.sha256 + R"(","level_config":[)" +
                               fmt::format("{},{},", image.bytes[0x360A], image.bytes[0x360B])))
      << text.substr(0, 120);
  EXPECT_EQ(text.find_first_of(" \n\r\t"), std::string::npos);
  // previous starts at 0 and the opening brace takes position 0, so even "schema" at position 1
  // passes EXPECT_GT.
  std::size_t previous = 0;
  for (const char* key :
       {"schema", "source_sha256", "level_config", "enemy_sets", "tile_sets", "extra_pointers", "arena_maps",
        "level_headers", "banks", "movement", "spawn_streams"}) {
    const std::size_t at = text.find(fmt::format("\"{}\":", key));
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, previous) << key << " out of order";
    previous = at;
  }
  // Banks: upper-case two-digit keys in ascending order, lower-case digits for the bytes.
  const std::string first_bank =
      fmt::format(R"("banks":{{"05":"{:02x}{:02x})", image.bytes[0x14000], image.bytes[0x14001]);
  // Bank 5 comes first and starts at file offset 5 × 0x4000 = 0x14000.
  EXPECT_NE(text.find(first_bank), std::string::npos);
  const std::size_t last_bank = text.find(R"(,"3A":")");
  ASSERT_NE(last_bank, std::string::npos);
  // ,"3A":" is 7 characters, and a bank's 0x4000 bytes are 0x8000 hex digits. The last bank's
  // closing quote therefore sits exactly here, with movement right after it.
  EXPECT_EQ(text.find(R"("},"movement":[)"), last_bank + 7 + 0x8000);
  // Bank 0x0A's key is written with an upper-case letter.
  EXPECT_NE(text.find(R"(,"0A":")"), std::string::npos);
  // Level 0 has no spawn record, level n has n % 5.
  EXPECT_NE(text.find(R"("spawn_streams":[[255],[1,0,16,255],[2,0,16,2,1,17,255],[3,0,16,3,1,17,3,2,18,255],)"
                      R"([4,0,16,4,1,17,4,2,18,4,3,19,255],[255],)"),
            std::string::npos);
  // Level 31 has one record, and its stream's 255 is followed by the closing of the list and the
  // object.
  EXPECT_TRUE(text.ends_with(",255]]}"));
}

TEST(BundleJson, RefusesToWriteAnInvalidBundle) {
  Bundle bundle = valid().bundle;
  // One byte short of 968 is enough for to_json to refuse.
  bundle.movement.pop_back();
  const auto text = bundle.to_json(valid().image.sha256);
  ASSERT_FALSE(text.has_value());
  EXPECT_EQ(text.error(), VividError::invalid_bundle("movement curves needs 968 bytes, got 967"));
}

TEST(BundleJson, AcceptedForms) {
  struct Case {
    const char* name;
    std::string text;
    std::function<void(Bundle&)> expected_change;
  };
  // The 0x8000 hex digits that follow "0A":", which is six characters long.
  const std::string hex_of_0a = valid().text.substr(valid().text.find(R"("0A":")") + 6, 0x8000);
  std::string upper_0a = hex_of_0a;
  for (auto& c : upper_0a) c = static_cast<char>(std::toupper(c));
  const std::vector<Case> cases = {
      {"keys in another order", edited([](Value& t) {
         Value reordered = Value::object();
         // Keys are inserted from last to first.
         for (auto it = t.rbegin(); it != t.rend(); ++it) reordered[it.key()] = it.value();
         t = reordered;
       }),
       [](Bundle&) {}},
      {"the array form", edited([](Value& t) {
         Value values = Value::array();
         // The array form takes the eleven values by position, in key order.
         for (auto& [key, value] : t.items()) values.push_back(value);
         t = values;
       }),
       [](Bundle&) {}},
      {"white space around and inside", " \t\r\n" + Value::parse(valid().text).dump(1, '\t') + "\n\t \r\n",
       [](Bundle&) {}},
      {"lower-case bank key", edited([](Value& t) {
         Value bank = t["banks"]["0A"];
         t["banks"].erase("0A");
         // "0a" and "0A" decode to the same bank, 0x0A.
         t["banks"]["0a"] = bank;
       }),
       [](Bundle&) {}},
      {"upper-case bank digits", edited([&](Value& t) { t["banks"]["0A"] = upper_0a; }), [](Bundle&) {}},
      {"a bank key repeated keeps its last value",
       [&] {
         std::string text = valid().text;
         // A first "0A" holding the non-hex value "zz" is placed before the real one. Inside banks
         // the last key counts, so "zz" is never decoded.
         text.insert(text.find(R"("0A":")"), R"("0A":"zz",)");
         return text;
       }(),
       [](Bundle&) {}},
  };
  for (const auto& c : cases) {
    const auto bundle = read(c.text);
    ASSERT_TRUE(bundle.has_value()) << c.name << ": " << bundle.error().message();
    Bundle expected = valid().bundle;
    // Every change here is empty: each form must read to exactly the valid bundle.
    c.expected_change(expected);
    EXPECT_EQ(*bundle, expected) << c.name;
  }
}

TEST(BundleJson, SizeLimitComesFirst) {
  std::string at_limit = valid().text;
  // Padding with spaces to exactly 0x800000 bytes still reads; only a larger text is refused.
  at_limit.resize(0x800000, ' ');
  const auto read_at_limit = read(at_limit);
  EXPECT_TRUE(read_at_limit.has_value()) << read_at_limit.error().message();

  // 0x800001 bytes that would not even parse still get the size message, so the limit is checked
  // before parsing.
  const std::string over(0x800001, '{');
  const auto read_over = read(over);
  ASSERT_FALSE(read_over.has_value());
  EXPECT_EQ(read_over.error().message(), "Invalid Vivid presentation bundle: bundle exceeds size limit");
}

TEST(BundleJson, Refusals) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // of InvalidBundle
  };
  // The valid text is one line, so its length gives the column numbers: after " x" the x is at
  // size + 2, and a second "{" is at size + 1.
  const std::size_t size = valid().text.size();
  const std::vector<Case> cases = {
      {"movement of 967 entries", edited([](Value& t) { t["movement"].erase(0); }),
       "movement curves needs 968 bytes, got 967"},
      {"movement short and schema old", edited([](Value& t) {
         // With movement short and schema 9, the schema message is the one reported.
         t["movement"].erase(0);
         t["schema"] = 9;
       }),
       "this Vivid installation came from an older importer or another ROM; re-import it"},
      {"31 spawn streams", edited([](Value& t) { t["spawn_streams"].erase(31); }),
       "spawn streams need 32 levels"},
      {"level-10 stream of 3 bytes", edited([](Value& t) {
         // Level 10 appears as 0A in the message.
         t["spawn_streams"][10] = Value::array({1, 2, 255});
       }),
       "level 0A spawn stream is malformed"},
      {"bank 0x16 added", edited([](Value& t) { t["banks"]["16"] = t["banks"]["05"]; }),
       "bundle must carry exactly the presentation banks"},
      {"bank 0x24 short", edited([](Value& t) {
         auto& bank = t["banks"]["24"].get_ref<std::string&>();
         // Removing two hex digits leaves 16383 bytes.
         bank.resize(bank.size() - 2);
       }),
       "bank $24 needs 16384 bytes"},
      {"bank key of one character", edited([](Value& t) { t["banks"]["5"] = t["banks"]["05"]; }),
       "malformed bank entry"},
      {"bank key of three characters", edited([](Value& t) { t["banks"]["005"] = "00"; }),
       "malformed bank entry"},
      {"bank value of an odd length", edited([](Value& t) { t["banks"]["05"] = std::string(0x7FFF, '0'); }),
       "malformed bank entry"},
      {"zz in a bank",
       edited([](Value& t) { t["banks"]["06"].get_ref<std::string&>().replace(100, 2, "zz"); }),
       "bank bytes must be hex"},
      {"half a pair", edited([](Value& t) { t["banks"]["06"].get_ref<std::string&>()[7] = 'g'; }),
       "bank bytes must be hex"},
      {"bank key not hexadecimal", edited([](Value& t) { t["banks"]["g5"] = "00"; }),
       "invalid digit found in string"},
      {"bank key with a sign", edited([](Value& t) { t["banks"]["+5"] = "00"; }),
       "invalid digit found in string"},
      {"text after the closing brace", valid().text + " x",
       fmt::format("trailing characters at line 1 column {}", size + 2)},
      {"a second document", valid().text + "{}",
       fmt::format("trailing characters at line 1 column {}", size + 1)},
      {"a repeated top-level key", valid().text.substr(0, size - 1) + R"(,"schema":10})",
       "duplicate field `schema`"},
      {"an unknown key", edited([](Value& t) { t["comment"] = "hi"; }),
       "unknown field `comment`, expected one of `schema`, `source_sha256`, `level_config`, `enemy_sets`, "
       "`tile_sets`, `extra_pointers`, `arena_maps`, `level_headers`, `banks`, `movement`, `spawn_streams`"},
      {"a missing key", edited([](Value& t) { t.erase("movement"); }), "missing field `movement`"},
      {"schema as text", edited([](Value& t) { t["schema"] = "10"; }),
       R"(invalid type: string "10", expected u32)"},
      {"schema beyond 32 bits", edited([](Value& t) { t["schema"] = 4294967306u; }),
       "invalid value: integer `4294967306`, expected u32"},
      {"schema negative", edited([](Value& t) { t["schema"] = -10; }),
       "invalid value: integer `-10`, expected u32"},
      {"a byte above 255", edited([](Value& t) { t["level_config"][3] = 256; }),
       "invalid value: integer `256`, expected u8"},
      {"a negative byte", edited([](Value& t) { t["movement"][0] = -1; }),
       "invalid value: integer `-1`, expected u8"},
      {"a fractional byte", edited([](Value& t) { t["arena_maps"][0] = 1.5; }),
       "invalid type: floating point `1.5`, expected u8"},
      {"source as a number", edited([](Value& t) { t["source_sha256"] = 7; }),
       "invalid type: integer `7`, expected a string"},
      {"bytes as text", edited([](Value& t) { t["tile_sets"] = "00"; }),
       R"(invalid type: string "00", expected a sequence)"},
      {"banks as a list", edited([](Value& t) { t["banks"] = Value::array(); }),
       "invalid type: sequence, expected a map"},
      {"a bank as a number", edited([](Value& t) { t["banks"]["05"] = 5; }),
       "invalid type: integer `5`, expected a string"},
      {"spawn streams as a map", edited([](Value& t) { t["spawn_streams"] = Value::object(); }),
       "invalid type: map, expected a sequence"},
      {"array form too short", "[10]", "invalid length 1, expected struct Bundle with 11 elements"},
      {"array form too long", edited([](Value& t) {
         Value values = Value::array();
         for (auto& [key, value] : t.items()) values.push_back(value);
         // Twelve values: one more than the eleven fields.
         values.push_back(0);
         t = values;
       }),
       "invalid length 12, expected fewer elements in array"},
      {"a number", "10", "invalid type: integer `10`, expected struct Bundle"},
      {"empty text", "", "unexpected end of input at line 1 column 0"},
      {"cut short", "{\"schema\":", "unexpected end of input at line 1 column 10"},
  };
  // Every case must fail with InvalidBundle carrying exactly its message.
  for (const auto& c : cases) {
    const auto bundle = read(c.text);
    ASSERT_FALSE(bundle.has_value()) << c.name;
    EXPECT_EQ(bundle.error(), VividError::invalid_bundle(c.message))
        << c.name << ": " << bundle.error().message();
  }
}

}  // namespace
}  // namespace orv2::vivid

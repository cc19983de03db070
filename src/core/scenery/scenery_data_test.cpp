/*
 * Checks how scenery JSON is read and how its form is then judged. Documents are read with
 * `json::read_document`, then `scenery_form` classifies them. A document with the scenery format
 * string is expected to be the fills form. One whose format is missing or null is expected to be
 * the paints form. Mixing the two, or naming another format, yields the exact message given.
 * Further cases check which keys and values reading accepts, and that writing then reading a
 * document gives back an equal one.
 */
#include "core/scenery/scenery_data.hpp"

#include <gtest/gtest.h>

namespace orv2::scenery {
namespace {

TEST(SceneryData, FormRule) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<SceneryForm> form;  // none: the form rule fails with `message`
    const char* message;
  };
  const Case cases[] = {
      {"empty object", "{}", SceneryForm::Paints, ""},
      {"format only", R"({"format": "orv2-scenery/2"})", SceneryForm::Fills, ""},
      {"null format with paints", R"({"format": null, "paints": [{"x": 1, "y": 2, "metatile": 3}]})",
       SceneryForm::Paints, ""},
      {"other version", R"({"format": "orv2-scenery/3"})", std::nullopt,
       "scenery format orv2-scenery/3 is not orv2-scenery/2"},
      {"trailing space", R"({"format": "orv2-scenery/2 "})", std::nullopt,
       "scenery format orv2-scenery/2  is not orv2-scenery/2"},
      {"format with a paint", R"({"format": "orv2-scenery/2", "paints": [{"x": 1, "y": 2, "metatile": 3}]})",
       std::nullopt, "scenery mixes `paints` and `fills`"},
      {"fill without format", R"({"fills": [{"at": [0, 0], "size": [1, 1], "tiles": [[1]]}]})", std::nullopt,
       "scenery mixes `paints` and `fills`"},
  };
  for (const auto& c : cases) {
    auto data = json::read_document<SceneryData>(c.text);
    // Every case here must read successfully, so a failing form rule is checked apart from a
    // failing read. A failed read stops the whole test and prints the reader's message.
    ASSERT_TRUE(data) << c.name << ": " << data.error().message;
    auto form = scenery_form(*data);
    if (c.form) {
      ASSERT_TRUE(form) << c.name << ": " << form.error();
      EXPECT_EQ(*form, *c.form) << c.name;
    } else {
      // No form is expected, so only the error text is compared, character for character,
      // including the doubled space of the trailing-space case.
      ASSERT_FALSE(form) << c.name;
      EXPECT_EQ(form.error(), c.message) << c.name;
    }
  }
}

// Only whether reading succeeds is checked. Unknown keys are rejected at the top level and in
// fills but kept out silently in paints. A negative `at` reads, while a negative size, an `at` of
// three numbers, x 40000, metatile 256 and a null `fills` do not; a null `format` does read.
TEST(SceneryData, FieldRules) {
  struct Case {
    const char* name;
    const char* text;
    bool reads;
  };
  const Case cases[] = {
      {"extra top-level key", R"({"format": "orv2-scenery/2", "fills": [], "note": 1})", false},
      {"extra fill key",
       R"({"format": "orv2-scenery/2", "fills": [{"at": [0, 0], "size": [1, 1], "tiles": [[1]], "z": 0}]})",
       false},
      {"extra paint key", R"({"paints": [{"x": 1, "y": 2, "metatile": 3, "note": "kept out"}]})", true},
      {"negative at",
       R"({"format": "orv2-scenery/2", "fills": [{"at": [-16, -6], "size": [1, 1], "tiles": [[1]]}]})", true},
      {"x 40000", R"({"paints": [{"x": 40000, "y": 2, "metatile": 3}]})", false},
      {"metatile 256", R"({"paints": [{"x": 1, "y": 2, "metatile": 256}]})", false},
      {"negative size",
       R"({"format": "orv2-scenery/2", "fills": [{"at": [0, 0], "size": [-1, 1], "tiles": [[1]]}]})", false},
      {"at of 3",
       R"({"format": "orv2-scenery/2", "fills": [{"at": [0, 0, 0], "size": [1, 1], "tiles": [[1]]}]})",
       false},
      {"fills null", R"({"format": "orv2-scenery/2", "fills": null})", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json::read_document<SceneryData>(c.text).has_value(), c.reads) << c.name;
  }
}

// Writing and reading again must give a value equal to the start. This is done once for each form,
// since a document holds fills or paints but not both.
TEST(SceneryData, RoundTripsThroughItsWriter) {
  SceneryData data;
  data.format = std::string(kSceneryFormat);
  // Each fill is {at, size, tiles}. The negative `at` and an x of 300 show that such coordinates
  // survive the round trip.
  data.fills = {{{-16, -6}, {3, 2}, {{1, 2}, {3, 4}}}, {{300, 0}, {1, 1}, {{9}}}};
  auto read = json::read_document<SceneryData>(json::write_document(write_json(data)));
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, data);

  SceneryData paints;
  // Each paint is {x, y, metatile}, including a negative position.
  paints.paints = {{-1, -1, 5}, {255, 47, 6}};
  auto read_paints = json::read_document<SceneryData>(json::write_document(write_json(paints)));
  ASSERT_TRUE(read_paints) << read_paints.error().message;
  EXPECT_EQ(*read_paints, paints);
}

}  // namespace
}  // namespace orv2::scenery

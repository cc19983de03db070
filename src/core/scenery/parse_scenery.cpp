/*
 * Turns a scenery document's text into a canvas. It reads the JSON, lets the form rule choose
 * fills or paints, and builds with a limit of 256 so that any 8-bit metatile id is accepted.
 */
#include "core/scenery/parse_scenery.hpp"

namespace orv2::scenery {

namespace {
// Every unsigned 8-bit id passes.
constexpr std::uint64_t kAnyMetatile = 256;
}  // namespace

std::expected<SceneryCanvas, std::string> parse_scenery(std::string_view text) {
  auto data = json::read_document<SceneryData>(text);
  // The reader's error keeps only its message text, with no scene prefix.
  if (!data) return std::unexpected(std::move(data.error().message));
  auto form = scenery_form(*data);
  if (!form) return std::unexpected(std::move(form.error()));
  if (*form == SceneryForm::Fills) return SceneryCanvas::from_fills(data->fills, kAnyMetatile);
  return SceneryCanvas::from_paints(data->paints, kAnyMetatile);
}

}  // namespace orv2::scenery

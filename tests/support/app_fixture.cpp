/*
 * Builds an AppCore on the folder dir/kit. With with_game set, it first writes the session kit
 * with the playthrough's map tables there; the core runs with audio off and play on.
 */
#include "tests/support/app_fixture.hpp"

#include "tests/support/session_fixture.hpp"

namespace orv2::test {

std::unique_ptr<desktop::app::AppCore> app_on_kit(const std::filesystem::path& dir, bool with_game) {
  // Without with_game nothing is written, so the kit folder may not exist.
  if (with_game) with_map_tables(session_kit(), playthrough_map()).write_to(dir / "kit");
  desktop::cli::CliOptions options;
  options.assets = dir / "kit";
  options.config = dir / "config" / "settings.json";
  options.audio = false;
  options.play = true;
  return std::make_unique<desktop::app::AppCore>(options, desktop::settings::Settings{}, std::nullopt, nullptr,
                                                 desktop::app::AppServices{}, 0);
}

}  // namespace orv2::test

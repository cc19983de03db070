#pragma once

// An App for tests: the session kit with the playthrough's overworld written to a temporary
// folder (or nothing there, for an App without a game), started on the overworld with no audio.

#include <filesystem>
#include <memory>

#include "desktop/app/app_core.hpp"

namespace orv2::test {

std::unique_ptr<desktop::app::AppCore> app_on_kit(const std::filesystem::path& dir, bool with_game);

}  // namespace orv2::test

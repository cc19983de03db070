// Feeds arbitrary text to the settings file's load (parse, migration, completion of the bindings,
// reading, validation). Whatever loads must write as the file's text and load back as the same
// record: a saved file always reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "desktop/settings/settings.hpp"
#include "desktop/settings/settings_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto settings = orv2::desktop::settings::settings_from_text(text);
  if (!settings) {
    if (settings.error().empty()) std::abort();
    return 0;
  }
  const std::string written = orv2::desktop::settings::write_settings(*settings);
  const auto again = orv2::desktop::settings::settings_from_text(written);
  if (!again || *again != *settings) std::abort();
  return 0;
}

// Reads arbitrary argument lists (the input split at zero bytes) as the program's command line:
// every list gives the options, the usage request or a message, and the error line of a message
// is one escaped line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/cli/cli_options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  (void)orv2::desktop::cli::is_unattended(args);
  orv2::desktop::cli::CliOptions options;
  options.assets = "assets";
  options.config = "settings.json";
  auto request = orv2::desktop::cli::parse_arguments(args, options);
  if (!request) {
    const std::string line = orv2::desktop::cli::error_line(request.error());
    if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) __builtin_trap();
  }
  return 0;
}

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "desktop/cli/cli_options.hpp"
#include "desktop/message_box.hpp"
#include "desktop/window/run_app.hpp"
#include "platform/arguments.hpp"
#include "platform/console.hpp"

namespace {

using namespace orv2::desktop;

// The one failure road: the standard-error line, then the message box (skipped by an unattended
// validation run, which must never wait for a click), and status 1. The line comes first so that
// a script watching standard error learns of the failure while the box waits for its OK.
int fail(const std::string& text, bool unattended) {
  const std::string line = cli::error_line(text);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  if (!unattended) show_error_message_box(cli::kAppTitle, text);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  orv2::platform::attach_parent_console();
  const std::vector<std::string> args = orv2::platform::command_line_arguments(argc, argv);
  const bool unattended = cli::is_unattended(args);

  auto defaults = cli::CliOptions::defaults();
  if (!defaults) return fail(defaults.error(), unattended);

  auto request = cli::parse_arguments(args, std::move(*defaults));
  if (!request) return fail(request.error(), unattended);
  if (std::holds_alternative<cli::ShowUsage>(*request)) {
    std::fwrite(cli::kUsage.data(), 1, cli::kUsage.size(), stdout);
    return 0;
  }
  if (auto ran = window::run_app(std::get<cli::CliOptions>(*request)); !ran) return fail(ran.error(), unattended);
  return 0;
}

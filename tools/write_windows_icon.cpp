// Writes the program's icon as a Windows .ico file for its resources: the window's picture drawn
// at each size of the icon group, 16 to 256 pixels square.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/window/icon_file.hpp"
#include "platform/arguments.hpp"
#include "platform/file.hpp"
#include "platform/utf8_path.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args = orv2::platform::command_line_arguments(argc, argv);
  if (args.size() != 1) {
    std::fputs("usage: orv2_write_windows_icon FILE.ico\n", stderr);
    return 2;
  }
  namespace window = orv2::desktop::window;
  const std::vector<std::uint8_t> bytes = window::windows_icon_file(window::app_icon_group());
  if (const std::error_code error = orv2::platform::write_whole_file(orv2::platform::path_from_utf8(args[0]), bytes)) {
    std::fprintf(stderr, "Cannot write %s: %s\n", args[0].c_str(), error.message().c_str());
    return 1;
  }
  return 0;
}

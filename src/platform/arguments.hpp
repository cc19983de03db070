#pragma once

// The process's command-line arguments as UTF-8 text, whatever the system's own encoding.

#include <string>
#include <vector>

namespace orv2::platform {

// The arguments after the program's own name. `argc` and `argv` are main's; on Windows the
// wide command line is read instead, so that any file name survives.
std::vector<std::string> command_line_arguments(int argc, char** argv);

}  // namespace orv2::platform

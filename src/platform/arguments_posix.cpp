/*
 * Outside Windows, main's argv is used as it stands, skipping argv[0], the program's name.
 */
#ifndef _WIN32

#include "platform/arguments.hpp"

namespace orv2::platform {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  std::vector<std::string> out;
  for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
  return out;
}

}  // namespace orv2::platform

#endif

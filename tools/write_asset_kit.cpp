// Writes the tests' asset kit, a complete asset folder of synthetic data (every required and
// optional file, 32 levels), under the folder given: a folder to run the program on by hand.
// tools/write_asset_kit.sh builds and runs it.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/arguments.hpp"
#include "platform/utf8_path.hpp"
#include "tests/support/asset_kit.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args = orv2::platform::command_line_arguments(argc, argv);
  if (args.size() != 1) {
    std::fputs("usage: orv2_write_asset_kit DIR\n", stderr);
    return 2;
  }
  if (!orv2::test::write_asset_kit(orv2::platform::path_from_utf8(args[0]))) {
    std::fprintf(stderr, "could not write the asset kit to %s\n", args[0].c_str());
    return 1;
  }
  return 0;
}

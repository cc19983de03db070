// Writes the tests' asset kit, a complete asset folder of synthetic data (every required and
// optional file, 32 levels), under the folder given: a folder to run the program on by hand.
// With --imported the folder is instead what the importer makes of the synthetic cartridge, the
// whole import run on bytes laid out where the importer reads them.
// tools/write_asset_kit.sh builds and runs it.

#include <cstdio>
#include <string>
#include <vector>

#include "extract/import_run.hpp"
#include "platform/arguments.hpp"
#include "platform/utf8_path.hpp"
#include "tests/support/asset_kit.hpp"
#include "tests/support/cartridge_builder.hpp"

namespace {

int write_imported(const std::string& folder) {
  const orv2::test::SyntheticCartridge cartridge = orv2::test::CartridgeBuilder().build();
  const orv2::extract::LineSink print = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  };
  const auto result = orv2::extract::run_import(cartridge.image, orv2::platform::path_from_utf8(folder), print,
                                                cartridge.allow_list);
  if (!result) {
    std::fprintf(stderr, "the import failed: %s\n", result.error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = orv2::platform::command_line_arguments(argc, argv);
  if (args.size() == 2 && args[0] == "--imported") return write_imported(args[1]);
  if (args.size() != 1) {
    std::fputs("usage: orv2_write_asset_kit [--imported] DIR\n", stderr);
    return 2;
  }
  if (!orv2::test::write_asset_kit(orv2::platform::path_from_utf8(args[0]))) {
    std::fprintf(stderr, "could not write the asset kit to %s\n", args[0].c_str());
    return 1;
  }
  return 0;
}

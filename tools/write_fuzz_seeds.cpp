// Writes the fuzz targets' seed inputs under the folder given, one folder per target, from the
// tests' asset-folder kit and a synthetic music bank of two songs: small valid inputs from
// which the fuzzer reaches every field. tools/fuzz.sh runs it before the targets.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arguments.hpp"
#include "platform/utf8_path.hpp"
#include "tests/support/fuzz_kit.hpp"
#include "tests/support/music_bank.hpp"
#include "tests/support/session_fixture.hpp"

namespace {

namespace fs = std::filesystem;

bool write(const fs::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  fs::create_directories(folder, error);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<std::uint8_t> text_bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Two songs of a few notes on the pulse and wave channels, with a jump back in song 2's list.
std::vector<std::uint8_t> two_song_bank() {
  orv2::test::MusicBankBuilder builder;
  const std::uint16_t lengths = builder.add({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  builder.set_period(0x10, 0x0734);
  builder.set_period(0x12, 0x0556);
  builder.set_period(0x14, 0x0612);
  const std::uint16_t wave = builder.add({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  const std::uint16_t melody = builder.add({0x9D, 0x80, 0x00, 0x20, 0xA2, 0x10, 0x12, 0xA1, 0x14, 0x10, 0x00});
  const std::uint16_t bass = builder.add({0x9D, static_cast<std::uint8_t>(wave & 0xFF),
                                          static_cast<std::uint8_t>(wave >> 8), 0x20, 0xA3, 0x14, 0x10, 0x00});
  const std::uint16_t loop = builder.next_address();
  builder.add_list({melody, 0xFFFF, loop});
  builder.set_song(1, {0, lengths, lengths, {builder.add_list({melody, 0x0000}), 0, builder.add_list({bass, 0x0000}), 0}});
  builder.set_song(2, {2, lengths, lengths, {loop, builder.add_list({melody, bass, 0x0000}), 0, 0}});
  const auto bytes = builder.bytes();
  return {bytes.begin(), bytes.end()};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = orv2::platform::command_line_arguments(argc, argv);
  if (args.size() != 1) {
    std::fputs("usage: orv2_write_fuzz_seeds DIR\n", stderr);
    return 2;
  }
  const fs::path root = orv2::platform::path_from_utf8(args[0]);
  const orv2::test::AssetKit kit = orv2::test::session_kit();
  bool ok = true;

  // One blob of the kit each, behind the byte that chooses it.
  const std::vector<std::string> paths = orv2::test::fuzzed_kit_paths(kit);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::vector<std::uint8_t> seed{static_cast<std::uint8_t>(i)};
    const auto& bytes = kit.files.at(paths[i]);
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    ok &= write(root / "fuzz_asset_files", "kit-" + std::to_string(i), seed);
  }

  // The kit's documents for the document readers.
  for (const auto& [path, bytes] : kit.files) {
    if (!path.ends_with(".json") || (path.starts_with("levels/") && !path.starts_with("levels/level01"))) {
      continue;
    }
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '-');
    ok &= write(root / "fuzz_json_document", name, bytes);
    const bool level_document = path.starts_with("levels/") || path == "objects.json" || path == "hud.json";
    ok &= write(root / (level_document ? "fuzz_level_documents" : "fuzz_world_docs"), name, bytes);
  }

  // Songs 1 and 2 of the two-song bank, with and without effect requests.
  const std::vector<std::uint8_t> bank = two_song_bank();
  for (std::uint8_t song = 1; song <= 2; ++song) {
    std::vector<std::uint8_t> seed{song, static_cast<std::uint8_t>(song == 2 ? 3 : 0), 0, 0};
    seed.insert(seed.end(), bank.begin(), bank.end());
    ok &= write(root / "fuzz_music_bank", "song-" + std::to_string(song), seed);
  }

  // Command lines, arguments separated by zero bytes.
  const std::vector<std::vector<std::string>> lines = {
      {"--assets", "kit", "--play", "--room", "12"},
      {"--smoke-frames", "60", "--screenshot", "shot.png"},
      {"--filter", "lcd", "--scale", "3", "--fullscreen"},
      {"--file-select", "--config", "s.json", "--save", "a.sav"},
      {"-h"},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string joined;
    for (const std::string& arg : lines[i]) {
      joined += (joined.empty() ? "" : std::string(1, '\0')) + arg;
    }
    ok &= write(root / "fuzz_command_line", "line-" + std::to_string(i), text_bytes(joined));
  }
  if (!ok) {
    std::fprintf(stderr, "could not write the fuzz seeds to %s\n", args[0].c_str());
    return 1;
  }
  return 0;
}

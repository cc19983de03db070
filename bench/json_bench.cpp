/*
 * Times parsing a generated JSON text and reading its one list into four-byte arrays through a
 * RecordReader that skips unknown keys.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "core/json/reader.hpp"

namespace {

// A document shaped like a metatile table: a long list of small fixed arrays.
std::string metatile_document() {
  std::string text = "{\"metatiles\": [";
  // Only the first entry goes without a leading comma, so the text is a list of 256 copies of [1,
  // 2, 3, 4].
  for (int i = 0; i < 256; ++i) {
    text += (i ? "," : "");
    text += "[1, 2, 3, 4]";
  }
  return text + "]}";
}

void BM_ParseAndReadMetatileList(benchmark::State& state) {
  const std::string text = metatile_document();
  for (auto _ : state) {
    auto tree = orv2::json::parse_document(text);
    std::vector<std::array<std::uint8_t, 4>> tiles;
    orv2::json::RecordReader r(orv2::json::Node(*tree), orv2::json::UnknownKeys::Skip);
    r.required("metatiles", tiles);
    benchmark::DoNotOptimize(r.finish());
    benchmark::DoNotOptimize(tiles.data());
  }
}
BENCHMARK(BM_ParseAndReadMetatileList);

}  // namespace

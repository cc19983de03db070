// Feeds arbitrary bytes to the strict document parser and the field readers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/reader.hpp"

namespace {

struct Probe {
  std::vector<std::array<std::uint8_t, 4>> tiles;
  std::optional<std::string> name;
  std::int16_t offset = 0;
};

orv2::json::JsonResult<void> read_json(const orv2::json::Node& node, Probe& out) {
  orv2::json::RecordReader r(node, orv2::json::UnknownKeys::Reject);
  r.defaulted("tiles", out.tiles);
  r.optional("name", out.name);
  r.required("offset", out.offset);
  return r.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto tree = orv2::json::parse_document(text)) {
    // Whatever parsed must write and parse back to the same tree.
    const auto again = orv2::json::parse_document(orv2::json::write_document(*tree));
    if (!again || *again != *tree) __builtin_trap();
    (void)orv2::json::read_tree<Probe>(*tree);
  }
  return 0;
}

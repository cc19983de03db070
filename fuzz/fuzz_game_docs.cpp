// Runs the game on asset documents whose values a fuzz input has changed: byte 0 picks one of the
// kit's JSON documents ("objects.json", "hud.json", the manifests of levels 1 and 5, the route
// patches, the scene transfers and tilesets, the castle scripts, the ending scene); the rest is a
// list of edits, each five bytes: a node of the document in reading order (16 bits, little-endian,
// taken modulo the number of nodes), an operation byte and two value bytes. An edit replaces a
// number, shortens, lengthens or empties a list, drops an object's member, rewrites a "$hex"
// address or flips a boolean, so that the document stays valid JSON with fuzzed values. The
// document is written back, only the item it feeds is loaded again over the kit's store, and the
// screens that read it run: a level with its boss room and the ending, the overworld's screens,
// the castle door and the bonus rooms. A document the load refuses ends the input; whatever it
// accepts must play without reading or writing outside its buffers and without hanging.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/json/document.hpp"
#include "tests/support/fuzz_kit.hpp"
#include "tests/support/fuzz_play.hpp"

namespace {

using orv2::json::Value;

constexpr std::size_t kEditBytes = 5;
constexpr std::size_t kMostEdits = 24;

struct Edit {
  std::size_t node;
  std::uint8_t operation;
  std::uint16_t value;
};

// Numbers that readers range-check or that index tables.
constexpr std::array<std::int64_t, 24> kEdgeNumbers{
    0, 1, 2, 3, 7, 8, 15, 16, 31, 32, 63, 64, 127, 128, 255, 256, 0x3FFF, 0x4000, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
    std::numeric_limits<std::int32_t>::max(), -1};

void collect(Value& node, std::vector<Value*>& nodes) {
  nodes.push_back(&node);
  if (node.is_array() || node.is_object()) {
    for (Value& child : node) collect(child, nodes);
  }
}

std::string hex_address(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "$%04X", static_cast<unsigned>(value));
  return text;
}

void edit_number(Value& node, const Edit& edit) {
  const std::int64_t old = node.is_number_float() ? static_cast<std::int64_t>(node.get<double>())
                           : node.is_number_unsigned() ? static_cast<std::int64_t>(node.get<std::uint64_t>() & 0xFFFFFFFF)
                                                       : node.get<std::int64_t>();
  switch (edit.operation % 6) {
    case 0: node = edit.value; break;
    case 1: node = old + static_cast<std::int8_t>(edit.value & 0xFF); break;
    case 2: node = kEdgeNumbers[edit.value % kEdgeNumbers.size()]; break;
    case 3: node = -static_cast<std::int64_t>(edit.value); break;
    case 4: node = static_cast<std::uint64_t>(edit.value) << 16 | 0xFFFF; break;
    default: node = static_cast<double>(edit.value) / 4.0; break;
  }
}

void edit_list(Value& node, const Edit& edit) {
  const std::size_t size = node.size();
  switch (edit.operation % 4) {
    case 0: {
      const std::size_t keep = edit.value % (size + 1);
      Value shorter = Value::array();
      for (std::size_t i = 0; i < keep; ++i) shorter.push_back(node[i]);
      node = std::move(shorter);
      break;
    }
    case 1:
      if (size != 0) {
        const Value copy = node[edit.value % size];
        for (int i = 0; i <= (edit.value >> 8) % 16; ++i) node.push_back(copy);
      }
      break;
    case 2:
      if (size != 0) node.erase(edit.value % size);
      break;
    default: node = Value::array(); break;
  }
}

// Applies `edit` to `node`; true when it changed the document's shape (a list or an object), which
// moves the nodes below it.
bool apply(Value& node, const Edit& edit) {
  if (node.is_number()) {
    edit_number(node, edit);
  } else if (node.is_array()) {
    edit_list(node, edit);
    return true;
  } else if (node.is_object()) {
    if (edit.operation == 0xFF && !node.empty()) {
      auto member = node.begin();
      std::advance(member, edit.value % node.size());
      node.erase(member);
      return true;
    }
  } else if (node.is_boolean()) {
    node = !node.get<bool>();
  } else if (node.is_string()) {
    const std::string& text = node.get_ref<const std::string&>();
    if (text.size() == 5 && text[0] == '$') node = hex_address(edit.value);
  }
  return false;
}

// `original` with the input's edits applied, written back as text.
std::string edited(const Value& original, std::span<const std::uint8_t> edits) {
  Value tree = original;
  std::vector<Value*> nodes;
  collect(tree, nodes);
  for (std::size_t n = 0; n < kMostEdits && edits.size() >= kEditBytes; ++n, edits = edits.subspan(kEditBytes)) {
    const Edit edit{static_cast<std::size_t>(edits[0] | edits[1] << 8) % nodes.size(), edits[2],
                    static_cast<std::uint16_t>(edits[3] | edits[4] << 8)};
    if (apply(*nodes[edit.node], edit)) {
      nodes.clear();
      collect(tree, nodes);
    }
  }
  return orv2::json::write_document(tree);
}

// The kit's documents parsed once: each input edits a copy of one.
std::vector<Value> parsed_documents(const orv2::test::AssetKit& kit, const std::vector<std::string>& paths) {
  std::vector<Value> documents;
  for (const std::string& path : paths) {
    const auto& bytes = kit.files.at(path);
    auto tree = orv2::json::parse_document(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    documents.push_back(tree ? std::move(*tree) : Value());
  }
  return documents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const orv2::test::AssetKit kit = orv2::test::session_kit();
  static const std::vector<std::string> paths = orv2::test::fuzzed_kit_documents(kit);
  static const orv2::test::MemorySource base_source = kit.source();
  static const orv2::asset_store::AssetStore base_store = [] {
    auto loaded = orv2::test::load_session_kit(kit);
    orv2::test::keep_only_levels(loaded, orv2::test::FuzzPlay::kLevelsPlayed);
    return loaded;
  }();
  static const std::vector<Value> documents = parsed_documents(kit, paths);

  const std::size_t chosen = data[0] % paths.size();
  const std::string& path = paths[chosen];
  const std::string text = edited(documents[chosen], std::span(data, size).subspan(1));
  orv2::test::OverlaySource source(base_source);
  source.put(path, orv2::assets::Bytes(text.begin(), text.end()));
  auto store = orv2::test::store_with_file(base_store, source, path);
  if (!store) return 0;

  orv2::test::FuzzPlay play(std::move(*store), static_cast<std::uint8_t>(data[0] / paths.size()));
  play.screens_reading(path);
  return 0;
}

/*
 * Looks up each filter kind's settings-file name, label and command-line spelling in one table
 * indexed by the kind's numeric value, parses --filter text into a Filter and builds display
 * labels. Vqt presets get their own "vqt-<group><letter>" spelling and their own "VQT n-X" label.
 */
#include "desktop/settings/filter.hpp"

#include <array>

#include <fmt/format.h>

namespace orv2::desktop::settings {
namespace {

// kind, settings-file name, label, command-line name (Vqt: its preset 0 spelling)
struct KindInfo {
  FilterKind kind;
  std::string_view name;
  std::string_view label;
  std::string_view cli;
};

// Entries must stay in FilterKind's numeric order, because lookups index the table by the cast
// kind.
constexpr std::array<KindInfo, 6> kKinds = {{
    {FilterKind::Gray, "Gray", "Grayscale", "gray"},
    {FilterKind::Vqa, "Vqa", "VQA green", "vqa"},
    {FilterKind::Vqb, "Vqb", "Vqb", "vqb"},
    {FilterKind::Vqc, "Vqc", "VQC auto", "vqc"},
    {FilterKind::Vqt, "Vqt", "VQT", "vqt"},
    {FilterKind::Amber, "Amber", "Amber", "amber"},
}};

}  // namespace

std::string_view filter_kind_name(FilterKind kind) { return kKinds[static_cast<std::size_t>(kind)].name; }

std::expected<Filter, std::string> Filter::from_cli(std::string_view text) {
  for (const auto& info : kKinds) {
    if (info.cli == text) return Filter{info.kind, 0};
  }
  // "vqt-<group 1..4><letter a..h>"
  if (text.size() == 6 && text.starts_with("vqt-") && text[4] >= '1' && text[4] <= '4' && text[5] >= 'a' &&
      text[5] <= 'h') {
    // Example: "vqt-2c" gives (2 - 1) * 8 + 2 = 10.
    return Filter::vqt(static_cast<std::uint8_t>((text[4] - '1') * 8 + (text[5] - 'a')));
  }
  return std::unexpected(
      fmt::format("--filter must be gray, vqa, vqb, vqc, vqt, vqt-1a..vqt-4h or amber, got {}", text));
}

std::string Filter::label() const {
  if (kind == FilterKind::Vqt) {
    // Example: preset 10 gives 10 / 8 + 1 = 2 and 'A' + 2, so "VQT 2-C".
    return fmt::format("VQT {}-{}", preset / 8 + 1, static_cast<char>('A' + preset % 8));
  }
  return std::string(kKinds[static_cast<std::size_t>(kind)].label);
}

}  // namespace orv2::desktop::settings

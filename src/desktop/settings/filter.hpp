#pragma once

// The display filter: which colours the monochrome game picture is shown in.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace orv2::desktop::settings {

enum class FilterKind : std::uint8_t {
  Gray = 0,
  Vqa = 1,
  Vqb = 2,
  Vqc = 3,
  Vqt = 4,  // the only kind with a preset
  Amber = 5,
};

inline constexpr std::uint8_t kVqtPresetCount = 32;

struct Filter {
  FilterKind kind = FilterKind::Gray;  // byte 0
  std::uint8_t preset = 0;             // byte 1: Vqt preset 0..31 (1-A .. 4-H); meaningless for other kinds

  static constexpr Filter vqt(std::uint8_t preset) { return Filter{FilterKind::Vqt, preset}; }

  // The filter of a --filter value, or the command line's failure text.
  static std::expected<Filter, std::string> from_cli(std::string_view text);

  // "Grayscale", "VQT 2-C", ...
  std::string label() const;

  friend bool operator==(const Filter&, const Filter&) = default;
};

// The variant name of a kind in the settings file ("Gray", "Vqt", ...).
std::string_view filter_kind_name(FilterKind kind);

}  // namespace orv2::desktop::settings
